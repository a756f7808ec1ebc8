# Builds for real-mode DOS with the host's own g++: 16-bit code that uses the 386's 32-bit
# registers, run as a .COM program in one 64 KiB segment, with no DPMI host. There is no C or
# C++ library for it: src/dos/ brings the little the core needs.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)

set(CMAKE_CXX_COMPILER g++)

# -mno-sse, -mno-mmx, -mno-80387: a 386 has none of them (DOSBox's CPU hangs on SSE code), so
# no such instruction may be emitted. Without a runtime there are no exceptions, no RTTI, no
# thread-safe statics and no stack protector; without a loader, no position-independent code.
# Sections per function let the linker drop everything the checker does not call.
set(CMAKE_CXX_FLAGS_INIT
    "-m16 -march=i386 -mno-sse -mno-mmx -mno-80387 -mpreferred-stack-boundary=2 \
-ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-stack-protector \
-fno-pic -fno-pie -fno-asynchronous-unwind-tables -ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-nostdlib -static -Wl,--gc-sections -Wl,--build-id=none")

# Test programs could not be linked without our runtime: check the compiler on a library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
