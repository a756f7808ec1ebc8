#pragma once

// Starts a program for a test and waits for it: the one way every test that runs programs does
// it (the command-line tests, the sandbox tests, the setter's programs' and the runner's tests).
// Its standard input can be a file, bytes, a pipe whose writer stays open, a device whose reads
// fail, closed or opened for writing only; its standard output can be caught, closed, full or a
// broken pipe; it can run under resource limits, with or without this process's environment,
// and with a time after which it is killed. POSIX only.

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dravochk::test {

enum class Input {
    file,             // `stdin_path`
    bytes,            // `stdin_bytes`, through a file
    pipe,             // a pipe that gets `stdin_bytes`, its writer open until the program ends
    nonblocking_pipe, // the same, its reading end non-blocking (as some judges leave it)
    failing_device,   // a terminal's master side whose other side has closed: reads fail (EIO)
    closed,           // no standard input at all
    write_only,       // `stdin_path` opened for writing only
};

enum class Output { captured, closed, full, broken_pipe };

struct Limit {
    int resource = -1;
    rlim_t value = 0; // the soft limit; the hard one stays as it is
};

struct Process {
    std::vector<std::string> argv; // argv[0] is looked up on PATH unless it holds a '/'
    std::filesystem::path dir;     // the working folder; empty: this process's
    // Where standard output and error are kept while it runs, so that a program that writes
    // much cannot block on a pipe nobody reads yet. Required.
    std::filesystem::path scratch;
    std::vector<std::string> env; // added to this process's environment
    bool empty_environment = false;
    Input input = Input::file;
    std::filesystem::path stdin_path = "/dev/null"; // relative to `dir`
    std::string stdin_bytes;
    Output output = Output::captured;
    std::vector<Limit> limits;
    // A FIFO (relative to `dir`) to open for writing once the program has opened it, write
    // `fifo_bytes` into and hold open until the program ends.
    std::filesystem::path fifo;
    std::string fifo_bytes;
    std::function<void()> feed; // runs here while the program runs
    // Killed after this long (then `outlived` is set); zero: waited for however long it takes.
    std::chrono::milliseconds patience{0};
};

struct Ended {
    int status = -1; // the exit status, or -1 when it did not exit
    int signal = 0;  // the signal that ended it, or 0
    bool outlived = false;
    std::string out; // empty unless Output::captured
    std::string err;
};

// Starts the program as `process` describes and waits for it. Throws std::runtime_error when it
// cannot be started at all (no fork, no pipe); 127 is its status when exec or chdir fails, 126
// when a limit cannot be set.
Ended run_process(const Process& process);

} // namespace dravochk::test
