// The packages' pure parts: the statement in each format, the points, the limits' syntax and the
// zip archive.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "kit/escape.hpp"
#include "kit/formats.hpp"
#include "kit/package.hpp"
#include "kit/statement.hpp"
#include "kit/zip.hpp"
#include "support/hostile.hpp"

namespace {

using dravochk::Constraints;
using dravochk::Credits;

// Checks the text and bytes that go into a package, from constraints and credits to the finished
// archive. Statements are built once from constraints, samples and credits, then rendered as TeX,
// Markdown and HTML and searched for the expected wording. Credits must pass credit_problem first;
// the escaping functions are then tested by undoing their escapes and comparing with the input, or
// by checking that no special character is left. The rest covers the format registry, points,
// limit syntax and the zip layout. These samples are part of each statement built here, so the
// searches rely on their exact numbers.
const std::vector<dravochk::StatementSample> samples = {{"10 3 4 6\n", "0 1 1 0\n"},
                                                        {"-5 1 1 1\n", "0 0 0 -5\n"}};

// Reports any constraint that add_constraint refuses, so a misspelt one shows up here and not as a
// puzzling difference in the statement. Values without a constraint keep their default range.
dravochk::Statement statement_with(const std::vector<std::string>& constraints,
                                   const Credits& credits = {}) {
    Constraints limits;
    for (const std::string& c : constraints) {
        EXPECT_FALSE(dravochk::add_constraint(limits, c).has_value()) << c;
    }
    return dravochk::problem_statement(limits, samples, credits);
}

// HTML without its tags and entities.
std::string without_markup(const std::string& html) {
    std::string out;
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '<' || html[i] == '&') {
            // Jumps to the closing character, > for a tag and ; for an entity; the loop's own step
            // then moves past it. For <var>S</var> &le; 5 only the blanks and the 5 remain.
            i = html.find(html[i] == '<' ? '>' : ';', i);
        } else {
            out += html[i];
        }
    }
    return out;
}

// The text of every <span class="math"> of an HTML page.
std::vector<std::string> formulas(const std::string& html) {
    std::vector<std::string> out;
    const std::string open = "<span class=\"math\">";
    // After a match at stands just past the opening tag, so the next search starts inside the
    // formula just taken and cannot find the same one again.
    for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at)) {
        at += open.size();
        out.push_back(html.substr(at, html.find("</span>", at) - at));
    }
    return out;
}

