// dravochk-testlib <input> <output> <answer> [<report>]
//
// The checker in testlib's calling convention (Polygon, Codeforces, ejudge): <input> is the task,
// <output> the solver's answer, <answer> the jury's file, which is not needed and never opened.
// Exit status: 0 accepted, 1 wrong answer, 2 wrong output format, 3 failure (a broken task,
// wrong arguments, or a message that could not be written). One message goes to standard
// error, or to <report> when given.

#include <cstdio>
#include <string>

#include "core/explain.hpp"
#include "io/files.hpp"
#include "io/process.hpp"

namespace {

constexpr int status_ok = 0;
constexpr int status_wrong_answer = 1;
constexpr int status_presentation_error = 2;
constexpr int status_fail = 3;

} // namespace

int main(int argc, char** argv) {
    dravochk::prepare_process(); // what cannot be written is the judge's error, not a signal
    if (argc != 4 && argc != 5) {
        (void)std::fputs("FAIL usage: dravochk-testlib <input> <output> <answer> [<report>]\n",
                         stderr);
        return status_fail;
    }
    const dravochk::Explanation explanation =
        dravochk::explain(dravochk::read_file(argv[1]), dravochk::read_file(argv[2]));

    const char* words = "FAIL";
    int status = status_fail;
    switch (explanation.outcome) {
    case dravochk::Outcome::accepted:
        words = "ok";
        status = status_ok;
        break;
    case dravochk::Outcome::wrong_answer:
        words = "wrong answer";
        status = status_wrong_answer;
        break;
    case dravochk::Outcome::malformed_answer:
        words = "wrong output format";
        status = status_presentation_error;
        break;
    case dravochk::Outcome::bad_task:
        break;
    }
    const std::string text = std::string(words) + " " + explanation.message + "\n";
    if (argc == 5) {
        if (!dravochk::write_file(argv[4], text)) {
            (void)std::fprintf(stderr, "FAIL cannot write the report to %s\n", argv[4]);
            return status_fail;
        }
        return status;
    }
    // A verdict whose message was lost is not a verdict the judge can show.
    return std::fputs(text.c_str(), stderr) >= 0 && std::fflush(stderr) == 0 ? status : status_fail;
}
