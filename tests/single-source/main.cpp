/*
 * Prints "6 posix 1", with "windows" in the middle on Windows.
 */
#include <cstdio>

#include "lib/add.hpp"
#include "util/twice.hpp"

#ifdef _WIN32
#include <io.h>
#define PLATFORM "windows"
#else
#include <unistd.h>
#define PLATFORM "posix"
#endif

int main() {
    // String contents, not a directive: the last printed 1 needs the leading '#'.
    const char* text = "#include \"not/a/file.hpp\"";
    std::printf("%d %s %d\n", add_twice(1, 2), PLATFORM, text[0] == '#');
    return 0;
}
