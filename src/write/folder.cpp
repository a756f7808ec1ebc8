#include "write/folder.hpp"

#include <system_error>

#include "io/files.hpp"

#ifdef _WIN32
#include <process.h>
#define DRAVOCHK_PID _getpid()
#else
#include <unistd.h>
#define DRAVOCHK_PID getpid()
#endif

namespace fs = std::filesystem;

namespace dravochk {
namespace {

// A name beside `out` that nothing has yet: ".NAME.partial-PID-N".
fs::path partial_name(const fs::path& out, unsigned attempt) {
    return out.parent_path() / ("." + out.filename().string() + ".partial-" +
                                std::to_string(DRAVOCHK_PID) + "-" + std::to_string(attempt));
}

// The path with a file name of its own: "dir/" and "." as the folders they name.
fs::path named(const fs::path& out) {
    std::error_code error;
    fs::path path = fs::absolute(out, error);
    if (error) {
        path = out;
    }
    path = path.lexically_normal();
    return path.filename().empty() ? path.parent_path() : path;
}

} // namespace

std::string write_folder(const fs::path& out, const std::vector<PackageFile>& files) {
    const fs::path target = named(out);
    std::error_code error;
    if (fs::exists(target, error) &&
        !(fs::is_directory(target, error) && fs::is_empty(target, error))) {
        return target.string() + " is not an empty folder";
    }
    if (!target.parent_path().empty()) {
        fs::create_directories(target.parent_path(), error);
        if (error) {
            return "cannot create " + target.parent_path().string() + ": " + error.message();
        }
    }
    fs::path partial;
    for (unsigned attempt = 0;; ++attempt) {
        partial = partial_name(target, attempt);
        if (fs::create_directory(partial, error)) {
            break;
        }
        if (error || attempt == 100) {
            return "cannot create " + partial.string() + ": " + error.message();
        }
    }
    std::string problem;
    for (const PackageFile& file : files) {
        const fs::path path = partial / fs::path(file.path);
        fs::create_directories(path.parent_path(), error);
        if (error || !write_file(path.string(), file.bytes)) {
            problem = "cannot write " + (target / fs::path(file.path)).string();
            break;
        }
        const auto mode = static_cast<fs::perms>(file.executable ? 0755 : 0644);
        fs::permissions(path, mode, fs::perm_options::replace, error);
        if (error) {
            problem = "cannot set the mode of " + (target / fs::path(file.path)).string();
            break;
        }
    }
    if (problem.empty() && fs::is_directory(target, error)) {
        // An empty folder that is there already stays (it may be a working folder or a mount
        // point): what was written moves into it, entry by entry, within one file system.
        std::vector<fs::path> moved;
        for (const auto& entry : fs::directory_iterator(partial, error)) {
            const fs::path into = target / entry.path().filename();
            fs::rename(entry.path(), into, error);
            if (error) {
                problem = "cannot move " + entry.path().string() + " into " + target.string() +
                          ": " + error.message();
                break;
            }
            moved.push_back(into);
        }
        if (!problem.empty()) {
            std::error_code ignored;
            for (const fs::path& path : moved) {
                fs::remove_all(path, ignored);
            }
        }
    } else if (problem.empty()) {
        fs::rename(partial, target, error);
        if (error) {
            problem = "cannot rename " + partial.string() + " to " + target.string() + ": " +
                      error.message();
        }
    }
    std::error_code ignored;
    fs::remove_all(partial, ignored); // empty, or what could not be moved into place
    return problem;
}

std::string write_whole_file(const fs::path& out, std::string_view bytes) {
    const fs::path target = named(out);
    std::error_code error;
    if (fs::is_directory(target, error)) {
        return target.string() + " is a folder";
    }
    if (!target.parent_path().empty()) {
        fs::create_directories(target.parent_path(), error);
        if (error) {
            return "cannot create " + target.parent_path().string() + ": " + error.message();
        }
    }
    const fs::path partial = partial_name(target, 0);
    std::string problem;
    if (!write_file(partial.string(), bytes)) {
        problem = "cannot write " + target.string();
    } else {
        fs::rename(partial, target, error);
        if (error) {
            problem = "cannot rename " + partial.string() + " to " + target.string() + ": " +
                      error.message();
        }
    }
    if (!problem.empty()) {
        std::error_code ignored;
        fs::remove(partial, ignored);
    }
    return problem;
}

} // namespace dravochk
