#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kit/validate.hpp"

namespace dravochk {

// One block of a statement. Its text is plain ASCII prose with formulas between dollar signs,
// written in a small part of TeX's math: letters (variables), digits, + - = < > ( ) , / and
// \ge \le \ne \cdot, with _ and ^ taking one character or a {group}.
struct StatementBlock {
    enum class Kind { paragraph, heading };
    Kind kind = Kind::paragraph;
    std::string text;
};

struct StatementSample {
    std::string input;  // the test's .in, one line with its line end
    std::string output; // an accepted answer, likewise
};

// Who wrote the problem and under which terms, each empty when not given. The setter's own
// text, never markup: each target escapes it in its own language.
struct Credits {
    std::string author;
    std::string source;
    std::string license;
};

// The time and memory a solution may take, as the package sets them.
struct StatementLimits {
    std::uint32_t time_limit_ms = 1000;
    std::uint32_t memory_mib = 256;
};

struct Statement {
    std::string title;
    std::vector<StatementBlock> blocks;
    std::vector<StatementSample> samples;
    std::string samples_note; // said once after the samples
    Credits credits;
    StatementLimits limits;
};

// The problem's statement: the task, the input with the package's constraints, the output with
// the range of its integers, and the samples.
Statement problem_statement(const Constraints& constraints,
                            const std::vector<StatementSample>& samples, const Credits& credits,
                            const StatementLimits& limits = {});

// The credits given, as (label, text) in the order they are printed: Author, Source, License.
std::vector<std::pair<std::string, std::string>> credit_lines(const Credits& credits);

// Milliseconds as seconds, without trailing zeros: "1", "2.5".
std::string decimal_seconds(std::uint32_t ms);

// "1 second", "2.5 seconds"; "256 MiB".
std::string time_limit_text(std::uint32_t ms);
std::string memory_text(std::uint32_t mib);

// The body of a problemtools LaTeX statement. problemtools adds the samples from data/sample
// itself, and the limits; the credits are problem.yaml's, not the statement's.
std::string statement_tex(const Statement& statement);

// The document class the statement is typeset in, for LuaLaTeX: justified text in Latin Modern
// with DejaVu for the letters it lacks, TeX's math, the samples side by side.
std::string statement_class();

// The name the class is stored under, beside the document: "<name>.cls".
constexpr const char* statement_class_name = "dravochk-statement";

// A whole LaTeX document in that class: the limits, `body_file` (statement_tex's text, \input
// from beside it), the samples and the credits.
std::string statement_document(const Statement& statement, const std::string& body_file);

// A whole HTML page: the limits under the title, variables in <var>, true minus signs, no line
// break inside a formula, the samples side by side.
std::string statement_html(const Statement& statement);

// Markdown with the formulas in $...$ (KaTeX) and the samples in ```inputN / ```outputN fences.
std::string statement_markdown(const Statement& statement);

} // namespace dravochk
