// What every front-end shares: each style on each case, and wrong arguments.

#include "cli/frontends.hpp"

#include <cstring>
#include <map>
#include <sstream>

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
        fields >> name >> expectation.status;
        fields.get();
        std::getline(fields, expectation.message);
        expected[name] = expectation;
    }
    return expected;
}

// The message of a testlib line, without the verdict words in front.
std::string judges_message(const std::string& testlib_line) {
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
    expected.judges = judges_message(expectations.at("testlib").message);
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

} // namespace

std::string style_case_name(const testing::TestParamInfo<Frontends::ParamType>& test) {
    return test_name(std::string(std::get<1>(test.param).name) + "_" + std::get<0>(test.param));
}

const std::set<std::string>& frontend_names() {
    static const std::set<std::string> names = {"testlib", "kattis", "cms", "ejudge"};
    return names;
}

std::string frontend_path(const std::string& name) {
    if (options().frontend.count(name) == 1) {
        return options().frontend.at(name);
    }
    if (!options().frontends.empty()) {
        return options().frontends + "/dravochk-" + name + options().suffix;
    }
    const std::map<std::string, std::string> built = {{"testlib", DRAVOCHK_TESTLIB},
                                                      {"kattis", DRAVOCHK_KATTIS},
                                                      {"cms", DRAVOCHK_CMS},
                                                      {"ejudge", DRAVOCHK_EJUDGE}};
    return built.at(name);
}

std::string stdin_from(const fs::path& path) {
    return fs::exists(path) ? path.string() : "/dev/null";
}

} // namespace dravochk::test
