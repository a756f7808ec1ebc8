#include "run/sandbox.hpp"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>

namespace dravochk::run {
namespace {

using Clock = std::chrono::steady_clock;

sigset_t waited_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGCHLD);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

// What the child reports through its pipe when it cannot get as far as exec.
struct ChildFailure {
    int step = 0; // an index into failure_steps
    int error = 0;
};
constexpr std::array<const char*, 7> failure_steps{
    "open its standard input",  "open its standard output", "open its standard error",
    "enter its working folder", "set its limits",           "start it",
    "join its control group",
};

// The C library's text for an error number.
std::string error_text(int error) {
    return std::strerror(error); // NOLINT(concurrency-mt-unsafe): one thread
}

// Everything the child needs, prepared before fork: after it the child only makes system calls.
struct Prepared {
    std::vector<std::string> arguments; // copies, since exec takes them as char*
    std::vector<char*> argv;
    const char* input = nullptr;
    const char* output = nullptr;
    const char* errors = nullptr;
    const char* folder = nullptr;
    std::vector<const char*> join; // the cgroup.procs files it writes itself into
};

// Fills `prepared`, which must not move afterwards: it points into itself and into `launch`.
void prepare(const Launch& launch, const RunGroup& group, Prepared& prepared) {
    for (const std::string& file : group.join_files()) {
        prepared.join.push_back(file.c_str());
    }
    prepared.arguments = launch.argv;
    for (std::string& arg : prepared.arguments) {
        prepared.argv.push_back(arg.data());
    }
    prepared.argv.push_back(nullptr);
    const auto or_null = [](const std::string& path) {
        return path.empty() ? "/dev/null" : path.c_str();
    };
    prepared.input = or_null(launch.input);
    prepared.output = or_null(launch.output);
    prepared.errors = or_null(launch.errors);
    prepared.folder = launch.folder.empty() ? nullptr : launch.folder.c_str();
}

// Lowers a limit to `value`, or as far as the hard limit allows.
bool limit(int resource, std::uint64_t soft, std::uint64_t hard) {
    rlimit current{};
    if (getrlimit(resource, &current) != 0) {
        return false;
    }
    const auto cap = [&](std::uint64_t value) {
        // A limit beyond what rlim_t holds (a 32-bit build given more than 4 GiB) is no limit.
        const rlim_t wanted = value >= std::numeric_limits<rlim_t>::max()
                                  ? RLIM_INFINITY
                                  : static_cast<rlim_t>(value);
        return current.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, current.rlim_max);
    };
    const rlimit wanted{cap(soft), cap(hard)};
    return setrlimit(resource, &wanted) == 0;
}

[[noreturn]] void fail_in_child(int pipe_end, int step) {
    const ChildFailure failure{step, errno};
    // Nothing is left to do if this fails: the parent then sees a program that exited with 127.
    const ssize_t written = write(pipe_end, &failure, sizeof failure);
    (void)written;
    _exit(127);
}

bool redirect(const char* path, int flags, int target) {
    const int descriptor = open(path, flags, 0644);
    if (descriptor < 0) {
        return false;
    }
    if (descriptor != target) {
        if (dup2(descriptor, target) < 0) {
            return false;
        }
        close(descriptor);
    }
    return true;
}

