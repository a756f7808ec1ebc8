#pragma once

// The front-ends for judging systems, on the same table of cases and on wrong arguments.
//
// Each judging system has a file of its own, <system>_test.cpp: the ways that system starts its
// front-end (its styles, each run on every case), its usage cases and anything only it does.
// A new judging system is a new file of that kind, its program in frontend_path(), and a line
// per case in the cases' `expected.frontends`.
//
// Each case's `expected.frontends` has a line per front-end: its name, its exit status and what
// it reported where contestants may read:
//   testlib  the verdict words and the message, as on standard error without a report; a testlib
//            report holds that message alone
//   kattis   teammessage.txt without its line end (the answer comes on standard input there, so
//            a missing file is an empty one), and judgemessage.txt the same; for a judge error
//            (status 1) judgemessage.txt, and there is no teammessage.txt
//   cms      the first line of standard output, '|', the first line of standard error
//   ejudge   the message on standard error
// and, without a status:
//   judges   the judges' message, in judgemessage.txt and CMS's admin line, where it differs
//            from what contestants read
//   least    counts and the least remainder that do better than the answer, as the solver would
//            write them; every answer whose remainder is not the least has one, and no byte a
//            contestant may see carries them

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "cli/harness.hpp"

namespace dravochk::test {

// What a front-end must report on one case.
struct Expected {
    int status = -1;
    std::string message;     // in the front-end's own form, as in `expected.frontends`
    std::string contestant;  // the message alone, from the testlib line
    std::string judges;      // the judges' message: the `judges` line, or the same as `contestant`
    bool has_judges = false; // whether the case has a `judges` line
    std::string least;       // the `least` line; empty when the answer's remainder is the least
};

// Checks that `seen`, everything a front-end wrote where its system may show the contestant,
// carries neither the counts of `expected.least` (three integers in a row, as a message would
// write them) nor its least remainder.
void expect_no_better_answer(const Expected& expected, const std::string& seen);

// One way a judging system starts its front-end: runs it on the case and checks what it left.
struct Style {
    const char* name;     // begins with the front-end's name, so that a filter can pick one
    const char* frontend; // its line in `expected.frontends`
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
    const char* name; // begins with the front-end's name
    const char* frontend;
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
