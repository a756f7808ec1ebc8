// Runs the real checker and its front-ends in a fresh folder per case and looks at everything a
// judge can see: the bytes on standard output, the exit status, standard error, and the files
// afterwards.
//
//   checker_test.cpp     the checker on the table of cases under tests/cases/, and its arguments
//   streams_test.cpp     its standard output failing, and answers larger than memory
//   frontends_test.cpp   what every front-end shares
//   <system>_test.cpp    one judging system's front-end: how that system starts it, its usage
//   conventions_test.cpp --help, --version, wrong options and files, for every program but the
//                        checker
//
// Options after the test framework's own:
//   --checker=PATH     the binary to run (default: the one just built)
//   --emulator=PROG    run it through PROG, such as wine
//   --frontends=DIR    run the judging-system front-ends (and the setter's programs) found in DIR
//   --suffix=SUFFIX    their file names end in SUFFIX, such as .exe
//   --<system>=PATH    run this file as that system's front-end (such as a build of its single
//                      source), for each system with a descriptor: --testlib=PATH, --kattis=PATH
//   --crlf             expect CR LF line ends, as text-mode output gives on Windows

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli/frontends.hpp"
#include "cli/harness.hpp"

int main(int argc, char** argv) {
    using dravochk::test::frontend_names;
    using dravochk::test::options;
    testing::InitGoogleTest(&argc, argv);
    for (int n = 1; n < argc; ++n) {
        const std::string arg = argv[n];
        if (arg.rfind("--checker=", 0) == 0) {
            options().checker = arg.substr(10);
        } else if (arg.rfind("--emulator=", 0) == 0) {
            options().emulator = arg.substr(11);
        } else if (arg.rfind("--frontends=", 0) == 0) {
            options().frontends = arg.substr(12);
        } else if (arg.rfind("--suffix=", 0) == 0) {
            options().suffix = arg.substr(9);
        } else if (const std::size_t eq = arg.find('=');
                   arg.rfind("--", 0) == 0 && eq != std::string::npos &&
                   frontend_names().count(arg.substr(2, eq - 2)) == 1) {
            options().frontend[arg.substr(2, eq - 2)] = arg.substr(eq + 1);
        } else if (arg == "--crlf") {
            options().crlf = true;
        } else {
            std::fprintf(stderr, "unknown option: %s\n", arg.c_str());
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
