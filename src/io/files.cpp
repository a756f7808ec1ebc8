#include "io/files.hpp"

#include <cerrno>
#include <cstddef>
#include <memory>
#include <new>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dravochk {
namespace {

constexpr std::size_t buffer_size = ReadBuffer::large_size;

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

#ifdef _WIN32
// The buffer starts on a page: the kernel copies into it fastest there.
constexpr std::align_val_t page{4096};

unsigned char* ReadBuffer::large() {
    if (large_ == nullptr) {
        large_ = static_cast<unsigned char*>(::operator new(buffer_size, page, std::nothrow));
    }
    return large_;
}

ReadBuffer::~ReadBuffer() {
    ::operator delete(large_, page);
}
#else
// Mapped on its own, it starts on a page (where the kernel copies into it fastest), and no
// bookkeeping of the allocator's shares (and touches) a page with it.
unsigned char* ReadBuffer::large() {
    if (large_ == nullptr) {
        void* const room = ::mmap(nullptr, buffer_size, PROT_READ | PROT_WRITE,
                                  MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        large_ = room != MAP_FAILED ? static_cast<unsigned char*>(room) : nullptr;
    }
    return large_;
}

ReadBuffer::~ReadBuffer() {
    if (large_ != nullptr) {
        (void)::munmap(large_, buffer_size);
    }
}
#endif

ReadResult read_descriptor(int descriptor, ReadBuffer& buffer) {
    QuadReader reader;
    bool large = buffer.has_large();
    if (large) {
        widen_pipe(descriptor);
    }
    while (!reader.done()) {
        // Once the outcome is known, the rest of an excerpt is not worth waiting for.
        if (reader.decided() && !bytes_waiting(descriptor)) {
            return reader.finish_early();
        }
        unsigned char* const room = large ? buffer.large() : buffer.small();
        // Without room no verdict is possible, and the lack is the machine's, not the file's.
        if (room == nullptr) {
            ReadResult result = ReadResult::failure(ReadError::system_fault);
            result.system_error = ENOMEM;
            return result;
        }
        const std::size_t size = large ? ReadBuffer::large_size : ReadBuffer::small_size;
        const long got = read_some(descriptor, room, size);
        if (got < 0) {
            return read_failure(reader, errno);
        }
        if (got == 0) {
            break;
        }
        if (!large && static_cast<std::size_t>(got) == size) {
            large = true; // more may follow, and in bulk
            widen_pipe(descriptor);
        }
        reader.feed(room, static_cast<std::size_t>(got));
    }
    return reader.finish();
}

ReadResult read_descriptor(int descriptor) {
    // Left uninitialised: only what a read has filled is looked at.
    ReadBuffer buffer;
    return read_descriptor(descriptor, buffer);
}

OpenDescriptor open_descriptor(const char* path) {
    OpenDescriptor file;
    for (;;) {
        errno = 0;
#ifdef _WIN32
        file.descriptor = ::_open(path, _O_RDONLY | _O_BINARY);
#else
        file.descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
#endif
        if (file.descriptor >= 0 || errno != EINTR) {
            break;
        }
    }
    if (file.descriptor < 0) {
        file.error = errno;
    }
    return file;
}

ReadResult read_opened(const OpenDescriptor& file, ReadBuffer& buffer) {
    return file.descriptor >= 0 ? read_descriptor(file.descriptor, buffer)
                                : open_failure(file.error);
}

bool write_all(int descriptor, std::string_view text) {
    while (!text.empty()) {
#ifdef _WIN32
        const long wrote = ::_write(descriptor, text.data(), static_cast<unsigned>(text.size()));
#else
        const long wrote = ::write(descriptor, text.data(), text.size());
#endif
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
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

} // namespace dravochk
