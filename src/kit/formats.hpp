#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/package.hpp"

namespace dravochk {

// Every package format in one table: what it is called on the command line, what its system
// reads, where the statement goes, and how its files are made. A new format is one entry.
struct PackageFormat {
    enum class Target { folder, zip };
    // The built program a package carries, from beside dravochk-package.
    enum class Built { none, kattis_validator, cms_checker };

    // A file its system reads, and for a YAML file the top-level keys it reads in it.
    struct File {
        std::string_view path;
        std::vector<std::string_view> keys;
    };

    std::string_view name;   // on the command line
    std::string_view system; // who reads the package, in messages
    Target target = Target::folder;
    Built built = Built::none;
    bool short_name = false;  // the system takes the problem's short name from the target's name
    bool submissions = false; // carries the solutions with their expected verdicts
    std::string_view pdf;     // where the typeset statement goes; empty: none
    std::string_view html;    // where the HTML statement goes; empty: beside the PDF when TeX
                              // made none
    std::vector<File> files;
    std::vector<PackageFile> (*write)(const PackageParts&, const TestSet&,
                                      const PackageOptions&) = nullptr;
    // What the system's judge is known to refuse in these options, each with its default named.
    std::vector<std::string> (*warnings)(const TestSet&, const PackageOptions&) = nullptr;
};

const std::vector<PackageFormat>& package_formats();

// The format called `name`; nothing when there is none.
const PackageFormat* find_package_format(std::string_view name);

// "kattis, domjudge, cms, dmoj or hydro".
std::string package_format_names();

// The whole package: the format's files and the statement where the format wants it (the PDF
// when parts.statement_pdf holds one, the HTML).
std::vector<PackageFile> package_files(const PackageFormat& format, const PackageParts& parts,
                                       const TestSet& tests, const PackageOptions& options);

// Hydro's judge (hydrojudge, its cases.ts and config.ts) refuses a memory limit above its
// memoryMax, 512 MiB unless its settings say otherwise, and tests whose time limits add up to
// more than its total_time_limit, 60 s unless set otherwise.
std::vector<std::string> hydro_warnings(const TestSet& tests, const PackageOptions& options);

} // namespace dravochk
