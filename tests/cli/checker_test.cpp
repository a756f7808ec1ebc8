// The checker on the table of cases: the bytes on standard output, the exit status, standard
// error, and the files afterwards.

#include <gtest/gtest.h>

#include <string>

#include "cli/harness.hpp"
#include "support/files.hpp"

namespace dravochk::test {
namespace {

// Every case runs in a scratch folder of its own: its files are placed there, the checker is
// started in it, and the results are compared with the case's expected files. The last test starts
// the checker once more on the typical files with arguments and variables that must change
// nothing.
class Fixture : public testing::TestWithParam<std::string> {};

TEST_P(Fixture, LineStatusAndFiles) {
    const fs::path case_dir = cases_dir() / GetParam();
    Scratch scratch;
    place(case_dir, scratch.run_dir());
    // Taken after the case's files are placed; any earlier, they would count as changes.
    const auto before = snapshot(scratch.run_dir());

    const RunResult run = run_checker(scratch.run_dir(), scratch.root());

    EXPECT_EQ(run.out, expected_line(read_all(case_dir / "expected.stdout")));
    // std::stoi stops at the first non-digit, so a trailing newline does no harm.
    EXPECT_EQ(run.status, std::stoi(read_all(case_dir / "expected.status")));
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(snapshot(scratch.run_dir()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, Fixture, testing::ValuesIn(case_names()),
                         [](const auto& test) { return test_name(test.param); });

TEST(Cli, ArgumentsAndEnvironmentAreIgnored) {
    Scratch scratch;
    place_typical(scratch.run_dir());
    const RunResult run = run_checker(scratch.run_dir(), scratch.root(), Stdout::captured,
                                      {"--help", "-v", "dravo.out", "/nonexistent"},
                                      {"DRAVOCHK=1", "LC_ALL=tr_TR.UTF-8", "POSIXLY_CORRECT=1"});
    EXPECT_EQ(run.out, expected_line("OK!!!\n"));
    // The status that goes with the OK line is 6, not 0.
    EXPECT_EQ(run.status, 6);
    EXPECT_EQ(run.err, "");
}

} // namespace
} // namespace dravochk::test
