// dravochk-cms <input> <correct_output> <contestant_output>
//
// The checker as a CMS comparator. The score, 1.0 or 0.0, is the first line of standard output;
// the first line of standard error is the message CMS translates for the contestant, and it
// carries nothing beyond the verdict. A second line, `ADMIN_MESSAGE: <message>`, is the text
// that CMS shows only to admins (CMS versions that predate it read the first line alone).
// Exit status 0. A broken task file exits 1 with the reason
// on standard error, so that CMS reports an evaluation error instead of blaming the contestant.

#include <cstdio>

#include "core/explain.hpp"
#include "io/files.hpp"

int main(int argc, char** argv) {
    if (argc != 4) {
        (void)std::fputs("usage: dravochk-cms <input> <correct_output> <contestant_output>\n",
                         stderr);
        return 1;
    }
    const dravochk::Explanation explanation =
        dravochk::explain(dravochk::read_file(argv[1]), dravochk::read_file(argv[3]));
    if (explanation.outcome == dravochk::Outcome::bad_task) {
        (void)std::fprintf(stderr, "%s\n", explanation.message.c_str());
        return 1;
    }
    const bool accepted = explanation.outcome == dravochk::Outcome::accepted;
    (void)std::fputs(accepted ? "1.0\n" : "0.0\n", stdout);
    (void)std::fprintf(stderr, "%s\nADMIN_MESSAGE: %s\n",
                       accepted ? "translate:success" : "translate:wrong",
                       explanation.message.c_str());
    // A score that did not reach CMS must not pass for one that did.
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}
