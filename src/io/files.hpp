#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "core/reader.hpp"

namespace dravochk {

// Reads four integers from an open descriptor, in constant memory. Each read takes whatever is
// there (a pipe gives what its writer has sent so far), and reading stops as soon as the bytes
// decide the outcome: four integers, or a malformed file. A writer that keeps a pipe open after
// that cannot hold the verdict back. An I/O error is not end of file.
ReadResult read_descriptor(int descriptor);

// The same for a stream that nothing has been read from yet (the C library's buffer is passed
// by: the bytes come straight from its descriptor). A null stream is a file that could not be
// opened.
ReadResult read_stream(std::FILE* stream);

// Opens `path` in binary mode, reads it as above and closes it.
ReadResult read_file(const char* path);

// The system's words for the errno value `error`, as strerror has them; `unknown` when it is 0.
std::string error_text(int error, const char* unknown);

// Replaces the file at `path` with `text`; false when any step fails.
bool write_file(const std::string& path, std::string_view text);

} // namespace dravochk
