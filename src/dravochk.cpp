// dravochk: judges the answer in "dravo.out" to the task in "dravo.inp", both in the working
// directory, and writes one verdict line. The exit status is that line's length, or 255 when
// standard output could not take it. A file that cannot be opened or read for want of the
// checker's own resources (no descriptor or memory left, an I/O error) is neither party's fault:
// then no line is written and the status is 255 too.
//
// A start costs about as much as an empty program's: the files are opened, read and written
// with the system's own calls, into one buffer, without the C library's streams and their
// buffers. Each page a process touches first costs it a fault, and on a virtual machine a
// fault costs microseconds.

#include <optional>

#include "core/judge.hpp"
#include "io/files.hpp"
#include "io/process.hpp"

namespace {

constexpr int status_no_verdict = 255;
constexpr int standard_output = 1;

} // namespace

int main() {
    dravochk::ignore_write_signals(); // a line that cannot be written exits 255, never by a signal
    // Read as bytes on every platform, where CR is white space to the reader. Both files are
    // opened before either is read, and stay open until exit.
    const dravochk::OpenDescriptor inp = dravochk::open_descriptor("dravo.inp");
    const dravochk::OpenDescriptor ou = dravochk::open_descriptor("dravo.out");
    dravochk::ReadBuffer buffer;

    const std::optional<dravochk::Verdict> verdict =
        dravochk::decide(dravochk::read_opened(inp, buffer),
                         [&ou, &buffer] { return dravochk::read_opened(ou, buffer); });
    if (!verdict) {
        return status_no_verdict;
    }
    const std::string_view line = dravochk::verdict_line(*verdict);
    return dravochk::write_all(standard_output, line) ? static_cast<int>(line.size())
                                                      : status_no_verdict;
}
