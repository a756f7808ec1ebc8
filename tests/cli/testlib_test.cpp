// The testlib front-end: checker arguments as testlib takes them (Codeforces, Polygon, and the
// systems that run testlib checkers), its exit statuses and its reports.

#include <map>
#include <string>

#include "cli/frontends.hpp"
#include "support/files.hpp"

namespace dravochk::test {
namespace {

// Works in one pass over the input, so the '&' of an entity just added is not escaped again: `<&`
// becomes `&lt;&amp;`. Other characters, the apostrophe among them, pass through unchanged.
std::string xml_escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// What testlib calls each outcome: the words before the message, and the outcome of its XML
// report (testlib.h's outcomes and InStream::quit).
struct Words {
    // Expected in front of the message on standard error when no report is asked for.
    const char* verdict;
    // Goes into the `outcome` attribute of the XML report.
    const char* report;
};

// The judge error is settled before the switch, whose default gives the presentation error to
// every outcome but the two it names.
Words words_of(const Expected& expected) {
    if (expected.judge_error()) {
        return {"FAIL", "fail"};
    }
    switch (expected.outcome) {
    case Outcome::accepted:
        return {"ok", "accepted"};
    case Outcome::wrong_answer:
        return {"wrong answer", "wrong-answer"};
    default:
        return {"wrong output format", "presentation-error"};
    }
}

// testlib's XML report, which Polygon asks for with -appes.
std::string appes_report(const Expected& expected) {
    // The raw string ends with the attribute's opening quote, and the next literal closes it. The
    // spaces around '=' count, since the report is compared byte for byte. expected_line is not
    // applied, so the final LF stays bare even with --crlf.
    return std::string(R"(<?xml version="1.0" encoding="windows-1251"?><result outcome = ")") +
           words_of(expected).report + "\">" + xml_escaped(expected.message) + "</result>\n";
}

// Picks the argument list in judge and, with it, where the message is expected: standard error, a
// plain file, an XML file or standard output.
enum class Report { none, text, appes, standard_output };

// Runs the front-end once on a case and checks its status, both streams and the folder afterwards.
// Each report kind changes only the arguments and the files expected in `written`; the checks
// after the run are shared.
void judge(const fs::path& case_dir, const Scratch& scratch, const Expected& expected,
           Report report) {
    const fs::path dir = scratch.run_dir();
    place(case_dir, dir);
    const auto before = snapshot(dir);
    // Files the front-end must write, with their bytes; nothing else may change under `dir`.
    std::map<std::string, std::string> written;
    // place copies only the task and the answer, so jury.ans is named here without being created:
    // the verdict must not depend on it.
    std::vector<std::string> args = {"dravo.inp", "dravo.out", "jury.ans"};
    if (report == Report::text) {
        // Options stand between the positional arguments on purpose. With `--testset tests` and
        // `--group samples` taken out, the usual four remain: input, output, answer and report.
        args = {"--testset", "tests",     "dravo.inp", "--group",
                "samples",   "dravo.out", "jury.ans",  "report.txt"};
        // The message alone, without verdict words or a line end.
        written["report.txt"] = expected.message;
    } else if (report == Report::appes) {
        // Upper case here, while TestlibAppesReportEscapesMarkup uses lower case, so both
        // spellings must work. The trailing --group shows that options may also follow -appes.
        args = {"dravo.inp", "dravo.out", "jury.ans", "report.txt", "-APPES", "--group", "1"};
        written["report.txt"] = appes_report(expected);
    } else if (report == Report::standard_output) {
        // DMOJ's args_format_string `{input_file} {output_file} {answer_file} /dev/stdout`.
        args = {"dravo.inp", "dravo.out", "jury.ans", "/dev/stdout"};
    }
    // Captured output is kept under the scratch root, not in `dir`, so it does not disturb the
    // snapshot.
    const RunResult run = run_in(dir, scratch.root(), Launch{frontend_path("testlib"), args});
    EXPECT_EQ(run.status, expected.status);
    // Verdict words and message appear here only without a report. With one, even on /dev/stdout,
    // standard error holds just the fixed notice, starting with an empty line.
    EXPECT_EQ(run.err,
              expected_line(report == Report::none ? std::string(words_of(expected).verdict) + " " +
                                                         expected.message + "\n"
                                                   : "\nSee file to check exit message\n"));
    EXPECT_EQ(run.out, report == Report::standard_output ? expected.message : "");
    auto after = before;
    // insert only adds names that `before` lacks, so the task and answer must still have their old
    // bytes. For the kinds that write no file, `written` is empty and the folder must be
    // unchanged.
    after.insert(written.begin(), written.end());
    EXPECT_EQ(snapshot(dir), after);
    // testlib has no place that contestants cannot read. The XML declaration's version number is
    // no message.
    std::string seen = fs::exists(dir / "report.txt") ? read_all(dir / "report.txt") : "";
    if (report == Report::appes) {
        // Drops the declaration, whose "1.0" and "windows-1251" hold digits that could pass for
        // numbers of an answer. If "?>" were not found, the whole text would go, but the snapshot
        // comparison above would already have failed.
        seen.erase(0, seen.find("?>"));
    }
    expect_no_better_answer(expected, run.err + run.out + seen);
}

// Each lambda fixes the Report argument, which gives judge the three-parameter form that a Style
// holds.
const Style styles[] = {
    // three arguments, message on standard error
    {"testlib", &frontends::testlib,
     [](const fs::path& c, const Scratch& s, const Expected& e) { judge(c, s, e, Report::none); }},
    // Polygon's --testset/--group among them, and a report
    {"testlib_report", &frontends::testlib,
     [](const fs::path& c, const Scratch& s, const Expected& e) { judge(c, s, e, Report::text); }},
    // the XML report
    {"testlib_appes", &frontends::testlib,
     [](const fs::path& c, const Scratch& s, const Expected& e) { judge(c, s, e, Report::appes); }},
    // DMOJ: the report on standard output, where it reads a checker's message
    {"testlib_dmoj", &frontends::testlib,
     [](const fs::path& c, const Scratch& s, const Expected& e) {
         judge(c, s, e, Report::standard_output);
     }},
};

// Pairs each case folder with each of the four styles, so 10 folders would give 40 tests. Folders
// are listed at run time, so a new one joins without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, Frontends,
                         testing::Combine(testing::ValuesIn(case_names()),
                                          testing::ValuesIn(styles)),
                         style_case_name);

// testlib.h's _ok, _wa, _pe and _fail.
TEST(Frontends, TestlibStatusesAreTestlibs) {
    // Checks the descriptor's table against literal numbers without starting a program; judge
    // checks the status a run really returns.
    const frontends::Statuses& statuses = frontends::testlib.statuses;
    EXPECT_EQ(statuses.accepted, 0);
    EXPECT_EQ(statuses.wrong_answer, 1);
    EXPECT_EQ(statuses.malformed_answer, 2);
    EXPECT_EQ(statuses.judge_error, 3);
}

// Both lines carry the FAIL prefix. After an unknown option the whole text follows that option's
// own message, which makes three FAIL lines.
const std::string usage = "FAIL usage: dravochk-testlib [--testset X] [--group X] <input> "
                          "<output> <answer> [<report> [-appes]]\n"
                          "FAIL Try 'dravochk-testlib --help' for more information.\n";

// Status 3 is the judge error throughout. Arguments are counted without options and their values:
// testlib_two_and_options passes six words, but only two are positional, so it gets the usage
// text. A fifth positional argument is refused unless it is -appes, and a sixth is refused even
// then. An unknown word starting with "--" is reported as an option and not taken as the report's
// name. An option's value counts as missing both at the end of the list and when it is an empty
// string.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrontendUsage,
    testing::Values(UsageCase{"testlib_none", "testlib", {}, 3, usage},
                    UsageCase{"testlib_two", "testlib", {"dravo.inp", "dravo.out"}, 3, usage},
                    UsageCase{"testlib_two_and_options",
                              "testlib",
                              {"--testset", "tests", "dravo.inp", "--group", "1", "dravo.out"},
                              3,
                              usage},
                    UsageCase{"testlib_fifth_not_appes",
                              "testlib",
                              {"dravo.inp", "dravo.out", "a", "r", "x"},
                              3,
                              usage},
                    UsageCase{"testlib_six",
                              "testlib",
                              {"dravo.inp", "dravo.out", "a", "r", "-appes", "x"},
                              3,
                              usage},
                    UsageCase{"testlib_misspelt_testset",
                              "testlib",
                              {"--tsetset", "tests", "dravo.inp", "dravo.out", "jury.ans"},
                              3,
                              "FAIL unknown option --tsetset\n" + usage},
                    UsageCase{"testlib_option_as_report",
                              "testlib",
                              {"dravo.inp", "dravo.out", "a", "--report"},
                              3,
                              "FAIL unknown option --report\n" + usage},
                    UsageCase{"testlib_option_as_appes_report",
                              "testlib",
                              {"dravo.inp", "dravo.out", "a", "--verbose", "-appes"},
                              3,
                              "FAIL unknown option --verbose\n" + usage},
                    UsageCase{"testlib_testset_without_value",
                              "testlib",
                              {"dravo.inp", "dravo.out", "a", "--testset"},
                              3,
                              "FAIL --testset needs a value\n"},
                    UsageCase{"testlib_testset_empty",
                              "testlib",
                              {"--testset", "", "dravo.inp", "dravo.out", "a"},
                              3,
                              "FAIL --testset needs a value\n"},
                    UsageCase{"testlib_group_without_value",
                              "testlib",
                              {"dravo.inp", "dravo.out", "a", "--group"},
                              3,
                              "FAIL --group needs a value\n"},
                    UsageCase{
                        "testlib_report_unwritable",
                        "testlib",
                        {"dravo.inp", "dravo.out", "a", "no/such/folder/report"},
                        3,
                        "FAIL cannot write the report to no/such/folder/report: No such file or "
                        "directory\n"}),
    [](const auto& test) { return std::string(test.param.name); });

