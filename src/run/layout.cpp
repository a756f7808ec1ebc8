/*
 * Turns a path into a `Problem`: its layout, tests in order, and whatever limits and solutions
 * that layout supplies. `read_problem` is the entry point. It unpacks a zip below the scratch
 * folder or picks a layout from which files a folder holds, then hands the root to that layout's
 * readers. The YAML is not parsed in full: small helpers pick out single lines as views into the
 * file's text, so that text must outlive them. Missing or unreadable limits stay unset and fail
 * nothing, while an empty list of tests fails the whole read.
 */
#include "run/layout.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "io/files.hpp"
#include "kit/limits.hpp"
#include "kit/zip.hpp"

namespace dravochk::run {
namespace {

namespace fs = std::filesystem;

// The largest archive unpacked: far beyond any package of this task.
constexpr std::uint64_t most_archive = std::uint64_t{1} << 30;

// A whole file of at most `most` bytes; nothing, with `error` set, when it cannot be read.
std::optional<std::string> whole_file(const std::string& path, std::uint64_t most,
                                      std::string& error) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the
    // regular-file check below then turns it away. Looking at the descriptor with fstat, not at
    // the path again, means the file checked is the file read.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0) {
        // errno is read before close, which could change it. The descriptor may be open here, when
        // it was fstat that failed.
        error = "cannot open " + path + ": " + error_text(errno, "unknown error");
        if (descriptor >= 0) {
            close(descriptor);
        }
        return std::nullopt;
    }
    // The size is compared before anything is read, so a file already over the limit costs no
    // memory.
    if (!S_ISREG(status.st_mode) || static_cast<std::uint64_t>(status.st_size) > most) {
        close(descriptor);
        error = path + (S_ISREG(status.st_mode) ? " is too large" : " is not a regular file");
        return std::nullopt;
    }
    std::string text;
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t got = read(descriptor, buffer.data(), buffer.size());
        // A signal that interrupts the read is no failure, so the same read is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = "cannot read " + path + ": " + error_text(errno, "unknown error");
            close(descriptor);
            return std::nullopt;
        }
        if (got == 0 || text.size() > most) {
            break;
        }
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(descriptor);
    return text;
}

// A small file of the package, or empty.
std::string small_file(const fs::path& path) {
    // A file that is missing, unreadable or over 1 MiB reads as empty text and its error is
    // dropped. The line readers find nothing in empty text, so the limits simply stay unset.
    std::string ignored;
    return whole_file(path.string(), 1U << 20U, ignored).value_or("");
}

