#pragma once

#include <cstdint>
#include <optional>

#include "core/reader.hpp"

namespace dravochk::dos {

// Reads four integers from an open file, in constant memory, stopping as soon as they are known.
// Nothing for a file that could not be opened; a read error is not the end of the file.
ReadResult read_file(std::optional<std::uint16_t> handle);

} // namespace dravochk::dos
