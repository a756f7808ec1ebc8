#include "dos/files.hpp"

#include <array>

#include "dos/dos.hpp"

namespace dravochk::dos {

ReadResult read_file(std::optional<std::uint16_t> handle) {
    if (!handle) {
        return ReadResult::failure(ReadError::cannot_open);
    }
    QuadReader reader;
    // On the stack, which the start code has checked has room for it: the segment has no heap.
    constexpr std::uint16_t buffer_size = 4096;
    std::array<unsigned char, buffer_size> buffer{};
    while (!reader.done()) {
        const std::int32_t got = read(*handle, buffer.data(), buffer_size);
        if (got < 0) {
            return reader.read_failed();
        }
        if (got == 0) {
            break;
        }
        reader.feed(buffer.data(), static_cast<std::size_t>(got));
    }
    return reader.finish();
}

} // namespace dravochk::dos
