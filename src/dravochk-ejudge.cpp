// dravochk-ejudge <input> <output> [<answer>] [<info>] [<tgz_dir> <working_dir>]
//
// The checker as ejudge's check_cmd. ejudge passes the test and the program's output, then the
// jury's answer (use_corr), the test's info file (use_info) and two folders (use_tgz), each only
// when the problem asks for it: whatever follows <output> is not needed, and is never opened, let
// alone written. Exit status in ejudge's own codes: 0 accepted, 5 wrong answer, 4 presentation
// error (a malformed answer), 6 check failed (a broken task file, wrong arguments, a message
// that could not be written, a file that cannot be read for want of the checker's own
// resources: descriptors, memory, an I/O error). The message goes to standard error, which ejudge
// keeps as the checker's output and may show to the contestant: it never names a better answer.

#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/explain.hpp"
#include "io/files.hpp"
#include "io/process.hpp"

namespace {

constexpr int status_ok = 0;
constexpr int status_presentation_error = 4;
constexpr int status_wrong_answer = 5;
constexpr int status_check_failed = 6;

int status_of(dravochk::Outcome outcome) {
    switch (outcome) {
    case dravochk::Outcome::accepted:
        return status_ok;
    case dravochk::Outcome::wrong_answer:
        return status_wrong_answer;
    case dravochk::Outcome::malformed_answer:
        return status_presentation_error;
    case dravochk::Outcome::bad_task:
    case dravochk::Outcome::system_fault:
        break;
    }
    return status_check_failed;
}

// Memory that runs out is the machine's fault, not a file's: a judge error, said and ended here
// because nothing that needs more memory (an exception, a message) can be counted on.
[[noreturn]] void out_of_memory() {
    (void)std::fputs("out of memory\n", stderr);
    (void)std::fflush(stderr);
    std::_Exit(status_check_failed);
}

} // namespace

int main(int argc, char** argv) {
    dravochk::prepare_process(); // what cannot be written is the judge's error, not a signal
    std::set_new_handler(out_of_memory);
    if (argc < 3 || argc > 7) {
        (void)std::fputs("usage: dravochk-ejudge <input> <output> [<answer>] [<info>] "
                         "[<tgz_dir> <working_dir>]\n",
                         stderr);
        return status_check_failed;
    }
    const dravochk::Explanation explanation =
        dravochk::explain(dravochk::read_file(argv[1]), dravochk::read_file(argv[2]));
    // A verdict whose message was lost is not a verdict the judge can show.
    const bool told =
        std::fprintf(stderr, "%s\n", explanation.message.c_str()) >= 0 && std::fflush(stderr) == 0;
    return told ? status_of(explanation.outcome) : status_check_failed;
}
