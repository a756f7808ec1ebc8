// The pure half of dravochk-run: how a run's end becomes a cell, the suggested time limit, and
// the matrix as text and JSON.

#include <gtest/gtest.h>

#include <sstream>

#include "kit/matrix.hpp"

namespace dravochk {
namespace {

// Checks the path from a finished run to the printed matrix, without starting a process. Hand-made
// RunFacts go through first_look and, where that asks for a retry, through after_retry to give a
// Cell; judge_answer covers the runs that ended cleanly. Columns of such cells then make up a
// Matrix, from which the tests derive the suggested limit, the tests that catch nothing, and the
// text and JSON forms. These limits are shared by the verdict tests and by small_matrix, so a
// change here moves the boundary cases and the expected output together.
constexpr RunLimits limits{1000000, 65536}; // 1 s, 64 MiB

// The defaults, 1000 us and 2000 KiB, lie well inside the limits, so each case is decided only by
// the argument it overrides.
RunFacts ended(Ending ending, int code = 0, std::uint64_t cpu_us = 1000,
               std::uint64_t peak_kib = 2000) {
    RunFacts facts;
    facts.ending = ending;
    facts.code = code;
    facts.cpu_us = cpu_us;
    facts.peak_kib = peak_kib;
    return facts;
}

// first_look answers in one of three ways: a final cell; no cell and no retry, when the output
// must be judged; or no cell and a retry, when a crash might really be a lack of memory.
TEST(Matrix, FirstLookAtARun) {
    struct Case {
        RunFacts run;
        std::optional<Cell> cell;
        bool retry;
        const char* what;
    };
    RunFacts capped = ended(Ending::exited);
    capped.output_capped = true;
    // The time limit is inclusive: 1000000 us passes and 1000001 us does not. CPU time over the
    // limit also outranks the way the run ended, so a signal after 2000000 us is a time limit with
    // no retry.
    const Case cases[] = {
        {ended(Ending::exited), std::nullopt, false, "a clean exit: judge the output"},
        {ended(Ending::exited, 0, 1000000), std::nullopt, false, "exactly at the limit"},
        {ended(Ending::exited, 0, 1000001), Cell::time_limit, false, "over it, though it ended"},
        {ended(Ending::cpu_limit, 24), Cell::time_limit, false, "SIGXCPU"},
        {ended(Ending::wall_limit, 0, 0), Cell::time_limit, false, "waited too long"},
        {ended(Ending::file_limit, 25), Cell::output_limit, false, "SIGXFSZ"},
        {capped, Cell::output_limit, false, "a file at the cap"},
        {ended(Ending::memory), Cell::memory_limit, false, "killed by the memory watch"},
        {ended(Ending::processes), Cell::runtime_error, false, "too many processes"},
        {ended(Ending::signal, 11), std::nullopt, true, "a crash: run again to tell"},
        {ended(Ending::signal, 6, 2000000), Cell::time_limit, false, "a crash after the limit"},
        {ended(Ending::exited, 3), std::nullopt, true, "a non-zero status: run again"},
        {ended(Ending::not_started), Cell::runtime_error, false, "could not start"},
    };
    for (const Case& c : cases) {
        const FirstLook look = first_look(c.run, limits);
        EXPECT_EQ(look.cell, c.cell) << c.what;
        EXPECT_EQ(look.retry, c.retry) << c.what;
    }
    // Without a memory limit there is nothing to tell apart.
    EXPECT_EQ(first_look(ended(Ending::signal, 11), RunLimits{1000000, 0}).cell,
              Cell::runtime_error);
}

// The first run failed in a way that could be a crash or a refused allocation, and the second had
// more memory. It counts as the memory limit if the second run was killed for memory, peaked above
// 65536 KiB (70000 here), or succeeded. Failing again within the limit makes it a runtime error.
TEST(Matrix, SecondRunTellsMemoryFromACrash) {
    const RunFacts segfault = ended(Ending::signal, 11);
    const RunFacts abort = ended(Ending::signal, 6);
    const RunFacts status_one = ended(Ending::exited, 1);
    EXPECT_EQ(after_retry(abort, ended(Ending::memory, 9), limits), Cell::memory_limit);
    EXPECT_EQ(after_retry(abort, ended(Ending::exited, 0, 1000, 70000), limits), Cell::memory_limit)
        << "went over the limit before the watch saw it";
    EXPECT_EQ(after_retry(segfault, ended(Ending::exited, 0), limits), Cell::memory_limit)
        << "with more memory it got through: a failed allocation";
    EXPECT_EQ(after_retry(status_one, ended(Ending::exited, 0), limits), Cell::memory_limit);
    EXPECT_EQ(after_retry(segfault, ended(Ending::signal, 11), limits), Cell::runtime_error);
    EXPECT_EQ(after_retry(status_one, ended(Ending::exited, 1), limits), Cell::runtime_error);
    EXPECT_EQ(after_retry(segfault, ended(Ending::signal, 11, 1000, 65536), limits),
              Cell::runtime_error)
        << "at the limit is within it";
}

TEST(Matrix, AnswersJudgedByTheCore) {
    // The task is 10 with the values 3, 4 and 6; an answer gives three counts and a remainder. 2 1
    // 0 0 is 6 + 4 with nothing left. 0 0 0 10 adds up but leaves more than it must, and 1 1 1 1
    // adds up to 14.
    const ReadResult task = read_quad("10 3 4 6");
    EXPECT_EQ(judge_answer(task, read_quad("2 1 0 0")), Cell::accepted);
    // Signs, tabs, a carriage return and text after the fourth number do not make an answer wrong.
    EXPECT_EQ(judge_answer(task, read_quad("+2\t1 0 -0\r\n trailing")), Cell::accepted);
    EXPECT_EQ(judge_answer(task, read_quad("0 0 0 10")), Cell::not_minimal);
    EXPECT_EQ(judge_answer(task, read_quad("1 1 1 1")), Cell::wrong_sum);
    EXPECT_EQ(judge_answer(task, read_quad("")), Cell::wrong_sum) << "nothing written";
    EXPECT_EQ(judge_answer(task, read_quad("2 1 zero")), Cell::wrong_sum);
    // A task that cannot be read gives no cell at all, since the solution cannot be blamed for it.
    EXPECT_EQ(judge_answer(read_quad("10 3 4"), read_quad("2 1 0 0")), std::nullopt);
    EXPECT_EQ(judge_answer(task, ReadResult::failure(ReadError::system_fault)), std::nullopt)
        << "our own fault, not the solution's";
}

// Makes a column as if its solution lay in the given folder. The folder alone decides what is
// expected of it, through expect_of_folder, and the cells must come in the order of the matrix's
// tests.
SolutionColumn column(const std::string& name, const std::string& folder,
                      const std::vector<std::pair<Cell, std::uint64_t>>& cells) {
    SolutionColumn solution;
    solution.name = name;
    solution.path = folder + "/" + name + ".cpp";
    solution.folder = folder;
    solution.expect = expect_of_folder(folder);
    for (const auto& [cell, cpu_us] : cells) {
        TestResult result;
        result.cell = cell;
        result.cpu_us = cpu_us;
        solution.results.push_back(result);
    }
    return solution;
}

TEST(Matrix, SuggestedTimeLimitIsProblemtoolsRule) {
    // The rule is five times the slowest run, rounded up to a whole second and at least 1: 200000
    // us gives exactly 1 s, 1300000 us gives 6.5 s and so 7, 999999 us gives 4.999995 s and so 5.
    const std::pair<std::uint64_t, std::uint64_t> cases[] = {
        {0, 1},       {200000, 1}, {200001, 2}, // 5 x 0.200001 s is just over a second
        {1300000, 7}, {999999, 5},
    };
    for (const auto& [slowest, limit] : cases) {
        Matrix matrix;
        matrix.solutions.push_back(column("a", "accepted", {{Cell::accepted, 10}}));
        matrix.solutions.push_back(column("b", "accepted", {{Cell::accepted, slowest}}));
        // This column must not count: its 9 s would raise the limit to 45 s, although its cell is
        // accepted.
        matrix.solutions.push_back(column("c", "wrong_answer", {{Cell::accepted, 9000000}}));
        EXPECT_EQ(suggested_time_limit_s(matrix), limit) << slowest;
    }
    Matrix failing;
    failing.solutions.push_back(column("a", "accepted", {{Cell::wrong_sum, 10}}));
    EXPECT_EQ(suggested_time_limit_s(failing), std::nullopt) << "only solutions that pass count";
    EXPECT_NE(render_text(failing, false).find("no solution expected to pass passed every test"),
              std::string::npos);
    Matrix unexpected;
    unexpected.solutions.push_back(column("a", "mine", {{Cell::accepted, 10}}));
    EXPECT_EQ(suggested_time_limit_s(unexpected), std::nullopt) << "nothing expected of it";
}

// The result holds indices into matrix.tests, not names. It is nullopt when the question has no
// answer, which differs from an empty list. The matrix is changed step by step, so each
// expectation depends on the edits before it.
TEST(Matrix, TestsCatchingNothing) {
    Matrix matrix;
    matrix.tests = {"a", "b", "c"};
    // A correct solution that fails everywhere does not make a test useful; only solutions
    // expected to fail can show that.
    matrix.solutions.push_back(column(
        "right", "accepted", {{Cell::wrong_sum, 0}, {Cell::wrong_sum, 0}, {Cell::wrong_sum, 0}}));
    EXPECT_EQ(tests_catching_nothing(matrix), std::nullopt) << "no wrong solution";
    matrix.solutions.push_back(column(
        "one", "wrong_answer", {{Cell::accepted, 0}, {Cell::not_minimal, 0}, {Cell::accepted, 0}}));
    matrix.solutions.push_back(
        column("two", "other", {{Cell::accepted, 0}, {Cell::accepted, 0}, {Cell::accepted, 0}}));
    // It has no results at all. It must be passed over, or its missing runs would make the answer
    // nullopt instead of tests 0 and 2.
    SolutionColumn broken = column("broken", "wrong_answer", {});
    broken.compiled = false;
    matrix.solutions.push_back(broken);
    EXPECT_EQ(tests_catching_nothing(matrix), (std::vector<std::size_t>{0, 2}));
    // Index 1 is the column one. Any failing cell counts as a catch, so a time limit on test 2
    // takes that test off the list.
    matrix.solutions[1].results[2].cell = Cell::time_limit;
    EXPECT_EQ(tests_catching_nothing(matrix), (std::vector<std::size_t>{0}));
    matrix.solutions[2].results[1].cell = Cell::not_run;
    EXPECT_EQ(tests_catching_nothing(matrix), (std::vector<std::size_t>{0}))
        << "a solution expected nothing of does not count";
    // Now the missing run belongs to a solution expected to fail. Test 0 might have caught it, so
    // nothing can be said.
    matrix.solutions[1].results[0].cell = Cell::not_run;
    EXPECT_EQ(tests_catching_nothing(matrix), std::nullopt) << "not every run was made";
}

TEST(Matrix, SecondsText) {
    // Rounds half up to hundredths: 4999 us stays 0.00, 5000 us becomes 0.01, and 1995000 us
    // carries over to 2.00.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0.00"},       {4999, "0.00"},    {5000, "0.01"},
        {1234567, "1.23"}, {1995000, "2.00"}, {60000000, "60.00"},
    };
    for (const auto& [us, text] : cases) {
        EXPECT_EQ(seconds_text(us), text);
    }
}

// Three columns for the rendering tests: one that passes, one that is too slow as expected, and
// one that does not compile. The last makes the matrix as a whole not as expected.
Matrix small_matrix() {
    Matrix matrix;
    matrix.tests = {"01-sample", "02-big"};
    matrix.limits = limits;
    matrix.wall_ms = 4000;
    matrix.output_cap = 16 * 1024 * 1024;
    matrix.solutions.push_back(
        column("right", "accepted", {{Cell::accepted, 1000}, {Cell::accepted, 30000}}));
    // 1536 KiB is shown as 1.5M, and it is the only peak here that is not zero.
    matrix.solutions.back().results[1].peak_kib = 1536;
    matrix.solutions.push_back(
        column("slow", "time_limit_exceeded", {{Cell::accepted, 1000}, {Cell::time_limit, 1000}}));
    // The quote and backslash in the name, and the valid UTF-8, stray byte and control character
    // in the log, are there for the JSON test.
    SolutionColumn broken = column("bro\"ken\\", "wrong_answer", {});
    broken.compiled = false;
    broken.compile_log = std::string("error: \xe2\x80\x98x\xe2\x80\x99 bad \xff\x01\n");
    matrix.solutions.push_back(broken);
    return matrix;
}

TEST(Matrix, TextShowsCellsTimesAndWhatWentWrong) {
    Matrix codes_only = small_matrix();
    // Without usage a cell is just its code, which keeps the table narrow enough to compare whole
    // lines.
    codes_only.show_usage = false;
    const std::string text = render_text(codes_only, false);
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) {
        EXPECT_TRUE(line.empty() || line.back() != ' ') << "no blanks at the end: " << line;
        all.push_back(line);
    }
    ASSERT_GE(all.size(), 6U);
    EXPECT_EQ(all[0], "test         right  slow   bro\"ken\\");
    EXPECT_EQ(all[1], "expected     AC     TLE    WA");
    EXPECT_EQ(all[2], "01-sample    AC     AC     CE");
    EXPECT_EQ(all[3], "02-big       AC     TLE    CE");
    // A run stopped by the time limit has no true duration, so the limit is shown as a lower
    // bound, >1.00, and not the 1000 us recorded. A column without runs gets a dash.
    EXPECT_EQ(all[4], "slowest (s)  0.03   >1.00  -");
    EXPECT_EQ(all[5], "as expected  yes    yes    NO");
    EXPECT_NE(text.find("\nCE  compilation error\n"), std::string::npos);
    EXPECT_EQ(text.find("\nWA  "), std::string::npos) << "only the codes that appear";
    EXPECT_NE(text.find("suggested time limit: 1 s (5 x the slowest run of the solutions expected "
                        "to pass, 0.03 s"),
              std::string::npos);
    EXPECT_NE(text.find("NOT AS EXPECTED: bro\"ken\\ (expected WA): does not compile\n"),
              std::string::npos);
    EXPECT_FALSE(all_as_expected(small_matrix()));
    EXPECT_NE(render_text(small_matrix(), true).find("\033[33mTLE\033[0m 0.00s 0.0M"),
              std::string::npos)
        << "only the code is coloured";
    // With each run's time and memory, the default.
    const std::string usage = render_text(small_matrix(), false);
    // The second column starts at the same place in both rows because cells are padded to the
    // widest one, here the one with TLE.
    EXPECT_NE(usage.find("\n01-sample    AC 0.00s 0.0M  AC 0.00s 0.0M   CE\n"
                         "02-big       AC 0.03s 1.5M  TLE 0.00s 0.0M  CE\n"),
              std::string::npos)
        << usage;
    EXPECT_NE(usage.find("\neach run's cell: its verdict, CPU seconds and peak memory in MiB\n"),
              std::string::npos);
    Matrix packaged = small_matrix();
    packaged.package_time_ms = 2500;
    EXPECT_NE(render_text(packaged, false).find("\nthe package sets 2.50 s\n"), std::string::npos);
}

TEST(Matrix, JsonEscapesWhateverNamesAndCompilersHold) {
    const std::string json = render_json(small_matrix());
    EXPECT_NE(json.find("\"name\": \"bro\\\"ken\\\\\""), std::string::npos) << json;
    // UTF-8 stays, a stray byte becomes U+FFFD, a control character is escaped.
    EXPECT_NE(json.find("\"compile_log\": \"error: \xe2\x80\x98x\xe2\x80\x99 bad "
                        "\\ufffd\\u0001\\n\""),
              std::string::npos)
        << json;
    // Times are kept in microseconds and written as milliseconds with three decimals, so 1000 us
    // is 1.000 and nothing is lost.
    EXPECT_NE(json.find("{\"test\": \"02-big\", \"verdict\": \"TLE\", \"cpu_ms\": 1.000, "
                        "\"peak_kib\": 0, \"detail\": \"\"}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"time_limit_ms\": 1000.000,"), std::string::npos);
    EXPECT_NE(json.find("\"suggested_time_limit_s\": 1,\n  \"as_expected\": false\n}\n"),
              std::string::npos);
}

} // namespace
} // namespace dravochk
