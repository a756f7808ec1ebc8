#include "write/folder.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "io/files.hpp"

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#define DRAVOCHK_PID _getpid()
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#define DRAVOCHK_PID getpid()
#endif

namespace fs = std::filesystem;

namespace dravochk {
namespace {

// The file inside a folder that a run holds locked while it writes the folder. It is not part
// of what is written and does not count when the folder is checked for being empty.
constexpr const char* lock_name = ".dravochk-lock";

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

#ifndef _WIN32
std::string reason(int error) {
    return error_text(error, "unknown error");
}
#endif

// Whether the folder holds nothing but the lock file; false with `error` set when it cannot be
// read.
bool holds_nothing(const fs::path& folder, std::error_code& error) {
    const fs::directory_iterator entries(folder, error);
    const bool other = std::any_of(begin(entries), end(entries), [](const fs::directory_entry& e) {
        return e.path().filename() != lock_name;
    });
    return !other && !error;
}

// The folder `target`, created by this run or found empty, and locked until this is destroyed.
class Claim {
  public:
    Claim() = default;
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    Claim(Claim&&) = delete;
    Claim& operator=(Claim&&) = delete;
    ~Claim() { release(); }

    // Creates or opens `target` and locks it; the reason when it cannot, empty when it could.
    std::string take(const fs::path& target) {
        target_ = target;
        // A run that failed removes the folder it created, and may do so between our steps:
        // then the claim starts again.
        for (int attempt = 0; attempt < 10; ++attempt) {
            std::error_code error;
            created_ = fs::create_directory(target, error);
            if (error) {
                const bool there = fs::exists(fs::symlink_status(target, error));
                return there ? target.string() + " is not an empty folder"
                             : "cannot create " + target.string() + ": " + error.message();
            }
            // Refused before anything is put into it: a folder of someone else's stays as it was.
            if (!created_ && !holds_nothing(target, error)) {
                return refusal(error);
            }
            const Locking locking = lock();
            if (locking.outcome == Locking::Outcome::again) {
                continue;
            }
            if (locking.outcome == Locking::Outcome::refused) {
                created_ = false; // another run's now, or never ours to remove
                return locking.problem;
            }
            // Checked again under the lock: a run that held it before may have filled it.
            if (!holds_nothing(target, error)) {
                created_ = false;
                return refusal(error);
            }
            return "";
        }
        return "cannot claim " + target.string() + ": other runs keep creating and removing it";
    }

    // Gives the folder up: removed when this run created it and `keep` is false.
    void release(bool keep = true) {
        if (!locked()) {
            return;
        }
        std::error_code ignored;
        fs::remove(target_ / lock_name, ignored); // on Windows, closing the file removes it
        unlock();
        // Only when it is empty: a run that claims it meanwhile has put its lock file into it.
        if (created_ && !keep) {
            fs::remove(target_, ignored);
        }
    }

  private:
    struct Locking {
        enum class Outcome { taken, again, refused };
        Outcome outcome;
        std::string problem; // for refused
    };

    [[nodiscard]] std::string refusal(const std::error_code& error) const {
        return error ? "cannot read " + target_.string() + ": " + error.message()
                     : target_.string() + " is not an empty folder";
    }

    [[nodiscard]] Locking busy() const {
        return {Locking::Outcome::refused, target_.string() + " is being written by another run"};
    }

#ifdef _WIN32
    [[nodiscard]] bool locked() const {
        return handle_ != INVALID_HANDLE_VALUE;
    }

    // Held open without sharing: a second run cannot open it, and the system closes it, and
    // deletes it, when this process ends however it ends.
    Locking lock() {
        const fs::path file = target_ / lock_name;
        handle_ =
            CreateFileW(file.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle_ != INVALID_HANDLE_VALUE) {
            return {Locking::Outcome::taken, ""};
        }
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED) {
            return busy();
        }
        if (error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND) {
            return {Locking::Outcome::again, ""};
        }
        return {Locking::Outcome::refused,
                "cannot lock " + target_.string() + ": " +
                    std::system_category().message(static_cast<int>(error))};
    }

