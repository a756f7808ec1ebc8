#include "io/files.hpp"

#include <array>
#include <cerrno>
#include <cstddef>
#include <memory>
#include <new>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dravochk {
namespace {

// Large enough that a cached file costs few system calls and a full pipe is emptied in one,
// small enough to stay in the processor's second-level cache between the copy and the scan.
constexpr std::size_t buffer_size = std::size_t{256} * 1024;
// The buffer starts on a page: the kernel copies into it fastest there.
constexpr std::size_t page_size = 4096;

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

#ifdef F_SETPIPE_SZ
// A Linux pipe holds 64 KiB unless its reader asks for more, and its writer waits whenever it
// is full: with room for 1 MiB (the most an unprivileged process may ask for, by default) the
// two take turns far less often. A pipe already as large stays as it is; a refusal changes
// nothing.
void widen_pipe(int descriptor) {
    constexpr int wanted = 1 << 20;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISFIFO(status.st_mode) &&
        ::fcntl(descriptor, F_GETPIPE_SZ) < wanted) {
        (void)::fcntl(descriptor, F_SETPIPE_SZ, wanted);
    }
}
#else
void widen_pipe(int /*descriptor*/) {}
#endif

// Failures that are the judging machine's, not the file's: no descriptor or memory left, or the
// device failed. A missing file, a folder or one without read permission are the file's.
bool is_system_fault(int error) {
    switch (error) {
    case EMFILE:
    case ENFILE:
    case ENOMEM:
    case EIO:
#ifdef ENOBUFS
    case ENOBUFS:
#endif
        return true;
    default:
        return false;
    }
}

ReadResult open_failure(int error) {
    ReadResult result = ReadResult::failure(is_system_fault(error) ? ReadError::system_fault
                                                                   : ReadError::cannot_open);
    result.system_error = error;
    return result;
}

// The outcome once a read has failed with `error`: bytes that have already decided it keep
// their outcome, whatever the rest of the file would have been.
ReadResult read_failure(QuadReader& reader, int error) {
    ReadResult result = reader.read_failed();
    if (result.error == ReadError::read_failed) {
        result.system_error = error;
        if (is_system_fault(error)) {
            result.error = ReadError::system_fault;
        }
    }
    return result;
}

} // namespace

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

ReadResult read_descriptor(int descriptor) {
    QuadReader reader;
    // On the heap: sandboxes may give the program only a few KiB of stack. Left uninitialised:
    // only what a read has filled is looked at. Without it no verdict is possible, and the
    // lack is the machine's, not the file's.
    struct alignas(page_size) Buffer {
        std::array<unsigned char, buffer_size> bytes;
    };
    const std::unique_ptr<Buffer> buffer(new (std::nothrow) Buffer);
    if (!buffer) {
        ReadResult result = ReadResult::failure(ReadError::system_fault);
        result.system_error = ENOMEM;
        return result;
    }
    widen_pipe(descriptor);
    while (!reader.done()) {
        // Once the outcome is known, the rest of an excerpt is not worth waiting for.
        if (reader.decided() && !bytes_waiting(descriptor)) {
            return reader.finish_early();
        }
        const long got = read_some(descriptor, buffer->bytes.data(), buffer->bytes.size());
        if (got < 0) {
            return read_failure(reader, errno);
        }
        if (got == 0) {
            break;
        }
        reader.feed(buffer->bytes.data(), static_cast<std::size_t>(got));
    }
    return reader.finish();
}

OpenFile open_for_reading(const char* path) {
    errno = 0;
    OpenFile file;
    file.stream = std::fopen(path, "rb");
    if (file.stream == nullptr) {
        file.error = errno;
    }
    return file;
}

ReadResult read_stream(const OpenFile& file) {
    return file.stream != nullptr ? read_stream(file.stream) : open_failure(file.error);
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
    const OpenFile file = open_for_reading(path);
    const ReadResult result = read_stream(file);
    if (file.stream != nullptr) {
        (void)std::fclose(file.stream); // opened for reading only: nothing is lost if this fails
    }
    return result;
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
