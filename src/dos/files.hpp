#pragma once

#include <cstdint>
#include <optional>

#include "core/reader.hpp"
#include "dos/dos.hpp"

namespace dravochk::dos {

// Reads four integers from an open file, in constant memory, stopping as soon as they are known.
// A file that could not be opened is cannot_open, or a system_fault when no handle was left; a
// read error is not the end of the file.
ReadResult read_file(const Opened& file);

} // namespace dravochk::dos
