# Debian's hardening flags, as `dpkg-buildflags` gives them with hardening=+all, for every build
# whose platform has them: a canary on the stack of every function with an array
# (-fstack-protector-strong), glibc's checked string and memory functions where the size is
# known when compiling (-D_FORTIFY_SOURCE=2, which needs optimisation), format strings that
# cannot be a value from outside (-Werror=format-security), a read-only relocation table bound
# entirely at start (-z relro -z now), and a position-independent program.
#
# Where they do not apply, and why:
#   - the DOS build: no C library, no ELF loader, and its own runtime has no stack guard
#     (cmake/dos-real-mode.cmake builds with -fno-stack-protector -fno-pie);
#   - Windows (MinGW-w64): the stack protector and fortified functions need libssp, which the
#     static .exe does not carry, and relro and now are ELF's;
#   - _FORTIFY_SOURCE in a Debug build (glibc refuses it without optimisation) and under the
#     sanitizers (ASan checks those calls itself, and better, only in the plain functions);
#   - PIE in static builds (the static, dist and DOS presets): a static program is linked at a
#     fixed address; the rest of the flags still apply there.
# tests/hardening.cmake looks for each flag's mark in the programs built: DRAVOCHK_HARDENED,
# DRAVOCHK_FORTIFIED and DRAVOCHK_PIE say which to expect.
add_library(dravochk_hardening INTERFACE)
set(DRAVOCHK_HARDENED OFF)
set(DRAVOCHK_FORTIFIED OFF)
set(DRAVOCHK_PIE OFF)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set(DRAVOCHK_HARDENED ON)
    target_compile_options(dravochk_hardening INTERFACE
        -fstack-protector-strong -Wformat -Werror=format-security)
    if(NOT DRAVOCHK_SANITIZE AND NOT DRAVOCHK_FUZZ)
        # Any _FORTIFY_SOURCE the compiler defines itself (Ubuntu's does) gives way to this one.
        target_compile_options(dravochk_hardening INTERFACE
            "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
        set(DRAVOCHK_FORTIFIED "$<NOT:$<CONFIG:Debug>>")
    endif()
    target_link_options(dravochk_hardening INTERFACE -Wl,-z,relro -Wl,-z,now)

    string(FIND " ${CMAKE_EXE_LINKER_FLAGS} " " -static " static_link)
    if(static_link EQUAL -1)
        include(CheckPIESupported)
        check_pie_supported(LANGUAGES CXX)
        set(CMAKE_POSITION_INDEPENDENT_CODE ON)
        set(DRAVOCHK_PIE ON)
    endif()
endif()

target_link_libraries(dravochk_options INTERFACE dravochk_hardening)
