#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/generate.hpp"
#include "kit/limits.hpp"
#include "kit/statement.hpp"

namespace dravochk {

// One file of a problem package, its path relative to the package's root.
struct PackageFile {
    std::string path;
    std::string bytes;
    bool executable = false;
};

struct Submission {
    std::string name;   // its file name, such as "greedy.cpp"
    std::string kind;   // accepted, wrong_answer or time_limit_exceeded
    std::string source; // one self-contained C++ file
};

// What a package is made of besides the tests.
struct PackageParts {
    std::string kattis_build;     // the output validator's build script
    std::string kattis_source;    // the output validator as one source file
    std::string kattis_program;   // the output validator, built: the `run` its build script keeps
    std::string cms_checker;      // the CMS comparator, built
    std::string testlib_source;   // the testlib checker as one source file
    std::string validator_source; // the input validator as one source file
    std::vector<Submission> submissions;
    std::string statement_pdf; // the statement typeset; empty when it could not be
};

// How the package was asked for: the generator's seed and constraints, the limits and the
// credits. `flags` are the constraints as given, passed on to the input validator.
struct PackageOptions {
    std::uint64_t seed = 1;
    Constraints constraints;
    std::vector<std::string> flags;
    std::uint32_t time_limit_ms = 1000;
    std::uint32_t memory_mib = 256;
    Credits credits;
};

// The licences problemtools knows; any other makes it refuse problem.yaml.
const std::vector<std::string>& known_licenses();

// The statement of the package asked for: its constraints, samples, credits and limits.
Statement package_statement(const TestSet& tests, const PackageOptions& options);

// Each format's files but the statement's renderings, which package_files (kit/formats.hpp)
// adds where the format's registry entry says.

// A problem package in the Kattis format (problemtools' verifyproblem, Kattis).
std::vector<PackageFile> kattis_package(const PackageParts& parts, const TestSet& tests,
                                        const PackageOptions& options);

// The Kattis package, to be zipped at the root: DOMjudge's problem import reads it, with the
// statement as PDF and HTML besides.
std::vector<PackageFile> domjudge_package(const PackageParts& parts, const TestSet& tests,
                                          const PackageOptions& options);

// The same problem in the format CMS's cmsImportTask reads (its "italy_yaml" loader).
std::vector<PackageFile> cms_package(const PackageParts& parts, const TestSet& tests,
                                     const PackageOptions& options);

// A problem folder for DMOJ's judge-server: init.yml, the tests and the testlib checker's source,
// which its bridged checker compiles, called with a report on standard output, where DMOJ reads
// a bridged checker's feedback.
std::vector<PackageFile> dmoj_package(const PackageParts& parts, const TestSet& tests,
                                      const PackageOptions& options);

// A problem folder for Hydro's problem import: problem.yaml, problem.md and testdata/ with its
// config.yaml and the testlib checker.
std::vector<PackageFile> hydro_package(const PackageParts& parts, const TestSet& tests,
                                       const PackageOptions& options);

// Whole points for `tests` tests that add up to 100: (points, number of consecutive tests) per
// group, one test a group while there are at most 100.
std::vector<std::pair<std::uint32_t, std::size_t>> point_groups(std::size_t tests);

} // namespace dravochk
