#include "kit/statement.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numeric>
#include <optional>
#include <string_view>

namespace dravochk {
namespace {

// ---- The text ------------------------------------------------------------------------------

// A bound as a formula: the 32-bit ends as powers of two, anything else in digits.
std::string bound(std::int32_t value) {
    if (value == std::numeric_limits<std::int32_t>::min()) {
        return "-2^{31}";
    }
    if (value == std::numeric_limits<std::int32_t>::max()) {
        return "2^{31} - 1";
    }
    return std::to_string(value);
}

// "$lo \le S \le hi$", or for several names with the same range "$lo \le S, X \le hi$".
std::string range_formula(const Range& range, const std::string& names) {
    if (range.lo == range.hi) {
        return "$" + names + " = " + bound(range.lo) + "$";
    }
    return "$" + bound(range.lo) + " \\le " + names + " \\le " + bound(range.hi) + "$";
}

std::string input_constraints(const Constraints& constraints) {
    static constexpr std::array<const char*, 4> names = {"S", "X", "Y", "Z"};
    // Values with the same range are named together, in their order.
    std::vector<std::pair<Range, std::string>> groups;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Range& range = constraints.ranges[i];
        bool joined = false;
        for (auto& group : groups) {
            if (group.first.lo == range.lo && group.first.hi == range.hi) {
                group.second += std::string(", ") + names[i];
                joined = true;
            }
        }
        if (!joined) {
            groups.emplace_back(range, names[i]);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i > 0) {
            text += i + 1 == groups.size() ? " and " : ", ";
        }
        text += range_formula(groups[i].first, groups[i].second);
    }
    return text;
}

// ---- Formulas --------------------------------------------------------------------------------

enum class Face { roman, italic, symbol };
enum class Level { base, sub, sup };

// One symbol of a formula, or a space (empty pdf and html, a width in thousandths of an em).
struct Glyph {
    Face face = Face::roman;
    Level level = Level::base;
    std::string pdf;  // its byte in the PDF font's encoding
    std::string html; // as HTML
    int space = 0;
};

enum class Class { operand, binary, relation, open, punctuation };

struct MathParser {
    std::string_view source;
    std::size_t at = 0;
    std::vector<Glyph> out;
    Class last = Class::open;

    void space(int width) { out.push_back({Face::roman, Level::base, "", "", width}); }

    void emit(Face face, Level level, std::string pdf, std::string html, Class kind) {
        // Binary operators and relations take space around them unless they are signs.
        const bool sign = kind == Class::binary && last != Class::operand;
        const int around = kind == Class::relation ? 278 : kind == Class::binary && !sign ? 222 : 0;
        if (around != 0 && level == Level::base) {
            space(around);
        }
        out.push_back({face, level, std::move(pdf), std::move(html), 0});
        if (around != 0 && level == Level::base) {
            space(around);
        }
        if (kind == Class::punctuation && level == Level::base) {
            space(167);
        }
        last = sign ? Class::open : kind;
    }

