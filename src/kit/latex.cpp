// The statement as LaTeX: the class it is typeset in and the document around the body that the
// Kattis package carries.

#include "kit/escape.hpp"
#include "kit/statement.hpp"

namespace dravochk {

// Builds the text of the class that statement_document names in \documentclass. The commands that
// document calls, \timelimit, \memorylimit, \sample and the credits environment, are defined here,
// so a changed name or argument count has to change in both functions.
std::string statement_class() {
    // The raw string ends at the first closing parenthesis followed by a double quote, so the TeX
    // must not contain that pair. The @ in names such as \dravochk@time counts as a letter only
    // inside a class, which is why the document sets the limits through \timelimit and
    // \memorylimit. In \sample, each column gives up its 2\tabcolsep of padding and half of the
    // three 0.4pt rules, 0.6pt, so that the table is exactly one line wide.
    return std::string("\\NeedsTeXFormat{LaTeX2e}\n\\ProvidesClass{") + statement_class_name +
           "}[2026/12/25 dravochk problem statements]\n" + R"(\LoadClass[11pt,a4paper]{article}
\RequirePackage{iftex}
\ifluatex\else\ClassError{dravochk-statement}{Typeset this with lualatex}{}\fi
% Latin Modern, embedded, for the text and the samples; DejaVu for the letters it lacks
% (Cyrillic, Greek, ...); TeX's own fonts for the math. No TeX ligatures: a setter's -- or ,,
% is printed as typed, not as a dash or a quotation mark.
\RequirePackage{fontspec}
\directlua{luaotfload.add_fallback("dravochkfallback",
  {"DejaVu Serif:mode=harf;", "DejaVu Sans:mode=harf;"})}
\setmainfont{Latin Modern Roman}[Ligatures=TeXOff,RawFeature={fallback=dravochkfallback}]
\setmonofont{Latin Modern Mono}[Ligatures=TeXOff,RawFeature={fallback=dravochkfallback}]
\RequirePackage[a4paper,margin=25mm]{geometry}
\pagestyle{empty}
\renewcommand\section{\@startsection{section}{1}{\z@}{-2.2ex plus -1ex minus -.2ex}%
  {0.8ex plus .2ex}{\normalfont\large\bfseries}}
\renewcommand\subsection{\@startsection{subsection}{2}{\z@}{-1.8ex plus -.5ex minus -.2ex}%
  {0.6ex plus .2ex}{\normalfont\normalsize\bfseries}}
\setlength{\parindent}{0pt}
\setlength{\parskip}{0.5\baselineskip plus 2pt}
\newcommand*\dravochk@time{}
\newcommand*\dravochk@memory{}
\newcommand*\timelimit[1]{\renewcommand*\dravochk@time{#1}}
\newcommand*\memorylimit[1]{\renewcommand*\dravochk@memory{#1}}
\newcommand\problemname[1]{%
  \begin{center}
    {\LARGE\bfseries #1\par}\medskip
    Time limit: \dravochk@time\qquad Memory limit: \dravochk@memory
  \end{center}}
% \sample{name}{input}{output}: one sample, its input and output side by side.
\newlength\dravochk@column
\newcommand\sample[3]{%
  \subsection*{Sample#1}%
  \setlength\dravochk@column{\dimexpr0.5\linewidth-2\tabcolsep-0.6pt\relax}%
  \noindent\begin{tabular}{|p{\dravochk@column}|p{\dravochk@column}|}
    \hline \textit{Input} & \textit{Output} \\ \hline
    \texttt{#2} & \texttt{#3} \\ \hline
  \end{tabular}\par}
\newenvironment{credits}
  {\par\vspace{1.5\baselineskip}\noindent\rule{0.3\linewidth}{0.4pt}\par\small\raggedright
   \hyphenpenalty=10000 \exhyphenpenalty=10000}
  {\par}
)";
}

std::string statement_document(const Statement& statement, const std::string& body_file) {
    // The limits come before \input because \problemname prints whatever they hold at the moment
    // it runs. body_file goes in without tex_text, so it must be a name TeX can read as it stands.
    std::string tex = std::string("\\documentclass{") + statement_class_name +
                      "}\n"
                      "\\timelimit{" +
                      tex_text(time_limit_text(statement.limits.time_limit_ms)) +
                      "}\n"
                      "\\memorylimit{" +
                      tex_text(memory_text(statement.limits.memory_mib)) +
                      "}\n"
                      "\\begin{document}\n"
                      "\\input{" +
                      body_file + "}\n";
    std::size_t number = 0;
    for (const StatementSample& sample : statement.samples) {
        // The number carries its own leading space because \sample sets it right after the word:
        // two samples are headed "Sample 1" and "Sample 2", a lone one just "Sample".
        const std::string name =
            statement.samples.size() == 1 ? std::string() : " " + std::to_string(++number);
        tex += "\\sample{" + name + "}{" + tex_text(sample.input) + "}{" + tex_text(sample.output) +
               "}\n";
    }
    // The note belongs to the samples, so it is dropped when there are none.
    if (!statement.samples.empty()) {
        tex += "\n" + tex_text(statement.samples_note) + "\n";
    }
    const auto credits = credit_lines(statement.credits);
    // Opening the environment draws a rule, so without credits it must not be opened at all.
    if (!credits.empty()) {
        tex += "\\begin{credits}\n";
        for (std::size_t i = 0; i < credits.size(); ++i) {
            // The line break goes before each entry but the first, which leaves none dangling
            // after the last.
            tex += (i == 0 ? "" : "\\\\\n") + credits[i].first + ": " + tex_text(credits[i].second);
        }
        tex += "\n\\end{credits}\n";
    }
    return tex + "\\end{document}\n";
}

} // namespace dravochk
