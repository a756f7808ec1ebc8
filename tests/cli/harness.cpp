/*
 * Starts the program under test in a scratch folder and gathers what it leaves behind for tests to
 * compare. run_checker fills a Launch for run_in, which turns it into a Process and leaves the
 * running to run_process. expected_line and run_in read the shared options() on each call, so
 * these must be set before the first test runs.
 */
#include "cli/harness.hpp"

#include <algorithm>
#include <cctype>

#include "support/files.hpp"
#include "support/process.hpp"

namespace dravochk::test {

Options& options() {
    static Options instance;
    return instance;
}

std::string expected_line(std::string line) {
    if (options().crlf) {
        // After an insertion the LF sits at `at + 1`, so the search resumes at `at + 2`, or it
        // would find the same LF forever: "a\nb\n" is changed at 1, then at 4.
        for (std::size_t at = line.find('\n'); at != std::string::npos;
             at = line.find('\n', at + 2)) {
            line.insert(at, "\r");
        }
    }
    return line;
}

std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).generic_string();
        entries[name] = entry.is_directory() ? "<folder>" : read_all(entry.path());
    }
    return entries;
}

RunResult run_in(const fs::path& dir, const fs::path& scratch, const Launch& launch,
                 const std::function<void()>& feed) {
    Process process;
    if (!options().emulator.empty()) {
        process.argv.push_back(options().emulator);
    }
    // Made absolute because the child starts in `dir`, where a relative path would lead elsewhere.
    process.argv.push_back(
        launch.program_as_given
            ? launch.program
            : fs::absolute(launch.program.empty() ? options().checker : launch.program).string());
    process.argv.insert(process.argv.end(), launch.args.begin(), launch.args.end());
    process.dir = dir;
    process.scratch = scratch;
    process.env = launch.env;
    process.stdin_path = launch.stdin_path;
    process.output = launch.mode;
    process.feed = feed;
    return run_process(process);
}

RunResult run_checker(const fs::path& dir, const fs::path& scratch, Stdout mode,
                      const std::vector<std::string>& args, const std::vector<std::string>& env) {
    Launch launch("", args);
    launch.env = env;
    launch.mode = mode;
    return run_in(dir, scratch, launch);
}

fs::path cases_dir() {
    return DRAVOCHK_CASES_DIR;
}

std::vector<std::string> case_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(cases_dir())) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    // directory_iterator promises no order; sorting keeps the test order stable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string test_name(std::string name) {
    for (char& c : name) {
        // The cast matters: isalnum is undefined for negative char values.
        c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

void place(const fs::path& from_case, const fs::path& run_dir) {
    for (const char* name : {"dravo.inp", "dravo.out"}) {
        place_as(from_case, name, run_dir / name);
    }
}

void place_as(const fs::path& case_dir, const char* name, const fs::path& to) {
    if (fs::exists(case_dir / name)) {
        fs::copy(case_dir / name, to, fs::copy_options::recursive);
    }
}

void place_typical(const fs::path& run_dir) {
    // One 4 and one 6 make 10, so the remainder is 0.
    write_all(run_dir / "dravo.inp", "10 3 4 6\n");
    write_all(run_dir / "dravo.out", "0 1 1 0\n");
}

} // namespace dravochk::test