bool is_file(const fs::path& path) {
    // The error_code overload reports failure as false instead of throwing, so a path that cannot
    // be examined counts as absent when layouts are told apart.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool is_folder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// Strips blanks and double quotes from both ends, in any mix, so `"2500ms"` gives 2500ms. The
// carriage return is there for files with CRLF ends, since lines are split at the newline alone.
// The result is a view into `text`.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '"'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // Without a newline, find gives npos, which min turns into the rest of the text; the
        // second min then keeps the removal within bounds. An empty line in the middle is kept,
        // but a final newline adds no empty line: "a\n\nb\n" gives "a", "" and "b".
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// The value of a top-level `key: value` line.
std::optional<std::string_view> top_level(std::string_view yaml, std::string_view key) {
    const std::vector<std::string_view> lines = lines_of(yaml);
    // The key must start the line and be followed at once by the colon, so an indented `time:` is
    // passed over and `time` does not match `time_limit:`. The first such line wins. The size test
    // comes first because it guards the index after the key.
    const auto line = std::find_if(lines.begin(), lines.end(), [key](std::string_view each) {
        return each.size() > key.size() && each.substr(0, key.size()) == key &&
               each[key.size()] == ':';
    });
    if (line == lines.end()) {
        return std::nullopt;
    }
    return trimmed(line->substr(key.size() + 1));
}

std::optional<std::uint64_t> memory_of(std::string_view text) {
    if (const auto mib = parse_memory(text)) {
        return *mib;
    }
    return std::nullopt;
}

// Takes text in seconds and gives milliseconds; text that the reader refuses becomes an unset
// limit, not an error.
std::optional<std::uint64_t> seconds_of(std::string_view text) {
    if (const auto ms = parse_time_limit(text)) {
        return *ms;
    }
    return std::nullopt;
}

// Milliseconds as seconds' text, "2500" as "2.500", for the one reader of time limits.
std::string seconds_text_of_ms(std::string_view ms) {
    std::string digits(ms);
    // Padding to four digits leaves at least one before the point: "50" becomes "0050" and then
    // "0.050".
    if (digits.size() < 4) {
        digits.insert(0, 4 - digits.size(), '0');
    }
    return digits.substr(0, digits.size() - 3) + "." + digits.substr(digits.size() - 3);
}

// The names a list of cases gives, in its order: the values of `key` in lines such as
// "- {in: 01.in, out: 01.ans}".
std::vector<std::string> listed(std::string_view yaml, std::string_view key) {
    std::vector<std::string> names;
    // The brace is part of what is sought, so the key must come first inside it, and a line gives
    // at most one name. For `- {in: 01.in, out: 01.ans}` and the key `in`, the value runs up to
    // the comma: 01.in.
    const std::string wanted = "{" + std::string(key) + ": ";
    for (const std::string_view line : lines_of(yaml)) {
        const std::size_t at = line.find(wanted);
        if (at == std::string_view::npos) {
            continue;
        }
        std::string_view value = line.substr(at + wanted.size());
        value = trimmed(value.substr(0, value.find_first_of(",}")));
        if (!value.empty()) {
            names.emplace_back(value);
        }
    }
    return names;
}

// Compares whole path components, so `a..b/1.in` passes while `../1.in` and `/1.in` do not. It
// looks at the text alone, not at the disk.
bool safe_relative(const std::string& name) {
    const fs::path path(name);
    return !path.is_absolute() && std::none_of(path.begin(), path.end(),
                                               [](const fs::path& part) { return part == ".."; });
}

// The tests a list names in `folder`, in its order, or else every .in file there, sorted.
std::vector<TestFile> tests_in(const fs::path& folder, const std::vector<std::string>& names,
                               std::string& error) {
    if (names.empty()) {
        return find_tests(folder.string(), error);
    }
    std::vector<TestFile> tests;
    for (const std::string& name : names) {
        const fs::path path = folder / name;
        // Joining an absolute name to `folder` would replace the folder altogether, which the name
        // check rules out. One bad name refuses the whole list, so a run never silently lacks a
        // listed test.
        if (!safe_relative(name) || !is_file(path)) {
            error = "the test " + name + " that " + folder.string() + " lists is not a file there";
            return {};
        }
        // The test is shown without its extension but with its subfolder: `sub/01.in` appears as
        // `sub/01`.
        fs::path shown(name);
        shown.replace_extension();
        tests.push_back({shown.generic_string(), path.string()});
    }
    return tests;
}

// CMS's input/inputN.txt, by N.
std::vector<TestFile> cms_tests(const fs::path& root, std::string& error) {
    std::vector<std::pair<std::uint64_t, TestFile>> found;
    std::error_code walk;
    // Both the constructor and increment report through `walk`, so nothing is thrown; a failure
    // part of the way ends the loop, and the tests found by then are discarded below.
    for (fs::directory_iterator it(root / "input", walk), end; !walk && it != end;
         it.increment(walk)) {
        const std::string name = it->path().filename().string();
        constexpr std::string_view prefix = "input";
        constexpr std::string_view suffix = ".txt";
        // The length test demands at least one character between prefix and suffix, so `input.txt`
        // is skipped, and it keeps the subtractions below from wrapping round.
        if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        const std::string digits =
            name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        const auto number = parse_count(digits);
        if (number) {
            found.push_back(
                {*number, {name.substr(0, name.size() - suffix.size()), it->path().string()}});
        }
    }
    if (walk) {
        error = "cannot read " + (root / "input").string() + ": " + walk.message();
        return {};
    }
    // Directory order is unspecified, and sorting by name would put input10 before input2, so the
    // number itself is the key.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TestFile> tests;
    tests.reserve(found.size());
    for (auto& [number, test] : found) {
        tests.push_back(std::move(test));
    }
    if (tests.empty()) {
        error = "no inputN.txt files in " + (root / "input").string();
    }
    return tests;
}

// Writes the files of a DOMjudge zip that dravochk-run reads into `into`.
bool unpack(const std::string& archive, const fs::path& into, std::string& error) {
    const auto bytes = whole_file(archive, most_archive, error);
    if (!bytes) {
        return false;
    }
    std::string problem;
    const std::vector<ZipEntry> entries = read_stored_zip(*bytes, problem);
    if (!problem.empty()) {
        error = archive + " " + problem;
        return false;
    }
    for (const ZipEntry& entry : entries) {
        const bool wanted = entry.name.rfind("data/", 0) == 0 ||
                            entry.name.rfind("submissions/", 0) == 0 ||
                            entry.name == ".timelimit" || entry.name == "problem.yaml";
        if (!wanted) {
            continue;
        }
        const fs::path path = into / entry.name;
        std::error_code made;
        fs::create_directories(path.parent_path(), made);
        // The tests run left to right: folder, then contents, then mode, as chmod needs the file
        // to exist. Failure stops at that entry and leaves those already written in place.
        if (made || !write_file(path.string(), entry.bytes) ||
            (entry.executable && chmod(path.c_str(), 0755) != 0)) {
            error = "cannot unpack " + entry.name + " into " + into.string() +
                    (made ? ": " + made.message() : "");
            return false;
        }
    }
    return true;
}

} // namespace

