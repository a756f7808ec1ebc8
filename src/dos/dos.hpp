#pragma once

// The DOS services the checker needs, through int 0x21 (DOS 2.0 and later). In a .COM program
// every pointer is an offset into the one segment DOS passes in DS.

#include <cstdint>
#include <optional>

namespace dravochk::dos {

constexpr std::uint16_t standard_output = 1;

// DOS's error code for a file that cannot be opened because no handle is left.
constexpr std::uint16_t too_many_open_files = 4;

// An open file's handle, or DOS's error code when it refused (no such file, a folder, no handle
// left).
struct Opened {
    std::optional<std::uint16_t> handle;
    std::uint16_t error = 0;
};

// Opens an existing file for reading. DOS does not tell upper and lower case apart in `name`.
Opened open_for_reading(const char* name);

// The number of bytes read into `buffer`, 0 at the end of the file, or -1 on an error.
// DOS gives a file's bytes as they are: a Ctrl-Z byte is data, not an end.
std::int32_t read(std::uint16_t handle, void* buffer, std::uint16_t size);

// The number of bytes written, which is fewer than `size` on a full disk, or -1 on an error.
std::int32_t write(std::uint16_t handle, const void* buffer, std::uint16_t size);

} // namespace dravochk::dos
