#pragma once

#include <string>
#include <vector>

#include "kit/generate.hpp"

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
    std::string validator_source; // the input validator as one source file
    std::vector<Submission> submissions;
};

// A problem package in the Kattis format, which DOMjudge also imports. `flags` are the
// constraints the tests were generated under, passed on to the input validator; `seed` is the
// generator's, from which the package's uuid is derived too.
std::vector<PackageFile> kattis_package(const PackageParts& parts, const TestSet& tests,
                                        std::uint64_t seed, const std::vector<std::string>& flags);

// The same problem in the format CMS's cmsImportTask reads (its "italy_yaml" loader).
std::vector<PackageFile> cms_package(const PackageParts& parts, const TestSet& tests);

// A one-page PDF showing these lines of ASCII text, for systems that take statements only so.
std::string text_pdf(const std::vector<std::string>& lines);

} // namespace dravochk
