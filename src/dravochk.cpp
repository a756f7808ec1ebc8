// dravochk: judges the answer in "dravo.out" to the task in "dravo.inp", both in the working
// directory, and writes one verdict line. The exit status is that line's length, or 255 when
// standard output could not take it.

#include <csignal>
#include <cstdio>

#include "core/judge.hpp"
#include "io/files.hpp"

namespace {

int write_verdict(std::string_view line) {
    const int written = std::printf("%.*s", static_cast<int>(line.size()), line.data());
    (void)std::fflush(stdout); // a failure shows in ferror() below
    return written < 0 || std::ferror(stdout) != 0 ? 255 : written;
}

} // namespace

int main() {
#ifdef SIGPIPE
    // A reader that has gone away must show as a failed write, not kill us unannounced.
    (void)std::signal(SIGPIPE, SIG_IGN);
#endif
    // Binary mode reads the same bytes on every platform: in text mode some C libraries stop at
    // a Ctrl-Z byte. CR is white space to the reader anyway. Both files are opened before either
    // is read and stay open until exit.
    std::FILE* inp = std::fopen("dravo.inp", "rb");
    std::FILE* ou = std::fopen("dravo.out", "rb");

    const dravochk::Verdict verdict =
        dravochk::decide(dravochk::read_stream(inp), [ou] { return dravochk::read_stream(ou); });
    return write_verdict(dravochk::verdict_line(verdict));
}
