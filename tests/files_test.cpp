// Reading files through the checker's one buffer: a first read into the small room, the rest of
// a large file through the large one, and the files after it through whichever is there.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "io/files.hpp"
#include "support/files.hpp"

namespace dravochk {
namespace {

namespace fs = std::filesystem;

struct Sized {
    std::size_t padding; // white space before the integers
    const char* text;
    std::array<std::int32_t, 4> values;
};

// Paddings that put the integers before, across and after the end of the small room, and
// past the end of the large one; texts with and without a byte after the last digit (without
// one, only the end of the file ends it).
const Sized sized[] = {
    {0, "1 2 3 4", {1, 2, 3, 4}},
    {ReadBuffer::small_size - 12, "-2147483648 2 3 4\n", {-2147483647 - 1, 2, 3, 4}},
    {ReadBuffer::small_size - 7, "12 -3 +4 2147483647", {12, -3, 4, 2147483647}},
    {ReadBuffer::small_size - 1, "5 6 7 8", {5, 6, 7, 8}},
    {ReadBuffer::small_size, "9 10 11 12\n", {9, 10, 11, 12}},
    {ReadBuffer::small_size + 1, "1 -1 1 -1", {1, -1, 1, -1}},
    {2 * ReadBuffer::small_size, "0 0 0 0", {0, 0, 0, 0}},
    {ReadBuffer::large_size - 3, "123456 7 8 9", {123456, 7, 8, 9}},
    {3 * ReadBuffer::large_size + 5, "4 3 2 1\n", {4, 3, 2, 1}},
};

class Scratch {
  public:
    Scratch() : dir_(fs::temp_directory_path() / ("dravochk-files-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::string place(const std::string& name, const Sized& file) const {
        std::string bytes(file.padding, ' ');
        for (std::size_t i = 63; i < bytes.size(); i += 64) {
            bytes[i] = '\n';
        }
        const std::string path = (dir_ / name).string();
        test::write_all(path, bytes + file.text);
        return path;
    }

  private:
    fs::path dir_;
};

// Every pair of sizes, read one after the other through one buffer, as the checker reads its
// task and then the answer: what the first file left in the buffer never leaks into the second.
TEST(ReadBuffer, EveryPairOfSizesThroughOneBuffer) {
    const Scratch scratch;
    for (const Sized& first : sized) {
        for (const Sized& second : sized) {
            SCOPED_TRACE(std::to_string(first.padding) + " then " + std::to_string(second.padding));
            const OpenDescriptor a = open_descriptor(scratch.place("a", first).c_str());
            const OpenDescriptor b = open_descriptor(scratch.place("b", second).c_str());
            ReadBuffer buffer;
            const ReadResult one = read_opened(a, buffer);
            const ReadResult two = read_opened(b, buffer);
            EXPECT_TRUE(one.ok());
            EXPECT_TRUE(two.ok());
            EXPECT_EQ(one.values, first.values);
            EXPECT_EQ(two.values, second.values);
            EXPECT_EQ(buffer.has_large(),
                      first.padding + std::string(first.text).size() >= ReadBuffer::small_size ||
                          second.padding + std::string(second.text).size() >=
                              ReadBuffer::small_size);
            ::close(a.descriptor);
            ::close(b.descriptor);
        }
    }
}

// A file that cannot be opened is cannot_open with its error, as the checker reports it.
TEST(ReadBuffer, MissingFileIsCannotOpen) {
    const OpenDescriptor missing = open_descriptor("/nonexistent-dravochk/dravo.out");
    ReadBuffer buffer;
    const ReadResult result = read_opened(missing, buffer);
    EXPECT_EQ(result.error, ReadError::cannot_open);
    EXPECT_NE(result.system_error, 0);
}

} // namespace
} // namespace dravochk
