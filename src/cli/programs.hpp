#pragma once

// Each program's help: what --help prints and its manual page are made from it, and the parser
// takes the program's options from it.

#include <vector>

#include "cli/command_line.hpp"

namespace dravochk::cli {

Help checker_help();
Help solve_help();
Help validate_help();
Help gen_help();
Help package_help();
Help run_help();
Help stress_help();

// The paragraph of every front-end's help on how judging systems start it.
extern const char* const sole_paragraph;

// Every program's but the front-ends' (see frontends/systems.hpp), for the manual pages.
std::vector<Help> all_helps();

} // namespace dravochk::cli
