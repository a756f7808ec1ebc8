#include "dos/files.hpp"

#include <array>

#include "dos/dos.hpp"

namespace dravochk::dos {

ReadResult read_file(const Opened& file) {
    if (!file.handle) {
        ReadResult result = ReadResult::failure(
            file.error == too_many_open_files ? ReadError::system_fault : ReadError::cannot_open);
        result.system_error = file.error;
        return result;
    }
    const std::uint16_t handle = *file.handle;
    QuadReader reader;
    // On the stack, which the start code has checked has room for it: the segment has no heap.
    constexpr std::uint16_t buffer_size = 4096;
    std::array<unsigned char, buffer_size> buffer{};
    while (!reader.done()) {
        const std::int32_t got = read(handle, buffer.data(), buffer_size);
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
