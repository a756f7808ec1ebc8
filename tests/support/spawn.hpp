#pragma once

// Runs a program as the tests that start the kit's programs need it: standard input from bytes,
// standard output and error caught whole, optionally in another folder and under a file-size
// limit. POSIX only.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files.hpp"

namespace dravochk::test {

struct Outcome {
    int status = -1; // the exit status, or -1 when it did not exit
    std::string out;
    std::string err;
};

// Runs `argv` (its first element a path) with `input` on standard input, in `cwd` when given,
// with at most `file_size_limit` bytes to each file it writes. The streams pass through files in
// `scratch`, so that a program writing much cannot block on a pipe nobody reads yet.
inline Outcome spawn(const std::vector<std::string>& argv, const std::filesystem::path& scratch,
                     const std::string& input = "", const std::filesystem::path& cwd = {},
                     rlim_t file_size_limit = RLIM_INFINITY) {
    const std::filesystem::path in = scratch / ".stdin";
    const std::filesystem::path out = scratch / ".stdout";
    const std::filesystem::path err = scratch / ".stderr";
    write_all(in, input);
    std::vector<std::string> owned = argv;
    std::vector<char*> args;
    for (std::string& a : owned) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int i = open(in.c_str(), O_RDONLY);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (i < 0 || o < 0 || e < 0 || dup2(i, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 ||
            (!cwd.empty() && chdir(cwd.c_str()) != 0)) {
            _exit(126);
        }
        const rlimit limit{file_size_limit, file_size_limit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(126);
        }
        execv(args[0], args.data());
        _exit(127);
    }
    Outcome result;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    result.out = read_all(out);
    result.err = read_all(err);
    return result;
}

} // namespace dravochk::test
