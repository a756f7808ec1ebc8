#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/reader.hpp"

namespace dravochk {

// Reads four integers from an open descriptor, in constant memory. Each read takes whatever is
// there (a pipe gives what its writer has sent so far), and reading stops as soon as the bytes
// decide the outcome: four integers, or a malformed file. A writer that keeps a pipe open after
// that cannot hold the verdict back. A failed read is not end of file; one that failed for want
// of the checker's own resources (memory, an I/O error of the device) is a system_fault.
ReadResult read_descriptor(int descriptor);

// Room for reads, made once and used by each file a program reads in turn. A read first goes
// to a few hundred bytes inside the object itself, which on a caller's stack sit on pages the
// process has touched already: a small file costs no memory, no system call and no page fault
// beyond its reads. Once a read fills them, the file is large, and the rest of it goes through
// a large room, made then and kept for the files after it.
class ReadBuffer {
  public:
    ReadBuffer() = default;
    ~ReadBuffer();
    ReadBuffer(const ReadBuffer&) = delete;
    ReadBuffer& operator=(const ReadBuffer&) = delete;
    ReadBuffer(ReadBuffer&&) = delete;
    ReadBuffer& operator=(ReadBuffer&&) = delete;

    static constexpr std::size_t small_size = 256;
    // Large enough that a cached file costs few system calls and a full pipe is emptied in one,
    // small enough to stay in the processor's second-level cache between the copy and the scan.
    static constexpr std::size_t large_size = std::size_t{256} * 1024;

    [[nodiscard]] unsigned char* small() { return small_.data(); }
    // The large room, made on the first call; null when there is no memory for it.
    [[nodiscard]] unsigned char* large();
    [[nodiscard]] bool has_large() const { return large_ != nullptr; }

  private:
    std::array<unsigned char, small_size> small_{};
    unsigned char* large_ = nullptr;
};

// read_descriptor(descriptor) through `buffer`.
ReadResult read_descriptor(int descriptor, ReadBuffer& buffer);

// A file opened for reading as bytes with the system's own call, without the C library's
// streams (which cost memory, and the pages it takes, for a buffer no read here uses), or the
// system's error number when it could not be. It stays open until the program exits.
struct OpenDescriptor {
    int descriptor = -1;
    int error = 0;
};
OpenDescriptor open_descriptor(const char* path);

// read_descriptor for a file that open_descriptor opened: one that could not be opened is
// cannot_open, or a system_fault when no descriptor or memory was left to open it with.
ReadResult read_opened(const OpenDescriptor& file, ReadBuffer& buffer);

// Writes all of `text` to `descriptor` with the system's own calls; false when any write fails.
bool write_all(int descriptor, std::string_view text);

// A file opened for reading in binary mode, or the system's error number when it could not be.
struct OpenFile {
    std::FILE* stream = nullptr;
    int error = 0;
};
OpenFile open_for_reading(const char* path);

// The same for a stream that nothing has been read from yet (the C library's buffer is passed
// by: the bytes come straight from its descriptor). A file that could not be opened is
// cannot_open, or a system_fault when no descriptor or memory was left to open it with.
ReadResult read_stream(const OpenFile& file);
ReadResult read_stream(std::FILE* stream);

// Opens `path` in binary mode, reads it as above and closes it.
ReadResult read_file(const char* path);

// The system's words for the errno value `error`, as strerror has them; `unknown` when it is 0.
std::string error_text(int error, const char* unknown);

// One read of at most `size` bytes that takes whatever is there, waiting only when nothing is:
// the count, 0 at end of file, or -1 with errno set.
long read_some(int descriptor, unsigned char* buffer, std::size_t size);

// Replaces the file at `path` with `text`; false when any step fails.
bool write_file(const std::string& path, std::string_view text);

} // namespace dravochk