    // One character or command at `level`.
    void token(Level level) {
        const char c = source[at++];
        if (c == '\\') {
            std::size_t end = at;
            while (end < source.size() && source[end] >= 'a' && source[end] <= 'z') {
                ++end;
            }
            const std::string_view name = source.substr(at, end - at);
            at = end;
            if (name == "ge") {
                emit(Face::symbol, level, "\xb3", "&ge;", Class::relation);
            } else if (name == "le") {
                emit(Face::symbol, level, "\xa3", "&le;", Class::relation);
            } else if (name == "ne") {
                emit(Face::symbol, level, "\xb9", "&ne;", Class::relation);
            } else if (name == "cdot") {
                emit(Face::symbol, level, "\xd7", "&sdot;", Class::binary);
            }
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            emit(Face::italic, level, std::string(1, c), "<var>" + std::string(1, c) + "</var>",
                 Class::operand);
        } else if (c >= '0' && c <= '9') {
            emit(Face::roman, level, std::string(1, c), std::string(1, c), Class::operand);
        } else if (c == '-') {
            emit(Face::symbol, level, "-", "&minus;", Class::binary);
        } else if (c == '+') {
            emit(Face::roman, level, "+", "+", Class::binary);
        } else if (c == '=' || c == '<' || c == '>') {
            emit(Face::roman, level, std::string(1, c),
                 c == '='   ? "="
                 : c == '<' ? "&lt;"
                            : "&gt;",
                 Class::relation);
        } else if (c == '(') {
            emit(Face::roman, level, "(", "(", Class::open);
        } else if (c == ')') {
            emit(Face::roman, level, ")", ")", Class::operand);
        } else if (c == '/') {
            emit(Face::roman, level, "/", "/", Class::open);
        } else if (c == ',') {
            emit(Face::roman, level, ",", ",", Class::punctuation);
        }
    }
};

std::vector<Glyph> parse_math(std::string_view source) {
    MathParser parser;
    parser.source = source;
    std::vector<Level> groups;   // the level of each {group} open
    std::optional<Level> script; // after _ or ^: the level of the next item
    while (parser.at < source.size()) {
        const char c = source[parser.at];
        const Level outer = groups.empty() ? Level::base : groups.back();
        if (c == ' ') { // spaces, as in TeX's math, are not output
            ++parser.at;
        } else if (c == '_' || c == '^') {
            ++parser.at;
            script = c == '_' ? Level::sub : Level::sup;
        } else if (c == '{') {
            ++parser.at;
            groups.push_back(script.value_or(outer));
            script.reset();
        } else if (c == '}') {
            ++parser.at;
            if (!groups.empty()) {
                groups.pop_back();
            }
            parser.last = Class::operand;
        } else if (script) {
            parser.token(*script);
            script.reset();
            parser.last = Class::operand;
        } else {
            parser.token(outer);
        }
    }
    return parser.out;
}

// A paragraph's pieces: prose and formulas, in order.
struct Piece {
    bool math = false;
    std::string text;
};

std::vector<Piece> pieces(const std::string& text) {
    std::vector<Piece> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('$', at);
        if (open == std::string::npos) {
            out.push_back({false, text.substr(at)});
            break;
        }
        if (open > at) {
            out.push_back({false, text.substr(at, open - at)});
        }
        const std::size_t close = text.find('$', open + 1);
        out.push_back({true, text.substr(open + 1, close - open - 1)});
        at = close + 1;
    }
    return out;
}

std::string html_escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    }
    return out;
}

std::string math_html(std::string_view source) {
    std::string out = "<span class=\"math\">";
    Level level = Level::base;
    for (const Glyph& glyph : parse_math(source)) {
        if (glyph.level != level) {
            out += level == Level::sub ? "</sub>" : level == Level::sup ? "</sup>" : "";
            out += glyph.level == Level::sub ? "<sub>" : glyph.level == Level::sup ? "<sup>" : "";
            level = glyph.level;
        }
        out += glyph.space >= 250 ? " " : glyph.space > 0 ? "&thinsp;" : glyph.html;
    }
    out += level == Level::sub ? "</sub>" : level == Level::sup ? "</sup>" : "";
    return out + "</span>";
}

std::string paragraph_html(const std::string& text) {
    std::string out;
    for (const Piece& piece : pieces(text)) {
        out += piece.math ? math_html(piece.text) : html_escape(piece.text);
    }
    return out;
}

// ---- PDF -----------------------------------------------------------------------------------

// Advance widths, in thousandths of an em, of characters 32 to 126 in the standard encoding
// (the Adobe metrics of the base fonts, which the URW clones share).
constexpr std::array<std::uint16_t, 95> times_roman = {
    250, 333, 408, 500, 500, 833, 778, 333, 333, 333, 500, 564, 250, 333, 250, 278, 500, 500, 500,
    500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444, 921, 722, 667, 667, 722, 611,
    556, 722, 722, 333, 389, 722, 611, 889, 722, 722, 556, 722, 667, 556, 611, 722, 722, 944, 722,
    722, 611, 333, 278, 333, 469, 500, 333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500,
    278, 778, 500, 500, 500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541};
constexpr std::array<std::uint16_t, 95> times_italic = {
    250, 333, 420, 500, 500, 833, 778, 333, 333, 333, 500, 675, 250, 333, 250, 278, 500, 500, 500,
    500, 500, 500, 500, 500, 500, 500, 333, 333, 675, 675, 675, 500, 920, 611, 611, 667, 722, 611,
    611, 722, 722, 333, 444, 667, 556, 833, 667, 722, 611, 722, 611, 500, 556, 722, 611, 833, 611,
    556, 556, 389, 278, 389, 422, 500, 333, 500, 500, 444, 500, 444, 278, 500, 500, 278, 278, 444,
    278, 722, 500, 500, 500, 500, 389, 389, 278, 500, 444, 667, 444, 444, 389, 400, 275, 400, 541};
