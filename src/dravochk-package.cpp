// dravochk-package kattis|cms DIR [--seed N] [CONSTRAINT...]: writes a whole problem package
// into DIR, which must be empty or absent: the generated tests with their answers, the validators,
// the statement and, for Kattis, the solutions with the verdicts they must get.
//
// The built validators come from beside this program: `dravochk-kattis` becomes the Kattis
// output validator's `run` and `dravochk-cms` the CMS checker. Installed together, or taken
// from the same build folder, they are the very programs built with it.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "embedded.hpp"
#include "io/files.hpp"
#include "io/process.hpp"
#include "kit/package.hpp"

namespace fs = std::filesystem;

namespace {

int usage(const std::string& problem) {
    (void)std::fprintf(stderr,
                       "dravochk-package: %s\nusage: dravochk-package kattis|cms DIR [--seed N] "
                       "[S=LO..HI] [X=LO..HI] [Y=LO..HI] [Z=LO..HI]\n",
                       problem.c_str());
    return 1;
}

// This program's own file, to find its sibling programs by.
fs::path own_path(const char* argv0) {
#ifdef _WIN32
    std::wstring buffer(32768, L'\0');
    const DWORD size =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (size > 0 && size < buffer.size()) {
        buffer.resize(size);
        return fs::path(buffer);
    }
#else
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        return self;
    }
#endif
    return {argv0};
}

std::optional<std::string> read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes.str();
}

std::string_view embedded(const std::vector<dravochk::EmbeddedFile>& files, std::string_view name) {
    const auto found =
        std::find_if(files.begin(), files.end(),
                     [&](const dravochk::EmbeddedFile& f) { return f.name == name; });
    return found == files.end() ? std::string_view() : found->bytes;
}

bool parse_seed(std::string_view text, std::uint64_t& seed) {
    if (text.empty() || text.size() > 20) {
        return false;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (c < '0' || c > '9' || value > (UINT64_MAX - digit) / 10) {
            return false;
        }
        value = value * 10 + digit;
    }
    seed = value;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    dravochk::prepare_process(); // what cannot be written is reported, never a death by signal
    if (argc < 3) {
        return usage("a format and a folder are needed");
    }
    const std::string_view format = argv[1];
    if (format != "kattis" && format != "cms") {
        return usage("the format is kattis or cms");
    }
    const fs::path out = argv[2];
    std::uint64_t seed = 1;
    dravochk::Constraints constraints;
    std::vector<std::string> flags;
    for (int i = 3; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--seed" && i + 1 < argc) {
            if (!parse_seed(argv[++i], seed)) {
                return usage("the seed must be a decimal integer in [0, 2^64 - 1]");
            }
        } else if (const auto problem = dravochk::add_constraint(constraints, arg)) {
            return usage(*problem);
        } else {
            flags.emplace_back(arg);
        }
    }

    const std::vector<dravochk::EmbeddedFile> files = dravochk::embedded_files();
    dravochk::PackageParts parts;
    parts.kattis_build = embedded(files, "kattis-build");
    parts.kattis_source = embedded(files, "dravochk-kattis.cpp");
    parts.validator_source = embedded(files, "dravochk-validate.cpp");
    for (const dravochk::EmbeddedFile& file : files) {
        const std::string_view name = file.name;
        const std::string_view prefix = "submissions/";
        if (name.substr(0, prefix.size()) == prefix) {
            const std::string_view rest = name.substr(prefix.size());
            const std::size_t slash = rest.find('/');
            parts.submissions.push_back({std::string(rest.substr(slash + 1)),
                                         std::string(rest.substr(0, slash)),
                                         std::string(file.bytes)});
        }
    }
#ifdef _WIN32
    const std::string exe = ".exe";
#else
    const std::string exe;
#endif
    const std::string sibling = format == "kattis" ? "dravochk-kattis" : "dravochk-cms";
    const fs::path program = own_path(argv[0]).parent_path() / (sibling + exe);
    const std::optional<std::string> built = read_whole(program);
    if (!built) {
        (void)std::fprintf(stderr,
                           "dravochk-package: cannot read %s, which goes into the package\n",
                           program.string().c_str());
        return 1;
    }
    (format == "kattis" ? parts.kattis_program : parts.cms_checker) = *built;

    std::error_code error;
    // Into an empty folder only: files of an earlier package would become part of this one.
    if (fs::exists(out, error) && !fs::is_empty(out, error)) {
        return usage(out.string() + " is not an empty folder");
    }
    const dravochk::TestSet tests = dravochk::generate_tests(seed, constraints);
    if (tests.tests.empty()) {
        return usage("the constraints leave no task the checker can judge");
    }
    for (const dravochk::GeneratedTest& test : tests.tests) {
        if (test.plain) {
            (void)std::fprintf(stderr,
                               "dravochk-package: no room within the constraints for %s: a plain "
                               "draw instead\n",
                               test.name.c_str() + std::string_view("plain-").size());
        }
    }
    for (const std::string& kind : tests.skipped) {
        (void)std::fprintf(stderr,
                           "dravochk-package: no room within the constraints for %s, and no task "
                           "left that is not already in the set: left out\n",
                           kind.c_str());
    }
    if (!flags.empty()) {
        // The wrong solutions are proven wrong on the whole range (the kill matrix); within
        // narrower limits some of their mistakes cannot show, and a package that promised their
        // verdicts would fail its own verification.
        parts.submissions.erase(std::remove_if(parts.submissions.begin(), parts.submissions.end(),
                                               [](const dravochk::Submission& submission) {
                                                   return submission.kind != "accepted";
                                               }),
                                parts.submissions.end());
        (void)std::fputs("dravochk-package: with constraints, only the accepted solution is "
                         "included: the wrong ones are proven wrong on the whole range only\n",
                         stderr);
    }
    const std::vector<dravochk::PackageFile> package =
        format == "kattis" ? dravochk::kattis_package(parts, tests, seed, flags)
                           : dravochk::cms_package(parts, tests);
    for (const dravochk::PackageFile& file : package) {
        const fs::path path = out / fs::path(file.path);
        fs::create_directories(path.parent_path(), error);
        if (error || !dravochk::write_file(path.string(), file.bytes)) {
            (void)std::fprintf(stderr, "dravochk-package: cannot write %s\n",
                               path.string().c_str());
            return 1;
        }
        const auto mode = static_cast<fs::perms>(file.executable ? 0755 : 0644);
        fs::permissions(path, mode, fs::perm_options::replace, error);
        if (error) {
            (void)std::fprintf(stderr, "dravochk-package: cannot set the mode of %s\n",
                               path.string().c_str());
            return 1;
        }
    }
    return 0;
}
