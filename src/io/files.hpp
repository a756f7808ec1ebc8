#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "core/reader.hpp"

namespace dravochk {

// Reads four integers from an open stream, in constant memory, stopping as soon as they are
// known. A null stream is a file that could not be opened; an I/O error is not end of file.
ReadResult read_stream(std::FILE* stream);

// Opens `path` in binary mode, reads it as above and closes it.
ReadResult read_file(const char* path);

// Replaces the file at `path` with `text`; false when any step fails.
bool write_file(const std::string& path, std::string_view text);

} // namespace dravochk
