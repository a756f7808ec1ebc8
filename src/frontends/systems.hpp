#pragma once

// Every judging system's descriptor, each defined in its own file in this folder. A new system
// is a new file of that kind, its one-line main (src/dravochk-<name>.cpp), its line below and in
// all() (registry.cpp, which a test holds to these lines), and its test in tests/cli/.

#include <string>
#include <vector>

#include "frontends/frontend.hpp"

namespace dravochk::frontends {

// One a line: CMake reads its list of front-ends from these lines.
extern const Frontend testlib;
extern const Frontend kattis;
extern const Frontend cms;
extern const Frontend ejudge;

// All of them, for the manual pages and the tests.
std::vector<const Frontend*> all();

// The table of every program's exit status for each verdict, in Markdown, as README.md has it.
std::string status_table();

// The table of where each front-end writes its messages, and its upload file, in Markdown, as
// README.md has it.
std::string frontends_table();

// Every program's help: cli::all_helps() and each front-end's, for the manual pages.
std::vector<cli::Help> every_help();

} // namespace dravochk::frontends