TEST(Statement, HtmlSetsFormulasAsMath) {
    const std::string html = dravochk::statement_html(statement_with({}));
    EXPECT_NE(html.find(".math { white-space: nowrap; }"), std::string::npos);
    const auto all = formulas(html);
    // Without a floor on the count the loop below would pass on a page where no formula was found.
    ASSERT_GE(all.size(), 20U);
    bool minus = false;
    for (const std::string& formula : all) {
        // Letters only as variables, signs only as entities: no hyphen, no upright name.
        const std::string bare = without_markup(formula);
        EXPECT_EQ(bare.find('-'), std::string::npos) << formula;
        // A formula without a variable may hold only digits, blanks and these signs; a bare letter
        // would mean a name set upright.
        EXPECT_TRUE(formula.find("<var>") != std::string::npos ||
                    bare.find_first_not_of("0123456789 ,+=()/") == std::string::npos)
            << formula;
        // At least one formula must hold a real minus entity, or the check for hyphens would prove
        // nothing about negative numbers.
        minus = minus || formula.find("&minus;") != std::string::npos;
    }
    EXPECT_TRUE(minus);
    EXPECT_NE(html.find("<var>N</var><sub><var>X</var></sub>"), std::string::npos);
    EXPECT_NE(html.find("&minus;2<sup>31</sup> &le; <var>S</var>,&thinsp;<var>X</var>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("must fit in 32 bits"), std::string::npos);
    EXPECT_NE(html.find("<pre>10 3 4 6</pre></td><td><pre>0 1 1 0</pre>"), std::string::npos);
    EXPECT_NE(html.find("<pre>-5 1 1 1</pre>"), std::string::npos);
}

TEST(Statement, ConstraintsGivenAreStatedInEveryFormat) {
    const Credits credits{"Ada Lovelace", "Dravochk Open", "cc by"};
    // X and Y are given the same range on purpose, so that the statement can join them as X, Y. Z
    // is left out to show the default range next to the given ones.
    const dravochk::Statement s = statement_with({"S=0..1000", "X=1..100", "Y=1..100"}, credits);
    const std::string tex = dravochk::statement_tex(s);
    const std::string md = dravochk::statement_markdown(s);
    const std::string html = dravochk::statement_html(s);
    // Ranges shared by several values are stated once; Z keeps the 32-bit range.
    const std::string formula =
        "$0 \\le S \\le 1000$, $1 \\le X, Y \\le 100$ and $-2^{31} \\le Z \\le 2^{31} - 1$";
    EXPECT_NE(md.find(formula), std::string::npos) << md;
    // In TeX each formula is braced, one atom that is never broken across lines.
    EXPECT_NE(tex.find("${0 \\le S \\le 1000}$, ${1 \\le X, Y \\le 100}$ and "
                       "${-2^{31} \\le Z \\le 2^{31} - 1}$"),
              std::string::npos)
        << tex;
    // Dollar signs come in pairs. Each step looks for the closing one after open, then for the
    // next one after that, which opens the following formula. The inside lies strictly between the
    // two and must begin and end with a brace.
    int braced = 0;
    for (std::size_t open = tex.find('$'); open != std::string::npos;
         open = tex.find('$', tex.find('$', open + 1) + 1)) {
        const std::string inside = tex.substr(open + 1, tex.find('$', open + 1) - open - 1);
        EXPECT_TRUE(inside.front() == '{' && inside.back() == '}') << inside;
        ++braced;
    }
    // The count guards against a loop that ran too few times to mean anything.
    EXPECT_GE(braced, 20);
    EXPECT_NE(html.find("0 &le; <var>S</var> &le; 1000"), std::string::npos);
    EXPECT_NE(html.find("1 &le; <var>X</var>,&thinsp;<var>Y</var> &le; 100"), std::string::npos);
    for (const std::string* text : {&tex, &md, &html}) {
        EXPECT_NE(text->find("must fit in 32 bits"), std::string::npos);
    }
    // problemtools adds the samples itself, the credits are in problem.yaml; the others carry
    // both.
    EXPECT_EQ(tex.find("10 3 4 6"), std::string::npos);
    EXPECT_EQ(tex.find("Ada"), std::string::npos);
    EXPECT_NE(md.find("```input1\n10 3 4 6\n```\n\n```output1\n0 1 1 0\n```"), std::string::npos);
    EXPECT_NE(md.find("Author: Ada Lovelace"), std::string::npos);
    EXPECT_NE(html.find("License: cc by"), std::string::npos);

    // A value pinned to one number.
    const std::string pinned = dravochk::statement_tex(statement_with({"Z=7..7"}));
    EXPECT_NE(pinned.find("${Z = 7}$"), std::string::npos) << pinned;
}

// Character references back to the characters: &amp; &lt; &gt; &quot; and &#NN; (ASCII).
std::string decoded(const std::string& text) {
    // The lookup below uses at, which throws for any other name, so an entity the escaper should
    // not produce fails the test instead of passing unnoticed.
    static const std::map<std::string, char> named = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}};
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t end = text.find(';', at);
        // An ampersand with no semicolon after it is copied as it stands.
        if (text[at] != '&' || end == std::string::npos) {
            out += text[at];
            continue;
        }
        const std::string name = text.substr(at + 1, end - at - 1);
        // Only decimal references are read: &#38; gives the name #38, then the number 38, then the
        // ampersand.
        if (name.size() > 1 && name[0] == '#') {
            out += static_cast<char>(std::stoi(name.substr(1)));
        } else {
            out += named.at(name);
        }
        // Leaves at on the semicolon, and the loop's step moves past it.
        at = end;
    }
    return out;
}

// Values that are not credits but reach the escaping functions all the same.
std::vector<std::string> hostile_text() {
    std::vector<std::string> all = dravochk::test::hostile_credits();
    all.insert(all.end(), {"line\nbreak", "tab\there", "next\xc2\x85line", "\xe2\x80\xa8"});
    return all;
}

