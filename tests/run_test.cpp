// dravochk-run from the outside: the solutions of tests/run/, compiled by dravochk-run itself, on
// small tasks, one solution for each kind of cell; compile errors, the exit status by folder,
// packages, bad arguments, and what it shows on a terminal and in a pipe.

#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/files.hpp"
#include "support/spawn.hpp"

namespace fs = std::filesystem;
using dravochk::test::Ended;
using dravochk::test::read_all;
using dravochk::test::write_all;

namespace {

// The text matrix: its heading row, and each row's cells by the row's label. Columns stand two
// blanks apart; a cell holds its code, then its time and memory after single blanks.
struct Table {
    // A row's cells line up with the headings by index: parse_table drops the first field of both,
    // so rows[label][c] belongs under columns[c].
    std::vector<std::string> columns;
    std::map<std::string, std::vector<std::string>> rows;

    // The whole cell: "AC 0.00s 1.2M".
    [[nodiscard]] std::string full(const std::string& row, const std::string& column) const {
        // A missing row, an unknown column and a row too short to reach the column end alike in
        // "(none)". That matches no real cell, so a comparison fails with readable text instead of
        // an access out of range.
        const auto found = rows.find(row);
        for (std::size_t c = 0; found != rows.end() && c < columns.size(); ++c) {
            if (columns[c] == column && c < found->second.size()) {
                return found->second[c];
            }
        }
        return "(none)";
    }
    // Its code alone.
    [[nodiscard]] std::string cell(const std::string& row, const std::string& column) const {
        const std::string whole = full(row, column);
        // With no blank in the cell, find gives npos and substr keeps the whole text, so "yes",
        // "-", ">1.00" and "(none)" come back as they are.
        return whole.substr(0, whole.find(' '));
    }
};

// Reads the matrix from the start of the text and stops at the first empty line, so the advice and
// notes printed after it never become rows.
Table parse_table(const std::string& text) {
    Table table;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line) && !line.empty()) {
        std::vector<std::string> fields;
        for (std::size_t at = 0; at < line.size();) {
            // Two blanks or more part the fields while single ones stay inside: "1     AC 0.00s
            // 1.2M" gives "1" and "AC 0.00s 1.2M", and a label such as "as expected" stays one
            // field.
            const std::size_t gap = line.find("  ", at);
            fields.push_back(line.substr(at, gap == std::string::npos ? gap : gap - at));
            if (gap == std::string::npos) {
                break;
            }
            // Columns are padded, so a gap may be wider than two blanks. Blanks at the end of a
            // line give npos here, which ends the loop without adding an empty field.
            at = line.find_first_not_of(' ', gap);
        }
        // The line is not empty, so the loop has pushed at least one field and at(0) cannot throw.
        const std::string label = fields.at(0);
        std::vector<std::string> cells(fields.begin() + 1, fields.end());
        // The heading is known by its label, not by its position. Other lines become rows, and a
        // label met twice keeps the later cells.
        if (label == "test") {
            table.columns = cells;
        } else {
            table.rows[label] = cells;
        }
    }
    return table;
}

