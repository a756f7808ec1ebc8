#include "io/files.hpp"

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

ReadResult read_file(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    const ReadResult result = read_stream(file);
    if (file != nullptr) {
        (void)std::fclose(file); // opened for reading only: nothing is lost if this fails
    }
    return result;
}

bool write_file(const std::string& path, std::string_view text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

} // namespace dravochk