constexpr std::array<std::uint16_t, 95> times_bold = {
    250, 333, 555, 500, 500, 1000, 833, 333,  333, 333, 500, 570, 250, 333, 250, 278,
    500, 500, 500, 500, 500, 500,  500, 500,  500, 500, 333, 333, 570, 570, 570, 500,
    930, 722, 667, 722, 722, 667,  611, 778,  778, 389, 500, 778, 667, 944, 722, 722,
    611, 778, 722, 556, 667, 722,  722, 1000, 722, 722, 667, 333, 278, 333, 581, 500,
    333, 500, 556, 444, 556, 444,  333, 500,  556, 278, 333, 556, 278, 833, 556, 500,
    556, 556, 444, 389, 333, 556,  500, 722,  500, 500, 444, 394, 220, 394, 520};

enum class Font { roman, italic, bold, symbol, mono };

double char_width(Font font, unsigned char c) {
    if (font == Font::mono) {
        return 600;
    }
    if (font == Font::symbol) {
        return c == 0xd7 ? 250 : 549; // dotmath; minus and the relations
    }
    if (c < 32 || c > 126) {
        return 500;
    }
    const std::size_t i = c - 32U;
    return font == Font::italic ? times_italic[i]
           : font == Font::bold ? times_bold[i]
                                : times_roman[i];
}

// A stretch of text in one font, size and baseline shift; an empty one is a space.
struct Run {
    Font font = Font::roman;
    double size = 11;
    double rise = 0;
    std::string bytes;
    double width = 0;
};

// The base fonts' standard encoding has ASCII only: any other character (a credit's name, say)
// is shown as '?', one for each UTF-8 sequence.
std::string ascii_only(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else if (byte >= 0xc0) {
            out += '?';
        }
    }
    return out;
}

Run make_run(Font font, double size, double rise, std::string bytes) {
    if (font != Font::symbol) {
        bytes = ascii_only(bytes);
    }
    const double width = std::accumulate(bytes.begin(), bytes.end(), 0.0, [&](double sum, char c) {
        return sum + char_width(font, static_cast<unsigned char>(c)) * size / 1000;
    });
    return {font, size, rise, std::move(bytes), width};
}

// A word: runs that stay on one line.
using Word = std::vector<Run>;

double word_width(const Word& word) {
    return std::accumulate(word.begin(), word.end(), 0.0,
                           [](double sum, const Run& run) { return sum + run.width; });
}

void add_math(Word& word, std::string_view source, double size) {
    for (const Glyph& glyph : parse_math(source)) {
        if (glyph.space > 0) {
            word.push_back({Font::roman, size, 0, "", glyph.space * size / 1000});
            continue;
        }
        const Font font = glyph.face == Face::italic   ? Font::italic
                          : glyph.face == Face::symbol ? Font::symbol
                                                       : Font::roman;
        const double small = glyph.level == Level::base ? size : size * 0.7;
        const double rise = glyph.level == Level::sub   ? -size * 0.2
                            : glyph.level == Level::sup ? size * 0.38
                                                        : 0;
        word.push_back(make_run(font, small, rise, glyph.pdf));
    }
}

// Splits a paragraph into words at the spaces of its prose; a formula never breaks, and sticks
// to the prose it touches ("$X$,").
std::vector<Word> words(const std::string& text, Font font, double size) {
    std::vector<Word> out(1);
    for (const Piece& piece : pieces(text)) {
        if (piece.math) {
            add_math(out.back(), piece.text, size);
            continue;
        }
        std::string current;
        for (const char c : piece.text) {
            if (c == ' ') {
                if (!current.empty()) {
                    out.back().push_back(make_run(font, size, 0, current));
                    current.clear();
                }
                if (!out.back().empty()) {
                    out.emplace_back();
                }
            } else {
                current += c;
            }
        }
        if (!current.empty()) {
            out.back().push_back(make_run(font, size, 0, current));
        }
    }
    if (out.back().empty()) {
        out.pop_back();
    }
    return out;
}

