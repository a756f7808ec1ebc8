// dravochk: judges the answer in "dravo.out" to the task in "dravo.inp", both in the working
// directory, and writes one verdict line. The exit status is that line's length, or 255 when
// standard output could not take it. A file that cannot be opened or read for want of the
// checker's own resources (no descriptor or memory left, an I/O error) is neither party's fault:
// then no line is written and the status is 255 too.

#include <cstdio>
#include <optional>

#include "core/judge.hpp"
#include "io/files.hpp"
#include "io/process.hpp"

namespace {

constexpr int status_no_verdict = 255;

int write_verdict(std::string_view line) {
    const int written = std::printf("%.*s", static_cast<int>(line.size()), line.data());
    (void)std::fflush(stdout); // a failure shows in ferror() below
    return written < 0 || std::ferror(stdout) != 0 ? status_no_verdict : written;
}

} // namespace

int main() {
    dravochk::prepare_process(); // a line that cannot be written exits 255, never by a signal
    // Binary mode reads the same bytes on every platform: in text mode some C libraries stop at
    // a Ctrl-Z byte. CR is white space to the reader anyway. Both files are opened before either
    // is read and stay open until exit.
    const dravochk::OpenFile inp = dravochk::open_for_reading("dravo.inp");
    const dravochk::OpenFile ou = dravochk::open_for_reading("dravo.out");

    const std::optional<dravochk::Verdict> verdict =
        dravochk::decide(dravochk::read_stream(inp), [&ou] { return dravochk::read_stream(ou); });
    return verdict ? write_verdict(dravochk::verdict_line(*verdict)) : status_no_verdict;
}
