// dravochk-kattis <input_file> <answer_file> <feedback_dir> [ignored...] < team_output
//
// The checker as an output validator for the Kattis problem-package format and DOMjudge.
// The team's answer is read from standard input as a stream; <answer_file> is not needed.
// Exit status: 42 accepted, 43 wrong answer (malformed answers included), 1 judge error (a
// broken task file, a usage error, or a feedback folder that cannot be written). The details go
// to <feedback_dir>/judgemessage.txt, for the judges; nothing is written for the team.

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "core/explain.hpp"
#include "io/files.hpp"
#include "io/process.hpp"

namespace {

constexpr int status_accepted = 42;
constexpr int status_wrong_answer = 43;
constexpr int status_judge_error = 1;

} // namespace

int main(int argc, char** argv) {
    dravochk::prepare_process(); // what cannot be written is the judge's error, not a signal
    if (argc < 4) {
        (void)std::fputs(
            "usage: dravochk-kattis <input_file> <answer_file> <feedback_dir> < team_output\n",
            stderr);
        return status_judge_error;
    }
#ifdef _WIN32
    // The same bytes as on every other platform: no CR LF folding, no stop at Ctrl-Z.
    (void)_setmode(_fileno(stdin), _O_BINARY);
#endif
    const dravochk::Explanation explanation =
        dravochk::explain(dravochk::read_file(argv[1]), dravochk::read_stream(stdin));

    std::string path = argv[3];
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += "judgemessage.txt";
    if (!dravochk::write_file(path, explanation.message + "\n")) {
        (void)std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return status_judge_error;
    }
    switch (explanation.outcome) {
    case dravochk::Outcome::accepted:
        return status_accepted;
    case dravochk::Outcome::wrong_answer:
    case dravochk::Outcome::malformed_answer:
        return status_wrong_answer;
    case dravochk::Outcome::bad_task:
        break;
    }
    (void)std::fprintf(stderr, "%s\n", explanation.message.c_str());
    return status_judge_error;
}
