#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravochk::run {

// A decimal integer of at most 9 digits, digits only.
std::optional<std::uint64_t> parse_count(std::string_view text);

// The limits a problem package states for itself: its `.timelimit` (seconds, which DOMjudge
// reads) and the `memory` (MiB) under `limits` in its problem.yaml. Each is nothing when absent,
// out of range or not in that form.
struct PackageLimits {
    std::optional<std::uint64_t> time_ms;
    std::optional<std::uint64_t> memory_mib;
};
PackageLimits read_package_limits(const std::string& dir);

struct TestFile {
    std::string name; // as the matrix shows it: the path below the tests' folder, without ".in"
    std::string path;
};

// The tests to run: every `.in` file in `dir`, or, when `dir` holds a folder `data` (a problem
// package), every `.in` below `data/`, each sorted by its path (so a package's samples come
// first, as problemtools runs them). Empty, with `error` set, when there are none.
std::vector<TestFile> find_tests(const std::string& dir, std::string& error);

// A package's solutions: the files in each folder of `dir/submissions/`, sorted. Empty when
// there is no such folder.
std::vector<std::string> find_package_solutions(const std::string& dir);

enum class Language : std::uint8_t { c, cpp, executable };

struct SolutionFile {
    std::string path;
    std::string name;   // the column's heading: the file name without its extension
    std::string folder; // the name of the folder it stands in
    std::string shown;  // the path to show, when not `path` (a file unpacked from an archive)
    Language language = Language::executable;
};

// What a path names: a C source (.c), a C++ source (.cpp, .cc, .cxx, .c++, .C) or an executable
// file. Nothing, with `error` set, for anything else.
std::optional<SolutionFile> describe_solution(const std::string& path, std::string& error);

// Gives solutions whose names clash "folder/name" instead.
void make_names_unique(std::vector<SolutionFile>& solutions);

// The command that builds a source into `binary`, with the flags judges use: -O2 and GNU
// dialects (gnu++17, gnu11), -pipe, ONLINE_JUDGE defined, -lm for C.
std::vector<std::string> compile_command(const SolutionFile& solution, const std::string& binary,
                                         const std::string& c_compiler,
                                         const std::string& cpp_compiler);

} // namespace dravochk::run