// The XML report with each character testlib escapes, requested in lower case.
TEST(Frontends, TestlibAppesReportEscapesMarkup) {
    Scratch scratch;
    const fs::path dir = scratch.run_dir();
    write_all(dir / "dravo.inp", "10 3 4 6\n");
    // The fourth field holds all four characters that xml_escaped replaces. It starts after the
    // six bytes of "0 1 1 ", hence "at byte 6" in the message, which counts from zero.
    write_all(dir / "dravo.out", "0 1 1 <&>\"x\n");
    const RunResult run =
        run_in(dir, scratch.root(),
               Launch{frontend_path("testlib"),
                      {"dravo.inp", "dravo.out", "jury.ans", "report.xml", "-appes"}});
    // The status for a malformed answer, which goes with "presentation-error" in the report.
    EXPECT_EQ(run.status, 2);
    // Written out in full instead of built with appes_report, so that a mistake in xml_escaped
    // cannot hide itself. The message first quotes the text with backslashes, and XML escaping
    // comes second: the answer's `"` becomes `\"` and then `\&quot;`, while its line end becomes
    // the two characters `\n`.
    EXPECT_EQ(read_all(dir / "report.xml"),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = "
              "\"presentation-error\">answer integer 4 (R) at byte 6 is not an integer: "
              "&quot;&lt;&amp;&gt;\\&quot;x\\n&quot;</result>\n");
    EXPECT_EQ(run.err, expected_line("\nSee file to check exit message\n"));
}

} // namespace
} // namespace dravochk::test
