// What every front-end shares: each style on each case, and wrong arguments.

#include "cli/frontends.hpp"

#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "support/files.hpp"

namespace dravochk::test {
namespace {

std::map<std::string, Expected> frontend_expectations(const fs::path& file) {
    std::map<std::string, Expected> expected;
    std::istringstream lines(read_all(file));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        Expected expectation;
        fields >> name;
        if (name != "judges" && name != "least") {
            fields >> expectation.status;
        }
        fields.get();
        std::getline(fields, expectation.message);
        expected[name] = expectation;
    }
    return expected;
}

// The message of a testlib line, without the verdict words in front.
std::string message_of(const std::string& testlib_line) {
    for (const char* words : {"ok ", "wrong answer ", "wrong output format ", "FAIL "}) {
        if (testlib_line.rfind(words, 0) == 0) {
            return testlib_line.substr(std::strlen(words));
        }
    }
    ADD_FAILURE() << "no verdict words in " << testlib_line;
    return testlib_line;
}

TEST_P(Frontends, StatusAndMessage) {
    const auto& [case_name, style] = GetParam();
    const fs::path case_dir = cases_dir() / case_name;
    const auto expectations = frontend_expectations(case_dir / "expected.frontends");
    for (const char* needed : {"testlib", style.frontend}) {
        ASSERT_EQ(expectations.count(needed), 1u) << "no expectation for " << needed;
    }
    Expected expected = expectations.at(style.frontend);
    expected.contestant = message_of(expectations.at("testlib").message);
    expected.has_judges = expectations.count("judges") == 1;
    expected.judges = expected.has_judges ? expectations.at("judges").message : expected.contestant;
    const bool not_least =
        read_all(case_dir / "expected.stdout") == "Error:Remaining sum not minimal!\n";
    ASSERT_EQ(expectations.count("least"), not_least ? 1u : 0u)
        << "a `least` line belongs to each answer whose remainder is not the least, alone";
    if (not_least) {
        expected.least = expectations.at("least").message;
        ASSERT_NE(expected.judges, expected.contestant)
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
    ASSERT_EQ(better.size(), 4u) << "least: " << expected.least;
    const std::vector<std::string> numbers = integers_in(seen);
    for (std::size_t n = 0; n + 3 <= numbers.size(); ++n) {
        EXPECT_FALSE(numbers[n] == better[0] && numbers[n + 1] == better[1] &&
                     numbers[n + 2] == better[2])
            << "better counts in " << seen;
    }
    for (const std::string& number : numbers) {
        EXPECT_NE(number, better[3]) << "the least remainder in " << seen;
    }
}

std::string style_case_name(const testing::TestParamInfo<Frontends::ParamType>& test) {
    return test_name(std::string(std::get<1>(test.param).name) + "_" + std::get<0>(test.param));
}

const std::set<std::string>& frontend_names() {
    static const std::set<std::string> names = {"testlib", "kattis", "cms", "ejudge"};
    return names;
}

std::string program_path(const std::string& name) {
    if (options().frontend.count(name) == 1) {
        return options().frontend.at(name);
    }
    if (!options().frontends.empty()) {
        return options().frontends + "/dravochk-" + name + options().suffix;
    }
    const std::map<std::string, std::string> built = {
        {"testlib", DRAVOCHK_TESTLIB},   {"kattis", DRAVOCHK_KATTIS},   {"cms", DRAVOCHK_CMS},
        {"ejudge", DRAVOCHK_EJUDGE},     {"solve", DRAVOCHK_SOLVE},     {"gen", DRAVOCHK_GEN},
        {"validate", DRAVOCHK_VALIDATE}, {"package", DRAVOCHK_PACKAGE},
#ifdef DRAVOCHK_RUN
        {"run", DRAVOCHK_RUN},
#endif
    };
    return built.at(name);
}

std::string stdin_from(const fs::path& path) {
    return fs::exists(path) ? path.string() : "/dev/null";
}

} // namespace dravochk::test
