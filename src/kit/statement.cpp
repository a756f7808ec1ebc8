/*
 * Composes the problem statement once, as headings and paragraphs with formulas between dollar
 * signs, and renders it as TeX, HTML or Markdown. For TeX and HTML each paragraph is first cut
 * into prose, which gets escaped, and formulas. TeX takes the formulas as they are, while HTML has
 * them parsed into glyphs with a level and spacing and then written as tags. Markdown copies the
 * blocks unchanged. Since one text feeds all three, its formulas must keep to the few commands the
 * HTML parser knows, and its prose must be harmless as Markdown.
 */
#include "kit/statement.hpp"

#include "kit/escape.hpp"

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
    // The result is bare TeX without dollar signs, which range_formula puts around the whole
    // condition.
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
    // A range of one value becomes an equation: 5 to 5 for X gives "$X = 5$".
    if (range.lo == range.hi) {
        return "$" + names + " = " + bound(range.lo) + "$";
    }
    return "$" + bound(range.lo) + " \\le " + names + " \\le " + bound(range.hi) + "$";
}

// With S in 0..100, X and Y in 1..10 and Z in -5..5 the result is "$0 \le S \le 100$, $1 \le X, Y
// \le 10$ and $-5 \le Z \le 5$". There is no full stop, because the caller's sentence goes on.
std::string input_constraints(const Constraints& constraints) {
    // The order has to match constraints.ranges, since one index is used for both.
    static constexpr std::array<const char*, 4> names = {"S", "X", "Y", "Z"};
    // Values with the same range are named together, in their order.
    std::vector<std::pair<Range, std::string>> groups;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Range& range = constraints.ranges[i];
        bool joined = false;
        // No break is needed: a range opens a new group only if no group has it yet, so at most
        // one can match.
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
            // "and" goes before the last group only, commas before the others.
            text += i + 1 == groups.size() ? " and " : ", ";
        }
        text += range_formula(groups[i].first, groups[i].second);
    }
    return text;
}

// ---- Formulas --------------------------------------------------------------------------------

enum class Level { base, sub, sup };

// One symbol of a formula as HTML, or a space (empty html, a width in thousandths of an em).
struct Glyph {
    Level level = Level::base;
    std::string html;
    int space = 0;
};

// The kind of a symbol sets the space around it and, as `last`, tells whether a minus or plus
// after it is an operator or a sign. Only an operand makes it an operator.
enum class Class { operand, binary, relation, open, punctuation };

// Reads a formula from `at` and appends to `out`. It handles single symbols and their spacing;
// braces and scripts are left to parse_math, which picks the level and sets `last` after them.
struct MathParser {
    std::string_view source;
    std::size_t at = 0;
    std::vector<Glyph> out;
    // Starts as `open` so that a minus at the very start is a sign.
    Class last = Class::open;

    void space(int width) { out.push_back({Level::base, "", width}); }

    void emit(Level level, std::string html, Class kind) {
        // Binary operators and relations take space around them unless they are signs.
        const bool sign = kind == Class::binary && last != Class::operand;
        // In "S - i" the minus follows an operand and gets 222 on both sides; in "-2" it follows
        // nothing and gets none. Scripts are set tight: the level checks below let only base
        // symbols have space.
        const int around = kind == Class::relation ? 278 : kind == Class::binary && !sign ? 222 : 0;
        if (around != 0 && level == Level::base) {
            space(around);
        }
        out.push_back({level, std::move(html), 0});
        if (around != 0 && level == Level::base) {
            space(around);
        }
        if (kind == Class::punctuation && level == Level::base) {
            space(167);
        }
        // After a sign an operand is still due, so another minus straight after it would be a sign
        // as well.
        last = sign ? Class::open : kind;
    }

