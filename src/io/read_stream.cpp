/*
 * Feeds a C stream to a QuadReader in pieces of up to 64 KiB until the reader is done or the
 * stream ends.
 */
#include "io/read_stream.hpp"

#include <array>

namespace dravochk {

ReadResult read_stream(std::FILE* stream) {
    if (stream == nullptr) {
        return ReadResult::failure(ReadError::cannot_open);
    }
    QuadReader reader;
    std::array<unsigned char, std::size_t{64} * 1024> buffer{};
    while (!reader.done()) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), stream);
        reader.feed(buffer.data(), got);
        // A short count alone does not tell an error from end of file, so both flags are asked.
        if (got < buffer.size() && !reader.done()) {
            if (std::ferror(stream) != 0) {
                return reader.read_failed();
            }
            if (std::feof(stream) != 0) {
                break;
            }
        }
    }
    return reader.finish();
}

} // namespace dravochk
