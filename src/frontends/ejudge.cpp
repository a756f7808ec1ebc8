// ejudge's check_cmd: `<input> <output> [<answer>] [<info>] [<tgz_dir> <working_dir>]`. ejudge
// passes the test and the program's output, then the jury's answer (use_corr), the test's info
// file (use_info) and two folders (use_tgz), each only when the problem asks for it: whatever
// follows <output> is not needed, and is never opened, let alone written. The message goes to
// standard error, which ejudge keeps as the checker's output and may show to the contestant: it
// never names a better answer.

#include <string>

#include "frontends/systems.hpp"

namespace dravochk::frontends {
namespace {

// ejudge's own codes (RUN_OK, RUN_WRONG_ANSWER_ERR, RUN_PRESENTATION_ERR, RUN_CHECK_FAILED).
constexpr Statuses ejudge_statuses = {0, 5, 4, 6};

cli::Help ejudge_help() {
    cli::Help help;
    help.program = "dravochk-ejudge";
    help.summary = "the checker as ejudge's check_cmd";
    help.synopses = {"<input> <output> [<answer>] [<info>] [<tgz_dir> <working_dir>]"};
    help.paragraphs = {
        "Judges <output> against the task in <input> as ejudge's check_cmd. ejudge adds the "
        "jury's answer (use_corr), the test's info file (use_info) and two folders (use_tgz) "
        "only when the problem asks for them: they are accepted in every combination, and none "
        "is opened. The message goes to standard error, which ejudge keeps as the checker's "
        "output.",
        cli::sole_paragraph};
    help.arguments = {
        {"<input>", "", "the task file"},
        {"<output>", "", "the answer to judge"},
        {"<answer>, <info>, <tgz_dir>, <working_dir>", "", "not needed, never opened"}};
    help.statuses = {
        {std::to_string(ejudge_statuses.accepted), "", "OK: accepted"},
        {std::to_string(ejudge_statuses.wrong_answer), "", "WA: wrong answer"},
        {std::to_string(ejudge_statuses.malformed_answer), "",
         "PE: the answer is missing or malformed"},
        {std::to_string(ejudge_statuses.judge_error), "",
         "check failed: a broken task file, wrong arguments, or a message that could not be "
         "written"}};
    help.sole_requests = true;
    return help;
}

int report_ejudge(const Frontend& frontend, const Explanation& explanation,
                  const std::vector<std::string_view>& /*args*/) {
    // A verdict whose message was lost is not a verdict the judge can show.
    return tell(explanation.message) ? frontend.statuses.of(explanation.outcome)
                                     : frontend.statuses.judge_error;
}

} // namespace

const Frontend ejudge = {
    "ejudge",
    "ejudge",
    ejudge_help,
    {2, 6, 2, 0, AnswerSource::argument, 1, Layout::none},
    ejudge_statuses,
    {"OK", "WA", "PE", "check failed"},
    "",
    {"standard error, kept as the checker's comment",
     "none: ejudge keeps one comment, which contestants may see"},
    "ejudge/dravochk-ejudge",
    nullptr,
    nullptr,
    report_ejudge,
};

} // namespace dravochk::frontends
