/*
 * Picks the file that holds a run's answer and reads it only if it is a regular file. read_answer
 * chooses between dravo.out and the captured output, and read_regular examines the name, opens it
 * and examines the descriptor before reading. A file turned down comes back through refuse, with
 * the path and the reason in `refused`; a shortage of system resources leaves `refused` empty and
 * is reported in `read` instead.
 */
#include "run/answer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io/files.hpp"

namespace dravochk::run {
namespace {

// The message must begin with the path exactly as given, since read_answer cuts that many
// characters off.
Answer refuse(const std::string& path, const std::string& why) {
    Answer answer;
    answer.read = ReadResult::failure(ReadError::cannot_open);
    answer.refused = path + " " + why;
    return answer;
}

// Reads `path` if it is a regular file; nothing else is opened for reading, and a link is not
// followed.
Answer read_regular(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        return refuse(path, "cannot be examined: " + error_text(errno, "unknown error"));
    }
    if (!S_ISREG(status.st_mode)) {
        return refuse(path,
                      std::string("is ") + file_kind(status.st_mode) + ", not a regular file");
    }
    // Checked again on the descriptor: the name could have been replaced in between.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        // Saved at once, because later calls may change errno.
        const int error = errno;
        if (error == ELOOP) {
            return refuse(path, "is a symbolic link, not a regular file");
        }
        Answer answer;
        answer.read = ReadResult::failure(ReadError::cannot_open);
        answer.read.system_error = error;
        // The runner's lack of descriptors or memory is no fault of the solution, so it is not a
        // refusal.
        if (error == EMFILE || error == ENFILE || error == ENOMEM) {
            answer.read.error = ReadError::system_fault;
            return answer;
        }
        answer.refused = path + " cannot be opened: " + error_text(error, "unknown error");
        return answer;
    }
    Answer answer;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        answer =
            refuse(path, std::string("is ") + file_kind(status.st_mode) + ", not a regular file");
    } else {
        answer.read = read_descriptor(descriptor);
    }
    close(descriptor);
    return answer;
}

} // namespace

const char* file_kind(unsigned mode) {
    switch (mode & S_IFMT) {
    case S_IFREG:
        return "a regular file";
    case S_IFDIR:
        return "a folder";
    case S_IFLNK:
        return "a symbolic link";
    case S_IFIFO:
        return "a FIFO";
    case S_IFSOCK:
        return "a socket";
    case S_IFCHR:
        return "a character device";
    case S_IFBLK:
        return "a block device";
    default:
        break;
    }
    return "a file of an unknown kind";
}

Answer read_answer(const std::string& folder, const std::string& output) {
    const std::string written = folder + "/dravo.out";
    struct stat status {};
    // Only a missing dravo.out falls back to the output; any other lstat error goes to
    // read_regular to be reported.
    if (lstat(written.c_str(), &status) == 0 || errno != ENOENT) {
        Answer answer = read_regular(written);
        if (!answer.refused.empty()) {
            // Hides the run's folder: "/w/1/dravo.out is a FIFO" becomes "dravo.out is a FIFO".
            answer.refused = "dravo.out" + answer.refused.substr(written.size());
        }
        return answer;
    }
    return read_regular(output);
}

} // namespace dravochk::run