// Gives each test a fresh temporary folder holding three small tasks. A test places fixtures under
// solutions/, hands their paths to run(), and checks the exit status and the two output streams
// that come back. The folder goes in TearDown, so nothing carries over from one test to the next.
class Run : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a string of our own
        // that can be written to.
        std::string pattern = (fs::temp_directory_path() / "dravochk-run-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Least remainders 0, 1 and 0.
        fs::create_directory(tests());
        // Answers are three counts and the remainder. In 1.in, 2 1 0 0 fits: 2*3 + 1*4 = 10. In
        // 2.in the prices are even and the sum 7 is odd, so 1 must be left. In 3.in, 3*7 + 6*11 +
        // 1*13 = 100. Tests below rely on these values, so a change here moves their expected
        // verdicts.
        write_all(tests() / "1.in", "10 3 4 6\n");
        write_all(tests() / "2.in", "7 2 4 6\n");
        write_all(tests() / "3.in", "100 7 11 13\n");
        // A file beside the tasks that must not become a test: EachKindOfCell checks that it gets
        // no row.
        write_all(tests() / "3.ans", "not read\n");
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a file that cannot be removed does
        // not turn into a test failure here.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    [[nodiscard]] fs::path tests() const { return dir_ / "tests"; }

    // Copies tests/run/<fixture> into <folder>/ of our solutions; its path there.
    std::string place(const std::string& folder, const std::string& fixture) {
        // The folder's name matters as much as the file: dravochk-run takes the expected verdict
        // from it, "accepted" for AC or "wrong_answer" for WA, while a name such as "wrong" or
        // "mine" states nothing.
        const fs::path target = dir_ / "solutions" / folder;
        fs::create_directories(target);
        // The fixtures include solve.inc by a quoted name, which is looked up beside the source,
        // so it has to travel with them. Overwriting is needed because a second fixture placed in
        // the same folder brings it again, and copy_file would otherwise throw.
        fs::copy_file(fs::path(DRAVOCHK_RUN_FIXTURES) / "solve.inc", target / "solve.inc",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(fs::path(DRAVOCHK_RUN_FIXTURES) / fixture, target / fixture,
                      fs::copy_options::overwrite_existing);
        return (target / fixture).string();
    }

    // Runs dravochk-run with `args`.
    Ended run(const std::vector<std::string>& args) {
        // The program's own path goes first as argv[0], so callers pass only the options and
        // operands.
        std::vector<std::string> argv{DRAVOCHK_RUN};
        argv.insert(argv.end(), args.begin(), args.end());
        return dravochk::test::spawn(argv, dir_);
    }

    fs::path dir_;
};

// Runs 12 solutions on 3 tests, 36 cells in one call, and checks the verdicts, the summary rows
// and the measured figures from the same output.
TEST_F(Run, EachKindOfCell) {
    // Keyed by column heading, which is the fixture's name without its extension; that is why the
    // C and C++ allocators need different names.
    const std::map<std::string, std::string> expected{
        {"stdio", "AC"},      {"files", "AC"},          {"loops", "TLE"},    {"sleeps", "TLE"},
        {"allocates", "MLE"}, {"allocates-c", "MLE"},   {"crashes", "RTE"},  {"exits", "RTE"},
        {"silent", "WA"},     {"spends-nothing", "NM"}, {"miscounts", "WA"}, {"floods", "OLE"},
    };
    // The one-second limit is also what the "slowest" row is checked against below, and 64 MiB is
    // what the allocating fixtures must run into.
    std::vector<std::string> args{"--time-limit", "1", "--memory",      "64",
                                  "--jobs",       "6", tests().string()};
    args.push_back(place("accepted", "stdio.cpp"));
    args.push_back(place("accepted", "files.c"));
    for (const char* fixture :
         {"loops.cpp", "sleeps.cpp", "allocates.cpp", "allocates-c.c", "crashes.cpp", "exits.cpp",
          "silent.cpp", "spends-nothing.cpp", "miscounts.cpp", "floods.cpp"}) {
        // The folder "wrong" states no expectation, so these ten failures still leave the exit
        // status at 0 and show "-" in the "expected" and "as expected" rows.
        args.push_back(place("wrong", fixture));
    }
    const Ended r = run(args);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const Table table = parse_table(r.out);
    // Fatal, because with a column missing or added the 36 lookups below would only repeat the
    // same failure.
    ASSERT_EQ(table.columns.size(), expected.size()) << r.out;
    for (const auto& [solution, cell] : expected) {
        for (const char* test : {"1", "2", "3"}) {
            EXPECT_EQ(table.cell(test, solution), cell) << solution << " on " << test << "\n"
                                                        << r.out;
        }
        EXPECT_EQ(table.cell("as expected", solution), cell == "AC" ? "yes" : "-") << solution;
    }
    EXPECT_EQ(table.cell("expected", "stdio"), "AC");
    EXPECT_EQ(table.cell("expected", "loops"), "-") << "a folder that states nothing";
    // Each cell's CPU time and peak memory: measured, not left at zero.
    EXPECT_EQ(table.full("1", "loops").rfind("TLE ", 0), 0U) << table.full("1", "loops");
    EXPECT_EQ(table.full("1", "loops").find("TLE 0.00s"), std::string::npos) << r.out;
    EXPECT_EQ(table.full("1", "stdio").rfind("AC 0.", 0), 0U) << table.full("1", "stdio");
    // The blank before 0.0M matters: without it a true peak such as 10.0M would match as well.
    EXPECT_EQ(table.full("1", "stdio").find(" 0.0M"), std::string::npos) << r.out;
    // A run cut off at the limit shows only a lower bound on its time, hence the ">" before the
    // limit of one second.
    EXPECT_EQ(table.cell("slowest (s)", "loops"), ">1.00");
    EXPECT_EQ(table.rows.count("3.ans"), 0U) << "only .in files are tests";
    EXPECT_NE(r.out.find("suggested time limit: 1 s"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("every solution did as expected"), std::string::npos);
    // In a pipe: no colours, no progress line.
    EXPECT_EQ(r.out.find('\033'), std::string::npos);
    // The whole stream is compared, so a compiler warning about a fixture would fail this too, not
    // just a progress line.
    EXPECT_EQ(r.err, "");
}

// Three solutions whose folders ask for AC, nothing, and a wrong answer. spends-nothing gives 0 0
// 0 7 on test 2, which adds up but leaves more than the least remainder of 1; the resulting NM
// counts as a wrong answer, so the status is 0.
TEST_F(Run, JsonHoldsTheSameMatrix) {
    const Ended r =
        run({"--json", "--memory", "64", tests().string(), place("accepted", "stdio.cpp"),
             place("crashes", "crashes.cpp"), place("wrong_answer", "spends-nothing.cpp")});
    EXPECT_EQ(r.status, 0) << r.err;
    // The parts are matched as plain text, so key order and spacing belong to the check. The last
    // one ends with the closing brace, which pins as_expected as the final key of the document.
    for (const char* part :
         {"\"tests\": [\"1\", \"2\", \"3\"]", "\"name\": \"stdio\"", "\"folder\": \"accepted\"",
          "{\"test\": \"2\", \"verdict\": \"NM\"", "\"verdict\": \"RTE\"",
          "signal 11 (Segmentation fault)", "\"memory_limit_mib\": 64",
          "\"suggested_time_limit_s\": 1", "\"as_expected\": true\n}\n"}) {
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
    }
    EXPECT_EQ(r.out.find("\"verdict\": \"AC\", \"cpu_ms\": 0.000, \"peak_kib\": 0"),
              std::string::npos)
        << "times and memory are measured";
}

// More memory than a 32-bit rlimit holds is no limit, not a limit of what is left over.
TEST_F(Run, MemoryLimitBeyond4GiB) {
    // 8192 MiB is 2^33 bytes, twice 2^32. Cut to 32 bits it would leave 0, a limit under which the
    // solution could not run, so an AC shows that the value was not cut.
    const Ended r = run({"--memory", "8192", tests().string(), place("accepted", "stdio.cpp")});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(parse_table(r.out).cell("3", "stdio"), "AC") << r.out;
}

// A source that does not compile still takes its column, with CE in the rows checked, and does not
// stop the solution named after it.
TEST_F(Run, CompileErrorIsAColumnAndAFailure) {
    const Ended r =
        run({tests().string(), place("accepted", "broken.cpp"), place("accepted", "stdio.cpp")});
    // Status 1 means that a solution did not do as expected; 2 is kept for arguments or tests that
    // cannot be used, as in BadArgumentsAndBadTests.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("broken.cpp does not compile"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("undeclared_name"), std::string::npos) << "the compiler's own message";
    const Table table = parse_table(r.out);
    EXPECT_EQ(table.cell("1", "broken"), "CE") << r.out;
    EXPECT_EQ(table.cell("3", "broken"), "CE");
    EXPECT_EQ(table.cell("3", "stdio"), "AC") << "the others still run";
    EXPECT_NE(r.out.find("NOT AS EXPECTED: broken (expected AC): does not compile"),
              std::string::npos);
}

// The exit status: accepted passes every test; wrong_answer, time_limit_exceeded and
// run_time_error fail first in their own way; any other folder fails somewhere.
TEST_F(Run, FoldersSetTheExitStatus) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> solutions; // folder, fixture
        int status;
        // Looked for in standard output. An empty string is found at position 0 of any text, so
        // the cases that leave it empty check the status alone.
        std::string says;
    };
    // miscounts prints 1 1 1 1, which adds up to 14, 13 and 32 where the tasks want 10, 7 and 100,
    // hence "3 of 3". A folder such as "other" gives status 0 both for silent.cpp, which fails,
    // and for stdio.cpp, which passes. The remaining cases put a fixture in the folder of a
    // different failure, and the message names both the verdict found and the one wanted.
    const std::vector<Case> cases{
        {{{"accepted", "stdio.cpp"}, {"wrong_answer", "miscounts.cpp"}}, 0, ""},
        {{{"run_time_error", "crashes.cpp"}, {"other", "silent.cpp"}}, 0, ""},
        {{{"accepted", "miscounts.cpp"}}, 1, "fails 3 of 3 tests, the first with WA"},
        {{{"wrong_answer", "stdio.cpp"}}, 1, "passes every test"},
        {{{"other", "stdio.cpp"}}, 0, "every solution did as expected"},
        {{{"memory_limit_exceeded", "crashes.cpp"}}, 1, "fails first with RTE, not the memory"},
        {{{"time_limit_exceeded", "miscounts.cpp"}}, 1, "fails first with WA, not the time limit"},
        {{{"run_time_error", "silent.cpp"}}, 1, "fails first with WA, not a run-time error"},
        {{{"wrong_answer", "crashes.cpp"}}, 1, "fails first with RTE, not a wrong answer"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{tests().string()};
        for (const auto& [folder, fixture] : c.solutions) {
            args.push_back(place(folder, fixture));
        }
        const Ended r = run(args);
        EXPECT_EQ(r.status, c.status) << args.back() << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.says << "\n" << r.out;
        // Lets the next case begin with an empty solutions folder.
        fs::remove_all(dir_ / "solutions");
    }
}

// A solution named outside the folders that state an expectation has none, unless --expect
// gives one; the time-limit advice counts only the solutions expected to pass.
TEST_F(Run, NamedSolutionsCarryWhatTheyAreGiven) {
    // One call of dravochk-run with one solution: the options that go before the tests, where the
    // solution is placed, and what must come out.
    struct Case {
        std::vector<std::string> options;
        std::string folder;
        std::string fixture;
        int status;
        std::string expected; // the "expected" row
        std::string says;
    };
    // In the fourth case --expect WA wins over the folder accepted/, since miscounts then does as
    // expected and the status is 0. The option is given both as two arguments and as --expect=MLE,
    // so both spellings are covered.
    const std::vector<Case> cases{
        {{},
         "mine",
         "stdio.cpp",
         0,
         "-",
         "no time limit to suggest: no solution is expected to "
         "pass (put it under accepted/, or give --expect AC)"},
        {{"--expect", "AC"}, "mine", "stdio.cpp", 0, "AC", "suggested time limit: 1 s"},
        {{"--expect", "WA"}, "mine", "stdio.cpp", 1, "WA", "WA): passes every test"},
        {{"--expect", "WA"}, "accepted", "miscounts.cpp", 0, "WA", "every solution did as"},
        {{"--expect=MLE"}, "mine", "crashes.cpp", 1, "MLE", "fails first with RTE, not the"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.options;
        args.push_back(tests().string());
        args.push_back(place(c.folder, c.fixture));
        const Ended r = run(args);
        EXPECT_EQ(r.status, c.status) << c.fixture << "\n" << r.out << r.err;
        // The column is headed by the file's name up to the dot: stdio.cpp gives "stdio".
        const std::string name = c.fixture.substr(0, c.fixture.find('.'));
        EXPECT_EQ(parse_table(r.out).cell("expected", name), c.expected) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.says << "\n" << r.out;
        fs::remove_all(dir_ / "solutions");
    }
}

// An answer that is not a regular file is not read, and is wrong: a FIFO (whose writer, left
// running, would give the right answer a second later) and a link to the runner's own standard
// input (which holds the right answer to test 1).
TEST_F(Run, AnswerThatIsNotARegularFileIsWrong) {
    // The reason given must name the kind of file, so a WA reached in another way, such as an
    // answer that was read and did not add up, does not pass the test.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"fifo.cpp", "dravo.out is a FIFO, not a regular file"},
        {"links-stdin.cpp", "dravo.out is a symbolic link, not a regular file"},
    };
    for (const auto& [fixture, says] : cases) {
        // Calls spawn directly, because run() has no way to give standard input. The text fed in
        // solves test 1: 0*3 + 1*4 + 1*6 = 10 with 0 left, so a runner that followed the link
        // would report AC there instead of WA.
        const std::vector<std::string> argv{DRAVOCHK_RUN, "--json", tests().string(),
                                            place("wrong_answer", fixture)};
        const Ended r = dravochk::test::spawn(argv, dir_, "0 1 1 0\n");
        // WA is what the folder wrong_answer asks for, so the run as a whole does as expected.
        EXPECT_EQ(r.status, 0) << fixture << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find("{\"test\": \"1\", \"verdict\": \"WA\""), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(says), std::string::npos) << says << "\n" << r.out;
        fs::remove_all(dir_ / "solutions");
    }
}

