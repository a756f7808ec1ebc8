// DRAVOCHK.COM: dravochk for real-mode DOS. Judges the answer in DRAVO.OUT to the task in
// DRAVO.INP, both in the current directory, and writes one verdict line ending in CR LF. The
// exit status is the line's length before the CR, as in every build, or 255 when standard output
// could not take the whole line, or when no handle was left to open a file with (no line then).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/judge.hpp"
#include "dos/dos.hpp"
#include "dos/files.hpp"

namespace {

int write_verdict(std::string_view line) {
    // DOS writes bytes as they are given: the CR of its text line end is added here.
    std::array<char, 48> text{};
    std::size_t size = 0;
    for (const char c : line) {
        if (size + 2 > text.size()) {
            return 255;
        }
        if (c == '\n') {
            text[size++] = '\r';
        }
        text[size++] = c;
    }
    const std::int32_t written = dravochk::dos::write(dravochk::dos::standard_output, text.data(),
                                                      static_cast<std::uint16_t>(size));
    return written == static_cast<std::int32_t>(size) ? static_cast<int>(line.size()) : 255;
}

} // namespace

int main() {
    // Both files are opened before either is read, as in every build; DOS closes them at exit.
    const dravochk::dos::Opened inp = dravochk::dos::open_for_reading("DRAVO.INP");
    const dravochk::dos::Opened ou = dravochk::dos::open_for_reading("DRAVO.OUT");

    const std::optional<dravochk::Verdict> verdict = dravochk::decide(
        dravochk::dos::read_file(inp), [&ou] { return dravochk::dos::read_file(ou); });
    return verdict ? write_verdict(dravochk::verdict_line(*verdict)) : 255;
}
