// The ejudge front-end, as ejudge's check_cmd is started: the verdict in ejudge's exit
// statuses, the message on standard error.

#include <string>
#include <vector>

#include "cli/frontends.hpp"
#include "support/files.hpp"

namespace dravochk::test {
namespace {

// The test, the program's output and the jury's answer, then the test's info file (use_corr
// and use_info), as full paths, from a working folder of the checker's own.
void check_cmd(const fs::path& case_dir, const Scratch& scratch, const Expected& expected) {
    const fs::path dir = scratch.run_dir();
    const fs::path tests = dir / "tests";
    fs::create_directories(tests);
    fs::create_directory(dir / "check");
    place_as(case_dir, "dravo.inp", tests / "001.dat");
    place_as(case_dir, "dravo.out", dir / "output");
    write_all(tests / "001.ans", "0 1 1 0\n");
    write_all(tests / "001.inf", "params = --seed 1\ncomment = \"first\"\n");
    const auto before = snapshot(dir);
    const RunResult run =
        run_in(dir / "check", scratch.root(),
               Launch{frontend_path("ejudge"),
                      {(tests / "001.dat").string(), (dir / "output").string(),
                       (tests / "001.ans").string(), (tests / "001.inf").string()}});
    EXPECT_EQ(run.status, expected.status);
    EXPECT_EQ(run.err, expected_line(expected.message + "\n"));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(snapshot(dir), before); // the .inf file above all
    // ejudge keeps the checker's output as the comment it may show the contestant.
    expect_no_better_answer(expected, run.err + run.out);
}

const Style styles[] = {
    {"ejudge", &frontends::ejudge, check_cmd}, // ejudge's check_cmd with use_corr and use_info
};

INSTANTIATE_TEST_SUITE_P(Cases, Frontends,
                         testing::Combine(testing::ValuesIn(case_names()),
                                          testing::ValuesIn(styles)),
                         style_case_name);

// ejudge's RUN_OK, RUN_WRONG_ANSWER_ERR, RUN_PRESENTATION_ERR and RUN_CHECK_FAILED.
TEST(Frontends, EjudgeStatusesAreEjudges) {
    const frontends::Statuses& statuses = frontends::ejudge.statuses;
    EXPECT_EQ(statuses.accepted, 0);
    EXPECT_EQ(statuses.wrong_answer, 5);
    EXPECT_EQ(statuses.malformed_answer, 4);
    EXPECT_EQ(statuses.judge_error, 6);
}

const std::string usage = "usage: dravochk-ejudge <input> <output> [<answer>] [<info>] "
                          "[<tgz_dir> <working_dir>]\n"
                          "Try 'dravochk-ejudge --help' for more information.\n";

INSTANTIATE_TEST_SUITE_P(Cases, FrontendUsage,
                         testing::Values(UsageCase{"ejudge_one", "ejudge", {"dravo.inp"}, 6, usage},
                                         UsageCase{"ejudge_misspelt_output",
                                                   "ejudge",
                                                   {"dravo.inp", "--ouptut"},
                                                   6,
                                                   "unknown option --ouptut\n" + usage},
                                         UsageCase{
                                             "ejudge_seven",
                                             "ejudge",
                                             {"dravo.inp", "dravo.out", "a", "i", "t", "w", "x"},
                                             6,
                                             usage}),
                         [](const auto& test) { return std::string(test.param.name); });

// Every argument list ejudge builds, by the problem's use_corr, use_info and use_tgz: only the
// first two are read, and none of the others is opened, let alone written.
TEST(Frontends, EjudgeTakesEachArgumentListItBuilds) {
    const std::vector<std::vector<std::string>> tails = {
        {},                                                    // neither answer nor info
        {"dravo.ans"},                                         // use_corr
        {"dravo.inf"},                                         // use_info alone
        {"dravo.ans", "dravo.inf"},                            // both
        {"dravo.ans", "dravo.inf", "tgz", "work"},             // and use_tgz
        {"missing.ans", "missing.inf", "missing", "missing"}}; // none of them there
    for (const auto& tail : tails) {
        Scratch scratch;
        const fs::path dir = scratch.run_dir();
        write_all(dir / "dravo.inp", "10 3 4 6\n");
        write_all(dir / "dravo.out", "1 0 1 1\n");
        write_all(dir / "dravo.ans", "0 1 1 0\n");
        write_all(dir / "dravo.inf", "params = 1\n");
        fs::create_directory(dir / "tgz");
        fs::create_directory(dir / "work");
        const auto before = snapshot(dir);
        std::vector<std::string> args = {"dravo.inp", "dravo.out"};
        args.insert(args.end(), tail.begin(), tail.end());
        const RunResult run = run_in(dir, scratch.root(), Launch{frontend_path("ejudge"), args});
        EXPECT_EQ(run.status, 5) << tail.size() << " more arguments";
        EXPECT_EQ(run.err,
                  expected_line("remainder 1 is not the least: a smaller one is reachable\n"));
        EXPECT_EQ(snapshot(dir), before);
    }
}

} // namespace
} // namespace dravochk::test
