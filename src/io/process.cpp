#include "io/process.hpp"

#include <csignal>

namespace dravochk {

void prepare_process() {
#ifdef SIGPIPE
    (void)std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    (void)std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace dravochk
