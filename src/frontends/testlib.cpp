// testlib's calling convention (Polygon, Codeforces and the systems that run testlib checkers):
// `[--testset X] [--group X] <input> <output> <answer> [<report> [-appes]]`. <input> is the
// task, <output> the solver's answer, <answer> the jury's file, which is not needed and never
// opened. Polygon's `--testset X` and `--group X` may stand anywhere and are dropped before the
// rest is counted, as testlib does.
//
// Without <report> the verdict words and the message go to standard error. With it, <report>
// holds the message alone, without a line end, and standard error only points to it, as testlib
// has it; `-appes` (or `-APPES`) after <report> makes the report testlib's XML one. A report
// named /dev/stdout goes to standard output as it is, never through opening that name: DMOJ
// reads a checker's message there, and its sandbox lets a checker open nothing for writing.
// Every judging system that runs testlib checkers may show the message to contestants, so it
// never names a better answer.

#include <cerrno>
#include <string>

#include "frontends/systems.hpp"
#include "io/files.hpp"

namespace dravochk::frontends {
namespace {

// testlib.h's _ok, _wa, _pe and _fail.
constexpr Statuses testlib_statuses = {0, 1, 2, 3};

cli::Help testlib_help() {
    cli::Help help;
    help.program = "dravochk-testlib";
    help.summary = "the checker in testlib's calling convention";
    help.synopses = {"[--testset X] [--group X] <input> <output> <answer> [<report> [-appes]]"};
    help.paragraphs = {
        "Judges the answer in <output> to the task in <input> as dravochk does, for Polygon, "
        "Codeforces and the systems that run testlib checkers. <answer>, the jury's file, is not "
        "needed and never opened.",
        "Without <report> the verdict words and the message go to standard error. With it, "
        "<report> holds the message alone and standard error points to it, as testlib has it; "
        "-appes (or -APPES) after <report> makes the report testlib's XML one.",
        cli::sole_paragraph};
    help.arguments = {{"<input>", "", "the task file"},
                      {"<output>", "", "the answer to judge"},
                      {"<answer>", "", "the jury's answer: not needed, never opened"},
                      {"<report>", "",
                       "where the message goes instead of standard error; /dev/stdout is "
                       "standard output, written as it is (DMOJ reads it there)"},
                      {"-appes", "", "write <report> as testlib's XML report"}};
    help.options = {{"--testset", "X", "Polygon's test set: accepted anywhere, and ignored"},
                    {"--group", "X", "Polygon's test group: accepted anywhere, and ignored"}};
    help.statuses = {
        {std::to_string(testlib_statuses.accepted), "", "ok: accepted"},
        {std::to_string(testlib_statuses.wrong_answer), "", "wrong answer"},
        {std::to_string(testlib_statuses.malformed_answer), "",
         "wrong output format: the answer is missing or malformed"},
        {std::to_string(testlib_statuses.judge_error), "",
         "FAIL: a broken task file, wrong arguments, or a message or report that could not be "
         "written"}};
    help.sole_requests = true;
    return help;
}

// Polygon's options, dropped wherever they stand. testlib takes an empty group, but not an
// empty test set.
Refusal take_polygon_options(std::vector<std::string_view>& args) {
    std::vector<std::string_view> rest;
    for (std::size_t n = 0; n < args.size(); ++n) {
        const std::string_view arg = args[n];
        if (arg == "--testset" || arg == "--group") {
            if (n + 1 >= args.size() || (arg == "--testset" && args[n + 1].empty())) {
                return {true, std::string(arg) + " needs a value", false};
            }
            ++n;
            continue;
        }
        rest.push_back(arg);
    }
    args = rest;
    return {};
}

bool is_appes(std::string_view arg) {
    return arg == "-appes" || arg == "-APPES";
}

// A fifth argument is -appes, after the report.
Refusal check_appes(const std::vector<std::string_view>& args) {
    return {args.size() == 5 && !is_appes(args[4]), "", true};
}

struct Words {
    const char* verdict; // as testlib prints them before the message
    const char* outcome; // of testlib's XML report
};

Words words_of(Outcome outcome) {
    switch (outcome) {
    case Outcome::accepted:
        return {"ok", "accepted"};
    case Outcome::wrong_answer:
        return {"wrong answer", "wrong-answer"};
    case Outcome::malformed_answer:
        return {"wrong output format", "presentation-error"};
    case Outcome::bad_task:
    case Outcome::system_fault:
        break;
    }
    return {"FAIL", "fail"};
}

// The escaping of testlib's XML report: the four markup characters as entities, control bytes
// as dots.
std::string xml_text(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += static_cast<unsigned char>(c) < 0x20 ? '.' : c;
        }
    }
    return out;
}

int report_testlib(const Frontend& frontend, const Explanation& explanation,
                   const std::vector<std::string_view>& args) {
    const Words words = words_of(explanation.outcome);
    const int status = frontend.statuses.of(explanation.outcome);
    if (args.size() == 3) {
        // A verdict whose message was lost is not a verdict the judge can show.
        return tell(std::string(words.verdict) + " " + explanation.message)
                   ? status
                   : frontend.statuses.judge_error;
    }
    const std::string report(args[3]);
    const std::string text = args.size() == 5
                                 ? std::string(R"(<?xml version="1.0" encoding="windows-1251"?>)") +
                                       "<result outcome = \"" + words.outcome + "\">" +
                                       xml_text(explanation.message) + "</result>\n"
                                 : explanation.message;
    errno = 0;
    const bool reported = report == "/dev/stdout"
                              ? std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                                    std::fflush(stdout) == 0
                              : write_file(report, text);
    if (!reported) {
        const int error = errno;
        (void)std::fprintf(stderr, "%scannot write the report to %s: %s\n", frontend.prefix,
                           report.c_str(), error_text(error, "write error").c_str());
        return frontend.statuses.judge_error;
    }
    // testlib's own standard error when it writes a report: an empty line, then the pointer.
    (void)std::fputs("\nSee file to check exit message\n", stderr);
    return status;
}

} // namespace

const Frontend testlib = {
    "testlib",
    "testlib",
    testlib_help,
    {3, 5, 4, 0, AnswerSource::argument, 1, Layout::none},
    testlib_statuses,
    {"`ok`", "`wrong answer`", "`wrong output format`", "`FAIL`"},
    "FAIL ",
    {"standard error after the verdict words, or the report",
     "none: testlib has no place for judges alone"},
    "testlib/dravochk-testlib",
    take_polygon_options,
    check_appes,
    report_testlib,
};

} // namespace dravochk::frontends
