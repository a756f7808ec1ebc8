// An output validator of the Kattis problem-package format and of DOMjudge:
// `<input_file> <answer_file> <feedback_dir> [ignored...] < team_output`. The team's answer is
// read from standard input as a stream; <answer_file> is not needed.
//
// <feedback_dir>/judgemessage.txt is for the judges and may name counts better than the team's;
// <feedback_dir>/teammessage.txt, which DOMjudge and Hydro may show to the team, says what is
// wrong without them. A judge error writes judgemessage.txt alone: there is no verdict to tell.
//
// DOMjudge starts it as `run testdata.in testdata.out feedback/ <compare args> < program.out`
// in the test's folder, problemtools with absolute paths, a folder ending in a separator and
// flags such as `case_sensitive float_tolerance 1e-6`: whatever follows the folder is ignored.
// Standard error is only for what judgemessage.txt cannot hold: DOMjudge appends it to that
// file, so anything written to both would be read twice.

#include <cerrno>
#include <cstdint>
#include <string>

#include "frontends/systems.hpp"
#include "io/files.hpp"

namespace dravochk::frontends {
namespace {

// problemtools' and DOMjudge's: 42 accepted, 43 wrong answer; anything else a judge error.
constexpr Statuses kattis_statuses = {42, 43, 43, 1};

cli::Help kattis_help() {
    cli::Help help;
    help.program = "dravochk-kattis";
    help.summary = "the checker as a Kattis and DOMjudge output validator";
    help.synopses = {"<input_file> <answer_file> <feedback_dir> < team_output"};
    help.paragraphs = {
        "Judges the team's output, read from standard input, against the task in <input_file>, "
        "as an output validator of the Kattis problem-package format and of DOMjudge. "
        "<answer_file> is not needed. <feedback_dir>/judgemessage.txt is for the judges and may "
        "name counts better than the team's; <feedback_dir>/teammessage.txt, which DOMjudge and "
        "Hydro may show to the team, says what is wrong without them. Arguments after "
        "<feedback_dir>, such as case_sensitive or float_tolerance 1e-6, are accepted and "
        "ignored.",
        cli::sole_paragraph};
    help.arguments = {{"<input_file>", "", "the task file"},
                      {"<answer_file>", "", "the jury's answer: not needed"},
                      {"<feedback_dir>", "", "the folder that receives judgemessage.txt"}};
    help.statuses = {{std::to_string(kattis_statuses.accepted), "", "accepted"},
                     {std::to_string(kattis_statuses.wrong_answer), "",
                      "wrong answer, a malformed answer included"},
                     {std::to_string(kattis_statuses.judge_error), "",
                      "judge error: a broken task file, wrong arguments, a feedback folder that "
                      "cannot be written, or a standard input that cannot be read"}};
    help.sole_requests = true;
    return help;
}

// Never the working folder instead of an empty one: that is the judge's, and may hold the
// team's files.
Refusal check_feedback(const std::vector<std::string_view>& args) {
    return {args[kattis.layout.feedback].empty(), "the feedback folder argument is empty", false};
}

bool is_separator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

int report_kattis(const Frontend& frontend, const Explanation& explanation,
                  const std::vector<std::string_view>& args) {
    std::string folder(args[frontend.layout.feedback]);
    if (!is_separator(folder.back())) {
        folder += '/';
    }
    const auto put = [&folder](const char* name, const std::string& text) {
        const std::string file = folder + name;
        errno = 0;
        if (!write_file(file, text + "\n")) {
            const int error = errno;
            (void)std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(),
                               error_text(error, "write error").c_str());
            return false;
        }
        return true;
    };
    if (!put("judgemessage.txt", explanation.judges_message)) {
        return frontend.statuses.judge_error;
    }
    // Hydro shows judgemessage.txt where teammessage.txt is missing or empty: the team's file is
    // written, never empty, whenever there is a verdict.
    const int status = frontend.statuses.of(explanation.outcome);
    if (status != frontend.statuses.judge_error && !put("teammessage.txt", explanation.message)) {
        return frontend.statuses.judge_error;
    }
    return status;
}

} // namespace

const Frontend kattis = {
    "kattis",
    "Kattis / DOMjudge",
    kattis_help,
    {3, SIZE_MAX, 3, 0, AnswerSource::standard_input, 0, 2},
    kattis_statuses,
    {"", "", "", "judge error"},
    "",
    {"`teammessage.txt` in the feedback folder", "`judgemessage.txt` in the feedback folder"},
    "kattis/dravochk/",
    nullptr,
    check_feedback,
    report_kattis,
};

} // namespace dravochk::frontends
