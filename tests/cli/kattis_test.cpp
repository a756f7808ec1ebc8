// The Kattis output-validator front-end, as DOMjudge and problemtools start it: the answer on
// standard input, the message in the feedback folder.

#include <map>
#include <string>

#include "cli/frontends.hpp"
#include "support/files.hpp"

namespace dravochk::test {
namespace {

void check(const fs::path& dir, const fs::path& work, const Scratch& scratch, const Launch& launch,
           const Expected& expected) {
    const auto before = snapshot(dir);
    const RunResult run = run_in(work, scratch.root(), launch);
    EXPECT_EQ(run.status, expected.status);
    // Nothing on standard error: DOMjudge appends it to judgemessage.txt.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    auto after = before;
    after["feedback/judgemessage.txt"] =
        (expected.has_judges ? expected.judges : expected.message) + "\n";
    if (!expected.judge_error()) {
        after["feedback/teammessage.txt"] = expected.message + "\n";
    }
    EXPECT_EQ(snapshot(dir), after);
    // DOMjudge may show teams teammessage.txt; Hydro shows it, or judgemessage.txt where it is
    // missing or empty, except for a judge error.
    const fs::path feedback = dir / "feedback";
    std::string seen =
        fs::exists(feedback / "teammessage.txt") ? read_all(feedback / "teammessage.txt") : "";
    if (seen.empty() && run.status != 1 && fs::exists(feedback / "judgemessage.txt")) {
        seen = read_all(feedback / "judgemessage.txt");
    }
    expect_no_better_answer(expected, seen);
}

// testcase_run.sh: `run testdata.in testdata.out feedback/ <compare args> < program.out`, in
// the test's own folder, every path relative.
void domjudge(const fs::path& case_dir, const Scratch& scratch, const Expected& expected) {
    const fs::path dir = scratch.run_dir();
    place_as(case_dir, "dravo.inp", dir / "testdata.in");
    place_as(case_dir, "dravo.out", dir / "program.out");
    write_all(dir / "testdata.out", "0 1 1 0\n");
    fs::create_directory(dir / "feedback");
    Launch launch{frontend_path("kattis"),
                  {"testdata.in", "testdata.out", "feedback/", "case_sensitive"}};
    launch.stdin_path = stdin_from(dir / "program.out");
    check(dir, dir, scratch, launch, expected);
}

// problemtools: absolute paths, the folder ending in a separator, the problem's validator flags
// appended; started from a folder of its own.
void problemtools(const fs::path& case_dir, const Scratch& scratch, const Expected& expected) {
    const fs::path dir = scratch.run_dir();
    fs::create_directories(dir / "data" / "secret");
    place_as(case_dir, "dravo.inp", dir / "data" / "secret" / "1.in");
    place_as(case_dir, "dravo.out", dir / "team.out");
    write_all(dir / "data" / "secret" / "1.ans", "0 1 1 0\n");
    fs::create_directory(dir / "feedback");
    Launch launch{frontend_path("kattis"),
                  {(dir / "data" / "secret" / "1.in").string(),
                   (dir / "data" / "secret" / "1.ans").string(), (dir / "feedback").string() + "/",
                   "case_sensitive", "space_change_sensitive", "float_tolerance", "1e-6"}};
    launch.stdin_path = stdin_from(dir / "team.out");
    check(dir, scratch.root(), scratch, launch, expected);
}

const Style styles[] = {
    {"kattis_domjudge", &frontends::kattis, domjudge}, // DOMjudge's judgehost, in the test's folder
    {"kattis_problemtools", &frontends::kattis, problemtools}, // problemtools' verifyproblem
};

INSTANTIATE_TEST_SUITE_P(Cases, Frontends,
                         testing::Combine(testing::ValuesIn(case_names()),
                                          testing::ValuesIn(styles)),
                         style_case_name);

// problemtools' and DOMjudge's: 42 accepted, 43 wrong answer, and anything else a judge error
// (problemtools' verifyproblem, DOMjudge's judge/testcase_run.sh).
TEST(Frontends, KattisStatusesAreTheFormats) {
    const frontends::Statuses& statuses = frontends::kattis.statuses;
    EXPECT_EQ(statuses.accepted, 42);
    EXPECT_EQ(statuses.wrong_answer, 43);
    EXPECT_EQ(statuses.malformed_answer, 43);
    EXPECT_NE(statuses.judge_error, 42);
    EXPECT_NE(statuses.judge_error, 43);
}

const std::string usage =
    "usage: dravochk-kattis <input_file> <answer_file> <feedback_dir> < team_output\n"
    "Try 'dravochk-kattis --help' for more information.\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, FrontendUsage,
    testing::Values(
        UsageCase{"kattis_two", "kattis", {"dravo.inp", "x"}, 1, usage},
        UsageCase{"kattis_feedback_missing",
                  "kattis",
                  {"dravo.inp", "x", "no/such/folder"},
                  1,
                  "cannot write no/such/folder/judgemessage.txt: No such file or directory\n"},
        UsageCase{"kattis_feedback_empty",
                  "kattis",
                  {"dravo.inp", "x", ""},
                  1,
                  "the feedback folder argument is empty\n"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace dravochk::test
