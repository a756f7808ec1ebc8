#pragma once

// A judging system's front-end as data: how the system calls the checker, where the answer
// comes from, where each audience's message goes, its exit status for every outcome, its help
// and its upload file. One shared main (run() below) drives every descriptor; what a system does
// that no other does (testlib's report file, the Kattis feedback folder, CMS's score line) is its
// descriptor's report function.
//
// A front-end program is its descriptor's file, this folder's frontend.cpp and a main of one
// line, `return run<descriptor>(argc, argv);`, which together join into one source.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.hpp"
#include "cli/programs.hpp"
#include "core/explain.hpp"
#include "io/process.hpp"

namespace dravochk::frontends {

// The system's exit status for each outcome of judging.
struct Statuses {
    int accepted;
    int wrong_answer;
    int malformed_answer;
    // A broken task, wrong arguments, a message that could not be written, or a file that could
    // not be read for want of the checker's own resources: the judges' error, never a verdict.
    int judge_error;

    [[nodiscard]] constexpr int of(Outcome outcome) const {
        switch (outcome) {
        case Outcome::accepted:
            return accepted;
        case Outcome::wrong_answer:
            return wrong_answer;
        case Outcome::malformed_answer:
            return malformed_answer;
        case Outcome::bad_task:
        case Outcome::system_fault:
            break;
        }
        return judge_error;
    }
};

// Where the solver's answer comes from.
enum class AnswerSource : std::uint8_t { argument, standard_input };

// The positional arguments, once the system's own options are taken out (see Frontend::take).
struct Layout {
    std::size_t least; // arguments
    std::size_t most;
    // The leading arguments that name files: one of them that begins with "--" is a mistyped
    // option, never a file to open or overwrite.
    std::size_t files;
    std::size_t task; // the argument that names the task file
    AnswerSource answer_from;
    std::size_t answer; // the argument that names the answer, when it comes from one
    // The argument that names the folder the messages are written into; `none` when there is
    // no such folder.
    std::size_t feedback;

    static constexpr std::size_t none = SIZE_MAX;
};

// What the system calls each outcome, for the documentation's table of statuses: "WA". Empty
// where the status says it all.
struct Names {
    const char* accepted;
    const char* wrong_answer;
    const char* malformed_answer;
    const char* judge_error;
};

// Where each audience's message goes, in words for the documentation.
struct Audiences {
    const char* contestants; // the message for anyone, which never names a better answer
    const char* judges;      // the judges' message, which may; or why there is none
};

// Wrong arguments, found before anything is read: what is wrong (may be empty), and whether the
// usage lines follow it.
struct Refusal {
    bool refused = false;
    std::string problem;
    bool usage = true;
};

struct Frontend {
    const char* system;  // its name: the program is dravochk-<system>
    const char* title;   // the systems it serves, as the documentation heads its column
    cli::Help (*help)(); // --help, the manual page and the usage lines of its refusals
    Layout layout;
    Statuses statuses;
    Names names;
    const char* prefix; // before each line it writes to standard error of its own: "FAIL "
    Audiences audiences;
    const char* upload; // what to upload, under the dist build's folder (build/dist/)
    // Takes the system's own options out of `args` before they are counted; nullptr: none.
    Refusal (*take)(std::vector<std::string_view>& args);
    // Checks what counting the arguments cannot; nullptr: nothing more.
    Refusal (*check)(const std::vector<std::string_view>& args);
    // Tells the system the verdict, and returns the exit status.
    int (*report)(const Frontend& frontend, const Explanation& explanation,
                  const std::vector<std::string_view>& args);
};

// Memory that runs out is the machine's fault, not a file's: a judge error, said and ended here
// because nothing that needs more memory (an exception, a message) can be counted on.
[[noreturn]] inline void out_of_memory(const char* prefix, int status) {
    (void)std::fputs(prefix, stderr);
    (void)std::fputs("out of memory\n", stderr);
    (void)std::fflush(stderr);
    std::_Exit(status);
}

// The shared main, once the new-handler is set.
int run(const Frontend& frontend, int argc, char** argv);

// The whole of a front-end's main.
template <const Frontend& frontend> int run(int argc, char** argv) {
    prepare_process(); // what cannot be written is the judge's error, not a signal
    std::set_new_handler([] { out_of_memory(frontend.prefix, frontend.statuses.judge_error); });
    return run(frontend, argc, argv);
}

// Writes `text` and a line end to standard error and flushes it: false when it was lost.
bool tell(const std::string& text);

} // namespace dravochk::frontends
