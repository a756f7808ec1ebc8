// dravochk-man DIR PROGRAM...: writes DIR/PROGRAM.1, the manual page of each program named, from
// the same help as its --help. A build tool: it is not installed. Exit status 1 when a program
// has no help or a page cannot be written.
// dravochk-man --status-table, --frontends-table: prints README.md's table of exit statuses, or
// of where each front-end writes its messages, made from the front-ends' descriptors (a test
// checks that README.md holds each).
// dravochk-man --uploads: prints each front-end's upload file, one a line, under the dist build's
// folder (the dist build's layout test checks that each is there).

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "cli/programs.hpp"
#include "frontends/systems.hpp"
#include "io/files.hpp"

int main(int argc, char** argv) {
    if (argc == 2 &&
        (std::string(argv[1]) == "--status-table" || std::string(argv[1]) == "--frontends-table")) {
        const std::string table = std::string(argv[1]) == "--status-table"
                                      ? dravochk::frontends::status_table()
                                      : dravochk::frontends::frontends_table();
        return std::fputs(table.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc == 2 && std::string(argv[1]) == "--uploads") {
        std::string uploads;
        for (const dravochk::frontends::Frontend* frontend : dravochk::frontends::all()) {
            uploads += std::string(frontend->upload) + "\n";
        }
        return std::fputs(uploads.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc < 3) {
        (void)std::fputs("usage: dravochk-man DIR PROGRAM...\n"
                         "       dravochk-man --status-table | --frontends-table | --uploads\n",
                         stderr);
        return 1;
    }
    const std::string dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        (void)std::fprintf(stderr, "dravochk-man: cannot create %s: %s\n", dir.c_str(),
                           error.message().c_str());
        return 1;
    }
    const std::vector<dravochk::cli::Help> helps = dravochk::frontends::every_help();
    for (int n = 2; n < argc; ++n) {
        const std::string program = argv[n];
        const auto help =
            std::find_if(helps.begin(), helps.end(), [&](const dravochk::cli::Help& candidate) {
                return candidate.program == program;
            });
        if (help == helps.end()) {
            (void)std::fprintf(stderr,
                               "dravochk-man: %s has no help in src/cli/programs.cpp nor a "
                               "descriptor in src/frontends/\n",
                               program.c_str());
            return 1;
        }
        std::string path = dir;
        path += "/" + program + ".1";
        errno = 0;
        std::vector<std::string> others;
        for (int other = 2; other < argc; ++other) {
            if (other != n) {
                others.emplace_back(argv[other]);
            }
        }
        if (!dravochk::write_file(path, dravochk::cli::manual_page(*help, others))) {
            (void)std::fprintf(stderr, "dravochk-man: cannot write %s: %s\n", path.c_str(),
                               dravochk::error_text(errno, "unknown error").c_str());
            return 1;
        }
    }
    return 0;
}