[[noreturn]] void child(const Prepared& prepared, const Launch& launch, const sigset_t& mask,
                        int pipe_end, pid_t runner) {
    (void)setpgid(0, 0);
    // Should the runner itself be killed (SIGKILL cannot be caught), its program goes with it.
    (void)prctl(PR_SET_PDEATHSIG, SIGKILL, 0L, 0L, 0L);
    if (getppid() != runner) {
        _exit(127);
    }
    for (const char* join : prepared.join) {
        const int descriptor = open(join, O_WRONLY | O_CLOEXEC);
        if (descriptor < 0 || write(descriptor, "0", 1) != 1) {
            fail_in_child(pipe_end, 6);
        }
        close(descriptor);
    }
    // What we ignore, the program gets as the default: a broken pipe or a file-size limit ends
    // it, as on a judge.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (const int sig : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP, SIGCHLD}) {
        (void)sigaction(sig, &fallback, nullptr);
    }
    (void)pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    if (!redirect(prepared.input, O_RDONLY, 0)) {
        fail_in_child(pipe_end, 0);
    }
    if (!redirect(prepared.output, O_WRONLY | O_CREAT | O_TRUNC, 1)) {
        fail_in_child(pipe_end, 1);
    }
    if (!redirect(prepared.errors, O_WRONLY | O_CREAT | O_TRUNC, 2)) {
        fail_in_child(pipe_end, 2);
    }
    if (prepared.folder != nullptr && chdir(prepared.folder) != 0) {
        fail_in_child(pipe_end, 3);
    }
    const Limits& limits = launch.limits;
    bool limited = limit(RLIMIT_CORE, 0, 0);
    if (limits.cpu_seconds > 0) {
        limited = limited && limit(RLIMIT_CPU, limits.cpu_seconds, limits.cpu_seconds + 1);
    }
    if (limits.address_space > 0) {
        limited = limited && limit(RLIMIT_AS, limits.address_space, limits.address_space);
    }
    if (limits.stack > 0) {
        limited = limited && limit(RLIMIT_STACK, limits.stack, limits.stack);
    }
    if (limits.file_size > 0) {
        limited = limited && limit(RLIMIT_FSIZE, limits.file_size, limits.file_size);
    }
    if (!limited) {
        fail_in_child(pipe_end, 4);
    }
    if (launch.search_path) {
        execvp(prepared.argv[0], prepared.argv.data());
    } else {
        execv(prepared.argv[0], prepared.argv.data());
    }
    fail_in_child(pipe_end, 5);
}

struct Running {
    std::size_t index = 0;
    pid_t pid = -1;
    Clock::time_point started;
    bool wall_killed = false;
    bool resident_killed = false;
    bool processes_killed = false;
    RunGroup group; // its cgroup
    Watch watch;    // its processes, with the subreaper
};

// Starts a launch in `group`; the pid, or -1 with `ended` saying why not.
pid_t start(const Launch& launch, const RunGroup& group, const sigset_t& mask, Ended& ended) {
    Prepared prepared;
    prepare(launch, group, prepared);
    std::array<int, 2> pipe_ends{};
    if (pipe2(pipe_ends.data(), O_CLOEXEC) != 0) {
        ended.error = "cannot make a pipe: " + error_text(errno);
        return -1;
    }
    const pid_t runner = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipe_ends[0]);
        child(prepared, launch, mask, pipe_ends[1], runner);
    }
    const int fork_error = errno;
    close(pipe_ends[1]);
    if (pid < 0) {
        close(pipe_ends[0]);
        ended.error = "cannot fork: " + error_text(fork_error);
        return -1;
    }
    (void)setpgid(pid, pid); // also here, so that it holds before we may kill the group
    ChildFailure failure{};
    long got = 0;
    do {
        got = read(pipe_ends[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    close(pipe_ends[0]);
    if (got == static_cast<long>(sizeof failure)) {
        int status = 0;
        (void)waitpid(pid, &status, 0);
        const auto step = static_cast<std::size_t>(failure.step);
        ended.error = std::string("cannot ") +
                      (step < failure_steps.size() ? failure_steps.at(step) : "start it") + ": " +
                      error_text(failure.error);
        return -1;
    }
    return pid;
}

std::uint64_t resident_bytes(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/statm";
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return 0;
    }
    std::array<char, 128> text{};
    const long got = read(descriptor, text.data(), text.size() - 1);
    close(descriptor);
    if (got <= 0) {
        return 0;
    }
    // "size resident shared ...", in pages.
    const char* at = std::strchr(text.data(), ' ');
    if (at == nullptr) {
        return 0;
    }
    std::uint64_t pages = 0;
    for (++at; *at >= '0' && *at <= '9'; ++at) {
        pages = pages * 10 + static_cast<std::uint64_t>(*at - '0');
    }
    const long page = sysconf(_SC_PAGESIZE);
    return pages * static_cast<std::uint64_t>(page > 0 ? page : 4096);
}

std::uint64_t microseconds(const timeval& time) {
    return static_cast<std::uint64_t>(time.tv_sec) * 1000000U +
           static_cast<std::uint64_t>(time.tv_usec);
}

RunFacts facts_of(const Running& running, const Launch& launch, int status, const rusage& usage) {
    RunFacts facts;
    facts.cpu_us = microseconds(usage.ru_utime) + microseconds(usage.ru_stime);
    // KiB on Linux; glibc declares the field inside a union.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access)
    facts.peak_kib = static_cast<std::uint64_t>(usage.ru_maxrss);
    if (running.wall_killed) {
        facts.ending = Ending::wall_limit;
    } else if (running.resident_killed) {
        facts.ending = Ending::memory;
    } else if (running.processes_killed) {
        facts.ending = Ending::processes;
    } else if (WIFEXITED(status)) {
        facts.ending = Ending::exited;
        facts.code = WEXITSTATUS(status);
    } else {
        const int sig = WTERMSIG(status);
        facts.code = sig;
        const bool at_hard_limit = launch.limits.cpu_seconds > 0 && sig == SIGKILL &&
                                   facts.cpu_us >= launch.limits.cpu_seconds * 1000000U;
        if (sig == SIGXCPU || at_hard_limit) {
            facts.ending = Ending::cpu_limit;
        } else if (sig == SIGXFSZ) {
            facts.ending = Ending::file_limit;
        } else {
            facts.ending = Ending::signal;
        }
    }
    return facts;
}

// Kills every process of a run whose program has ended (a zombie, so that its group's id is
// still its own) or is to end.
void kill_run(const Running& r, const Container& container, const std::vector<ProcessSeen>& all) {
    (void)kill(-r.pid, SIGKILL);
    if (container.mode() == Mode::subreaper) {
        r.watch.kill_all(all);
    } else {
        r.group.kill_all();
    }
}

// With the subreaper, what a run left behind comes to us: kills and reaps every child of ours
// that is not a running program nor a process of a running one. With nothing running, waits
// until no child is left.
void reap_orphans(const std::vector<Running>& running, const std::vector<ProcessSeen>& all) {
    const pid_t self = getpid();
    for (const ProcessSeen& process : all) {
        if (process.parent != self ||
            std::any_of(running.begin(), running.end(),
                        [&](const Running& r) { return r.pid == process.pid; })) {
            continue;
        }
        if (process.zombie) {
            int status = 0;
            (void)waitpid(process.pid, &status, WNOHANG);
        } else if (std::none_of(running.begin(), running.end(),
                                [&](const Running& r) { return r.watch.holds(process); })) {
            (void)kill(process.pid, SIGKILL);
        }
    }
}

void reap_every_orphan() {
    for (int round = 0; round < 2000; ++round) {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid < 0 && errno == ECHILD) {
            return;
        }
        if (pid <= 0) {
            reap_orphans({}, processes_now());
            const timespec pause{0, 1000000L};
            (void)nanosleep(&pause, nullptr);
        }
    }
}