std::string pdf_string(std::string_view bytes) {
    std::string out = "(";
    for (const char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + ")";
}

std::string number(double value) {
    // Two decimals are finer than any device shows; no locale is involved.
    const auto hundredths = static_cast<long long>(value * 100 + (value < 0 ? -0.5 : 0.5));
    const long long whole = hundredths / 100;
    const long long part = (hundredths < 0 ? -hundredths : hundredths) % 100;
    std::string out = (hundredths < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
    if (part != 0) {
        out += "." + std::string(part < 10 ? "0" : "") + std::to_string(part);
    }
    return out;
}

class PdfPages {
  public:
    static constexpr double width = 595.28;
    static constexpr double height = 841.89;
    static constexpr double margin = 72;

    PdfPages() { pages_.emplace_back(); }

    // Room for a line of `leading`; a new page when there is none.
    void line(double leading) {
        if (y_ - leading < margin) {
            pages_.emplace_back();
            y_ = height - margin;
        }
        y_ -= leading;
    }
    void skip(double amount) { y_ -= amount; }

    void draw(const Run& run, double x) {
        if (run.bytes.empty()) {
            return;
        }
        static constexpr std::array<const char*, 5> names = {"F1", "F2", "F3", "F4", "F5"};
        pages_.back() += "BT /" + std::string(names[static_cast<std::size_t>(run.font)]) + " " +
                         number(run.size) + " Tf " + number(run.rise) + " Ts 1 0 0 1 " + number(x) +
                         " " + number(y_) + " Tm " + pdf_string(run.bytes) + " Tj ET\n";
    }

    void rule(double x0, double x1) {
        pages_.back() += "0.5 w " + number(x0) + " " + number(y_) + " m " + number(x1) + " " +
                         number(y_) + " l S\n";
    }

    // Words filled into lines, left-aligned; `indent` for the whole block.
    void paragraph(const std::vector<Word>& all, double size, double indent = 0) {
        const double space = 250 * size / 1000;
        const double room = width - 2 * margin - indent;
        std::size_t at = 0;
        while (at < all.size()) {
            std::size_t end = at + 1;
            double used = word_width(all[at]);
            while (end < all.size() && used + space + word_width(all[end]) <= room) {
                used += space + word_width(all[end]);
                ++end;
            }
            line(size * 1.3);
            double x = margin + indent;
            for (std::size_t i = at; i < end; ++i) {
                for (const Run& run : all[i]) {
                    draw(run, x);
                    x += run.width;
                }
                x += space;
            }
            at = end;
        }
    }

    [[nodiscard]] std::string document() const {
        std::vector<std::string> objects;
        objects.emplace_back("<< /Type /Catalog /Pages 2 0 R >>");
        std::string kids;
        const std::size_t first_page = 3 + 5; // after the catalog, the page tree and the fonts
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            kids += (i == 0 ? "" : " ") + std::to_string(first_page + 2 * i) + " 0 R";
        }
        objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " +
                          std::to_string(pages_.size()) + " >>");
        static constexpr std::array<const char*, 5> fonts = {"Times-Roman", "Times-Italic",
                                                             "Times-Bold", "Symbol", "Courier"};
        std::transform(
            fonts.begin(), fonts.end(), std::back_inserter(objects), [](const char* font) {
                return "<< /Type /Font /Subtype /Type1 /BaseFont /" + std::string(font) + " >>";
            });
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(width) + " " +
                              number(height) + "] /Contents " +
                              std::to_string(first_page + 2 * i + 1) +
                              " 0 R /Resources << /Font << /F1 3 0 R /F2 4 0 R /F3 5 0 R "
                              "/F4 6 0 R /F5 7 0 R >> >> >>");
            objects.push_back("<< /Length " + std::to_string(pages_[i].size()) + " >>\nstream\n" +
                              pages_[i] + "endstream");
        }
        std::string pdf = "%PDF-1.4\n";
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            offsets.push_back(pdf.size());
            pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const std::size_t xref = pdf.size();
        pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
        for (const std::size_t offset : offsets) {
            const std::string digits = std::to_string(offset);
            pdf += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
        }
        pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
               " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return pdf;
    }

  private:
    std::vector<std::string> pages_;
    double y_ = height - margin;
};

