// dravochk-cms <input> <correct_output> <contestant_output>
//
// The checker as a CMS comparator. The score, 1.0 or 0.0, is the first line of standard output;
// the first line of standard error is what CMS shows the contestant: `translate:success`, which
// CMS translates, or what is wrong, without a better answer. A second line,
// `ADMIN_MESSAGE: <message>`, is the text that CMS shows only to admins, with the counts that do
// better (CMS versions that predate it read the first line alone).
// Exit status 0. A broken task file exits 1 with the reason
// on standard error, so that CMS reports an evaluation error instead of blaming the contestant;
// so does a score or message that could not be written, and a file that cannot be read for
// want of the checker's own resources (descriptors, memory, an I/O error).

#include <cstdio>
#include <cstdlib>
#include <new>

#include <string>

#include "core/explain.hpp"
#include "io/files.hpp"
#include "io/process.hpp"

namespace {

// Memory that runs out is the machine's fault, not a file's: a judge error, said and ended here
// because nothing that needs more memory (an exception, a message) can be counted on.
[[noreturn]] void out_of_memory() {
    (void)std::fputs("out of memory\n", stderr);
    (void)std::fflush(stderr);
    std::_Exit(1);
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

} // namespace

int main(int argc, char** argv) {
    dravochk::prepare_process(); // what cannot be written is the judge's error, not a signal
    std::set_new_handler(out_of_memory);
    if (argc != 4) {
        (void)std::fputs("usage: dravochk-cms <input> <correct_output> <contestant_output>\n",
                         stderr);
        return 1;
    }
    const dravochk::Explanation explanation =
        dravochk::explain(dravochk::read_file(argv[1]), dravochk::read_file(argv[3]));
    if (explanation.outcome == dravochk::Outcome::bad_task ||
        explanation.outcome == dravochk::Outcome::system_fault) {
        (void)std::fprintf(stderr, "%s\n", explanation.judges_message.c_str());
        return 1;
    }
    const bool accepted = explanation.outcome == dravochk::Outcome::accepted;
    (void)std::fputs(accepted ? "1.0\n" : "0.0\n", stdout);
    const std::string line = accepted ? "translate:success" : for_cms(explanation.message);
    const bool told = std::fprintf(stderr, "%s\nADMIN_MESSAGE: %s\n", line.c_str(),
                                   explanation.judges_message.c_str()) >= 0 &&
                      std::fflush(stderr) == 0;
    // A score or message that did not reach CMS must not pass for one that did.
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 && told ? 0 : 1;
}