    // One character or command at `level`.
    void token(Level level) {
        // Needs at < source.size(). It moves `at` on by at least one character, which is what lets
        // the loop in parse_math end. A character or command not listed below is consumed without
        // output and leaves `last` as it was.
        const char c = source[at++];
        if (c == '\\') {
            std::size_t end = at;
            // A command name is lowercase letters only, so it ends at the space in "\cdot X". That
            // space has to be there before a lowercase letter, or the letter would be taken into
            // the name.
            while (end < source.size() && source[end] >= 'a' && source[end] <= 'z') {
                ++end;
            }
            const std::string_view name = source.substr(at, end - at);
            at = end;
            if (name == "ge") {
                emit(level, "&ge;", Class::relation);
            } else if (name == "le") {
                emit(level, "&le;", Class::relation);
            } else if (name == "ne") {
                emit(level, "&ne;", Class::relation);
            } else if (name == "cdot") {
                emit(level, "&sdot;", Class::binary);
            }
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            emit(level, "<var>" + std::string(1, c) + "</var>", Class::operand);
        } else if (c >= '0' && c <= '9') {
            emit(level, std::string(1, c), Class::operand);
        } else if (c == '-') {
            emit(level, "&minus;", Class::binary);
        } else if (c == '+') {
            emit(level, "+", Class::binary);
        } else if (c == '=' || c == '<' || c == '>') {
            emit(level, c == '=' ? "=" : c == '<' ? "&lt;" : "&gt;", Class::relation);
        } else if (c == '(') {
            emit(level, "(", Class::open);
        } else if (c == ')') {
            // A closing parenthesis counts as an operand, so the minus in "(a) - b" is an operator
            // with space around it.
            emit(level, ")", Class::operand);
        } else if (c == '/') {
            // As `open`, the slash gets no space, so "T / Z" is set as T/Z, and a minus after it
            // is a sign.
            emit(level, "/", Class::open);
        } else if (c == ',') {
            emit(level, ",", Class::punctuation);
        }
    }
};

