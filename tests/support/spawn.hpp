#pragma once

// Runs a program as the tests that start the kit's programs need it: standard input from bytes,
// standard output and error caught whole, optionally in another folder and under a file-size
// limit. A shorthand for run_process() (support/process.hpp).

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.hpp"

namespace dravochk::test {

// Runs `argv` (its first element a path) with `input` on standard input, in `cwd` when given,
// with at most `file_size_limit` bytes to each file it writes. The streams pass through files in
// `scratch`, so that a program writing much cannot block on a pipe nobody reads yet.
inline Ended spawn(const std::vector<std::string>& argv, const std::filesystem::path& scratch,
                   const std::string& input = "", const std::filesystem::path& cwd = {},
                   rlim_t file_size_limit = RLIM_INFINITY) {
    Process process;
    process.argv = argv;
    process.scratch = scratch;
    process.dir = cwd;
    process.input = Input::bytes;
    process.stdin_bytes = input;
    if (file_size_limit != RLIM_INFINITY) {
        process.limits.push_back({RLIMIT_FSIZE, file_size_limit});
    }
    return run_process(process);
}

} // namespace dravochk::test
