#pragma once

// Each program's help: what --help prints and its manual page are made from it, and the parser
// takes the program's options from it.

#include <vector>

#include "cli/command_line.hpp"

namespace dravochk::cli {

Help checker_help();
Help testlib_help();
Help kattis_help();
Help cms_help();
Help ejudge_help();
Help solve_help();
Help validate_help();
Help gen_help();
Help package_help();
Help run_help();
Help stress_help();

// Every program's, for the manual pages.
std::vector<Help> all_helps();

} // namespace dravochk::cli
