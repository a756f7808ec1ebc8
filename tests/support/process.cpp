#include "support/process.hpp"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

#include "support/files.hpp"

namespace dravochk::test {
namespace {

// Opens the FIFO's writing end as soon as the program has opened its reading end; -1 when the
// program ended first or `patience` ran out.
int open_writer(const std::filesystem::path& fifo, pid_t pid, std::chrono::milliseconds patience) {
    const auto give_up = std::chrono::steady_clock::now() + patience;
    while (patience.count() == 0 || std::chrono::steady_clock::now() < give_up) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        // Not yet a reader: go on waiting unless the program has ended (left unreaped).
        siginfo_t ended{};
        if (errno != ENXIO ||
            ::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 ||
            ended.si_pid != 0) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

void write_whole(int fd, const std::string& bytes) {
    for (std::size_t sent = 0; fd >= 0 && sent < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + sent, bytes.size() - sent);
        if (wrote <= 0) {
            break;
        }
        sent += static_cast<std::size_t>(wrote);
    }
}

} // namespace

Ended run_process(const Process& process) {
    const std::filesystem::path out_path = process.scratch / ".stdout";
    const std::filesystem::path err_path = process.scratch / ".stderr";
    const std::filesystem::path in_path = process.scratch / ".stdin";
    if (process.input == Input::bytes) {
        write_all(in_path, process.stdin_bytes);
    }
    std::vector<std::string> argv_strings = process.argv;
    std::vector<char*> argv;
    for (std::string& arg : argv_strings) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env_strings = process.env;
    std::vector<char*> envp;
    if (!process.empty_environment) {
        for (char** e = environ; *e != nullptr; ++e) {
            envp.push_back(*e);
        }
    }
    for (std::string& e : env_strings) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    ::signal(SIGPIPE, SIG_IGN); // a program that ends early makes our writes fail, no more
    // Standard input other than a file: the program's end, and the end kept here.
    int stdin_end = -1;
    int kept_end = -1;
    if (process.input == Input::pipe || process.input == Input::nonblocking_pipe) {
        int ends[2] = {-1, -1};
        if (::pipe(ends) != 0) {
            throw std::runtime_error("pipe");
        }
        stdin_end = ends[0];
        kept_end = ends[1];
        if (process.input == Input::nonblocking_pipe) {
            (void)::fcntl(stdin_end, F_SETFL, ::fcntl(stdin_end, F_GETFL) | O_NONBLOCK);
        }
    } else if (process.input == Input::failing_device) {
        int other_side = -1;
        if (::openpty(&stdin_end, &other_side, nullptr, nullptr, nullptr) != 0) {
            throw std::runtime_error("openpty");
        }
        ::close(other_side); // from now on, reads of the master side fail with EIO
    }
    int stdout_pipe[2] = {-1, -1};
    if (process.output == Output::broken_pipe) {
        if (::pipe(stdout_pipe) != 0) {
            throw std::runtime_error("pipe");
        }
        ::close(stdout_pipe[0]); // nobody will ever read: every write meets a broken pipe
    }
    const std::string dir = process.dir.string();
    const std::string stdin_path =
        (process.input == Input::bytes ? in_path : process.stdin_path).string();

    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("fork");
    }
    if (pid == 0) {
        // In the child: only async-signal-safe calls until exec. The signals as a judge's shell
        // would leave them.
        ::signal(SIGPIPE, SIG_DFL);
        ::signal(SIGXFSZ, SIG_DFL);
        if (!dir.empty() && ::chdir(dir.c_str()) != 0) {
            ::_exit(127);
        }
        // Opened files move onto 0, 1 and 2.
        const auto onto = [](int fd, int target) {
            if (fd >= 0 && fd != target) {
                ::dup2(fd, target);
                ::close(fd);
            }
        };
        onto(::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        switch (process.output) {
        case Output::captured:
            onto(::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            break;
        case Output::closed:
            ::close(1);
            break;
        case Output::full:
            onto(::open("/dev/full", O_WRONLY), 1);
            break;
        case Output::broken_pipe:
            onto(stdout_pipe[1], 1);
            break;
        }
        if (process.input == Input::closed) {
            ::close(0);
        } else if (stdin_end >= 0) {
            onto(stdin_end, 0);
        } else {
            const int flags = process.input == Input::write_only ? O_WRONLY : O_RDONLY;
            onto(::open(stdin_path.c_str(), flags), 0);
        }
        // Nothing else inherited (the test runner's own descriptors among them): a limit on
        // descriptors must leave the program exactly the ones it says.
        for (int fd = 3; fd < 1024; ++fd) {
            ::close(fd);
        }
        for (const Limit& limit : process.limits) {
            rlimit value{};
            ::getrlimit(limit.resource, &value);
            value.rlim_cur = limit.value;
            if (::setrlimit(limit.resource, &value) != 0) {
                ::_exit(126);
            }
        }
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }

    if (stdin_end >= 0) {
        ::close(stdin_end);
    }
    if (stdout_pipe[1] >= 0) {
        ::close(stdout_pipe[1]);
    }
    int writer = kept_end;
    std::string bytes = process.stdin_bytes;
    if (!process.fifo.empty()) {
        writer = open_writer(process.dir / process.fifo, pid, process.patience);
        bytes = process.fifo_bytes;
    }
    write_whole(writer, bytes);
    if (process.feed) {
        process.feed();
    }
    Ended ended;
    int wstatus = 0;
    if (process.patience.count() == 0) {
        while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
        }
    } else {
        const auto give_up = std::chrono::steady_clock::now() + process.patience;
        pid_t done = 0;
        while ((done = ::waitpid(pid, &wstatus, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (done == 0) {
            ended.outlived = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
        }
    }
    if (writer >= 0) {
        ::close(writer);
    }
    if (kept_end >= 0 && kept_end != writer) {
        ::close(kept_end);
    }
    if (WIFEXITED(wstatus)) {
        ended.status = WEXITSTATUS(wstatus);
    } else if (WIFSIGNALED(wstatus)) {
        ended.signal = WTERMSIG(wstatus);
    }
    if (process.output == Output::captured) {
        ended.out = read_all(out_path);
    }
    ended.err = read_all(err_path);
    return ended;
}

} // namespace dravochk::test
