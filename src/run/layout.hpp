#pragma once
// The problem packages dravochk-run reads: the layouts dravochk-package writes, each with its
// own tests, limits and, where the format has them, solutions.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/setup.hpp"

namespace dravochk::run {

enum class Layout : std::uint8_t {
    tests,    // a folder of .in files, as dravochk-gen writes it
    kattis,   // problemtools' folder: data/, submissions/, .timelimit, problem.yaml
    domjudge, // the same in a zip archive of stored entries
    cms,      // task.yaml and input/inputN.txt
    dmoj,     // init.yml and its test_cases
    hydro,    // testdata/config.yaml and its cases
};

// "a folder of tests", "a Kattis package", ...
const char* layout_name(Layout layout);

struct Problem {
    Layout layout = Layout::tests;
    std::vector<TestFile> tests;        // in the order the system runs them
    std::vector<std::string> solutions; // the package's own, where its format has them
    PackageLimits limits;               // the package's own
    // For an archive: the folder it was unpacked into, and the archive, so that a file from it
    // is shown as ARCHIVE!/NAME.
    std::string unpacked;
    std::string archive;
};

// Reads what `path` names: a zip archive is unpacked (its tests, solutions and limit files only)
// into `scratch`, which must exist. Nothing, with `error` set, when it is none of the layouts
// or holds no test.
std::optional<Problem> read_problem(const std::string& path, const std::string& scratch,
                                    std::string& error);

// The limits in the files of each format: `time_limit: 2.5` and `memory_limit: 256` in CMS's
// task.yaml; `time: 2500ms` (or `2.5s`) and `memory: 256m` (or `1g`) in Hydro's config.yaml; the
// line of DMOJ's init.yml that says what was asked for ("2 s and 512 MiB were asked for"), since
// DMOJ keeps limits on the site, not in the folder.
PackageLimits cms_limits(const std::string& task_yaml);
PackageLimits hydro_limits(const std::string& config_yaml);
PackageLimits dmoj_limits(const std::string& init_yml);

} // namespace dravochk::run
