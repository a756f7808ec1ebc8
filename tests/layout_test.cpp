// The package readers of dravochk-run: the zip archive the DOMjudge package is, and the limits
// each format writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/zip.hpp"
#include "run/layout.hpp"

namespace dravochk::run {
namespace {

// Builds small package archives in memory, reads them back through read_stored_zip, and checks
// what the limit readers take from each format's text. archive_of is the writing side for both zip
// tests: one expects names, bytes and executable flags to survive the round trip, the other edits
// or cuts a good archive and expects a stated reason. The limits test needs no archive, only
// strings handed straight to cms_limits, hydro_limits and dmoj_limits.
std::string archive_of(const std::vector<PackageFile>& files) {
    return zip_archive(files);
}

TEST(Zip, ReadsWhatThePackageWrites) {
    // The explicit length 13 keeps the NUL inside the script's bytes; built from the bare literal,
    // the string would stop after the newline. The empty file checks that an entry of no bytes
    // still comes back as an entry.
    const std::vector<PackageFile> files{
        {".timelimit", "2.5\n", false},
        {"data/secret/01.in", "10 3 4 6\n", false},
        {"submissions/accepted/run", std::string("#!/bin/sh\n\0\xff", 13), true},
        {"empty", "", false},
    };
    std::string error;
    const std::vector<ZipEntry> entries = read_stored_zip(archive_of(files), error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(entries.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(entries[i].name, files[i].path);
        EXPECT_EQ(entries[i].bytes, files[i].bytes) << files[i].path;
        EXPECT_EQ(entries[i].executable, files[i].executable) << files[i].path;
    }
}

TEST(Zip, RefusesWhatItCannotTrust) {
    const std::string good = archive_of({{"data/1.in", "10 3 4 6\n", false}});
    // The method field of the central entry, just after its signature, versions and flags.
    const std::size_t central = good.find("PK\x01\x02");
    std::string compressed = good;
    compressed[central + 10] = 8; // deflate
    std::string damaged = good;
    // A local header takes 30 bytes and the name data/1.in takes 9, so offset 39 is the first data
    // byte: 10 becomes 70.
    damaged[30 + 9] = '7'; // a byte of the data: the CRC-32 no longer matches
    // Cutting 30 bytes removes the 22-byte end record and 8 bytes more. Starting at the central
    // directory drops the 48 bytes before it, so the offsets still recorded in the archive no
    // longer fit.
    const std::vector<std::pair<std::string, std::string>> cases{
        {archive_of({{"../escape", "x", false}}), "names a file outside its folder: ../escape"},
        {archive_of({{"/etc/x", "x", false}}), "names a file outside its folder"},
        {archive_of({{"data/./x", "x", false}}), "names a file outside its folder"},
        {archive_of({{"a\\b", "x", false}}), "names a file outside its folder"},
        {compressed, "compressed or encrypted"},
        {damaged, "its CRC-32 does not match"},
        {good.substr(0, good.size() - 30), "no end of central directory"},
        {good.substr(central), "broken"},
        {"not a zip at all, just text", "is not a zip archive"},
    };
    for (const auto& [archive, says] : cases) {
        std::string error;
        // A refusal has two halves: no entries at all, and a reason in error.
        EXPECT_TRUE(read_stored_zip(archive, error).empty()) << says;
        EXPECT_NE(error.find(says), std::string::npos) << says << ": " << error;
    }
}

TEST(Layout, LimitsEachFormatWrites) {
    struct Case {
        PackageLimits (*read)(const std::string&);
        std::string text;
        std::optional<std::uint64_t> time_ms;
        std::optional<std::uint64_t> memory_mib;
    };
    // A value that does not parse gives nullopt, not zero or a partial number. Units are
    // converted, so 2g is 2048 MiB and 0.25 s is 250 ms. For DMOJ the numbers come out of the
    // comment's prose.
    const std::vector<Case> cases{
        {cms_limits, "name: dravo\ntime_limit: 2.5\nmemory_limit: 300\n", 2500, 300},
        {cms_limits, "time_limit: 0\nmemory_limit: 300x\n", std::nullopt, std::nullopt},
        {cms_limits, "  time_limit: 2\n", std::nullopt, std::nullopt}, // not at the top
        {hydro_limits, "type: default\ntime: 2500ms\nmemory: 512m\n", 2500, 512},
        {hydro_limits, "time: 3s\nmemory: 2g\n", 3000, 2048},
        {hydro_limits, "time: 5ms\nmemory: 64mb\n", 5, 64},
        {hydro_limits, "time: 2500\nmemory: 512\n", std::nullopt, std::nullopt}, // no unit
        {hydro_limits, "time: 99999999ms\nmemory: 9999999g\n", std::nullopt, std::nullopt},
        {dmoj_limits,
         "# DMOJ judge-server problem: the time and memory limits are the site's (set them on "
         "the\n# problem's page: 2 s and 512 MiB were asked for).\ntest_cases:\n",
         2000, 512},
        {dmoj_limits, "# problem's page: 0.25 s and 64 MiB were asked for).\n", 250, 64},
        {dmoj_limits, "test_cases:\n- {in: 1.in, out: 1.ans}\n", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const PackageLimits limits = c.read(c.text);
        EXPECT_EQ(limits.time_ms, c.time_ms) << c.text;
        EXPECT_EQ(limits.memory_mib, c.memory_mib) << c.text;
    }
}

} // namespace
} // namespace dravochk::run
