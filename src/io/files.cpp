#include "io/files.hpp"

#include <cerrno>
#include <cstddef>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace dravochk {
namespace {

// Large enough that a cached file costs few system calls and a full pipe is emptied in one,
// small enough to stay in the processor's cache between the copy and the scan.
constexpr std::size_t buffer_size = std::size_t{64} * 1024;

#ifdef _WIN32
// Whether a read would return at once. Known only for a file on disk, which always would.
bool bytes_waiting(int descriptor) {
    struct _stat64 status {};
    return _fstat64(descriptor, &status) == 0 && (status.st_mode & _S_IFREG) != 0;
}

long read_once(int descriptor, unsigned char* buffer, std::size_t size) {
    return _read(descriptor, buffer, static_cast<unsigned>(size));
}
#else
// Whether a read would return at once: bytes, end of file or an error.
bool bytes_waiting(int descriptor) {
    pollfd wanted{descriptor, POLLIN, 0};
    return ::poll(&wanted, 1, 0) > 0;
}

long read_once(int descriptor, unsigned char* buffer, std::size_t size) {
    return ::read(descriptor, buffer, size);
}

// A descriptor left non-blocking by whoever started us says "nothing yet" instead of waiting:
// wait here, so that it does not pass for an error.
bool wait_for_bytes(int descriptor) {
    pollfd wanted{descriptor, POLLIN, 0};
    return ::poll(&wanted, 1, -1) >= 0 || errno == EINTR;
}
#endif

// One read of at most `size` bytes: the count, 0 at end of file, negative on an error.
long read_some(int descriptor, unsigned char* buffer, std::size_t size) {
    for (;;) {
        const long got = read_once(descriptor, buffer, size);
        if (got >= 0) {
            return got;
        }
        if (errno == EINTR) {
            continue;
        }
#ifndef _WIN32
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && wait_for_bytes(descriptor)) {
            continue;
        }
#endif
        return got;
    }
}

} // namespace

ReadResult read_descriptor(int descriptor) {
    QuadReader reader;
    // On the heap: sandboxes may give the program only a few KiB of stack.
    std::vector<unsigned char> buffer(buffer_size);
    while (!reader.done()) {
        // Once the outcome is known, the rest of an excerpt is not worth waiting for.
        if (reader.decided() && !bytes_waiting(descriptor)) {
            return reader.finish_early();
        }
        const long got = read_some(descriptor, buffer.data(), buffer.size());
        if (got < 0) {
            const int error = errno;
            ReadResult failed = reader.read_failed();
            failed.system_error = error;
            return failed;
        }
        if (got == 0) {
            break;
        }
        reader.feed(buffer.data(), static_cast<std::size_t>(got));
    }
    return reader.finish();
}

ReadResult read_stream(std::FILE* stream) {
    if (stream == nullptr) {
        return ReadResult::failure(ReadError::cannot_open);
    }
#ifdef _WIN32
    return read_descriptor(_fileno(stream));
#else
    return read_descriptor(::fileno(stream));
#endif
}

ReadResult read_file(const char* path) {
    errno = 0;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        ReadResult failed = ReadResult::failure(ReadError::cannot_open);
        failed.system_error = errno;
        return failed;
    }
    const ReadResult result = read_stream(file);
    (void)std::fclose(file); // opened for reading only: nothing is lost if this fails
    return result;
}

std::string error_text(int error, const char* unknown) {
    return error != 0 ? std::generic_category().message(error) : unknown;
}

bool write_file(const std::string& path, std::string_view text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

} // namespace dravochk
