#include "run/setup.hpp"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace dravochk::run {
namespace {

namespace fs = std::filesystem;

bool is_folder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

} // namespace

std::vector<TestFile> find_tests(const std::string& dir, std::string& error) {
    std::vector<TestFile> tests;
    if (!is_folder(dir)) {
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
            fs::path name = entry.path().lexically_relative(root);
            name.replace_extension();
            tests.push_back({name.generic_string(), entry.path().string()});
        }
    };
    if (package) {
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
        tests.clear();
        return tests;
    }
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
    for (fs::directory_iterator folders(root, error), end; !error && folders != end;
         folders.increment(error)) {
        std::error_code ignored;
        if (!folders->is_directory(ignored)) {
            continue;
        }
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
    if (!fs::is_regular_file(file, status_error)) {
        error = path + " is not a file";
        return std::nullopt;
    }
    SolutionFile solution;
    solution.path = path;
    solution.name = file.stem().string();
    solution.folder = fs::absolute(file, status_error).parent_path().filename().string();
    const std::string extension = file.extension().string();
    if (extension == ".c") {
        solution.language = Language::c;
    } else if (extension == ".cpp" || extension == ".cc" || extension == ".cxx" ||
               extension == ".c++" || extension == ".C") {
        solution.language = Language::cpp;
    } else if (access(path.c_str(), X_OK) == 0) {
        solution.language = Language::executable;
        solution.name = file.filename().string();
    } else {
        error = path + " is neither a C or C++ source nor an executable file";
        return std::nullopt;
    }
    return solution;
}

void make_names_unique(std::vector<SolutionFile>& solutions) {
    std::map<std::string, int> uses;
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
    if (solution.language == Language::c) {
        return {c_compiler, "-std=gnu11", "-O2",         "-pipe", "-DONLINE_JUDGE",
                "-o",       binary,       solution.path, "-lm"};
    }
    return {cpp_compiler,     "-std=gnu++17", "-O2",  "-pipe",
            "-DONLINE_JUDGE", "-o",           binary, solution.path};
}

} // namespace dravochk::run
