// dravochk-kattis <input_file> <answer_file> <feedback_dir> [ignored...] < team_output
//
// The checker as an output validator for the Kattis problem-package format and DOMjudge.
// The team's answer is read from standard input as a stream; <answer_file> is not needed.
// Exit status: 42 accepted, 43 wrong answer (malformed answers included), 1 judge error (a
// broken task file, a usage error, a feedback folder that cannot be written, or a file that
// cannot be read for want of the checker's own resources: descriptors, memory, an I/O error).
// <feedback_dir>/judgemessage.txt is for the judges and may name counts better than the team's;
// <feedback_dir>/teammessage.txt, which DOMjudge and Hydro may show to the team, says what is
// wrong without them. A judge error writes judgemessage.txt alone: there is no verdict to tell.
//
// DOMjudge starts it as `run testdata.in testdata.out feedback/ <compare args> < program.out`
// in the test's folder, problemtools with absolute paths, a folder ending in a separator and
// flags such as `case_sensitive float_tolerance 1e-6`: whatever follows the folder is ignored.
// Standard error is only for what judgemessage.txt cannot hold: DOMjudge appends it to that
// file, so anything written to both would be read twice.

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "core/explain.hpp"
#include "io/files.hpp"
#include "io/process.hpp"

namespace {

constexpr int status_accepted = 42;
constexpr int status_wrong_answer = 43;
constexpr int status_judge_error = 1;

bool is_separator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// Memory that runs out is the machine's fault, not a file's: a judge error, said and ended here
// because nothing that needs more memory (an exception, a message) can be counted on.
[[noreturn]] void out_of_memory() {
    (void)std::fputs("out of memory\n", stderr);
    (void)std::fflush(stderr);
    std::_Exit(status_judge_error);
}

} // namespace

int main(int argc, char** argv) {
    dravochk::prepare_process(); // what cannot be written is the judge's error, not a signal
    std::set_new_handler(out_of_memory);
    if (argc < 4) {
        (void)std::fputs(
            "usage: dravochk-kattis <input_file> <answer_file> <feedback_dir> < team_output\n",
            stderr);
        return status_judge_error;
    }
    std::string path = argv[3];
    if (path.empty()) {
        // Never the working folder instead: that is the judge's, and may hold the team's files.
        (void)std::fputs("the feedback folder argument is empty\n", stderr);
        return status_judge_error;
    }
    const dravochk::Explanation explanation =
        dravochk::explain(dravochk::read_file(argv[1]), dravochk::read_stream(stdin));

    if (!is_separator(path.back())) {
        path += '/';
    }
    const auto put = [&path](const char* name, const std::string& text) {
        const std::string file = path + name;
        if (!dravochk::write_file(file, text + "\n")) {
            (void)std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return false;
        }
        return true;
    };
    if (!put("judgemessage.txt", explanation.judges_message)) {
        return status_judge_error;
    }
    // Hydro shows judgemessage.txt where teammessage.txt is missing or empty: the team's file is
    // written, never empty, whenever there is a verdict.
    const bool judge_error = explanation.outcome == dravochk::Outcome::bad_task ||
                             explanation.outcome == dravochk::Outcome::system_fault;
    if (!judge_error && !put("teammessage.txt", explanation.message)) {
        return status_judge_error;
    }
    switch (explanation.outcome) {
    case dravochk::Outcome::accepted:
        return status_accepted;
    case dravochk::Outcome::wrong_answer:
    case dravochk::Outcome::malformed_answer:
        return status_wrong_answer;
    case dravochk::Outcome::bad_task:
    case dravochk::Outcome::system_fault:
        break;
    }
    return status_judge_error;
}
