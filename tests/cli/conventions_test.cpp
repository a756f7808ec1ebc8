// The command-line conventions of every program but the checker (which takes no arguments at
// all): --help and --version on standard output with status 0, a misspelt option reported as
// one with the usage line and the program's own fault status, and a file that cannot be opened
// named with the reason. Front-ends take --help and --version only as the sole argument.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "cli/frontends.hpp"
#include "cli/programs.hpp"
#include "frontends/systems.hpp"
#include "support/files.hpp"

namespace dravochk::test {
namespace {

struct Program {
    const char* name; // dravochk-<name>
    cli::Help (*help)();
    int fault;                           // the status of wrong arguments
    std::vector<std::string> misspelt;   // arguments with a misspelt option in them
    std::string misspelt_problem;        // the line before the usage lines, after the prefix
    std::vector<std::string> help_among; // --help among other arguments
    std::vector<std::string> unopenable; // arguments naming a file that cannot be opened
    std::string stdin_path;              // standard input for that, when not /dev/null
    std::string file;                    // the file the message must name
    int error;                           // the reason it must give
    const char* prefix;                  // of the program's own messages
    const char* usage_prefix;            // of its usage lines
};

// The last line of every refusal, as GNU programs end theirs.
std::string try_help(const char* name) {
    return std::string("Try 'dravochk-") + name + " --help' for more information.\n";
}

void PrintTo(const Program& program, std::ostream* os) {
    *os << program.name;
}

// A front-end, as its descriptor has it: called with a misspelt option first, --help among
// files, and a file it cannot open: its feedback folder's, where it has one (where the reason
// for anything else would go), else the task.
Program frontend(const frontends::Frontend& descriptor) {
    const frontends::Layout& layout = descriptor.layout;
    std::vector<std::string> files(layout.least, "x");
    files[layout.task] = "dravo.inp";
    if (layout.answer_from == frontends::AnswerSource::argument) {
        files[layout.answer] = "dravo.out";
    }
    std::vector<std::string> help_among = files;
    help_among[0] = "--help";
    std::vector<std::string> unopenable = files;
    const bool feedback = layout.feedback != frontends::Layout::none;
    if (feedback) {
        unopenable[layout.feedback] = "absent/";
    } else {
        unopenable[layout.task] = "absent.inp";
    }
    return {descriptor.system,
            descriptor.help,
            descriptor.statuses.judge_error,
            {"--hepl"},
            "unknown option --hepl",
            help_among,
            unopenable,
            layout.answer_from == frontends::AnswerSource::standard_input ? "dravo.out" : "",
            feedback ? "absent/judgemessage.txt" : "task file",
            ENOENT,
            descriptor.prefix,
            descriptor.prefix};
}

// Every front-end, then the setter's programs.
std::vector<Program> all_programs() {
    std::vector<Program> all;
    for (const frontends::Frontend* descriptor : frontends::all()) {
        all.push_back(frontend(*descriptor));
    }
    const Program setters[] = {
        {"solve",
         cli::solve_help,
         1,
         {"--sovle", "dravo.inp"},
         "unknown option --sovle",
         {"dravo.inp", "--help"},
         {"absent.inp"},
         "",
         "absent.inp",
         ENOENT,
         "dravochk-solve: ",
         ""},
        {"validate",
         cli::validate_help,
         1,
         {"S=1..10", "-v"},
         "unknown option -v",
         {"S=1..10", "--help"},
         {},
         ".", // a folder on standard input: it opens, but cannot be read
         "standard input",
         EISDIR,
         "dravochk-validate: ",
         ""},
        {"gen",
         cli::gen_help,
         1,
         {"--sed", "1", "--out", "tests"},
         "unknown option --sed",
         {"--seed", "1", "--help"},
         {"--seed", "1", "--out", "dravo.inp/tests"},
         "",
         "dravo.inp",
         ENOTDIR,
         "dravochk-gen: ",
         ""},
        {"package",
         cli::package_help,
         1,
         {"kattis", "--out", "problem"},
         "unknown option --out",
         {"kattis", "problem", "--help"},
         {"kattis", "dravo.inp/problem"},
         "",
         "dravo.inp",
         ENOTDIR,
         "dravochk-package: ",
         ""},
#ifdef DRAVOCHK_RUN
        {"run",
         cli::run_help,
         2,
         {"--jbos", "4", "tests"},
         "unknown option --jbos",
         {"tests", "--help"},
         {"absent"},
         "",
         "absent",
         ENOENT,
         "dravochk-run: ",
         ""},
#endif
    };
    all.insert(all.end(), std::begin(setters), std::end(setters));
    return all;
}

const std::vector<Program> programs = all_programs();

class Conventions : public testing::TestWithParam<Program> {
  protected:
    Conventions() { place_typical(scratch_.run_dir()); }

