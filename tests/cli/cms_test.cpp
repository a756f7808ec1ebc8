// The CMS front-end, as CMS's comparator step starts a checker manager: the score on standard
// output, the contestant's message and the judges' one on standard error.

#include <string>

#include "cli/frontends.hpp"
#include "support/files.hpp"

namespace dravochk::test {
namespace {

// `./checker input.txt correct_output.txt user_output.txt` in the sandbox, with the manager
// copied in under its name.
void comparator(const fs::path& case_dir, const Scratch& scratch, const Expected& expected) {
    const fs::path dir = scratch.run_dir();
    const std::string checker = "checker" + options().suffix;
    fs::copy_file(frontend_path("cms"), dir / checker);
    fs::permissions(dir / checker, fs::perms::owner_all);
    place_as(case_dir, "dravo.inp", dir / "input.txt");
    place_as(case_dir, "dravo.out", dir / "user_output.txt");
    write_all(dir / "correct_output.txt", "0 1 1 0\n");
    const auto before = snapshot(dir);
    Launch launch{"./" + checker, {"input.txt", "correct_output.txt", "user_output.txt"}};
    launch.program_as_given = true;
    const RunResult run = run_in(dir, scratch.root(), launch);
    // The score, and the contestant's line: CMS 1.5 formats that line with Python's `%`, so a
    // '%' quoted from the answer must come as its escape.
    const std::string score = expected.judge_error()                  ? ""
                              : expected.outcome == Outcome::accepted ? "1.0"
                                                                      : "0.0";
    std::string line = expected.outcome == Outcome::accepted ? "translate:success" : "";
    for (const char c : expected.outcome == Outcome::accepted ? "" : expected.message) {
        line += c == '%' ? std::string("\\x25") : std::string(1, c);
    }
    if (expected.judge_error()) {
        line = expected.judges;
    }
    EXPECT_EQ(run.status, expected.status);
    EXPECT_EQ(run.out, score.empty() ? "" : expected_line(score + "\n"));
    // The contestant's line first; then the judges' message, which only admins see.
    const std::string admin = score.empty() ? "" : "ADMIN_MESSAGE: " + expected.judges + "\n";
    EXPECT_EQ(run.err, expected_line(line + "\n" + admin));
    EXPECT_EQ(snapshot(dir), before);
    // CMS shows the contestant the first line of standard error (and the score, checked above);
    // the admin line is for admins.
    expect_no_better_answer(expected, run.err.substr(0, run.err.find('\n')));
}

const Style styles[] = {
    {"cms", &frontends::cms, comparator}, // CMS's comparator step, in its sandbox
};

INSTANTIATE_TEST_SUITE_P(Cases, Frontends,
                         testing::Combine(testing::ValuesIn(case_names()),
                                          testing::ValuesIn(styles)),
                         style_case_name);

// A comparator's score is its verdict: every score comes with 0, and anything else is an
// evaluation error (CMS's grading/steps/trusted.py).
TEST(Frontends, CmsStatusesAreTheComparators) {
    const frontends::Statuses& statuses = frontends::cms.statuses;
    EXPECT_EQ(statuses.accepted, 0);
    EXPECT_EQ(statuses.wrong_answer, 0);
    EXPECT_EQ(statuses.malformed_answer, 0);
    EXPECT_NE(statuses.judge_error, 0);
}

const std::string usage = "usage: dravochk-cms <input> <correct_output> <contestant_output>\n"
                          "Try 'dravochk-cms --help' for more information.\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, FrontendUsage,
    testing::Values(UsageCase{"cms_two", "cms", {"dravo.inp", "dravo.out"}, 1, usage},
                    UsageCase{"cms_four", "cms", {"dravo.inp", "x", "dravo.out", "y"}, 1, usage}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace dravochk::test