TEST(Credits, OneLineOfUtf8WithoutControlCharacters) {
    for (const std::string& credit : dravochk::test::hostile_credits()) {
        EXPECT_EQ(dravochk::credit_problem(credit), std::nullopt) << credit;
    }
    // Positions in the messages count bytes from 1 and point at the start of the bad sequence. In
    // two, newline, lines the newline has index 3 and is reported as byte 4; in the last case the
    // letter o with its dots takes two bytes, so the lone lead byte is byte 7.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"", "is empty"},
        {"two\nlines", "control character U+000A at byte 4"},
        {"a\tb", "U+0009"},
        {"\x7f", "U+007F"},
        {"x\xc2\x85", "U+0085 at byte 2"},
        {"\xe2\x80\xa8", "U+2028"},
        {"\xe2\x80\xa9", "U+2029"},
        {"ok\xff", "not UTF-8 at byte 3"},
        {"\xc3", "not UTF-8 at byte 1"},   // cut short
        {"\xc0\xaf", "not UTF-8"},         // overlong
        {"\xed\xa0\x80", "not UTF-8"},     // a surrogate
        {"\xf4\x90\x80\x80", "not UTF-8"}, // beyond U+10FFFF
        {"Bj\xc3\xb6rk\xc3", "not UTF-8 at byte 7"}};
    for (const auto& [credit, reason] : refused) {
        const auto problem = dravochk::credit_problem(credit);
        ASSERT_TRUE(problem.has_value()) << credit;
        EXPECT_NE(problem->find(reason), std::string::npos) << credit << ": " << *problem;
    }
}

TEST(Credits, HtmlAndMarkdownShowTheTextAndNoMarkup) {
    for (const std::string& text : hostile_text()) {
        const std::string html = dravochk::html_text(text);
        EXPECT_EQ(html.find_first_of("<>\"'"), std::string::npos) << html;
        // Decoding must give the input back exactly, so the escaper can neither drop a character
        // nor escape one twice.
        EXPECT_EQ(decoded(html), text);
        // In Markdown no punctuation is left to start emphasis, code, a link, raw HTML or a
        // formula: all of it is in references, and line breaks are spaces.
        const std::string md = dravochk::markdown_text(text);
        std::string bare;
        for (std::size_t at = 0; at < md.size(); ++at) {
            // Skips a whole reference, so bare collects only what Markdown would read as plain
            // text. An ampersand that does not start a numeric reference stays in and fails the
            // check below.
            if (md.compare(at, 2, "&#") == 0) {
                at = md.find(';', at);
            } else {
                bare += md[at];
            }
        }
        EXPECT_EQ(bare.find_first_of("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\n\t"), std::string::npos)
            << md;
        // The expected text, with each line break or tab turned into one space. Two of the breaks
        // take several bytes in UTF-8, so the replacement uses the sequence's own length. A space
        // never matches a break, so each pass leaves one fewer and the loop ends.
        std::string flat = text;
        for (const std::string_view line_break : {"\n", "\t", "\xc2\x85", "\xe2\x80\xa8"}) {
            for (std::size_t at = flat.find(line_break); at != std::string::npos;
                 at = flat.find(line_break)) {
                flat.replace(at, line_break.size(), " ");
            }
        }
        EXPECT_EQ(decoded(md), flat) << md;
    }
}

TEST(Credits, TexLeavesNoSpecialCharacterOrLigature) {
    // What the escapes stand for; once they are taken out, none of TeX's special characters
    // (nor the quotes and marks that form ligatures) may be left.
    const std::vector<std::string> escapes = {"\\textbackslash{}",
                                              "\\textasciitilde{}",
                                              "\\textasciicircum{}",
                                              "\\textless{}",
                                              "\\textgreater{}",
                                              "\\textquotedbl{}",
                                              "\\textquotesingle{}",
                                              "\\textasciigrave{}",
                                              "\\textbar{}",
                                              "\\{",
                                              "\\}",
                                              "\\$",
                                              "\\&",
                                              "\\#",
                                              "\\%",
                                              "\\_",
                                              "-{}-",
                                              ",{},"};
    for (const std::string& text : hostile_text()) {
        std::string tex = dravochk::tex_text(text);
        // Each known escape is replaced by a blank, so any special character found afterwards was
        // either left raw or escaped in a form not listed here. A new escape in tex_text therefore
        // has to be added to this list too.
        for (const std::string& escape : escapes) {
            for (std::size_t at = tex.find(escape); at != std::string::npos;
                 at = tex.find(escape, at)) {
                tex.replace(at, escape.size(), " ");
            }
        }
        EXPECT_EQ(tex.find_first_of("\\{}$&#%_~^<>\"'`|\n\t"), std::string::npos)
            << text << " -> " << dravochk::tex_text(text);
        // Two hyphens or commas in a row would be set as a dash or a low quote, so the escaper has
        // to put an empty group between them.
        EXPECT_EQ(tex.find("--"), std::string::npos);
        EXPECT_EQ(tex.find(",,"), std::string::npos);
    }
    // Every neighbouring pair is split, so three hyphens need two empty groups. Letters outside
    // ASCII pass through unchanged, as the next check shows.
    EXPECT_EQ(dravochk::tex_text("a---b"), "a-{}-{}-b");
    EXPECT_EQ(dravochk::tex_text("\xc5\x81ukasz"), "\xc5\x81ukasz");
}

