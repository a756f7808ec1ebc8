// The packages' pure parts: the statement in each format, the points, the limits' syntax and the
// zip archive.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "kit/package.hpp"
#include "kit/statement.hpp"

namespace {

using dravochk::Constraints;
using dravochk::Credits;

const std::vector<dravochk::StatementSample> samples = {{"10 3 4 6\n", "0 1 1 0\n"},
                                                        {"-5 1 1 1\n", "0 0 0 -5\n"}};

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
    ASSERT_GE(all.size(), 20U);
    bool minus = false;
    for (const std::string& formula : all) {
        // Letters only as variables, signs only as entities: no hyphen, no upright name.
        const std::string bare = without_markup(formula);
        EXPECT_EQ(bare.find('-'), std::string::npos) << formula;
        EXPECT_TRUE(formula.find("<var>") != std::string::npos ||
                    bare.find_first_not_of("0123456789 ,+=()/") == std::string::npos)
            << formula;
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
    int braced = 0;
    for (std::size_t open = tex.find('$'); open != std::string::npos;
         open = tex.find('$', tex.find('$', open + 1) + 1)) {
        const std::string inside = tex.substr(open + 1, tex.find('$', open + 1) - open - 1);
        EXPECT_TRUE(inside.front() == '{' && inside.back() == '}') << inside;
        ++braced;
    }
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
    const std::string pdf = dravochk::statement_pdf(s);
    EXPECT_NE(pdf.find("(Ada) Tj"), std::string::npos);

    // A value pinned to one number.
    const std::string pinned = dravochk::statement_tex(statement_with({"Z=7..7"}));
    EXPECT_NE(pinned.find("${Z = 7}$"), std::string::npos) << pinned;
}

TEST(Statement, PdfIsWellFormed) {
    const std::string pdf = dravochk::statement_pdf(statement_with({"S=0..9"}, {"A", "B", ""}));
    ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0U);
    // Every object starts where the cross-reference table says, and the table where startxref
    // says.
    const std::size_t startxref = pdf.rfind("startxref\n");
    ASSERT_NE(startxref, std::string::npos);
    const std::size_t xref = std::stoul(pdf.substr(startxref + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    std::size_t line = pdf.find('\n', pdf.find('\n', xref + 5) + 1) + 1; // after the free entry
    int object = 1;
    while (pdf.compare(line, 7, "trailer") != 0) {
        const std::size_t offset = std::stoul(pdf.substr(line, 10));
        EXPECT_EQ(pdf.compare(offset, std::to_string(object).size() + 6,
                              std::to_string(object) + " 0 obj"),
                  0)
            << "object " << object;
        ++object;
        line += 20;
    }
    EXPECT_GE(object, 9); // catalog, pages, five fonts, a page and its contents

    // Outside ASCII the fonts' encoding has no characters: one '?' for each.
    const std::string named = dravochk::statement_pdf(
        statement_with({}, {"\xc3\x86var \xe2\x80\x94 Bj\xc3\xb6rk", "", ""}));
    EXPECT_NE(named.find("(?var) Tj"), std::string::npos);
    EXPECT_NE(named.find("(Bj?rk) Tj"), std::string::npos);
    // Each stream's /Length is its length.
    for (std::size_t at = pdf.find("/Length "); at != std::string::npos;
         at = pdf.find("/Length ", at + 1)) {
        const std::size_t length = std::stoul(pdf.substr(at + 8));
        const std::size_t start = pdf.find("stream\n", at) + 7;
        EXPECT_EQ(pdf.compare(start + length, 9, "endstream"), 0);
    }
    // The minus sign is the Symbol font's, the variables are in italics.
    EXPECT_NE(pdf.find("/BaseFont /Symbol"), std::string::npos);
    EXPECT_NE(pdf.find("/F4 11 Tf 0 Ts"), std::string::npos);
    EXPECT_NE(pdf.find("/F2 11 Tf 0 Ts"), std::string::npos);
}

TEST(Package, PointsAreWholeAndAddUpTo100) {
    for (const std::size_t tests : {1U, 3U, 7U, 26U, 99U, 100U, 101U, 250U}) {
        const auto groups = dravochk::point_groups(tests);
        std::uint32_t points = 0;
        std::size_t counted = 0;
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
        EXPECT_EQ(counted, tests);
        EXPECT_LE(high - low, 1U) << tests;
        EXPECT_EQ(groups.size(), std::min<std::size_t>(tests, 100));
    }
    EXPECT_TRUE(dravochk::point_groups(0).empty());
}

TEST(Package, LimitsSyntax) {
    const std::map<std::string, std::optional<std::uint32_t>> times = {
        {"1", 1000}, {"2.5", 2500}, {"0.125", 125},   {"3600", 3600000}, {"10.0", 10000},
        {"0", {}},   {"0.0", {}},   {"3600.001", {}}, {"1.2345", {}},    {"1.", {}},
        {".5", {}},  {"-1", {}},    {"1e3", {}},      {"", {}},          {"99999999", {}}};
    for (const auto& [text, ms] : times) {
        EXPECT_EQ(dravochk::parse_time_limit(text), ms) << text;
    }
    const std::map<std::string, std::optional<std::uint32_t>> memories = {
        {"256", 256}, {"1", 1},    {"1048576", 1048576}, {"1048577", {}},
        {"0", {}},    {"064", {}}, {"1.5", {}},          {"", {}}};
    for (const auto& [text, mib] : memories) {
        EXPECT_EQ(dravochk::parse_memory(text), mib) << text;
    }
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
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(zip[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(zip[at + 1])) << 8U;
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16U; };
    ASSERT_GE(zip.size(), 22U);
    const std::size_t end = zip.size() - 22;
    ASSERT_EQ(u32(end), 0x06054b50U);
    EXPECT_EQ(u16(end + 10), 2U);
    std::size_t central = u32(end + 16);
    for (const auto& file : files) {
        ASSERT_EQ(u32(central), 0x02014b50U);
        const std::size_t name_size = u16(central + 28);
        EXPECT_EQ(zip.substr(central + 46, name_size), file.path);
        EXPECT_EQ(u32(central + 38) >> 16U, file.executable ? 0100755U : 0100644U);
        const std::size_t local = u32(central + 42);
        ASSERT_EQ(u32(local), 0x04034b50U);
        EXPECT_EQ(u16(local + 8), 0U) << "stored";
        EXPECT_EQ(u32(local + 18), file.bytes.size());
        EXPECT_EQ(zip.substr(local + 30 + u16(local + 26), file.bytes.size()), file.bytes);
        central += 46 + name_size;
    }
    // The CRC-32 of "hello\n", as zip and gzip compute it.
    EXPECT_EQ(u32(u32(u32(end + 16) + 42) + 14), 0x363a3020U);
}

} // namespace
