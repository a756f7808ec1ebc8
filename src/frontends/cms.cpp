// A CMS comparator: `<input> <correct_output> <contestant_output>`. The score, 1.0 or 0.0, is
// the first line of standard output; the first line of standard error is what CMS shows the
// contestant: `translate:success`, which CMS translates, or what is wrong, without a better
// answer. A second line, `ADMIN_MESSAGE: <message>`, is the text that CMS shows only to admins,
// with the counts that do better (CMS versions that predate it read the first line alone).
// A judge error exits 1 with the reason on standard error, so that CMS reports an evaluation
// error instead of blaming the contestant; so does a score or message that could not be
// written.

#include <string>

#include "frontends/systems.hpp"

namespace dravochk::frontends {
namespace {

// Every score is given with status 0; anything else is an evaluation error. (A comparator has
// no statuses for verdicts: its score says them.)
constexpr Statuses cms_statuses = {0, 0, 0, 1};

cli::Help cms_help() {
    cli::Help help;
    help.program = "dravochk-cms";
    help.summary = "the checker as a CMS comparator";
    help.synopses = {"<input> <correct_output> <contestant_output>"};
    help.paragraphs = {
        "Judges <contestant_output> against the task in <input> as a CMS comparator. The score, "
        "1.0 or 0.0, is the first line of standard output; the first line of standard error is "
        "what CMS shows the contestant: translate:success, or what is wrong, without a better "
        "answer. A second line, ADMIN_MESSAGE: and the judges' message with the counts that do "
        "better, is what CMS shows to admins only. <correct_output> is not needed.",
        cli::sole_paragraph};
    help.arguments = {{"<input>", "", "the task file"},
                      {"<correct_output>", "", "the jury's answer: not needed"},
                      {"<contestant_output>", "", "the answer to judge"}};
    help.statuses = {{std::to_string(cms_statuses.accepted), "", "a score was given"},
                     {std::to_string(cms_statuses.judge_error), "",
                      "evaluation error: a broken task file, wrong arguments, or a score or "
                      "message that could not be written"}};
    help.sole_requests = true;
    return help;
}

// CMS 1.5 formats the contestant's line with Python's `%` and shows "N/A" when that fails, so a
// '%' quoted from the answer is written as its escape, \x25, as the quote writes other bytes.
std::string for_cms(const std::string& message) {
    std::string out;
    for (const char c : message) {
        if (c == '%') {
            out += "\\x25";
        } else {
            out += c;
        }
    }
    return out;
}

int report_cms(const Frontend& frontend, const Explanation& explanation,
               const std::vector<std::string_view>& /*args*/) {
    const int status = frontend.statuses.of(explanation.outcome);
    if (status == frontend.statuses.judge_error) {
        (void)std::fprintf(stderr, "%s\n", explanation.judges_message.c_str());
        return status;
    }
    const bool accepted = explanation.outcome == Outcome::accepted;
    (void)std::fputs(accepted ? "1.0\n" : "0.0\n", stdout);
    const std::string line = accepted ? "translate:success" : for_cms(explanation.message);
    const bool told = tell(line + "\nADMIN_MESSAGE: " + explanation.judges_message);
    // A score or message that did not reach CMS must not pass for one that did.
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 && told
               ? status
               : frontend.statuses.judge_error;
}

} // namespace

const Frontend cms = {
    "cms",
    "CMS",
    cms_help,
    {3, 3, 3, 0, AnswerSource::argument, 2, Layout::none},
    cms_statuses,
    {"score `1.0`, `translate:success`", "score `0.0`, the message", "score `0.0`, the message",
     "evaluation error"},
    "",
    {"the first line of standard error, the score on standard output",
     "the second line of standard error, after `ADMIN_MESSAGE: `"},
    "cms/checker",
    nullptr,
    nullptr,
    report_cms,
};

} // namespace dravochk::frontends