const char* layout_name(Layout layout) {
    // There is no default case, so compilers that check switches over enums can point out a layout
    // added without a name. The return after the switch serves a value outside the enum.
    switch (layout) {
    case Layout::tests:
        return "a folder of tests";
    case Layout::kattis:
        return "a Kattis package";
    case Layout::domjudge:
        return "a DOMjudge zip";
    case Layout::cms:
        return "a CMS folder";
    case Layout::dmoj:
        return "a DMOJ folder";
    case Layout::hydro:
        return "a Hydro folder";
    }
    return "a package";
}

PackageLimits cms_limits(const std::string& task_yaml) {
    PackageLimits limits;
    // The two limits are read independently, so one that is missing or malformed leaves the other
    // in force.
    if (const auto time = top_level(task_yaml, "time_limit")) {
        limits.time_ms = seconds_of(*time);
    }
    if (const auto memory = top_level(task_yaml, "memory_limit")) {
        limits.memory_mib = memory_of(*memory);
    }
    return limits;
}

PackageLimits hydro_limits(const std::string& config_yaml) {
    PackageLimits limits;
    if (const auto time = top_level(config_yaml, "time")) {
        // `ms` must be tried before `s`, because 2500ms ends in s too. It goes through "2.500" to
        // reach the same reader as 2.5s. A number with no unit matches neither branch and leaves
        // the time unset.
        if (time->size() > 2 && time->substr(time->size() - 2) == "ms") {
            limits.time_ms = seconds_of(seconds_text_of_ms(time->substr(0, time->size() - 2)));
        } else if (time->size() > 1 && time->back() == 's') {
            limits.time_ms = seconds_of(time->substr(0, time->size() - 1));
        }
    }
    if (const auto memory = top_level(config_yaml, "memory")) {
        std::string_view text = *memory;
        if (text.size() > 2 &&
            (text.substr(text.size() - 2) == "mb" || text.substr(text.size() - 2) == "MB")) {
            limits.memory_mib = memory_of(text.substr(0, text.size() - 2));
        } else if (text.size() > 1 && (text.back() == 'm' || text.back() == 'M')) {
            limits.memory_mib = memory_of(text.substr(0, text.size() - 1));
        } else if (text.size() > 1 && (text.back() == 'g' || text.back() == 'G')) {
            const auto gib = memory_of(text.substr(0, text.size() - 1));
            // Comparing with the maximum divided by 1024 before multiplying keeps the product
            // within max_memory_mib and free of overflow. So 2g gives 2048, and a larger figure
            // than fits leaves the limit unset.
            if (gib && *gib <= max_memory_mib / 1024) {
                limits.memory_mib = *gib * 1024;
            }
        }
    }
    return limits;
}

