/*
 * Turns paths on disk into what a run needs: limits, tests, solutions and compiler commands.
 * Nothing is kept between calls. What cannot be used comes back as an empty optional or list, and
 * find_tests and describe_solution also set `error` to say why. A solution passes through in
 * order: describe_solution sets its name, folder and language, make_names_unique then needs the
 * names and folders of the whole list, and compile_command goes by the language.
 */
#include "run/setup.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

#include "kit/limits.hpp"

namespace dravochk::run {
namespace {

namespace fs = std::filesystem;

// The error_code overload makes a missing or unreadable path count as no folder instead of
// throwing.
bool is_folder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// The whole of a small file; empty when it cannot be read.
std::string small_file(const fs::path& path) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return text;
    }
    text.resize(4096);
    // One read of at most 4096 bytes, then the text is cut to what arrived, so no padding zeros
    // reach the parsers.
    text.resize(std::fread(text.data(), 1, text.size(), file));
    (void)std::fclose(file);
    return text;
}

// The result points into the caller's text and must not outlive it.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// `memory: N` in the block under `limits:` of a problem.yaml.
std::optional<std::uint64_t> yaml_memory(std::string_view yaml) {
    bool in_limits = false;
    while (!yaml.empty()) {
        // On a last line without a newline, find gives npos, which min turns into the length of
        // the rest.
        const std::size_t end = std::min(yaml.find('\n'), yaml.size());
        const std::string_view line = yaml.substr(0, end);
        // Steps over the newline too; the clamp keeps a last line without one from removing more
        // than is left.
        yaml.remove_prefix(std::min(end + 1, yaml.size()));
        const bool indented = !line.empty() && (line.front() == ' ' || line.front() == '\t');
        if (!indented) {
            // An unindented line sets the state anew, so a `memory:` under some other key is not
            // taken for the limit.
            in_limits = trimmed(line) == "limits:";
            continue;
        }
        const std::string_view entry = trimmed(line);
        constexpr std::string_view key = "memory:";
        if (in_limits && entry.substr(0, key.size()) == key) {
            if (const auto mib = parse_memory(trimmed(entry.substr(key.size())))) {
                return *mib;
            }
            // The first `memory:` in the block decides: if its value does not parse, no later one
            // is tried.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::uint64_t> parse_count(std::string_view text) {
    // Nine digits give at most 999999999, so the sum below cannot overflow. Leading zeros count
    // towards the nine.
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // "42" goes 0 * 10 + 4 = 4, then 4 * 10 + 2 = 42.
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

PackageLimits read_package_limits(const std::string& dir) {
    PackageLimits limits;
    // Without a `data` folder this is no package, and both limits stay empty even if the files are
    // there. find_tests tells packages by the same sign.
    if (!is_folder(fs::path(dir) / "data")) {
        return limits;
    }
    // The temporary string lives until the whole expression is done, so the trimmed view into it
    // is still valid while it is parsed.
    if (const auto time_ms = parse_time_limit(trimmed(small_file(fs::path(dir) / ".timelimit")))) {
        limits.time_ms = time_ms;
    }
    limits.memory_mib = yaml_memory(small_file(fs::path(dir) / "problem.yaml"));
    return limits;
}

std::vector<TestFile> find_tests(const std::string& dir, std::string& error) {
    std::vector<TestFile> tests;
    std::error_code status_error;
    const fs::file_status status = fs::status(dir, status_error);
    if (status_error) {
        error = "cannot open " + dir + ": " + status_error.message();
        return tests;
    }
    if (!fs::is_directory(status)) {
        error = dir + " is not a folder";
        return tests;
    }
    const fs::path root =
        is_folder(fs::path(dir) / "data") ? fs::path(dir) / "data" : fs::path(dir);
    const bool package = root != fs::path(dir);
    std::error_code walk_error;
    const auto add = [&](const fs::directory_entry& entry) {
        std::error_code ignored;
        if (entry.path().extension() == ".in" && entry.is_regular_file(ignored)) {
            // With root `p/data`, `p/data/secret/01.in` becomes `secret/01`. Only the last
            // extension goes: `a.b.in` becomes `a.b`.
            fs::path name = entry.path().lexically_relative(root);
            name.replace_extension();
            tests.push_back({name.generic_string(), entry.path().string()});
        }
    };
    if (package) {
        // increment reports a failure through walk_error where ++ would throw; the condition looks
        // at it before the entry is used.
        for (fs::recursive_directory_iterator it(root, walk_error), end; !walk_error && it != end;
             it.increment(walk_error)) {
            add(*it);
        }
    } else {
        for (fs::directory_iterator it(root, walk_error), end; !walk_error && it != end;
             it.increment(walk_error)) {
            add(*it);
        }
    }
    if (walk_error) {
        error = "cannot read " + root.string() + ": " + walk_error.message();
        // A walk that broke off may have missed tests, so the part found is dropped rather than
        // passed off as the whole set.
        tests.clear();
        return tests;
    }
    // Directory order is unspecified. Names compare character by character, so `10` comes before
    // `2`, and `sample/1` before `secret/1`.
    std::sort(tests.begin(), tests.end(),
              [](const TestFile& a, const TestFile& b) { return a.name < b.name; });
    if (tests.empty()) {
        error = "no .in files in " + root.string();
    }
    return tests;
}

std::vector<std::string> find_package_solutions(const std::string& dir) {
    std::vector<std::string> found;
    const fs::path root = fs::path(dir) / "submissions";
    std::error_code error;
    // If the folder is missing, `error` is set at once, the loop never starts and the list stays
    // empty.
    for (fs::directory_iterator folders(root, error), end; !error && folders != end;
         folders.increment(error)) {
        std::error_code ignored;
        if (!folders->is_directory(ignored)) {
            continue;
        }
        // Goes one level down only. A folder that cannot be read ends this inner loop alone, and
        // the other folders are still searched.
        for (fs::directory_iterator files(folders->path(), ignored), none;
             !ignored && files != none; files.increment(ignored)) {
            std::error_code ignored_too;
            if (files->is_regular_file(ignored_too)) {
                found.push_back(files->path().string());
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<SolutionFile> describe_solution(const std::string& path, std::string& error) {
    const fs::path file(path);
    std::error_code status_error;
    const fs::file_status status = fs::status(file, status_error);
    if (status_error) {
        error = "cannot open " + path + ": " + status_error.message();
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        error = path + " is " + (fs::is_directory(status) ? "a folder" : "not a regular file") +
                ", not a solution";
        return std::nullopt;
    }
    SolutionFile solution;
    solution.path = path;
    solution.name = file.stem().string();
    // Made absolute first, because a bare `a.cpp` has no parent path to take the folder's name
    // from.
    solution.folder = fs::absolute(file, status_error).parent_path().filename().string();
    const std::string extension = file.extension().string();
    // The extension is looked at before the execute permission, so a source marked executable is
    // still compiled. Case matters: `.c` is C, `.C` is C++.
    if (extension == ".c") {
        solution.language = Language::c;
    } else if (extension == ".cpp" || extension == ".cc" || extension == ".cxx" ||
               extension == ".c++" || extension == ".C") {
        solution.language = Language::cpp;
    } else if (access(path.c_str(), X_OK) == 0) {
        solution.language = Language::executable;
        // An executable keeps its full file name, since the stem would shorten `sol.v2` to `sol`.
        solution.name = file.filename().string();
    } else {
        error = path + " is neither a C or C++ source nor an executable file";
        return std::nullopt;
    }
    return solution;
}

void make_names_unique(std::vector<SolutionFile>& solutions) {
    std::map<std::string, int> uses;
    // All names are counted before one is changed, so the first of two equal names is renamed as
    // well: `a` in folders `x` and `y` gives `x/a` and `y/a`, while a lone `b` stays.
    for (const SolutionFile& solution : solutions) {
        ++uses[solution.name];
    }
    for (SolutionFile& solution : solutions) {
        if (uses[solution.name] > 1) {
            solution.name = solution.folder + "/" + solution.name;
        }
    }
}

std::vector<std::string> compile_command(const SolutionFile& solution, const std::string& binary,
                                         const std::string& c_compiler,
                                         const std::string& cpp_compiler) {
    // Whatever is not C gets the C++ command, so an executable must not be passed here. `-lm`
    // follows the source because a linker may drop a library named before the code that uses it.
    if (solution.language == Language::c) {
        return {c_compiler, "-std=gnu11", "-O2",         "-pipe", "-DONLINE_JUDGE",
                "-o",       binary,       solution.path, "-lm"};
    }
    return {cpp_compiler,     "-std=gnu++17", "-O2",  "-pipe",
            "-DONLINE_JUDGE", "-o",           binary, solution.path};
}

} // namespace dravochk::run
