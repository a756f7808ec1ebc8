// dravochk-testlib [--testset X] [--group X] <input> <output> <answer> [<report> [-appes]]
//
// The checker in testlib's calling convention (Polygon, Codeforces and the systems that run
// testlib checkers): <input> is the task, <output> the solver's answer, <answer> the jury's file,
// which is not needed and never opened. Polygon's `--testset X` and `--group X` may stand
// anywhere and are dropped before the rest is counted, as testlib does.
// Exit status: 0 accepted, 1 wrong answer, 2 wrong output format, 3 failure (a broken task,
// wrong arguments, a message or report that could not be written, or a file that cannot be read
// for want of the checker's own resources: descriptors, memory, an I/O error).
//
// Without <report> the verdict words and the message go to standard error. With it, <report>
// holds the message alone, without a line end, and standard error only points to it, as testlib
// has it; `-appes` (or `-APPES`) after <report> makes the report testlib's XML one. A report
// named /dev/stdout goes to standard output as it is, never through opening that name: DMOJ
// reads a checker's message there, and its sandbox lets a checker open nothing for writing.
// Every judging system that runs testlib checkers may show the message to contestants, so it
// never names a better answer.

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/explain.hpp"
#include "io/files.hpp"
#include "io/process.hpp"

namespace {

constexpr int status_ok = 0;
constexpr int status_wrong_answer = 1;
constexpr int status_presentation_error = 2;
constexpr int status_fail = 3;

constexpr const char* usage = "FAIL usage: dravochk-testlib [--testset X] [--group X] <input> "
                              "<output> <answer> [<report> [-appes]]\n";

struct Verdict {
    const char* words;   // as testlib prints them before the message
    const char* outcome; // of testlib's XML report
    int status;
};

Verdict verdict_of(dravochk::Outcome outcome) {
    switch (outcome) {
    case dravochk::Outcome::accepted:
        return {"ok", "accepted", status_ok};
    case dravochk::Outcome::wrong_answer:
        return {"wrong answer", "wrong-answer", status_wrong_answer};
    case dravochk::Outcome::malformed_answer:
        return {"wrong output format", "presentation-error", status_presentation_error};
    case dravochk::Outcome::bad_task:
    case dravochk::Outcome::system_fault:
        break;
    }
    return {"FAIL", "fail", status_fail};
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

// Memory that runs out is the machine's fault, not a file's: a judge error, said and ended here
// because nothing that needs more memory (an exception, a message) can be counted on.
[[noreturn]] void out_of_memory() {
    (void)std::fputs("FAIL out of memory\n", stderr);
    (void)std::fflush(stderr);
    std::_Exit(status_fail);
}

} // namespace

int main(int argc, char** argv) {
    dravochk::prepare_process(); // what cannot be written is the judge's error, not a signal
    std::set_new_handler(out_of_memory);
    std::vector<std::string_view> args;
    for (int n = 1; n < argc; ++n) {
        const std::string_view arg = argv[n];
        if (arg == "--testset" || arg == "--group") {
            // testlib takes an empty group, but not an empty test set.
            if (n + 1 >= argc || (arg == "--testset" && argv[n + 1][0] == '\0')) {
                (void)std::fprintf(stderr, "FAIL %s needs a value\n", argv[n]);
                return status_fail;
            }
            ++n;
            continue;
        }
        args.push_back(arg);
    }
    // An option where the report belongs is a misspelt or unknown option, never a file to
    // overwrite.
    const bool report_is_option = args.size() >= 4 && args[3].substr(0, 2) == "--";
    const bool appes = args.size() == 5 && (args[4] == "-appes" || args[4] == "-APPES");
    if (args.size() < 3 || args.size() > 5 || report_is_option || (args.size() == 5 && !appes)) {
        (void)std::fputs(usage, stderr);
        return status_fail;
    }
    const std::string input(args[0]);
    const std::string output(args[1]);
    const dravochk::Explanation explanation =
        dravochk::explain(dravochk::read_file(input.c_str()), dravochk::read_file(output.c_str()));
    const Verdict verdict = verdict_of(explanation.outcome);

    if (args.size() == 3) {
        // A verdict whose message was lost is not a verdict the judge can show.
        const bool told =
            std::fprintf(stderr, "%s %s\n", verdict.words, explanation.message.c_str()) >= 0 &&
            std::fflush(stderr) == 0;
        return told ? verdict.status : status_fail;
    }
    const std::string report(args[3]);
    const std::string text = appes
                                 ? std::string(R"(<?xml version="1.0" encoding="windows-1251"?>)") +
                                       "<result outcome = \"" + verdict.outcome + "\">" +
                                       xml_text(explanation.message) + "</result>\n"
                                 : explanation.message;
    const bool reported = report == "/dev/stdout"
                              ? std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                                    std::fflush(stdout) == 0
                              : dravochk::write_file(report, text);
    if (!reported) {
        (void)std::fprintf(stderr, "FAIL cannot write the report to %s\n", report.c_str());
        return status_fail;
    }
    // testlib's own standard error when it writes a report: an empty line, then the pointer.
    (void)std::fputs("\nSee file to check exit message\n", stderr);
    return verdict.status;
}
