#include "io/process.hpp"

#include <csignal>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace dravochk {

void ignore_write_signals() {
#ifdef SIGPIPE
    (void)std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    (void)std::signal(SIGXFSZ, SIG_IGN);
#endif
}

void prepare_process() {
    ignore_write_signals();
    // Unbuffered, as it starts, standard error makes the C library format each message into a
    // buffer of several KiB on the stack; a line buffer of its own lives on the heap instead.
    // Lines still go out as they are written.
    (void)std::setvbuf(stderr, nullptr, _IOLBF, BUFSIZ);
#ifdef _WIN32
    // Standard input gives the same bytes as on every other platform: no CR LF folding, no stop
    // at Ctrl-Z.
    (void)_setmode(_fileno(stdin), _O_BINARY);
#endif
}

} // namespace dravochk