// A process's start time (the 22nd field of /proc/PID/stat), which tells it from a later one
// given the same pid; empty when there is no such process.
std::string started(const std::string& pid) {
    const std::string stat = read_all("/proc/" + pid + "/stat");
    // The second field is the program's name in parentheses and may itself hold blanks or a ")".
    // Only what follows the last ")" can be split at blanks.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return "";
    }
    // Skips ") ", so the first word read is field 3, the state.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Reads 20 words, fields 3 to 22, each over the one before, so the start time is what is left
    // in `field`.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    return field;
}

// Whether the process `pid` that started at `start` has ended: gone, a zombie left to its
// parent, or its pid taken by another process since.
bool ended(const std::string& pid, const std::string& start) {
    const std::string stat = read_all("/proc/" + pid + "/stat");
    const std::size_t close = stat.rfind(')');
    // The state letter stands right after ") ", so a zombie reads ") Z" from the last parenthesis
    // on. A process that vanishes between the two reads has an empty start time, which differs
    // from a recorded one and also counts as ended.
    return close == std::string::npos || stat.compare(close, 3, ") Z") == 0 ||
           started(pid) != start;
}

// Every process a run starts ends with it, and they share its memory limit and the process
// limit: in a cgroup where the machine offers one, and with the subreaper's watch when told to.
TEST_F(Run, ContainsWhatASolutionStarts) {
    // The fixtures append to this file, which reaches them through the environment that
    // dravochk-run inherits and passes on.
    const fs::path trace = dir_ / "trace";
    // The empty mode leaves the choice to dravochk-run; the second pass forces the subreaper, so
    // that way is tried even where cgroups work.
    for (const char* mode : {"", "subreaper"}) {
        setenv("DRAVOCHK_TRACE", trace.c_str(), 1);
        if (*mode != '\0') {
            setenv("DRAVOCHK_RUN_CONTAINMENT", mode, 1);
        }
        // Each in the folder of what it must get first.
        const Ended r =
            run({"--json", "--memory", "256", tests().string(), place("accepted", "escapes.cpp"),
                 place("memory_limit_exceeded", "hogs.cpp"), place("run_time_error", "forks.cpp")});
        // Both are unset before the first ASSERT, which leaves the function when it fails and
        // would otherwise hand the variables on to later tests in this process.
        unsetenv("DRAVOCHK_RUN_CONTAINMENT");
        unsetenv("DRAVOCHK_TRACE");
        EXPECT_EQ(r.status, 0) << mode << "\n" << r.out << r.err;
        const std::size_t at = r.out.find("\"containment\": \"");
        ASSERT_NE(at, std::string::npos) << r.out;
        // 16 is the length of the text searched for, from its first quote to the one that opens
        // the value; the value runs up to the next quote.
        const std::string used = r.out.substr(at + 16, r.out.find('"', at + 16) - at - 16);
        if (*mode != '\0') {
            EXPECT_EQ(used, mode);
        }
        // Without a forced mode the result depends on the machine, so the log says which way was
        // really tested.
        std::cerr << "containment: " << used << "\n";
        std::istringstream lines(read_all(trace));
        std::size_t escaped = 0;
        // The trace is made of pairs, "pid N" from escapes.cpp and "forks N" from forks.cpp, in
        // whatever order the runs wrote them.
        for (std::string kind, value; lines >> kind >> value;) {
            if (kind == "pid") { // noted by escapes.cpp
                ++escaped;
                EXPECT_TRUE(ended(value, started(value)))
                    << "process " << value << " outlived its run (" << used << ")";
            } else if (used != "subreaper") { // the forks that forks.cpp could make
                EXPECT_LT(std::stoi(value), 64) << "a cgroup's process limit";
            }
        }
        // Without this count, an empty trace would pass the loop above without having checked a
        // single process.
        EXPECT_EQ(escaped, 3U) << "one escape on each test\n" << read_all(trace);
        // The fixtures open the trace for appending, so lines left from this pass would be counted
        // again in the next.
        fs::remove(trace);
        fs::remove_all(dir_ / "solutions");
    }
}