std::string without_line_end(const std::string& line) {
    std::string out = line;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

std::string sample_name(std::size_t number, std::size_t count) {
    return count == 1 ? std::string() : " " + std::to_string(number);
}

} // namespace

Statement problem_statement(const Constraints& constraints,
                            const std::vector<StatementSample>& samples, const Credits& credits) {
    using Kind = StatementBlock::Kind;
    Statement s;
    s.title = "Spending the sum";
    s.blocks.push_back({Kind::paragraph,
                        "A sum $S$ is to be spent on whole items of three kinds, priced $X$, $Y$ "
                        "and $Z$, so that as little as possible is left over."});
    s.blocks.push_back(
        {Kind::paragraph,
         "Choose counts $i \\ge 0$ of the first kind and $j \\ge 0$ of the second with "
         "$T = S - i \\cdot X - j \\cdot Y \\ge 0$. Of the third kind take $k = T / Z$, the "
         "quotient rounded toward zero (so $k$ is negative when $Z$ is negative); what is left is "
         "$T - k \\cdot Z$. The least remainder is the least of these over all choices of $i$ and "
         "$j$. When $S < 0$ no choice is possible, and the least remainder is $S$ itself."});
    s.blocks.push_back({Kind::heading, "Input"});
    s.blocks.push_back(
        {Kind::paragraph, "The input is one line with four integers $S$, $X$, $Y$ and $Z$, where " +
                              input_constraints(constraints) +
                              ". When $S \\ge 0$, $X$ and $Y$ are positive and $Z$ is not zero."});
    s.blocks.push_back({Kind::heading, "Output"});
    s.blocks.push_back(
        {Kind::paragraph,
         "Output four integers $N_X$, $N_Y$, $N_Z$ and $R$: counts of the three kinds and the "
         "remainder they leave, $S - N_X \\cdot X - N_Y \\cdot Y - N_Z \\cdot Z = R$, where $R$ "
         "must be the least remainder. Any counts that leave it are accepted, negative ones "
         "included. Each of the four integers must fit in 32 bits: "
         "$-2^{31} \\le N_X, N_Y, N_Z, R \\le 2^{31} - 1$."});
    s.samples = samples;
    if (!credits.author.empty()) {
        s.credits.push_back("Author: " + credits.author);
    }
    if (!credits.source.empty()) {
        s.credits.push_back("Source: " + credits.source);
    }
    if (!credits.license.empty()) {
        s.credits.push_back("License: " + credits.license);
    }
    return s;
}

std::string statement_tex(const Statement& statement) {
    std::string tex = "\\problemname{" + statement.title + "}\n";
    for (const StatementBlock& block : statement.blocks) {
        if (block.kind == StatementBlock::Kind::heading) {
            tex += "\n\\section*{" + block.text + "}\n";
            continue;
        }
        // The prose is plain ASCII without TeX's special characters; the formulas are TeX.
        std::string text;
        for (const Piece& piece : pieces(block.text)) {
            // Braced, a formula is one atom to TeX, which then never breaks the line inside it.
            text += piece.math ? "${" + piece.text + "}$" : piece.text;
        }
        tex += "\n" + text + "\n";
    }
    return tex;
}

std::string statement_html(const Statement& statement) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>" +
                       html_escape(statement.title) +
                       "</title>\n<style>\n"
                       "body { font-family: \"Times New Roman\", Times, serif; font-size: 12pt; "
                       "max-width: 44em; margin: 2em auto; line-height: 1.4; }\n"
                       "h1 { text-align: center; font-size: 1.6em; }\n"
                       "h2 { font-size: 1.2em; margin-top: 1.4em; }\n"
                       ".math { white-space: nowrap; }\n"
                       "var { font-style: italic; }\n"
                       "sub, sup { font-size: 70%; line-height: 0; }\n"
                       "table.sample { border-collapse: collapse; margin: 0.6em 0; }\n"
                       "table.sample th, table.sample td { border: 1px solid #888; padding: 0.3em "
                       "0.8em; text-align: left; vertical-align: top; }\n"
                       "table.sample pre { margin: 0; }\n"
                       ".credits { margin-top: 2em; font-size: 0.9em; }\n"
                       "</style>\n</head>\n<body>\n<h1>" +
                       html_escape(statement.title) + "</h1>\n";
    for (const StatementBlock& block : statement.blocks) {
        html += block.kind == StatementBlock::Kind::heading
                    ? "<h2>" + html_escape(block.text) + "</h2>\n"
                    : "<p>" + paragraph_html(block.text) + "</p>\n";
    }
    std::size_t number = 0;
    for (const StatementSample& sample : statement.samples) {
        const std::string n = sample_name(++number, statement.samples.size());
        html += "<h2>Sample" + n +
                "</h2>\n<table class=\"sample\">\n<tr><th>Input</th><th>Output</th></tr>\n"
                "<tr><td><pre>" +
                html_escape(without_line_end(sample.input)) + "</pre></td><td><pre>" +
                html_escape(without_line_end(sample.output)) + "</pre></td></tr>\n</table>\n";
    }
    if (!statement.samples.empty()) {
        html += "<p>Other counts that leave the same remainder are accepted as well.</p>\n";
    }
    if (!statement.credits.empty()) {
        html += "<p class=\"credits\">";
        for (std::size_t i = 0; i < statement.credits.size(); ++i) {
            html += (i == 0 ? "" : "<br>\n") + html_escape(statement.credits[i]);
        }
        html += "</p>\n";
    }
    return html + "</body>\n</html>\n";
}

