#include "io/process.hpp"

#include <csignal>
#include <cstdio>

namespace dravochk {

void prepare_process() {
#ifdef SIGPIPE
    (void)std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    (void)std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Unbuffered, as it starts, standard error makes the C library format each message into a
    // buffer of several KiB on the stack; a line buffer of its own lives on the heap instead.
    // Lines still go out as they are written.
    (void)std::setvbuf(stderr, nullptr, _IOLBF, BUFSIZ);
}

} // namespace dravochk
