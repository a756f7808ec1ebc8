// The command-line library: the parser on the forms options come in, and the texts made from a
// program's help.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.hpp"
#include "cli/programs.hpp"
#include "cli/version.hpp"
#include "frontends/systems.hpp"

namespace dravochk::cli {
namespace {

// Checks the command-line parser, the texts made from a program's help, and what the real
// programs' descriptors yield. Most tests start from the small help built here, which has one
// option with a required value, one flag and one option with an optional value. The parser table
// runs through a single parameterised test, while the text tests compare whole strings or search
// for fragments. Each test builds its own help, and some then change it, so nothing carries over
// from one test to another. The registry and README tests compare the descriptors with a list of
// names and a file path that come in as macros.
Help sample_help() {
    Help help;
    help.program = "tool";
    help.summary = "does things";
    help.synopses = {"--seed N [FILE...]", "--list"};
    help.paragraphs = {"First.", "Second."};
    // The second field decides how a value is taken: "N" takes the next argument or the text after
    // '=', an empty one takes none, and "[=FILE]" takes a value only after '='.
    help.options = {
        {"--seed", "N", "the seed"}, {"--list", "", "list them"}, {"--json", "[=FILE]", "as JSON"}};
    help.statuses = {{"0", "", "done"}};
    return help;
}

struct ParseCase {
    const char* name;
    std::vector<std::string_view> args;
    Parsed::Request request;
    // Compared in every case, so it must stay empty unless the request is a fault.
    std::string fault;
    // From here on the fields are compared only when the request is not a fault, so fault cases
    // leave them empty.
    std::string seed;                  // the value of --seed, last given
    bool list;                         // --list given
    std::vector<std::string> operands; // in order
    // The default lets cases without --json stop at the operands. An absent option and one given
    // without a value both read as empty here.
    std::string json = "";             // the value of --json
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class Parse : public testing::TestWithParam<ParseCase> {};

TEST_P(Parse, RequestOptionsAndOperands) {
    const ParseCase& c = GetParam();
    const Parsed parsed = parse(sample_help(), c.args);
    EXPECT_EQ(parsed.request, c.request);
    EXPECT_EQ(parsed.fault, c.fault);
    // What parse() leaves in the options and operands after a fault is not fixed by these tests.
    if (c.request != Parsed::Request::fault) {
        EXPECT_EQ(parsed.value("--seed"), c.seed);
        EXPECT_EQ(parsed.has("--list"), c.list);
        EXPECT_EQ(parsed.operands, c.operands);
        EXPECT_EQ(parsed.value("--json"), c.json);
    }
}

using R = Parsed::Request;

// The lambda at the end names each test after its case, so names must be unique and hold only
// letters, digits and underscores. The cases fix a left-to-right reading in which the first
// request or fault decides: "--help --sed" is a help request, "--sed --help" a fault. A required
// value is taken whatever it looks like, so "--seed --list" sets no flag, and only the first "--"
// is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, Parse,
    testing::Values(
        ParseCase{"none", {}, R::run, "", "", false, {}},
        ParseCase{"two_words", {"--seed", "5", "a"}, R::run, "", "5", false, {"a"}},
        ParseCase{"equals", {"a", "--seed=5", "b"}, R::run, "", "5", false, {"a", "b"}},
        ParseCase{"equals_empty", {"--seed="}, R::run, "", "", false, {}},
        ParseCase{"value_with_equals", {"--seed=a=b"}, R::run, "", "a=b", false, {}},
        ParseCase{"value_like_an_option", {"--seed", "--list"}, R::run, "", "--list", false, {}},
        ParseCase{"last_wins", {"--seed", "1", "--seed=2"}, R::run, "", "2", false, {}},
        ParseCase{"flag", {"--list", "x"}, R::run, "", "", true, {"x"}},
        ParseCase{"dash_is_an_operand", {"-"}, R::run, "", "", false, {"-"}},
        ParseCase{"double_dash_ends_options",
                  {"--list", "--", "--seed", "-x", "--"},
                  R::run,
                  "",
                  "",
                  true,
                  {"--seed", "-x", "--"}},
        ParseCase{"misspelt", {"--sed", "1"}, R::fault, "unknown option --sed", "", false, {}},
        ParseCase{
            "misspelt_with_value", {"--sed=1"}, R::fault, "unknown option --sed", "", false, {}},
        ParseCase{"short", {"-o", "d"}, R::fault, "unknown option -o", "", false, {}},
        ParseCase{
            "prefix_is_not_enough", {"--se", "1"}, R::fault, "unknown option --se", "", false, {}},
        ParseCase{"value_missing",
                  {"x", "--seed"},
                  R::fault,
                  "option --seed needs a value",
                  "",
                  false,
                  {}},
        ParseCase{"flag_with_value",
                  {"--list=yes"},
                  R::fault,
                  "option --list takes no value",
                  "",
                  false,
                  {}},
        ParseCase{"help_anywhere", {"--seed", "1", "--help"}, R::help, "", "1", false, {}},
        ParseCase{"help_before_a_fault", {"--help", "--sed"}, R::help, "", "", false, {}},
        ParseCase{"fault_before_help",
                  {"--sed", "--help"},
                  R::fault,
                  "unknown option --sed",
                  "",
                  false,
                  {}},
        ParseCase{"help_takes_no_value",
                  {"--help=1"},
                  R::fault,
                  "option --help takes no value",
                  "",
                  false,
                  {}},
        ParseCase{"version", {"--version"}, R::version, "", "", false, {}},
        ParseCase{"short_help", {"--seed", "1", "-h"}, R::help, "", "1", false, {}},
        ParseCase{"short_help_alone_is_no_prefix",
                  {"-hx"},
                  R::fault,
                  "unknown option -hx",
                  "",
                  false,
                  {}},
        ParseCase{"first_request_wins", {"--version", "--help"}, R::version, "", "", false, {}},
        ParseCase{"help_after_double_dash", {"--", "--help"}, R::run, "", "", false, {"--help"}},
        ParseCase{"optional_value_absent", {"--json", "x"}, R::run, "", "", false, {"x"}, ""},
        ParseCase{"optional_value_given",
                  {"--json=out.json", "x"},
                  R::run,
                  "",
                  "",
                  false,
                  {"x"},
                  "out.json"}),
    [](const auto& test) { return std::string(test.param.name); });

// Whether a value came: an optional one only after '=', if only an empty one.
TEST(ParseValued, OptionalValues) {
    // An ASSERT macro cannot be used in a lambda that returns a value, so the size is only
    // expected, and the empty() test keeps options[0] from being read when there is none.
    const auto valued = [](std::vector<std::string_view> args) {
        const Parsed parsed = parse(sample_help(), args);
        EXPECT_EQ(parsed.options.size(), 1u);
        return parsed.options.empty() ? false : parsed.options[0].valued;
    };
    EXPECT_FALSE(valued({"--json"}));
    EXPECT_TRUE(valued({"--json="}));
    EXPECT_TRUE(valued({"--json=f"}));
    // An empty argument still counts as a value. The flag tells this from no value at all, which
    // value() alone cannot, as both read as empty text.
    EXPECT_TRUE(valued({"--seed", ""}));
    EXPECT_FALSE(valued({"--list"}));
}

TEST(SoleRequest, OnlyAsTheOnlyArgument) {
    EXPECT_EQ(sole_request({"--help"}), R::help);
    EXPECT_EQ(sole_request({"--version"}), R::version);
    EXPECT_EQ(sole_request({"-h"}), R::help);
    EXPECT_EQ(sole_request({"-h", "a"}), R::run);
    EXPECT_EQ(sole_request({}), R::run);
    EXPECT_EQ(sole_request({"--help", "a"}), R::run);
    EXPECT_EQ(sole_request({"a", "--version"}), R::run);
    // The match is on the whole argument, so this is no request here, and parse() reports it as a
    // fault in the table above.
    EXPECT_EQ(sole_request({"--help=1"}), R::run);
}

// The number says how many leading arguments are files. With 2, the "--c" in third place is out of
// reach; with 3 and no arguments, the search must stop at the end of the list. Arguments with a
// single dash are not reported.
TEST(OptionAmongFiles, OnlyWhereFilesBelong) {
    EXPECT_EQ(option_among_files({"a", "--b", "c"}, 3), "--b");
    EXPECT_EQ(option_among_files({"a", "b", "--c"}, 2), "");
    EXPECT_EQ(option_among_files({"-", "-a"}, 2), "");
    EXPECT_EQ(option_among_files({}, 3), "");
}

TEST(Texts, UsageVersionAndHelp) {
    const Help help = sample_help();
    // Later synopses are indented by seven columns, the width of "usage: ", so that the program
    // names line up.
    EXPECT_EQ(usage_lines(help), "usage: tool --seed N [FILE...]\n"
                                 "       tool --list\n");
    EXPECT_EQ(version_text(help), std::string("tool ") + version + "\n" + copyright + "\n" +
                                      licence + "\n" +
                                      "This is free software: you are free to change and "
                                      "redistribute it.\n"
                                      "There is NO WARRANTY, to the extent permitted by law.\n");
    EXPECT_EQ(try_help(help), "Try 'tool --help' for more information.\n");
    // The option texts start at column 17: two spaces, the 13 characters of "--json[=FILE]", the
    // longest entry, and two more spaces. The --help and --version entries are added by
    // help_text(), as the sample does not list them. The exit statuses have a narrower column of
    // their own.
    EXPECT_EQ(help_text(help), "tool - does things\n"
                               "\n"
                               "usage: tool --seed N [FILE...]\n"
                               "       tool --list\n"
                               "\n"
                               "First.\n"
                               "\n"
                               "Second.\n"
                               "\n"
                               "Options:\n"
                               "  --seed N       the seed\n"
                               "  --list         list them\n"
                               "  --json[=FILE]  as JSON\n"
                               "  --help         print this help and exit; also -h\n"
                               "  --version      print the name and version and exit\n"
                               "\n"
                               "Exit status:\n"
                               "  0     done\n");
}

// Every program's help fits 80 columns outside its usage lines, and names its exit statuses.
TEST(Texts, EveryProgramsHelpFits) {
    for (const Help& help : frontends::every_help()) {
        const std::string text = help_text(help);
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            // A line holding the program's name and a space, as usage lines do, is not measured,
            // since synopses are not wrapped.
            if (line.find(help.program + " ") == std::string::npos) {
                EXPECT_LE(line.size(), 79u) << help.program << ": " << line;
            }
            // The empty() test must come first, because back() on an empty string is undefined.
            EXPECT_TRUE(line.empty() || line.back() != ' ') << help.program << ": " << line;
        }
        EXPECT_FALSE(help.statuses.empty()) << help.program;
        // Both sides are booleans: the text lacks "--help" exactly when the program is marked as
        // taking no options.
        EXPECT_EQ(text.find("--help") == std::string::npos, help.no_options) << help.program;
    }
}

// The registry holds every descriptor systems.hpp declares (which CMake builds a program for),
// in the order declared.
TEST(Frontends, RegistryHoldsEverySystem) {
    // Joining the names with single spaces lets one comparison catch a missing, an extra or a
    // misplaced entry.
    std::string names;
    for (const frontends::Frontend* frontend : frontends::all()) {
        names += (names.empty() ? "" : " ") + std::string(frontend->system);
    }
    EXPECT_EQ(names, DRAVOCHK_FRONTEND_NAMES);
}

// README.md's tables of exit statuses and of where the messages go are the ones the
// descriptors make.
TEST(Readme, TablesAreTheDescriptors) {
    std::ifstream in(DRAVOCHK_README, std::ios::binary);
    std::ostringstream readme;
    readme << in.rdbuf();
    // A file that cannot be opened also reads as empty, so the test stops here and prints the path
    // instead of failing once for each table.
    ASSERT_FALSE(readme.str().empty()) << DRAVOCHK_README;
    const struct {
        const char* option;
        std::string table;
    } tables[] = {{"--status-table", frontends::status_table()},
                  {"--frontends-table", frontends::frontends_table()}};
    for (const auto& table : tables) {
        // The table must appear whole and directly after a blank line, so a changed cell or a lost
        // row fails.
        EXPECT_NE(readme.str().find("\n\n" + table.table + "\n"), std::string::npos)
            << "README.md should hold, as `dravochk-man " << table.option << "` prints it:\n"
            << table.table;
    }
}

TEST(Texts, LongEntriesWrapUnderTheirText) {
    Help help = sample_help();
    // At 31 characters this entry is too long to share a line with its text. The column is then
    // set by "--version": 2 + 9 + 2 = 13.
    help.options = {{"--a-very-long-option-name", "VALUE", "its text"},
                    {"--b", "", std::string(30, 'x') + " " + std::string(60, 'y')}};
    const std::string text = help_text(help);
    // The texts start after the longest name that leaves room for them.
    EXPECT_NE(
        text.find("  --a-very-long-option-name VALUE\n" + std::string(13, ' ') + "its text\n"),
        std::string::npos)
        << text;
    // On one line the text would end at 13 + 30 + 1 + 60 = 104 columns, so it breaks at its only
    // space, and the second line ends at 73.
    EXPECT_NE(text.find("  --b" + std::string(8, ' ') + std::string(30, 'x') + "\n" +
                        std::string(13, ' ') + std::string(60, 'y') + "\n"),
              std::string::npos)
        << text;
}

TEST(Texts, ManualPageEscapesRoff) {
    // In roff a line that starts with a dot or a quote is a request. The third paragraph puts its
    // dot after 75 letters, so it reaches the start of a line only through wrapping; escaping must
    // therefore come after the wrapping.
    Help help = sample_help();
    help.paragraphs = {".starts like a request", "a back\\slash and 'quote",
                       std::string(75, 'x') + " .wrapped onto a line of its own"};
    const std::string page = manual_page(help, {"other", "more"});
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(page.rfind(std::string(".TH TOOL 1 ") + date + " \"dravochk " + version +
                             "\" \"User Commands\"\n.nh\n.SH NAME\ntool \\- does things\n",
                         0),
              0u)
        << page;
    // No paragraph macro right after a section's heading.
    EXPECT_NE(page.find(".SH SYNOPSIS\n\\fBtool\\fR \\-\\-seed N [FILE...]\n.br\n"),
              std::string::npos)
        << page;
    // The zero-width \& keeps the dot from being the first character of the line.
    EXPECT_NE(page.find("\n\\&.starts like a request\n"), std::string::npos) << page;
    // The backslash becomes \e, while the quote in mid-line needs no escape and gets none.
    EXPECT_NE(page.find("\na back\\eslash and 'quote\n"), std::string::npos) << page;
    EXPECT_NE(page.find("\n\\&.wrapped onto a line of its own\n"), std::string::npos) << page;
    EXPECT_NE(page.find(".TP\n\\fB\\-\\-seed\\fR \\fIN\\fR\nthe seed\n"), std::string::npos)
        << page;
    // An optional value follows its option without a space, as it must be typed, unlike the
    // required N above.
    EXPECT_NE(page.find(".TP\n\\fB\\-\\-json\\fR\\fI[=FILE]\\fR\nas JSON\n"), std::string::npos)
        << page;
    EXPECT_NE(page.find(".SH EXIT STATUS\n.TP\n\\fB0\\fR\ndone\n"), std::string::npos) << page;
    EXPECT_NE(page.find("\n.SH SEE ALSO\n.BR other (1),\n.BR more (1)\n"), std::string::npos)
        << page;
}

} // namespace
} // namespace dravochk::cli
