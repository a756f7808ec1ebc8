#pragma once

#include <string>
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

struct Statement {
    std::string title;
    std::vector<StatementBlock> blocks;
    std::vector<StatementSample> samples;
    std::vector<std::string> credits; // "Author: ...", "Source: ...", "License: ...", as given
};

// Who wrote the problem and under which terms, each empty when not given.
struct Credits {
    std::string author;
    std::string source;
    std::string license;
};

// The problem's statement: the task, the input with the package's constraints, the output with
// the range of its integers, and the samples.
Statement problem_statement(const Constraints& constraints,
                            const std::vector<StatementSample>& samples, const Credits& credits);

// The body of a problemtools LaTeX statement. problemtools adds the samples from data/sample
// itself; the credits are problem.yaml's, not the statement's.
std::string statement_tex(const Statement& statement);

// A whole HTML page: variables in <var>, true minus signs, no line break inside a formula.
std::string statement_html(const Statement& statement);

// Markdown with the formulas in $...$ (KaTeX) and the samples in ```inputN / ```outputN fences.
std::string statement_markdown(const Statement& statement);

// An A4 PDF in the base fonts every reader has: Times for the text, Times-Italic for variables,
// Symbol for the minus and relation signs, Courier for the samples.
std::string statement_pdf(const Statement& statement);

} // namespace dravochk
