#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/matrix.hpp"
#include "run/contain.hpp"

namespace dravochk::run {

// What a program may use. Zero means no limit of that kind.
struct Limits {
    std::uint64_t cpu_seconds = 0;   // RLIMIT_CPU: SIGXCPU then, a second later, SIGKILL
    std::uint64_t address_space = 0; // RLIMIT_AS, bytes: an allocation beyond it fails
    std::uint64_t stack = 0;         // RLIMIT_STACK, bytes
    std::uint64_t file_size = 0;     // RLIMIT_FSIZE, bytes: each file it writes, stdout included
    std::uint64_t resident = 0;      // killed by us once its resident memory is over this
    std::uint64_t wall_ms = 0;       // killed by us once it has run this long
    // For all the processes of the run together, in its cgroup or watched by us:
    std::uint64_t memory_total = 0; // bytes
    std::uint64_t processes = 0;    // at once
};

struct Launch {
    std::vector<std::string> argv; // argv[0] names the program
    bool search_path = false;      // look argv[0] up in PATH (for compilers)
    std::string input;             // the file on standard input; empty: /dev/null
    std::string output;            // the file standard output goes to; empty: /dev/null
    std::string errors;            // the same for standard error
    std::string folder;            // its working folder; empty: ours
    Limits limits;
};

struct Ended {
    RunFacts facts;
    std::string error; // why it could not be started, when it could not
};

// Blocks, for as long as it lives, the signals the runner waits for: a child's end, and the
// interrupts (SIGINT, SIGTERM, SIGHUP) after which it kills every child it started. Created
// once, first thing in main; children start with the mask that was there before.
class SignalGuard {
  public:
    SignalGuard();
    ~SignalGuard();
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;
    SignalGuard(SignalGuard&&) = delete;
    SignalGuard& operator=(SignalGuard&&) = delete;
    [[nodiscard]] const sigset_t& previous() const { return previous_; }

  private:
    sigset_t previous_{};
};

// Runs every launch, at most `parallel` at once, each in a process group and a cgroup of its own
// (or watched, with the subreaper); when a program ends, every process it started is killed,
// whatever session it moved to. `done` is called after each end with the number ended so far.
// Gives 0, or the interrupt's signal number when one came: every child has then been killed
// and waited for, and `ended` is incomplete. With the subreaper, every child of the caller's
// that is not one of these runs counts as a run's leftover and is killed and reaped: a caller
// has no other children while run_all runs, nor unreaped ones when it is called.
int run_all(const SignalGuard& guard, const Container& container,
            const std::vector<Launch>& launches, unsigned parallel, std::vector<Ended>& ended,
            const std::function<void(std::size_t)>& done);

// The same with a Container of its own.
int run_all(const SignalGuard& guard, const std::vector<Launch>& launches, unsigned parallel,
            std::vector<Ended>& ended, const std::function<void(std::size_t)>& done);

} // namespace dravochk::run
