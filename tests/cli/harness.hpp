#pragma once

// What the command-line tests share: the options they were started with, a scratch folder per
// test, a way to start a program as a judge does and look at everything it leaves behind, and
// the table of cases under tests/cases/.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/scratch.hpp"

namespace dravochk::test {

namespace fs = std::filesystem;

struct Options {
    std::string checker = DRAVOCHK_CHECKER;
    std::string emulator;
    bool crlf = false;
    std::string frontends; // folder of the front-ends to run instead of the ones just built
    std::string suffix;    // of their file names, such as .exe
    std::map<std::string, std::string> frontend; // one front-end's file, by name
};

Options& options();

// `line` with CR LF line ends when the program under test writes text-mode output.
std::string expected_line(std::string line);

// Every entry below `root`, with the bytes of each file: equal snapshots mean nothing was
// written, created or removed.
std::map<std::string, std::string> snapshot(const fs::path& root);

// Standard output as the program gets it, and what it left: support/process.hpp's.
using Stdout = Output;
using RunResult = Ended;

// What to start, and how.
struct Launch {
    Launch() = default;
    Launch(std::string program_path, std::vector<std::string> arguments)
        : program(std::move(program_path)), args(std::move(arguments)) {}

    std::string program;           // default: the checker
    bool program_as_given = false; // such as "./checker", found from the working folder
    std::vector<std::string> args;
    std::vector<std::string> env; // added to this process's environment
    std::string stdin_path = "/dev/null";
    Stdout mode = Stdout::captured;
};

// Starts a program in `dir`, its standard output and error kept in files under `scratch`.
// `feed`, when given, runs in the parent while the child runs (to write into a FIFO the
// program reads).
RunResult run_in(const fs::path& dir, const fs::path& scratch, const Launch& launch,
                 const std::function<void()>& feed = {});

// The checker itself, in `dir`.
RunResult run_checker(const fs::path& dir, const fs::path& scratch, Stdout mode = Stdout::captured,
                      const std::vector<std::string>& args = {},
                      const std::vector<std::string>& env = {});

// The cases under tests/cases/: each folder is one case, with `dravo.inp` and `dravo.out`
// (either may be missing, or be a folder), `expected.stdout` with the exact line,
// `expected.status` with the status and `expected.outcome` with what every front-end must make of
// it.
fs::path cases_dir();
std::vector<std::string> case_names();
// `name` with every character a test name cannot hold made '_'.
std::string test_name(std::string name);

// Copies the case's task and answer, those it has, into `run_dir` under their own names.
void place(const fs::path& from_case, const fs::path& run_dir);
// Copies a case's file (or folder) under the name a judging system gives it, when it exists.
void place_as(const fs::path& case_dir, const char* name, const fs::path& to);
// The typical task and an accepted answer.
void place_typical(const fs::path& run_dir);

} // namespace dravochk::test
