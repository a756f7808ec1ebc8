#pragma once

// The front-ends for judging systems, on the same table of cases and on wrong arguments.
//
// Each judging system has a file of its own, <system>_test.cpp: the ways that system starts its
// front-end (its styles, each run on every case), its usage cases, its exit statuses as the
// system's own code has them, and anything only it does. A new judging system is a new file of
// that kind beside its descriptor in src/frontends/.
//
// Each case's `expected.outcome` (tests/support/case_outcome.hpp) states the outcome and the
// message once; the status each front-end must give comes from its descriptor, and the form of
// its message (testlib's verdict words, CMS's score line) from its style below.

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "cli/harness.hpp"
#include "core/explain.hpp"
#include "frontends/systems.hpp"

namespace dravochk::test {

// What a front-end must report on one case.
struct Expected {
    Outcome outcome = Outcome::bad_task;
    int status = -1;         // the front-end's, for that outcome
    std::string message;     // the message anyone may read
    std::string judges;      // the judges' message: the `judges` line, or the same as `message`
    bool has_judges = false; // whether the case has a `judges` line
    std::string least;       // the `least` line; empty when the answer's remainder is the least

    // A judge error: no verdict, whatever the system does with that.
    [[nodiscard]] bool judge_error() const {
        return outcome == Outcome::bad_task || outcome == Outcome::system_fault;
    }
};

// Checks that `seen`, everything a front-end wrote where its system may show the contestant,
// carries neither the counts of `expected.least` (three integers in a row, as a message would
// write them) nor its least remainder.
void expect_no_better_answer(const Expected& expected, const std::string& seen);

// One way a judging system starts its front-end: runs it on the case and checks what it left.
struct Style {
    const char* name; // begins with the front-end's name, so that a filter can pick one
    const frontends::Frontend* frontend;
    void (*judge)(const fs::path& case_dir, const Scratch& scratch, const Expected& expected);
};

inline void PrintTo(const Style& style, std::ostream* os) {
    *os << style.name;
}

class Frontends : public testing::TestWithParam<std::tuple<std::string, Style>> {};

// The test's name: the style, then the case.
std::string style_case_name(const testing::TestParamInfo<Frontends::ParamType>& test);

// Wrong arguments to a front-end: its status and the whole of standard error.
struct UsageCase {
    const char* name;     // begins with the front-end's name
    const char* frontend; // its system
    std::vector<std::string> args;
    int status;
    std::string err;
};

inline void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class FrontendUsage : public testing::TestWithParam<UsageCase> {};

// The names --<name>=PATH takes on the command line.
const std::set<std::string>& frontend_names();

// The program dravochk-`name` (a front-end or one of the setter's programs): the one just built,
// or the one given with --frontends or --<name>.
std::string program_path(const std::string& name);

// The front-end `name`.
inline std::string frontend_path(const std::string& name) {
    return program_path(name);
}

// What a judging system feeds on standard input: the file, or nothing when the case has none.
std::string stdin_from(const fs::path& path);

} // namespace dravochk::test
