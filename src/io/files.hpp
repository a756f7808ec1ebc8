#pragma once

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

// One read of at most `size` bytes that takes whatever is there, waiting only when nothing is:
// the count, 0 at end of file, or -1 with errno set.
long read_some(int descriptor, unsigned char* buffer, std::size_t size);

// Replaces the file at `path` with `text`; false when any step fails.
bool write_file(const std::string& path, std::string_view text);

} // namespace dravochk