PackageLimits dmoj_limits(const std::string& init_yml) {
    PackageLimits limits;
    constexpr std::string_view asked = " MiB were asked for";
    for (const std::string_view line : lines_of(init_yml)) {
        const std::size_t end = line.find(asked);
        if (line.empty() || line.front() != '#' || end == std::string_view::npos) {
            continue;
        }
        // "... page: 2 s and 512 MiB were asked for)."
        const std::string_view before = line.substr(0, end);
        // Works backwards from the end, so words earlier in the line do no harm. For "# page: 2 s
        // and 512", `and_at` is the space after the 2 and `start` the space before it. That leaves
        // "2" as the time, and skipping the 7 characters of " s and " leaves "512" as the memory.
        const std::size_t and_at = before.rfind(" s and ");
        const std::size_t start = before.rfind(' ', and_at == 0 ? 0 : and_at - 1);
        if (and_at == std::string_view::npos || start == std::string_view::npos) {
            continue;
        }
        // The loop does not stop here: a later line that matches replaces both limits.
        limits.time_ms = seconds_of(before.substr(start + 1, and_at - start - 1));
        limits.memory_mib = memory_of(before.substr(and_at + 7));
    }
    return limits;
}

std::optional<Problem> read_problem(const std::string& path, const std::string& scratch,
                                    std::string& error) {
    Problem problem;
    fs::path root(path);
    std::error_code status_error;
    const fs::file_status status = fs::status(root, status_error);
    if (status_error) {
        error = "cannot open " + path + ": " + status_error.message();
        return std::nullopt;
    }
    if (fs::is_regular_file(status)) {
        // The extension is compared exactly, and the zip's layout is taken from it alone, without
        // the folder tests below.
        if (root.extension() != ".zip") {
            error = path + " is neither a folder nor a zip archive";
            return std::nullopt;
        }
        root = fs::path(scratch) / "package";
        if (!unpack(path, root, error)) {
            return std::nullopt;
        }
        problem.layout = Layout::domjudge;
        problem.unpacked = root.string();
        problem.archive = path;
    } else if (!fs::is_directory(status)) {
        error = path + " is neither a folder nor a zip archive";
        return std::nullopt;
    } else if (is_folder(root / "data")) {
        problem.layout = Layout::kattis;
    } else if (is_file(root / "task.yaml") && is_folder(root / "input")) {
        problem.layout = Layout::cms;
    } else if (is_file(root / "init.yml")) {
        problem.layout = Layout::dmoj;
    } else if (is_file(root / "testdata" / "config.yaml")) {
        problem.layout = Layout::hydro;
    }
    switch (problem.layout) {
    case Layout::tests:
        problem.tests = find_tests(root.string(), error);
        break;
    case Layout::kattis:
    case Layout::domjudge:
        problem.tests = find_tests(root.string(), error);
        problem.limits = read_package_limits(root.string());
        problem.solutions = find_package_solutions(root.string());
        break;
    case Layout::cms:
        problem.tests = cms_tests(root, error);
        problem.limits = cms_limits(small_file(root / "task.yaml"));
        break;
    case Layout::dmoj: {
        const std::string init = small_file(root / "init.yml");
        // Names in init.yml are relative to the package's root, whereas those in Hydro's
        // config.yaml are relative to testdata/.
        problem.tests = tests_in(root, listed(init, "in"), error);
        problem.limits = dmoj_limits(init);
        break;
    }
    case Layout::hydro: {
        const std::string config = small_file(root / "testdata" / "config.yaml");
        problem.tests = tests_in(root / "testdata", listed(config, "input"), error);
        problem.limits = hydro_limits(config);
        break;
    }
    }
    // The readers return plain vectors, so an empty one is how their failure shows here; any
    // limits and solutions already read are dropped with the problem.
    if (problem.tests.empty()) {
        return std::nullopt;
    }
    return problem;
}

} // namespace dravochk::run
