#pragma once

#include <cstdio>

#include "core/reader.hpp"

namespace dravochk {

// Reads four integers from an open stream, in constant memory, stopping as soon as they are
// known. A null stream is a file that could not be opened; an I/O error is not end of file.
ReadResult read_stream(std::FILE* stream);

} // namespace dravochk