// In "2^{31} - 1" the ^ stores the raised level, the brace moves it onto the stack, and 3 and 1
// are written raised. The closing brace drops back to the base and marks an operand, so the minus
// gets its spaces as an operator.
std::vector<Glyph> parse_math(std::string_view source) {
    MathParser parser;
    parser.source = source;
    std::vector<Level> groups;   // the level of each {group} open
    std::optional<Level> script; // after _ or ^: the level of the next item
    while (parser.at < source.size()) {
        const char c = source[parser.at];
        // The innermost open group sets the level; outside all groups it is the base.
        const Level outer = groups.empty() ? Level::base : groups.back();
        if (c == ' ') { // spaces, as in TeX's math, are not output
            ++parser.at;
        } else if (c == '_' || c == '^') {
            ++parser.at;
            script = c == '_' ? Level::sub : Level::sup;
        } else if (c == '{') {
            ++parser.at;
            // A brace straight after _ or ^ takes the script's level; any other keeps the level
            // around it. The script is then used up, so it does not also apply to the first symbol
            // inside.
            groups.push_back(script.value_or(outer));
            script.reset();
        } else if (c == '}') {
            ++parser.at;
            // A closing brace without an opening one is dropped; pop_back on an empty vector would
            // be undefined.
            if (!groups.empty()) {
                groups.pop_back();
            }
            // A finished group counts as one operand, whatever symbol it ended with.
            parser.last = Class::operand;
        } else if (script) {
            // Without braces a script covers a single symbol or command: "2^31" raises the 3 and
            // leaves the 1 on the line.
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

// "Take $k$ now" gives the prose "Take ", the formula "k" and the prose " now". Formulas come
// without their dollar signs. Every dollar sign is a delimiter, with no way to escape one, and an
// empty text gives no pieces.
std::vector<Piece> pieces(const std::string& text) {
    std::vector<Piece> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('$', at);
        if (open == std::string::npos) {
            out.push_back({false, text.substr(at)});
            break;
        }
        // Skips the empty prose there would be before a formula that starts the text or directly
        // follows another.
        if (open > at) {
            out.push_back({false, text.substr(at, open - at)});
        }
        const std::size_t close = text.find('$', open + 1);
        if (close == std::string::npos) { // a lone dollar sign is prose
            out.push_back({false, text.substr(open)});
            break;
        }
        out.push_back({true, text.substr(open + 1, close - open - 1)});
        at = close + 1;
    }
    return out;
}

// Tags are written only where the level changes, so neighbours share one: "2^{31}" gives a single
// raised 31. The glyphs' html is already escaped by the parser and goes in as it is.
std::string math_html(std::string_view source) {
    std::string out = "<span class=\"math\">";
    Level level = Level::base;
    for (const Glyph& glyph : parse_math(source)) {
        // The old tag is closed before the new one opens, so going from a subscript to a
        // superscript never nests them.
        if (glyph.level != level) {
            out += level == Level::sub ? "</sub>" : level == Level::sup ? "</sup>" : "";
            out += glyph.level == Level::sub ? "<sub>" : glyph.level == Level::sup ? "<sup>" : "";
            level = glyph.level;
        }
        // Relations, with 278, get an ordinary space; operators, with 222, and commas, with 167,
        // get a thin one. The style for the math class keeps the line from breaking at either.
        out += glyph.space >= 250 ? " " : glyph.space > 0 ? "&thinsp;" : glyph.html;
    }
    // Closes a script that runs to the end of the formula, as in "N_X".
    out += level == Level::sub ? "</sub>" : level == Level::sup ? "</sup>" : "";
    return out + "</span>";
}

// The text is split before escaping, since escaping first would alter signs such as < inside the
// formulas.
std::string paragraph_html(const std::string& text) {
    std::string out;
    for (const Piece& piece : pieces(text)) {
        out += piece.math ? math_html(piece.text) : html_text(piece.text);
    }
    return out;
}

// Drops every line end at the end of the text, not just one, so a sample shows no blank line below
// it.
std::string without_line_end(const std::string& line) {
    std::string out = line;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

// The leading space belongs to the name: the second of three gives "Sample 2", while a single one
// is headed just "Sample".
std::string sample_name(std::size_t number, std::size_t count) {
    return count == 1 ? std::string() : " " + std::to_string(number);
}

} // namespace

Statement problem_statement(const Constraints& constraints,
                            const std::vector<StatementSample>& samples, const Credits& credits,
                            const StatementLimits& limits) {
    using Kind = StatementBlock::Kind;
    Statement s;
    // package.cpp has the same title as a constant of its own for the formats' metadata, so the
    // two must be changed together.
    s.title = "Spending the sum";
    s.blocks.push_back({Kind::paragraph,
                        "A sum $S$ is to be spent on whole items of three kinds, priced $X$, $Y$ "
                        "and $Z$, so that as little as possible is left over."});
    // For example, T = 7 and Z = -5 give k = -1, and 7 - (-1) * (-5) = 2 is left. Rounding toward
    // zero keeps what is left from being negative when T is not.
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
    s.samples_note = "Other counts that leave the same remainder are accepted as well.";
    s.credits = credits;
    s.limits = limits;
    return s;
}

// Returns labels and texts in a fixed order, leaving out empty credits. The texts are not escaped,
// since each renderer has to do that in its own way.
std::vector<std::pair<std::string, std::string>> credit_lines(const Credits& credits) {
    std::vector<std::pair<std::string, std::string>> lines;
    // The pairs refer to the strings in `credits` without copying them. Only the first spells out
    // its type; the others take theirs from it.
    for (const auto& [label, text] :
         {std::pair<const char*, const std::string&>{"Author", credits.author},
          {"Source", credits.source},
          {"License", credits.license}}) {
        if (!text.empty()) {
            lines.emplace_back(label, text);
        }
    }
    return lines;
}

// Uses whole numbers only, so the result is exact: 2000 gives "2", 1500 gives "1.5" and 1050 gives
// "1.05".
std::string decimal_seconds(std::uint32_t ms) {
    std::string out = std::to_string(ms / 1000);
    const std::uint32_t rest = ms % 1000;
    if (rest != 0) {
        std::string digits = std::to_string(rest);
        // Restores the leading zeros: 50 ms becomes "050", without which 1050 would read as 1.5.
        // `rest` is at most 999, so the subtraction cannot go below zero.
        digits = std::string(3 - digits.size(), '0') + digits;
        // Ends before the string is empty, because `rest` is not zero and so has a digit other
        // than 0.
        while (digits.back() == '0') {
            digits.pop_back();
        }
        out += "." + digits;
    }
    return out;
}

// Only exactly 1000 ms is singular; 500 ms reads "0.5 seconds".
std::string time_limit_text(std::uint32_t ms) {
    return decimal_seconds(ms) + (ms == 1000 ? " second" : " seconds");
}

std::string memory_text(std::uint32_t mib) {
    return std::to_string(mib) + " MiB";
}

// Writes the title and the blocks only. In the Kattis package the samples are files under
// data/sample, and the limits stand in problem.yaml and .timelimit.
std::string statement_tex(const Statement& statement) {
    std::string tex = "\\problemname{" + tex_text(statement.title) + "}\n";
    for (const StatementBlock& block : statement.blocks) {
        // Headings are escaped whole, without a split into pieces, so a formula in one would show
        // its dollar signs.
        if (block.kind == StatementBlock::Kind::heading) {
            tex += "\n\\section*{" + tex_text(block.text) + "}\n";
            continue;
        }
        std::string text;
        for (const Piece& piece : pieces(block.text)) {
            // Braced, a formula is one atom to TeX, which then never breaks the line inside it.
            text += piece.math ? "${" + piece.text + "}$" : tex_text(piece.text);
        }
        tex += "\n" + text + "\n";
    }
    return tex;
}

// Gives a complete page with its styles inside, so it can be opened or converted without another
// file.
std::string statement_html(const Statement& statement) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>" +
                       html_text(statement.title) +
                       "</title>\n<style>\n"
                       "body { font-family: \"Latin Modern Roman\", \"Times New Roman\", Times, "
                       "serif; font-size: 12pt; max-width: 44em; margin: 2em auto; "
                       "line-height: 1.4; text-align: justify; hyphens: auto; }\n"
                       "h1 { text-align: center; font-size: 1.6em; margin-bottom: 0.2em; }\n"
                       ".limits { text-align: center; margin-top: 0; }\n"
                       "h2 { font-size: 1.2em; margin-top: 1.4em; }\n"
                       ".math { white-space: nowrap; }\n"
                       "var { font-style: italic; }\n"
                       "sub, sup { font-size: 70%; line-height: 0; }\n"
                       "table.sample { border-collapse: collapse; margin: 0.6em 0; width: 100%; "
                       "table-layout: fixed; }\n"
                       "table.sample th, table.sample td { border: 1px solid #888; padding: 0.3em "
                       "0.8em; text-align: left; vertical-align: top; }\n"
                       "table.sample pre { margin: 0; }\n"
                       ".credits { margin-top: 2em; font-size: 0.9em; text-align: left; }\n"
                       "</style>\n</head>\n<body>\n<h1>" +
                       html_text(statement.title) + "</h1>\n<p class=\"limits\">Time limit: " +
                       time_limit_text(statement.limits.time_limit_ms) +
                       "<br>\nMemory limit: " + memory_text(statement.limits.memory_mib) + "</p>\n";
    for (const StatementBlock& block : statement.blocks) {
        html += block.kind == StatementBlock::Kind::heading
                    ? "<h2>" + html_text(block.text) + "</h2>\n"
                    : "<p>" + paragraph_html(block.text) + "</p>\n";
    }
    std::size_t number = 0;
    for (const StatementSample& sample : statement.samples) {
        const std::string n = sample_name(++number, statement.samples.size());
        html += "<h2>Sample" + n +
                "</h2>\n<table class=\"sample\">\n<tr><th>Input</th><th>Output</th></tr>\n"
                "<tr><td><pre>" +
                html_text(without_line_end(sample.input)) + "</pre></td><td><pre>" +
                html_text(without_line_end(sample.output)) + "</pre></td></tr>\n</table>\n";
    }
    // The note speaks of other counts than those shown, so it makes sense only after at least one
    // sample.
    if (!statement.samples.empty()) {
        html += "<p>" + html_text(statement.samples_note) + "</p>\n";
    }
    const auto credits = credit_lines(statement.credits);
    if (!credits.empty()) {
        html += "<p class=\"credits\">";
        for (std::size_t i = 0; i < credits.size(); ++i) {
            // The break goes between lines, not after the last. Labels are fixed words from
            // credit_lines; only the text beside them needs escaping.
            html +=
                (i == 0 ? "" : "<br>\n") + credits[i].first + ": " + html_text(credits[i].second);
        }
        html += "</p>\n";
    }
    return html + "</body>\n</html>\n";
}

// Formulas stay between their dollar signs for the reader's side to render. The limits are not
// written here; the Hydro package gives them in testdata/config.yaml.
std::string statement_markdown(const Statement& statement) {
    std::string md = "# " + statement.title + "\n";
    for (const StatementBlock& block : statement.blocks) {
        md += block.kind == StatementBlock::Kind::heading ? "\n## " + block.text + "\n"
                                                          : "\n" + block.text + "\n";
    }
    std::size_t number = 0;
    for (const StatementSample& sample : statement.samples) {
        // The number is written even for a single sample, unlike in HTML: Hydro pairs the blocks
        // by their names, input1 with output1.
        const std::string n = std::to_string(++number);
        // The line end before the closing fence is added on the next line, so the sample's own
        // must go first.
        md += "\n```input" + n + "\n" + without_line_end(sample.input);
        md += "\n```\n\n```output" + n + "\n" + without_line_end(sample.output) + "\n```\n";
    }
    if (!statement.samples.empty()) {
        md += "\n" + statement.samples_note + "\n"; // prose of ours, like the blocks
    }
    const auto credits = credit_lines(statement.credits);
    if (!credits.empty()) {
        md += "\n";
        // Credits come from outside the statement's fixed text, so they are escaped for Markdown,
        // which the blocks are not.
        for (const auto& [label, text] : credits) {
            // Two spaces end a line in Markdown without a paragraph break.
            md += label + ": " + markdown_text(text) + "  \n";
        }
    }
    return md;
}

} // namespace dravochk
