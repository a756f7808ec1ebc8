#include "dos/dos.hpp"

// DOS reports failure in the carry flag, with the error code in AX, and otherwise leaves every
// register but the result in AX as it was.

namespace dravochk::dos {

std::optional<std::uint16_t> open_for_reading(const char* name) {
    std::uint16_t ax = 0x3d00; // open, read access
    bool failed = false;
    __asm__ volatile("int $0x21" : "+a"(ax), "=@ccc"(failed) : "d"(name) : "memory");
    if (failed) {
        return std::nullopt;
    }
    return ax;
}

std::int32_t read(std::uint16_t handle, void* buffer, std::uint16_t size) {
    std::uint16_t ax = 0x3f00;
    bool failed = false;
    __asm__ volatile("int $0x21"
                     : "+a"(ax), "=@ccc"(failed)
                     : "b"(handle), "c"(size), "d"(buffer)
                     : "memory");
    return failed ? -1 : std::int32_t{ax};
}

std::int32_t write(std::uint16_t handle, const void* buffer, std::uint16_t size) {
    std::uint16_t ax = 0x4000;
    bool failed = false;
    __asm__ volatile("int $0x21"
                     : "+a"(ax), "=@ccc"(failed)
                     : "b"(handle), "c"(size), "d"(buffer)
                     : "memory");
    return failed ? -1 : std::int32_t{ax};
}

} // namespace dravochk::dos