    // The program in a folder that holds the typical task and answer.
    RunResult run(const std::vector<std::string>& args, const std::string& stdin_path = "") {
        Launch launch{program_path(GetParam().name), args};
        if (!stdin_path.empty()) {
            launch.stdin_path = (scratch_.run_dir() / stdin_path).string();
        }
        return run_in(scratch_.run_dir(), scratch_.root(), launch);
    }

    Scratch scratch_;
};

TEST_P(Conventions, HelpOnStandardOutput) {
    const RunResult run = this->run({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, expected_line(cli::help_text(GetParam().help())));
    EXPECT_NE(run.out.find("usage: dravochk-" + std::string(GetParam().name)), std::string::npos);
    EXPECT_EQ(run.err, "");
}

// -h is --help, as GNU programs take it; for a front-end too, as the sole argument.
TEST_P(Conventions, ShortHelpOnStandardOutput) {
    const RunResult run = this->run({"-h"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, expected_line(cli::help_text(GetParam().help())));
    EXPECT_EQ(run.err, "");
}

TEST_P(Conventions, VersionOnStandardOutput) {
    const RunResult run = this->run({"--version"});
    EXPECT_EQ(run.status, 0);
    // GNU's form: the name and version, the copyright, the licence.
    EXPECT_EQ(run.out, expected_line("dravochk-" + std::string(GetParam().name) + " " +
                                     DRAVOCHK_PROJECT_VERSION +
                                     "\nCopyright (c) 2026 The dravochk authors\n"
                                     "License MIT: <https://opensource.org/licenses/MIT>.\n"
                                     "This is free software: you are free to change and "
                                     "redistribute it.\n"
                                     "There is NO WARRANTY, to the extent permitted by law.\n"));
    EXPECT_EQ(run.err, "");
}

// Among other arguments: the help for the setter's programs, as anywhere in their options; for
// a front-end a mistyped option, since judging systems never give it.
TEST_P(Conventions, HelpAmongOtherArguments) {
    const RunResult run = this->run(GetParam().help_among);
    if (GetParam().help().sole_requests) {
        EXPECT_EQ(run.status, GetParam().fault);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  expected_line(GetParam().prefix + std::string("unknown option --help\n") +
                                GetParam().usage_prefix + cli::usage_lines(GetParam().help()) +
                                GetParam().usage_prefix + try_help(GetParam().name)));
    } else {
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, expected_line(cli::help_text(GetParam().help())));
    }
}

TEST_P(Conventions, MisspeltOptionIsReportedWithTheUsage) {
    const auto before = snapshot(scratch_.run_dir());
    const RunResult run = this->run(GetParam().misspelt);
    EXPECT_EQ(run.status, GetParam().fault);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, expected_line(GetParam().prefix + GetParam().misspelt_problem + "\n" +
                                     GetParam().usage_prefix + cli::usage_lines(GetParam().help()) +
                                     GetParam().usage_prefix + try_help(GetParam().name)));
    EXPECT_EQ(snapshot(scratch_.run_dir()), before) << "nothing is written";
}

TEST_P(Conventions, FileThatCannotBeOpenedIsNamedWithTheReason) {
    const RunResult run = this->run(GetParam().unopenable, GetParam().stdin_path);
    EXPECT_EQ(run.status, GetParam().fault);
    EXPECT_NE(run.err.find(GetParam().file), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(std::strerror(GetParam().error)), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Programs, Conventions, testing::ValuesIn(programs),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace dravochk::test