TEST_F(Run, ExecutablesRunAsTheyAre) {
    // The parent folder's name sets the expectation for a ready-made executable just as it does
    // for a source, and the column takes the file's name.
    const fs::path script = dir_ / "wrong_answer" / "answers-one";
    fs::create_directories(script.parent_path());
    // The fixed answer is right only for test 1. On test 2 it adds up to 2*2 + 1*4 = 8, not 7, and
    // on test 3 to 2*7 + 1*11 = 25, not 100.
    write_all(script, "#!/bin/sh\necho 2 1 0 0\n");
    // The execute permission is what makes this file a solution: one that is neither a C or C++
    // source nor executable is turned down.
    fs::permissions(script, fs::perms::owner_all);
    const Ended r = run({tests().string(), script.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const Table table = parse_table(r.out);
    EXPECT_EQ(table.cell("1", "answers-one"), "AC") << r.out;
    EXPECT_EQ(table.cell("2", "answers-one"), "WA");
    // Test 1 is listed because the only solution expected to fail passes it; tests 2 and 3 both
    // catch it.
    EXPECT_NE(r.out.find("\ntests that every solution expected to fail passes: 1\n"),
              std::string::npos)
        << r.out;
}

// As judges stop: a solution's later tests are not run once it has failed one.
TEST_F(Run, FirstFailureStopsEachSolution) {
    const fs::path script = dir_ / "wrong_answer" / "answers-one";
    fs::create_directories(script.parent_path());
    // Each start of the script adds one line to "runs", which shows what was really executed and
    // not merely what the matrix reports.
    write_all(script, "#!/bin/sh\necho run >> " + (dir_ / "runs").string() + "\necho 2 1 0 0\n");
    fs::permissions(script, fs::perms::owner_all);
    const fs::path json = dir_ / "matrix.json";
    // With a file name, --json writes there and the text matrix still goes to standard output, so
    // one run allows both to be checked.
    const Ended r = run({"--first-failure", "--json=" + json.string(), tests().string(),
                         place("accepted", "stdio.cpp"), script.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const Table table = parse_table(r.out);
    EXPECT_EQ(table.cell("1", "answers-one"), "AC") << r.out;
    EXPECT_EQ(table.cell("2", "answers-one"), "WA");
    EXPECT_EQ(table.cell("3", "answers-one"), "-");
    EXPECT_EQ(table.cell("3", "stdio"), "AC");
    // Two lines: test 1, which passes, and test 2, the first failure.
    EXPECT_EQ(read_all(dir_ / "runs"), "run\nrun\n") << "test 3 was not run";
    EXPECT_NE(r.out.find("\n-   not run: the solution had failed an earlier test\n"),
              std::string::npos);
    EXPECT_EQ(r.out.find("tests that every solution"), std::string::npos)
        << "not known when runs were left out";
    const std::string written = read_all(json);
    EXPECT_NE(written.find("\"first_failure\": {\"test\": \"2\", \"verdict\": \"WA\"}"),
              std::string::npos)
        << written;
    // This null belongs to stdio, which passes every test and so has no first failure.
    EXPECT_NE(written.find("\"first_failure\": null"), std::string::npos);
    EXPECT_NE(written.find("{\"test\": \"3\", \"verdict\": \"-\""), std::string::npos);
    // Null, not an empty list: with test 3 left out for one solution, which tests catch nothing is
    // unknown, while an empty list would say that there are none.
    EXPECT_NE(written.find("\"tests_catching_nothing\": null"), std::string::npos);
}

TEST_F(Run, PackageFolderFindsItsTestsAndSubmissions) {
    const fs::path package = dir_ / "package";
    {
        // Has dravochk-package write a real Kattis package, so this checks that the two programs
        // agree on the layout. Status 127 from the child means that the program could not be
        // started.
        const pid_t pid = fork();
        if (pid == 0) {
            execl(DRAVOCHK_PACKAGE, DRAVOCHK_PACKAGE, "kattis", package.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // A stray file found in submissions/ is skipped with a message and the run goes on; the same
    // kind of file named on the command line is an error with status 2, as BadArgumentsAndBadTests
    // checks.
    write_all(package / "submissions/accepted/notes.txt", "a note, not a solution\n");
    // No solution is named, so they come from the package's submissions/ folder, and their
    // expectations from its subfolders.
    const Ended r = run({"--jobs", "4", package.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.err.find("skipping: " + (package / "submissions/accepted/notes.txt").string() +
                         " is neither"),
              std::string::npos)
        << r.err;
    const Table table = parse_table(r.out);
    EXPECT_EQ(table.cell("expected", "accepted"), "AC") << r.out;
    EXPECT_EQ(table.cell("expected", "greedy"), "WA");
    EXPECT_EQ(table.cell("expected", "exhaustive"), "TLE");
    std::istringstream lines(r.out);
    std::string line;
    // Passes over two lines: the first test's row is the third line of the output.
    std::getline(lines, line);
    std::getline(lines, line);
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("sample/", 0), 0U) << "samples first, as problemtools runs them\n"
                                            << r.out;
    EXPECT_NE(r.out.find("\nsecret/"), std::string::npos);
}

// A package's own limits (.timelimit, and problem.yaml's limits.memory) unless the command line
// gives others.
TEST_F(Run, PackageLimitsAreTheDefaults) {
    // Built by hand, with one test and no submissions, so that the two files holding the limits
    // can be given chosen contents.
    const fs::path package = dir_ / "package";
    fs::create_directories(package / "data" / "secret");
    fs::copy_file(tests() / "1.in", package / "data" / "secret" / "1.in");
    write_all(package / ".timelimit", "2.5\n");
    // The "memory: 7" at the top level is a decoy: only the entry indented under "limits" may
    // count, so 512 must come out.
    write_all(package / "problem.yaml",
              "name: x\nmemory: 7\nlimits:\n  time_multiplier: 5\n  memory: 512\nvalidation: "
              "custom\n");
    const std::string solution = place("accepted", "stdio.cpp");
    Ended r = run({"--json", package.string(), solution});
    EXPECT_EQ(r.status, 0) << r.err;
    // 2.5 seconds in milliseconds. The comma closes the number, so a longer one that merely begins
    // alike would not match.
    EXPECT_NE(r.out.find("\"time_limit_ms\": 2500.000,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"memory_limit_mib\": 512,"), std::string::npos);
    r = run({"--json", "--time-limit", "1", "--memory=64", package.string(), solution});
    EXPECT_NE(r.out.find("\"time_limit_ms\": 1000.000,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"memory_limit_mib\": 64,"), std::string::npos);
    // A time that is not a number, and a memory entry outside "limits", count as not given: the
    // defaults of 1 second and 256 MiB apply.
    write_all(package / ".timelimit", "soon\n");
    write_all(package / "problem.yaml", "memory: 7\n");
    r = run({"--json", package.string(), solution});
    EXPECT_NE(r.out.find("\"time_limit_ms\": 1000.000,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"memory_limit_mib\": 256,"), std::string::npos) << "not under limits";
}

// Each layout dravochk-package writes, with the limits it was given: they are the run's, unless
// the command line gives others.
TEST_F(Run, ReadsEveryLayoutWithItsLimits) {
    // The format's name, the file or folder to write, and the layout dravochk-run must report. The
    // Kattis entry has to stay first, because the solution used for all five is copied out of that
    // package.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        {"kattis", "kattis", "a Kattis package"}, {"domjudge", "dravo.zip", "a DOMjudge zip"},
        {"cms", "cms", "a CMS folder"},           {"dmoj", "dmoj", "a DMOJ folder"},
        {"hydro", "hydro", "a Hydro folder"},
    };
    std::string solution; // the Kattis package's accepted one, for every package
    for (const auto& [format, name, layout] : cases) {
        const std::string package = (dir_ / name).string();
        const Ended made = dravochk::test::spawn(
            {DRAVOCHK_PACKAGE, format, package, "--time-limit", "2.5", "--memory", "300"}, dir_);
        ASSERT_EQ(made.status, 0) << format << made.err;
        // Done in the first round only; the later packages are run with this same copy.
        if (solution.empty()) {
            solution = (dir_ / "accepted.cpp").string();
            fs::copy_file(dir_ / "kattis/submissions/accepted/accepted.cpp", solution);
        }
        // The copy lies directly in the test's folder, whose name states nothing, so its
        // expectation has to be given.
        Ended r = run({"--json", "--expect", "AC", package, solution});
        EXPECT_EQ(r.status, 0) << format << "\n" << r.out << r.err;
        // The limit in force and the package's own are separate keys, the first printed with
        // decimals and the second without; here both are 2.5 seconds.
        for (const std::string& part : std::vector<std::string>{
                 "\"time_limit_ms\": 2500.000,", "\"memory_limit_mib\": 300,",
                 "\"package_time_limit_ms\": 2500,", "\"layout\": \"" + layout + "\","}) {
            EXPECT_NE(r.out.find(part), std::string::npos) << format << ": " << part << "\n"
                                                           << r.out;
        }
        // Every cell of the package's tests, however many the generator makes, is AC.
        const auto count = [&](const std::string& text) {
            std::size_t found = 0;
            for (std::size_t at = r.out.find(text); at != std::string::npos;
                 at = r.out.find(text, at + 1)) {
                ++found;
            }
            return found;
        };
        const std::size_t cells = count("\"verdict\": \"");
        // Without this, an output with no cells at all would pass the comparison below as 0 equal
        // to 0.
        EXPECT_GT(cells, 0U) << format << r.out;
        EXPECT_EQ(count("\"verdict\": \"AC\""), cells) << format << ": every test of the package\n"
                                                       << r.out;
        r = run({"--json", "--time-limit", "1", "--memory", "64", package, solution});
        EXPECT_NE(r.out.find("\"time_limit_ms\": 1000.000,"), std::string::npos) << format;
        EXPECT_NE(r.out.find("\"memory_limit_mib\": 64,"), std::string::npos) << format;
    }
    // The zip's own solutions, in their folders, named as in the zip.
    const std::string zip = (dir_ / "dravo.zip").string();
    // Stopping at the first failure spares the greedy and exhaustive solutions the tests after it,
    // which for the latter would each cost the time limit.
    const Ended r = run({"--json", "--first-failure", zip});
    for (const auto& [name, folder, expected] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"accepted", "accepted", "AC"},
             {"greedy", "wrong_answer", "WA"},
             {"exhaustive", "time_limit_exceeded", "TLE"}}) {
        // Spans several lines of the output, so its line breaks and indentation are part of the
        // check. The path joins the archive and the name inside it with "!/".
        const std::string column = "\"name\": \"" + name + "\",\n      \"path\": \"" + zip +
                                   "!/submissions/" + folder + "/" + name +
                                   ".cpp\",\n      \"folder\": \"" + folder +
                                   "\",\n      \"expected\": \"" + expected + "\"";
        EXPECT_NE(r.out.find(column), std::string::npos) << column << "\n" << r.out << r.err;
    }
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(Run, BadArgumentsAndBadTests) {
    const fs::path empty = dir_ / "empty";
    fs::create_directory(empty);
    const fs::path broken = dir_ / "broken";
    fs::create_directory(broken);
    // Three numbers where a task has four, so the file is found as a test but cannot be judged.
    write_all(broken / "1.in", "10 3 4\n");
    const fs::path text = dir_ / "notes.txt";
    write_all(text, "not a program\n");
    const std::string solution = place("accepted", "stdio.cpp");
    const std::string dir = tests().string();
    // The arguments, and a part of the message wanted on standard error. 1.2345 seconds is turned
    // down although 2.5 is accepted elsewhere: it would be 1234.5 ms, not a whole number of them.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{}, "no TESTS_DIR"},
        {{"--frobnicate", dir, solution}, "unknown option --frobnicate"},
        {{"--time-limit"}, "--time-limit needs a value"},
        {{"--time-limit", "0", dir, solution}, "--time-limit takes seconds"},
        {{"--time-limit", "1.2345", dir, solution}, "--time-limit takes seconds"},
        {{"--time-limit", "-1", dir, solution}, "--time-limit takes seconds"},
        {{"--time-limit=abc", dir, solution}, "--time-limit takes seconds"},
        {{"--memory", "0", dir, solution}, "--memory takes MiB"},
        {{"--memory", "12x", dir, solution}, "--memory takes MiB"},
        {{"--jobs", "0", dir, solution}, "--jobs takes a count"},
        {{"--json=", dir, solution}, "--json= needs a file name"},
        {{dir}, "no SOLUTION named"},
        {{(dir_ / "absent").string(), solution}, "absent: No such file or directory"},
        {{empty.string(), solution}, "no .in files"},
        {{text.string(), solution}, "notes.txt is neither a folder nor a zip archive"},
        {{broken.string(), solution}, "1.in is not a task the checker can judge"},
        {{dir, text.string()}, "neither a C or C++ source nor an executable"},
        {{dir, (dir_ / "absent.cpp").string()}, "absent.cpp: No such file or directory"},
        {{dir, dir_.string()}, "is a folder, not a solution"},
        {{"--expect", "OK", dir, solution}, "--expect takes AC, WA, TLE, RTE or MLE, not OK"},
    };
    for (const auto& [args, says] : cases) {
        const Ended r = run(args);
        // Status 2, apart from the 1 of a solution that did not do as expected, and nothing on
        // standard output, so a caller never takes an error for a matrix.
        EXPECT_EQ(r.status, 2) << says;
        EXPECT_NE(r.err.find(says), std::string::npos) << says << "\n" << r.err;
        EXPECT_EQ(r.out, "") << says;
    }
    // Help that was asked for is no error: status 0, and the text on standard output.
    const Ended help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("\nusage: dravochk-run "), std::string::npos);
}

// An interrupt (SIGINT, SIGTERM, SIGHUP) stops every run at once, and nothing is left behind,
// in a cgroup as with the subreaper.
TEST_F(Run, InterruptKillsEveryRunAndCleansUp) {
    const std::vector<std::pair<int, const char*>> cases{
        {SIGINT, ""}, {SIGTERM, ""}, {SIGHUP, ""}, {SIGTERM, "subreaper"}};
    for (const auto& [sig, mode] : cases) {
        const fs::path pid_file = dir_ / "pid";
        const fs::path script = dir_ / "wrong_answer" / "waits";
        fs::create_directories(script.parent_path());
        // The pid is written under another name and then moved, since a rename shows the file
        // complete or not at all and the loop below could otherwise read it empty. exec keeps the
        // shell's pid, so the number noted is that of the sleeping program itself.
        write_all(script, "#!/bin/sh\necho $$ > " + pid_file.string() + ".tmp\nmv " +
                              pid_file.string() + ".tmp " + pid_file.string() +
                              "\nexec sleep 1000\n");
        fs::permissions(script, fs::perms::owner_all);
        // The runner gets a TMPDIR of its own, so anything it leaves behind shows up here and
        // nowhere else.
        const fs::path scratch = dir_ / "tmp";
        fs::create_directory(scratch);
        // Forked by hand, because the test has to send a signal while the runner is still working,
        // and needs its pid for that.
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("TMPDIR", scratch.c_str(), 1);
            if (*mode != '\0') {
                setenv("DRAVOCHK_RUN_CONTAINMENT", mode, 1);
            }
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            // With a limit of 60 seconds the waiting script is still running when the signal
            // arrives, so its end is due to the signal and not to the limit.
            execl(DRAVOCHK_RUN, DRAVOCHK_RUN, "--time-limit", "60", tests().c_str(), script.c_str(),
                  nullptr);
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        // Waits at most 3000 times 10 ms, 30 seconds, for the script to have started.
        for (int waited = 0; !fs::exists(pid_file) && waited < 3000; ++waited) {
            usleep(10000);
        }
        const pid_t solution = static_cast<pid_t>(std::stol(read_all(pid_file)));
        // Taken before the signal is sent, so that a later process given the same pid is not
        // mistaken for the solution.
        const std::string start = started(std::to_string(solution));
        // Signal 0 sends nothing and only checks that the process exists; without this the check
        // that it has ended could pass for one that never ran.
        EXPECT_EQ(kill(solution, 0), 0) << "the solution runs";
        ASSERT_EQ(kill(pid, sig), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The runner must catch the signal and exit by itself, with 128 plus its number: 130 for
        // SIGINT, 143 for SIGTERM, 129 for SIGHUP.
        ASSERT_TRUE(WIFEXITED(status)) << sig;
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        // Checked at once, with no waiting: the runner may exit only after its runs have ended.
        EXPECT_TRUE(ended(std::to_string(solution), start))
            << "no run is left after signal " << sig;
        EXPECT_TRUE(fs::is_empty(scratch)) << "its temporary folder is removed";
        // A file left here would end the next case's wait at once and give it the pid of a process
        // already gone.
        fs::remove(pid_file);
    }
}

// SIGKILL cannot be caught: the program of each run is then ended by the kernel with the runner
// (with the subreaper forced, so that no cgroup of the runner's is left behind by the test).
TEST_F(Run, KilledRunnerTakesItsProgramsAlong) {
    const fs::path pid_file = dir_ / "pid";
    const fs::path script = dir_ / "wrong_answer" / "waits";
    fs::create_directories(script.parent_path());
    write_all(script, "#!/bin/sh\necho $$ > " + pid_file.string() + ".tmp\nmv " +
                          pid_file.string() + ".tmp " + pid_file.string() + "\nexec sleep 60\n");
    fs::permissions(script, fs::perms::owner_all);
    const fs::path scratch = dir_ / "tmp"; // left behind, with the test's folder
    fs::create_directory(scratch);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("TMPDIR", scratch.c_str(), 1);
        setenv("DRAVOCHK_RUN_CONTAINMENT", "subreaper", 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(DRAVOCHK_RUN, DRAVOCHK_RUN, "--time-limit", "60", tests().c_str(), script.c_str(),
              nullptr);
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    for (int waited = 0; !fs::exists(pid_file) && waited < 3000; ++waited) {
        usleep(10000);
    }
    const std::string read = read_all(pid_file);
    // Cut at the line break, because the text goes straight into a /proc path.
    const std::string solution = read.substr(0, read.find('\n'));
    ASSERT_FALSE(solution.empty());
    const std::string start = started(solution);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    bool gone = false;
    // The runner is gone once waitpid returns, but nobody waits for its program, which may take a
    // moment longer to end; so this looks again for up to 300 times 10 ms, 3 seconds.
    for (int waited = 0; !gone && waited < 300; ++waited) {
        gone = ended(solution, start);
        usleep(10000);
    }
    EXPECT_TRUE(gone) << "the run outlived a killed runner";
}

// On a terminal: the progress line and colours, unless NO_COLOR is set or TERM is dumb.
TEST_F(Run, TerminalGetsProgressAndColours) {
    std::vector<std::string> argv{DRAVOCHK_RUN, tests().string(), place("accepted", "stdio.cpp"),
                                  place("wrong_answer", "miscounts.cpp")};
    // execv wants writable strings and a null pointer at the end. The pointers lead into `argv`,
    // which must not change from here on.
    std::vector<char*> pointers;
    for (std::string& arg : argv) {
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);
    // TERM, NO_COLOR (empty: unset), whether colours are expected.
    const std::vector<std::tuple<const char*, const char*, bool>> cases{
        {"xterm", "", true}, {"xterm", "1", false}, {"dumb", "", false}};
    for (const auto& [term, no_colour, coloured] : cases) {
        int terminal = -1;
        // The child gets the new terminal as its standard input, output and error, which makes
        // dravochk-run see a terminal where spawn gives it pipes.
        const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setenv("TERM", term, 1);
            if (*no_colour != '\0') {
                setenv("NO_COLOR", no_colour, 1);
            } else {
                // The variable may be set where the tests themselves run, and would then turn off
                // the colours this case expects.
                unsetenv("NO_COLOR");
            }
            execv(pointers[0], pointers.data());
            _exit(127);
        }
        std::string seen;
        std::array<char, 4096> buffer{};
        // Reads to the end before waiting for the child: a terminal holds only so much unread
        // output, and a child blocked on writing would never exit.
        for (;;) {
            const long got = read(terminal, buffer.data(), buffer.size());
            if (got > 0) {
                seen.append(buffer.data(), static_cast<std::size_t>(got));
            } else if (got < 0 && errno == EINTR) {
                continue;
            } else {
                break; // EIO once the other side has closed
            }
        }
        close(terminal);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // A carriage return and the code that clears to the end of the line, so that each progress
        // line replaces the one before.
        EXPECT_NE(seen.find("\r\033[Kdravochk-run: "), std::string::npos) << seen;
        // Two solutions on three tests make six runs.
        EXPECT_NE(seen.find("/6 runs"), std::string::npos) << seen;
        // 32 is green, 31 red and 0 goes back to normal. The comparison works both ways: the codes
        // must be there when colours are expected and absent when they are not.
        EXPECT_EQ(seen.find("\033[32mAC\033[0m") != std::string::npos, coloured)
            << term << " " << no_colour << "\n"
            << seen;
        EXPECT_EQ(seen.find("\033[31mWA\033[0m") != std::string::npos, coloured);
    }
}

} // namespace