std::string statement_markdown(const Statement& statement) {
    std::string md = "# " + statement.title + "\n";
    for (const StatementBlock& block : statement.blocks) {
        md += block.kind == StatementBlock::Kind::heading ? "\n## " + block.text + "\n"
                                                          : "\n" + block.text + "\n";
    }
    std::size_t number = 0;
    for (const StatementSample& sample : statement.samples) {
        const std::string n = std::to_string(++number);
        md += "\n```input" + n + "\n" + without_line_end(sample.input);
        md += "\n```\n\n```output" + n + "\n" + without_line_end(sample.output) + "\n```\n";
    }
    if (!statement.samples.empty()) {
        md += "\nOther counts that leave the same remainder are accepted as well.\n";
    }
    if (!statement.credits.empty()) {
        md += "\n";
        for (const std::string& line : statement.credits) {
            md += line + "  \n";
        }
    }
    return md;
}

std::string statement_pdf(const Statement& statement) {
    PdfPages pdf;
    constexpr double body = 11;
    {
        // The title, centred.
        std::vector<Word> title = words(statement.title, Font::bold, 17);
        const double width =
            std::accumulate(title.begin(), title.end(), 0.0, [](double sum, const Word& word) {
                return sum + word_width(word) + 17 * 0.25;
            });
        pdf.line(17);
        double x = (PdfPages::width - width + 17 * 0.25) / 2;
        for (const Word& word : title) {
            for (const Run& run : word) {
                pdf.draw(run, x);
                x += run.width;
            }
            x += 17 * 0.25;
        }
        pdf.skip(14);
    }
    auto heading = [&](const std::string& text) {
        pdf.skip(8);
        pdf.paragraph(words(text, Font::bold, 12.5), 12.5);
        pdf.skip(2);
    };
    for (const StatementBlock& block : statement.blocks) {
        if (block.kind == StatementBlock::Kind::heading) {
            heading(block.text);
        } else {
            pdf.paragraph(words(block.text, Font::roman, body), body);
            pdf.skip(5);
        }
    }
    std::size_t number = 0;
    for (const StatementSample& sample : statement.samples) {
        heading("Sample" + sample_name(++number, statement.samples.size()));
        for (const auto& [label, text] :
             {std::pair<const char*, const std::string&>{"Input", sample.input},
              {"Output", sample.output}}) {
            pdf.paragraph({{make_run(Font::italic, 10, 0, label)}}, 10);
            pdf.paragraph({{make_run(Font::mono, 10, 0, without_line_end(text))}}, 10, 14);
        }
    }
    if (!statement.samples.empty()) {
        pdf.skip(4);
        pdf.paragraph(words("Other counts that leave the same remainder are accepted as well.",
                            Font::roman, body),
                      body);
    }
    if (!statement.credits.empty()) {
        pdf.skip(14);
        pdf.line(0);
        pdf.rule(PdfPages::margin, PdfPages::margin + 120);
        pdf.skip(2);
        for (const std::string& line : statement.credits) {
            pdf.paragraph(words(line, Font::roman, 9.5), 9.5);
        }
    }
    return pdf.document();
}

} // namespace dravochk