TEST(Credits, YamlKeepsEveryCharacter) {
    // Double-quoted, YAML folds a raw line break, U+0085, U+2028 and U+2029 into a space, and
    // refuses raw control characters: each is escaped.
    const std::vector<std::pair<std::string, std::string>> forms = {
        {"Ada \"Countess\" Lovelace", "\"Ada \\\"Countess\\\" Lovelace\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"key: value # not a comment", "\"key: value # not a comment\""},
        {"two\nlines\r\t", "\"two\\nlines\\r\\t\""},
        {"next\xc2\x85line", "\"next\\Nline\""},
        {"\xe2\x80\xa8\xe2\x80\xa9", "\"\\L\\P\""},
        {std::string("\x7f\x01\0", 3), "\"\\x7F\\x01\\x00\""},
        {"\xc2\x9f", "\"\\x9F\""},
        {"\xef\xbb\xbfmark", "\"\\uFEFFmark\""},
        {"\xc5\x81ukasz \xc5\xbb\xc3\xb3\xc5\x82\xc4\x87",
         "\"\xc5\x81ukasz \xc5\xbb\xc3\xb3\xc5\x82\xc4\x87\""},
        {"bad\xff", "\"bad\xef\xbf\xbd\""}, // never a credit: refused before
    };
    for (const auto& [text, yaml] : forms) {
        EXPECT_EQ(dravochk::yaml_string(text), yaml) << text;
    }
    for (const std::string& credit : dravochk::test::hostile_credits()) {
        // For a value that passed credit_problem only the quote and the backslash need escaping,
        // so the expected form can be built here byte by byte.
        std::string expected = "\"";
        for (const char c : credit) {
            expected += std::string(c == '"' || c == '\\' ? "\\" : "") + c;
        }
        EXPECT_EQ(dravochk::yaml_string(credit), expected + "\"");
    }
}

TEST(Package, FormatsAreLookedUpByName) {
    for (const dravochk::PackageFormat& format : dravochk::package_formats()) {
        // Compares addresses: the lookup must return the registry's own entry and not a copy, so
        // the pointer stays tied to package_formats().
        ASSERT_EQ(dravochk::find_package_format(format.name), &format);
        EXPECT_NE(format.write, nullptr) << format.name;
        EXPECT_NE(dravochk::package_format_names().find(format.name), std::string::npos);
    }
    EXPECT_EQ(dravochk::find_package_format("polygon"), nullptr);
    // The lookup is case-sensitive: kattis is known and Kattis is not.
    EXPECT_EQ(dravochk::find_package_format("Kattis"), nullptr);
    EXPECT_EQ(dravochk::package_format_names(), "kattis, domjudge, cms, dmoj or hydro");
}

// Each format's files that its system reads are in its package, and each YAML file holds the
// keys the registry says that system reads, and no others.
TEST(Package, EachFormatWritesTheFilesAndKeysItsSystemReads) {
    const dravochk::TestSet tests = dravochk::generate_tests(1, {});
    dravochk::PackageOptions options;
    options.credits = {"Ada", "Open", "cc by"};
    dravochk::PackageParts parts;
    // Just enough bytes to recognise; the test only follows them to the path where a format puts
    // its PDF.
    parts.statement_pdf = "%PDF-";
    for (const dravochk::PackageFormat& format : dravochk::package_formats()) {
        std::map<std::string, std::string> files;
        for (const dravochk::PackageFile& file :
             dravochk::package_files(format, parts, tests, options)) {
            // emplace refuses a path that is already there, so a false second means the package
            // would hold two files of one name.
            EXPECT_TRUE(files.emplace(file.path, file.bytes).second) << "twice: " << file.path;
        }
        for (const auto& wanted : format.files) {
            const auto found = files.find(std::string(wanted.path));
            ASSERT_NE(found, files.end()) << format.name << ": " << wanted.path;
            // A file with no keys in the registry is only required to exist; its contents are not
            // read as YAML.
            if (wanted.keys.empty()) {
                continue;
            }
            std::set<std::string> keys;
            std::stringstream lines(found->second);
            std::string line;
            while (std::getline(lines, line)) {
                // Only lines that start in the first column with something other than a comment or
                // a list dash count as top-level keys. Nested keys are indented and so are left
                // out.
                if (!line.empty() && line[0] != ' ' && line[0] != '#' && line[0] != '-') {
                    keys.insert(line.substr(0, line.find(':')));
                }
            }
            // Comparing whole sets fails in both directions: for a key the system needs that is
            // missing, and for one written that the registry does not name.
            EXPECT_EQ(keys, std::set<std::string>(wanted.keys.begin(), wanted.keys.end()))
                << format.name << ": " << wanted.path;
        }
        if (!format.pdf.empty()) {
            EXPECT_EQ(files.at(std::string(format.pdf)), "%PDF-") << format.name;
        }
        if (!format.html.empty()) {
            EXPECT_NE(files.at(std::string(format.html)).find("Author: Ada"), std::string::npos);
        }
    }
}

TEST(Package, HydroWarnsOfWhatItsJudgeRefusesByDefault) {
    dravochk::TestSet tests;
    // Twenty empty tests are enough, since the total time depends on their number and on the
    // limit, not on their contents.
    tests.tests.resize(20);
    // Both defaults are inclusive. 20 tests of 3 s are exactly 60 s and give no warning, while
    // 3.001 s makes 60.02 s. Likewise 512 MiB passes and 513 does not. When both are exceeded,
    // memory comes first.
    const std::vector<std::tuple<std::uint32_t, std::uint32_t, std::vector<std::string>>> cases = {
        {3000, 512, {}},
        {3000, 513, {"memoryMax, 512 MiB by default: 513 MiB"}},
        {3001, 256, {"total_time_limit, 60 s by default: 20 tests of 3.001 s are 60.02 s"}},
        {3600000, 1048576, {"memoryMax", "total_time_limit"}}};
    for (const auto& [ms, mib, expected] : cases) {
        dravochk::PackageOptions options;
        options.time_limit_ms = ms;
        options.memory_mib = mib;
        const auto warnings = dravochk::hydro_warnings(tests, options);
        // Stops on a different count, because the loop indexes both lists by the same number.
        ASSERT_EQ(warnings.size(), expected.size()) << ms << " " << mib;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NE(warnings[i].find(expected[i]), std::string::npos) << warnings[i];
        }
    }
}