void kill_all(std::vector<Running>& running, const Container& container) {
    const std::vector<ProcessSeen> none;
    for (const Running& r : running) {
        kill_run(r, container, container.mode() == Mode::subreaper ? processes_now() : none);
    }
    for (const Running& r : running) {
        int status = 0;
        while (waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    running.clear();
    if (container.mode() == Mode::subreaper) {
        reap_every_orphan();
    }
}

// The processes a kill must reach besides the run's group: with the subreaper, those found in
// /proc now; with cgroups, none (the group holds them all).
std::vector<ProcessSeen> processes_for(const Container& container) {
    return container.mode() == Mode::subreaper ? processes_now() : std::vector<ProcessSeen>();
}

// Starts launches from `next` on until `parallel` of them run; one that cannot start is
// finished at once, as not started.
void start_more(const SignalGuard& guard, const Container& container,
                const std::vector<Launch>& launches, unsigned parallel, std::vector<Ended>& ended,
                std::vector<Running>& running, std::size_t& next,
                const std::function<void()>& finish) {
    while (next < launches.size() && running.size() < std::max(parallel, 1U)) {
        const std::size_t index = next++;
        const Limits& limits = launches[index].limits;
        Running started;
        started.index = index;
        if (!started.group.make(container, "run-" + std::to_string(index),
                                {limits.memory_total, limits.processes}, ended[index].error)) {
            ended[index].facts.ending = Ending::not_started;
            finish();
            continue;
        }
        started.pid = start(launches[index], started.group, guard.previous(), ended[index]);
        if (started.pid < 0) {
            ended[index].facts.ending = Ending::not_started;
            finish();
            continue;
        }
        started.started = Clock::now();
        running.push_back(std::move(started));
    }
}

// With the subreaper, each run's processes are found in /proc: kills the runs over their
// memory or process limits and reaps the orphans the runs left.
void watch_runs(const Container& container, const std::vector<Launch>& launches,
                std::vector<Running>& running) {
    const std::vector<ProcessSeen> all = processes_now();
    for (Running& r : running) {
        const Limits& limits = launches[r.index].limits;
        const Watch::Now now = r.watch.look(r.pid, all);
        if (r.wall_killed || r.resident_killed || r.processes_killed) {
            continue;
        }
        if (limits.memory_total > 0 && now.resident > limits.memory_total) {
            r.resident_killed = true;
            kill_run(r, container, all);
        } else if (limits.processes > 0 && now.count > limits.processes) {
            r.processes_killed = true;
            kill_run(r, container, all);
        }
    }
    reap_orphans(running, all);
}

// Whether the run's first process has ended. WNOWAIT: the ended child stays a zombie, so its pid
// (and its group's id) cannot be taken by another process before the group is killed.
bool has_ended(const Running& r) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(r.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == r.pid; // NOLINT(cppcoreguidelines-pro-type-union-access)
}

// Kills what is left of an ended run, reaps its first process and gives the run's facts.
RunFacts collect(Running& r, const Launch& launch, const Container& container) {
    std::vector<ProcessSeen> all;
    if (container.mode() == Mode::subreaper) {
        all = processes_now();
        (void)r.watch.look(r.pid, all);
    }
    kill_run(r, container, all);
    int status = 0;
    rusage usage{};
    while (wait4(r.pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const SharedUse use = r.group.use();
    RunFacts facts = facts_of(r, launch, status, usage);
    if (use.out_of_memory && facts.ending != Ending::wall_limit) {
        facts.ending = Ending::memory; // the cgroup's limit killed one of them
    }
    r.group.remove();
    return facts;
}

// Kills a run still going past its wall clock or resident memory limit. Whether its memory is
// being watched, which calls for a shorter pause.
bool enforce_limits(Running& r, const Launch& launch, const Container& container) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - r.started);
    const bool killed = r.wall_killed || r.resident_killed || r.processes_killed;
    if (launch.limits.wall_ms > 0 && !killed &&
        static_cast<std::uint64_t>(elapsed.count()) >= launch.limits.wall_ms) {
        r.wall_killed = true;
        kill_run(r, container, processes_for(container));
    }
    bool watching = false;
    if (launch.limits.resident > 0 && !killed && !r.wall_killed) {
        watching = true;
        if (resident_bytes(r.pid) > launch.limits.resident) {
            r.resident_killed = true;
            kill_run(r, container, processes_for(container));
        }
    }
    return watching;
}

} // namespace

SignalGuard::SignalGuard() {
    const sigset_t set = waited_signals();
    (void)pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

SignalGuard::~SignalGuard() {
    (void)pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

int run_all(const SignalGuard& guard, const std::vector<Launch>& launches, unsigned parallel,
            std::vector<Ended>& ended, const std::function<void(std::size_t)>& done) {
    const Container container;
    return run_all(guard, container, launches, parallel, ended, done);
}

int run_all(const SignalGuard& guard, const Container& container,
            const std::vector<Launch>& launches, unsigned parallel, std::vector<Ended>& ended,
            const std::function<void(std::size_t)>& done) {
    ended.assign(launches.size(), Ended{});
    std::vector<Running> running;
    Clock::time_point last_scan;
    std::size_t next = 0;
    std::size_t finished = 0;
    const sigset_t waited = waited_signals();
    const std::function<void()> finish = [&] {
        ++finished;
        if (done) {
            done(finished);
        }
    };
    while (next < launches.size() || !running.empty()) {
        start_more(guard, container, launches, parallel, ended, running, next, finish);

        // With the subreaper, each run's processes are found in /proc, a few times a second.
        if (container.mode() == Mode::subreaper && !running.empty() &&
            Clock::now() - last_scan >= std::chrono::milliseconds(5)) {
            last_scan = Clock::now();
            watch_runs(container, launches, running);
        }

        bool watching = false;
        for (auto it = running.begin(); it != running.end();) {
            const Launch& launch = launches[it->index];
            if (has_ended(*it)) {
                ended[it->index].facts = collect(*it, launch, container);
                it = running.erase(it);
                finish();
                continue;
            }
            watching = enforce_limits(*it, launch, container) || watching;
            ++it;
        }
        if (running.empty()) {
            continue;
        }
        // A child's end wakes us at once; the pause is for the clocks and the memory watch.
        watching = watching || container.mode() == Mode::subreaper;
        const timespec pause{0, watching ? 2000000L : 20000000L};
        siginfo_t info{};
        const int sig = sigtimedwait(&waited, &info, &pause);
        if (sig == SIGINT || sig == SIGTERM || sig == SIGHUP) {
            kill_all(running, container);
            return sig;
        }
    }
    if (container.mode() == Mode::subreaper) {
        reap_every_orphan();
    }
    return 0;
}

} // namespace dravochk::run
