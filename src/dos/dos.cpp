#include "dos/dos.hpp"

// DOS reports failure in the carry flag, with the error code in AX, and otherwise leaves every
// register but the result in AX as it was.

namespace dravochk::dos {

Opened open_for_reading(const char* name) {
    std::uint16_t ax = 0x3d00; // open, read access
    bool failed = false;
    __asm__ volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "d"(name) : "memory");
    if (failed) {
        return {std::nullopt, ax};
    }
    return {ax, 0};
}

namespace {

// Reads (AH = 3Fh) or writes (AH = 40h) `size` bytes at `buffer` through `handle`: the count
// DOS moved, or -1 on an error.
std::int32_t transfer(std::uint16_t function, std::uint16_t handle, const void* buffer,
                      std::uint16_t size) {
    std::uint16_t ax = function;
    bool failed = false;
    __asm__ volatile("int $0x21"
                     : "+a"(ax), "=@ccc"(failed)
                     : "b"(handle), "c"(size), "d"(buffer)
                     : "memory");
    return failed ? -1 : std::int32_t{ax};
}

} // namespace

std::int32_t read(std::uint16_t handle, void* buffer, std::uint16_t size) {
    return transfer(0x3f00, handle, buffer, size);
}

std::int32_t write(std::uint16_t handle, const void* buffer, std::uint16_t size) {
    return transfer(0x4000, handle, buffer, size);
}

} // namespace dravochk::dos