TEST(Package, PointsAreWholeAndAddUpTo100) {
    // The sizes lie around 100, where the rule changes. Up to 100 tests each has a group of its
    // own; beyond that, tests must share, since every group needs at least one whole point. With
    // 250 tests there are 100 groups of 1 point each.
    for (const std::size_t tests : {1U, 3U, 7U, 26U, 99U, 100U, 101U, 250U}) {
        const auto groups = dravochk::point_groups(tests);
        std::uint32_t points = 0;
        std::size_t counted = 0;
        // low and high start at the opposite ends, so the first group sets both. Their difference
        // may be at most 1: 100 points over 3 tests can only be 33, 33 and 34.
        std::uint32_t low = 100;
        std::uint32_t high = 0;
        for (const auto& [p, size] : groups) {
            points += p;
            counted += size;
            low = std::min(low, p);
            high = std::max(high, p);
            EXPECT_GE(p, 1U) << tests;
            EXPECT_GE(size, 1U) << tests;
        }
        EXPECT_EQ(points, 100U) << tests;
        // The group sizes must add up to the number of tests, so no test is left without a group
        // or counted twice.
        EXPECT_EQ(counted, tests);
        EXPECT_LE(high - low, 1U) << tests;
        EXPECT_EQ(groups.size(), std::min<std::size_t>(tests, 100));
    }
    EXPECT_TRUE(dravochk::point_groups(0).empty());
}

