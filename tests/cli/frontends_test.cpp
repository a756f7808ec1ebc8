// What every front-end shares: each style on each case, and wrong arguments.

#include "cli/frontends.hpp"

#include <map>
#include <sstream>
#include <vector>

#include "support/case_outcome.hpp"
#include "support/files.hpp"

namespace dravochk::test {
namespace {

// Turns what a case states into an Expected and hands it to the style's judge function, which
// starts the front-end and does the comparing. The two parameterised tests get their values from
// the per-system files, which instantiate them with their own styles and usage cases. Those files
// also call the helpers at the end, which find the program to start and check that a message gives
// no better answer away.
Outcome outcome_named(const std::string& name) {
    const std::map<std::string, Outcome> outcomes = {
        {"accepted", Outcome::accepted},
        {"wrong_answer", Outcome::wrong_answer},
        {"malformed_answer", Outcome::malformed_answer},
        {"bad_task", Outcome::bad_task},
        {"system_fault", Outcome::system_fault}};
    const auto found = outcomes.find(name);
    if (found == outcomes.end()) {
        ADD_FAILURE() << "no outcome " << name;
        // ADD_FAILURE does not leave the function, so some outcome must still be returned.
        return Outcome::bad_task;
    }
    return found->second;
}

TEST_P(Frontends, StatusAndMessage) {
    const auto& [case_name, style] = GetParam();
    const fs::path case_dir = cases_dir() / case_name;
    const CaseOutcome stated = read_case_outcome(case_dir);
    ASSERT_FALSE(stated.outcome.empty()) << "no expected.outcome";
    Expected expected;
    // A case without an outcome for standard input falls back to its ordinary one, even for a
    // front-end that reads the answer there.
    const bool on_stdin =
        style.frontend->layout.answer_from == frontends::AnswerSource::standard_input &&
        !stated.stdin_outcome.empty();
    expected.outcome = outcome_named(on_stdin ? stated.stdin_outcome : stated.outcome);
    expected.message = on_stdin ? stated.stdin_message : stated.message;
    // The same outcome gives different numbers: a wrong answer is 5 for ejudge and 0 for CMS.
    expected.status = style.frontend->statuses.of(expected.outcome);
    expected.has_judges = !stated.judges.empty();
    expected.judges = expected.has_judges ? stated.judges : expected.message;
    const bool not_least =
        read_all(case_dir / "expected.stdout") == "Error:Remaining sum not minimal!\n";
    ASSERT_EQ(!stated.least.empty(), not_least)
        << "a `least` line belongs to each answer whose remainder is not the least, alone";
    // Otherwise `least` stays empty, which turns expect_no_better_answer() off for the case.
    if (not_least) {
        expected.least = stated.least;
        // This also catches a missing `judges` line, since `judges` then equals `message`.
        ASSERT_NE(expected.judges, expected.message)
            << "the judges are told the counts that do better";
    }
    Scratch scratch;
    style.judge(case_dir, scratch, expected);
}

// Wrong arguments are the judges' error, and nothing is written: no report under an option's
// name, no judgemessage.txt in the working folder.
TEST_P(FrontendUsage, WrongArgumentsAreTheJudgesError) {
    Scratch scratch;
    place_typical(scratch.run_dir());
    const auto before = snapshot(scratch.run_dir());
    const RunResult run = run_in(scratch.run_dir(), scratch.root(),
                                 Launch{frontend_path(GetParam().frontend), GetParam().args});
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.err, expected_line(GetParam().err));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(snapshot(scratch.run_dir()), before);
}

// The integers in `text`, each with its sign, as written.
std::vector<std::string> integers_in(const std::string& text) {
    std::vector<std::string> found;
    std::size_t at = 0;
    while ((at = text.find_first_of("-0123456789", at)) != std::string::npos) {
        // Searching from the character after the first keeps a leading minus and stops at a later
        // one: "3-4" gives "3" and "-4". At the end of the text `end` is npos, so substr takes the
        // rest and the next search ends the loop.
        const std::size_t end = text.find_first_not_of("0123456789", at + 1);
        found.push_back(text.substr(at, end - at));
        at = end;
    }
    return found;
}

} // namespace

void expect_no_better_answer(const Expected& expected, const std::string& seen) {
    if (expected.least.empty()) {
        return;
    }
    const std::vector<std::string> better = integers_in(expected.least);
    // Guards the indexing of `better` below: three counts, then the remainder.
    ASSERT_EQ(better.size(), 4u) << "least: " << expected.least;
    const std::vector<std::string> numbers = integers_in(seen);
    // With `least` "0 1 1 0", the text "1 0 1 1" fails at n = 1. The sum in the condition keeps
    // the unsigned size from wrapping when there are fewer than three numbers.
    for (std::size_t n = 0; n + 3 <= numbers.size(); ++n) {
        EXPECT_FALSE(numbers[n] == better[0] && numbers[n + 1] == better[1] &&
                     numbers[n + 2] == better[2])
            << "better counts in " << seen;
    }
    // The remainder may not appear even alone, whatever the number stands for in the message.
    for (const std::string& number : numbers) {
        EXPECT_NE(number, better[3]) << "the least remainder in " << seen;
    }
}

std::string style_case_name(const testing::TestParamInfo<Frontends::ParamType>& test) {
    return test_name(std::string(std::get<1>(test.param).name) + "_" + std::get<0>(test.param));
}

const std::set<std::string>& frontend_names() {
    static const std::set<std::string> names = [] {
        std::set<std::string> systems;
        for (const frontends::Frontend* frontend : frontends::all()) {
            systems.insert(frontend->system);
        }
        return systems;
    }();
    return names;
}

// A path given for this one program wins, then the folder given for all of them, then the build's
// own. The suffix is added only to names in that folder.
std::string program_path(const std::string& name) {
    if (options().frontend.count(name) == 1) {
        return options().frontend.at(name);
    }
    if (!options().frontends.empty()) {
        return options().frontends + "/dravochk-" + name + options().suffix;
    }
    if (frontend_names().count(name) == 1) {
        // Built beside the checker.
        return (fs::path(DRAVOCHK_CHECKER).parent_path() / ("dravochk-" + name)).string();
    }
    const std::map<std::string, std::string> built = {
        {"solve", DRAVOCHK_SOLVE},       {"gen", DRAVOCHK_GEN},
        {"validate", DRAVOCHK_VALIDATE}, {"package", DRAVOCHK_PACKAGE},
#ifdef DRAVOCHK_RUN
        {"run", DRAVOCHK_RUN},
#endif
    };
    // An unknown name makes at() throw instead of yielding an empty path.
    return built.at(name);
}

std::string stdin_from(const fs::path& path) {
    return fs::exists(path) ? path.string() : "/dev/null";
}

} // namespace dravochk::test
