#pragma once

// The little of the command line that meets the console: the answers to --help and --version,
// and refusals of wrong arguments.

#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.hpp"

namespace dravochk::cli {

// Writes the help or the version to standard output. 0, or `fault` with the reason on standard
// error when it could not be written.
int answer(const Help& help, Parsed::Request request, int fault);

// Writes `problem` (unless empty), the usage lines and the pointer to --help to standard error,
// each line after its prefix, and returns `fault`.
int refuse(const Help& help, const std::string& problem, int fault,
           const std::string& problem_prefix, const std::string& usage_prefix);

} // namespace dravochk::cli