TEST(Package, LimitsSyntax) {
    // Seconds become whole milliseconds, so at most three decimals are taken: 0.125 is 125 and
    // 1.2345 is refused, not rounded. The range is above 0 and up to 3600 s, and a point needs
    // digits on both sides.
    const std::map<std::string, std::optional<std::uint32_t>> times = {
        {"1", 1000}, {"2.5", 2500}, {"0.125", 125},   {"3600", 3600000}, {"10.0", 10000},
        {"0", {}},   {"0.0", {}},   {"3600.001", {}}, {"1.2345", {}},    {"1.", {}},
        {".5", {}},  {"-1", {}},    {"1e3", {}},      {"", {}},          {"99999999", {}}};
    for (const auto& [text, ms] : times) {
        EXPECT_EQ(dravochk::parse_time_limit(text), ms) << text;
    }
    // Whole MiB from 1 to 1048576. A leading zero is refused here, unlike in a seed, where 007 is
    // read as 7.
    const std::map<std::string, std::optional<std::uint32_t>> memories = {
        {"256", 256}, {"1", 1},    {"1048576", 1048576}, {"1048577", {}},
        {"0", {}},    {"064", {}}, {"1.5", {}},          {"", {}}};
    for (const auto& [text, mib] : memories) {
        EXPECT_EQ(dravochk::parse_memory(text), mib) << text;
    }
    // A seed may be any unsigned 64-bit number. One above the maximum must be refused and not wrap
    // round to 0, and signs or blanks are not skipped.
    const std::map<std::string, std::optional<std::uint64_t>> seeds = {
        {"0", 0},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", {}},
        {"99999999999999999999", {}},
        {"007", 7},
        {"+1", {}},
        {"-1", {}},
        {"1 ", {}},
        {"", {}}};
    for (const auto& [text, seed] : seeds) {
        EXPECT_EQ(dravochk::parse_seed(text), seed) << text;
    }
}

TEST(Package, ZipHoldsTheFilesStoredWithTheirModes) {
    const std::vector<dravochk::PackageFile> files = {{"a.txt", "hello\n", false},
                                                      {"dir/run", std::string("\0\1x", 3), true}};
    const std::string zip = dravochk::zip_archive(files);
    // Zip numbers are little-endian. The cast to unsigned char comes first because a plain char
    // may be signed, and a byte of 0x80 or more would then spread ones into the upper bits.
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(zip[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(zip[at + 1])) << 8U;
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16U; };
    ASSERT_GE(zip.size(), 22U);
    // The end record takes 22 bytes when the archive has no comment, so it can be found by
    // counting back from the end.
    const std::size_t end = zip.size() - 22;
    ASSERT_EQ(u32(end), 0x06054b50U);
    EXPECT_EQ(u16(end + 10), 2U);
    // The end record gives the offset of the central directory at byte 16 and the number of
    // entries at byte 10.
    std::size_t central = u32(end + 16);
    for (const auto& file : files) {
        ASSERT_EQ(u32(central), 0x02014b50U);
        const std::size_t name_size = u16(central + 28);
        EXPECT_EQ(zip.substr(central + 46, name_size), file.path);
        // The upper half of the external attributes holds the Unix mode, here a regular file with
        // 755 or 644. Without it the run script would lose its executable bit when unpacked.
        EXPECT_EQ(u32(central + 38) >> 16U, file.executable ? 0100755U : 0100644U);
        const std::size_t local = u32(central + 42);
        ASSERT_EQ(u32(local), 0x04034b50U);
        EXPECT_EQ(u16(local + 8), 0U) << "stored";
        EXPECT_EQ(u32(local + 18), file.bytes.size());
        // The data follows the 30-byte local header and the name, whose length is read from the
        // local header itself and not from the central entry.
        EXPECT_EQ(zip.substr(local + 30 + u16(local + 26), file.bytes.size()), file.bytes);
        // Stepping by 46 bytes and the name is enough only while entries carry no extra field and
        // no comment; the signature check at the top of the loop would catch a change.
        central += 46 + name_size;
    }
    // The CRC-32 of "hello\n", as zip and gzip compute it.
    EXPECT_EQ(u32(u32(u32(end + 16) + 42) + 14), 0x363a3020U);
}

} // namespace