    void unlock() {
        CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    [[nodiscard]] bool locked() const {
        return descriptor_ >= 0;
    }

    // flock on a file of the folder's own: the lock goes when the process ends, however it
    // ends, and unlike a lock on the folder itself it also holds on NFS.
    Locking lock() {
        const std::string file = (target_ / lock_name).string();
        const int descriptor =
            ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (descriptor < 0) {
            const int error = errno;
            if (error == ENOENT) {
                return {Locking::Outcome::again, ""};
            }
            return {Locking::Outcome::refused,
                    error == ENOTDIR ? target_.string() + " is not an empty folder"
                                     : "cannot lock " + target_.string() + ": " + reason(error)};
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            (void)::close(descriptor);
            if (error == EWOULDBLOCK) {
                return busy();
            }
            return {Locking::Outcome::refused,
                    "cannot lock " + target_.string() + ": " + reason(error)};
        }
        // The run that held it before removes it, and perhaps the folder, just before letting
        // go: a lock on a file no longer there shuts nobody out.
        struct stat held {};
        struct stat there {};
        if (::fstat(descriptor, &held) != 0 || ::stat(file.c_str(), &there) != 0 ||
            held.st_dev != there.st_dev || held.st_ino != there.st_ino) {
            (void)::close(descriptor);
            return {Locking::Outcome::again, ""};
        }
        descriptor_ = descriptor;
        return {Locking::Outcome::taken, ""};
    }

    void unlock() {
        (void)::close(descriptor_);
        descriptor_ = -1;
    }

    int descriptor_ = -1;
#endif

    fs::path target_;
    bool created_ = false;
};

// Renames `from` to `to` unless `to` is there; false with `error` set when it did not.
bool rename_without_replacing(const fs::path& from, const fs::path& to, std::error_code& error) {
#ifdef _WIN32
    if (MoveFileExW(from.wstring().c_str(), to.wstring().c_str(), MOVEFILE_WRITE_THROUGH) != 0) {
        return true;
    }
    const DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) {
        error = std::make_error_code(std::errc::file_exists);
    } else {
        error = std::error_code(static_cast<int>(code), std::system_category());
    }
    return false;
#else
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        error = std::error_code(errno, std::generic_category());
        return false;
    }
#endif
    // A second name, which link() gives only when it is free, then the first taken away.
    if (::link(from.c_str(), to.c_str()) == 0) {
        (void)::unlink(from.c_str());
        return true;
    }
    if (errno != EPERM && errno != EOPNOTSUPP) {
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    // A file system with neither (FAT): looked at once more, then renamed.
    if (fs::exists(fs::symlink_status(to, error))) {
        error = std::make_error_code(std::errc::file_exists);
        return false;
    }
    fs::rename(from, to, error);
    return !error;
#endif
}

} // namespace

std::string folder_refusal(const fs::path& out) {
    const fs::path target = named(out);
    std::error_code error;
    if (!fs::exists(fs::symlink_status(target, error))) {
        return "";
    }
    if (!fs::is_directory(target, error) || !holds_nothing(target, error)) {
        return error ? "cannot read " + target.string() + ": " + error.message()
                     : target.string() + " is not an empty folder";
    }
    return "";
}

std::string write_folder(const fs::path& out, const std::vector<PackageFile>& files) {
    const fs::path target = named(out);
    std::error_code error;
    if (!target.parent_path().empty()) {
        fs::create_directories(target.parent_path(), error);
        if (error) {
            return "cannot create " + target.parent_path().string() + ": " + error.message();
        }
    }
    Claim claim;
    if (std::string problem = claim.take(target); !problem.empty()) {
        return problem;
    }
    fs::path partial;
    for (unsigned attempt = 0;; ++attempt) {
        partial = partial_name(target, attempt);
        if (fs::create_directory(partial, error)) {
            break;
        }
        if (error || attempt == 100) {
            claim.release(false);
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
    if (problem.empty()) {
        // Into the claimed folder, entry by entry, within one file system: the folder itself
        // stays (it may be a working folder or a mount point), and the lock on it with it.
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
    }
    std::error_code ignored;
    fs::remove_all(partial, ignored); // empty, or what could not be moved into place
    claim.release(problem.empty());
    return problem;
}

std::string write_whole_file(const fs::path& out, std::string_view bytes, bool replace) {
    const fs::path target = named(out);
    std::error_code error;
    if (fs::is_directory(target, error)) {
        return target.string() + " is a folder";
    }
    if (!replace && fs::exists(fs::symlink_status(target, error))) {
        return target.string() + " exists already";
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
    } else if (replace) {
        fs::rename(partial, target, error);
    } else if (!rename_without_replacing(partial, target, error) &&
               error == std::errc::file_exists) {
        problem = target.string() + " exists already";
    }
    if (problem.empty() && error) {
        problem =
            "cannot rename " + partial.string() + " to " + target.string() + ": " + error.message();
    }
    if (!problem.empty()) {
        std::error_code ignored;
        fs::remove(partial, ignored);
    }
    return problem;
}

} // namespace dravochk
