// Appended by tools/mutants.py to a solution (or a mutant of one) whose main() it renamed to
// solution_main(). Without arguments the program is the solution itself. With a file of lines
// "S X Y Z R", R the least remainder, it calls solve() on each task in turn and stops at the
// first whose answer differs from it: counts outside 32 bits, counts that do not leave the stated
// remainder, a remainder other than R, more CPU than a task may take (two seconds, or the
// milliseconds given after the file), or a crash. It prints "equal", or "differs" with the task
// and what was wrong. The first 200 tasks then go again through the program's own main().
//
// A judge starts a solution afresh for every test, but here one process runs task after task,
// so what a solution keeps between calls (a static counter of turns, a table left filled) would
// carry over from one task into the next. The tasks are therefore run in a child process, and a
// task that fails after others ran in the same child is run again first in a fresh one: only a
// failure of a task run first counts, and the tasks after it go on in that fresh child.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace dravochk_driver {

struct Task {
    long long S, X, Y, Z, R;
};

std::vector<Task> tasks;
long current = 0;   // the task being run, for the signal handlers
int result_fd = -1; // where a child writes "INDEX differs TASK WHAT"
char task_text[96];

// Writes "INDEX differs TASK WHAT" and ends the child, from a signal's handler.
void stop(const char* tail) {
    char line[192];
    const int length =
        std::snprintf(line, sizeof line, "%ld differs %s%s", current, task_text, tail);
    if (length > 0 && write(result_fd, line, static_cast<std::size_t>(length)) < 0)
        _exit(4);
    _exit(3);
}

void out_of_time(int) {
    stop(" time\n");
}

void crashed(int) {
    stop(" crash\n");
}

void timer(long milliseconds) {
    itimerval value;
    std::memset(&value, 0, sizeof value);
    value.it_value.tv_sec = milliseconds / 1000;
    value.it_value.tv_usec = milliseconds % 1000 * 1000;
    setitimer(ITIMER_PROF, &value, nullptr);
}

bool fits(long long value) {
    return value >= -2147483648LL && value <= 2147483647LL;
}

// What is wrong with an answer to the task, or nothing.
const char* fault_of(const Task& t, long long n0, long long n1, long long n2, long long r) {
    if (!fits(n0) || !fits(n1) || !fits(n2) || !fits(r))
        return "outside-32-bits";
    if ((__int128)t.S - (__int128)n0 * t.X - (__int128)n1 * t.Y - (__int128)n2 * t.Z != r)
        return "inconsistent";
    if (r != t.R)
        return "not-least";
    return nullptr;
}

// The answer to task `t` through the program's own main(), its input and output in files.
const char* through_main(const Task& t, long long n[4], const char* input, const char* output) {
    std::FILE* in = std::fopen(input, "w");
    if (in == nullptr || std::fprintf(in, "%s\n", task_text) < 0 || std::fclose(in) != 0)
        return "driver";
    if (std::freopen(input, "r", stdin) == nullptr || std::freopen(output, "w", stdout) == nullptr)
        return "driver";
    const int status = solution_main();
    std::fflush(stdout);
    std::FILE* out = std::fopen(output, "r");
    if (out == nullptr)
        return "driver";
    const bool read = std::fscanf(out, "%lld %lld %lld %lld", &n[0], &n[1], &n[2], &n[3]) == 4;
    std::fclose(out);
    if (status != 0 || !read)
        return "output";
    return fault_of(t, n[0], n[1], n[2], n[3]);
}

// In a child: tasks from `from` to `to`, each by solve() or by main(), until one fails.
void run_tasks(long from, long to, bool by_main, long milliseconds, const char* input,
               const char* output) {
    std::signal(SIGPROF, out_of_time);
    for (const int crash : {SIGABRT, SIGSEGV, SIGFPE, SIGBUS, SIGILL})
        std::signal(crash, crashed);
    for (current = from; current < to; ++current) {
        const Task& t = tasks[static_cast<std::size_t>(current)];
        std::snprintf(task_text, sizeof task_text, "%lld %lld %lld %lld", t.S, t.X, t.Y, t.Z);
        long long n[4] = {0, 0, 0, 0};
        timer(milliseconds);
        const char* fault = nullptr;
        if (by_main) {
            fault = through_main(t, n, input, output);
        } else {
            const Answer answer = solve(t.S, t.X, t.Y, t.Z);
            n[0] = answer.n[0], n[1] = answer.n[1], n[2] = answer.n[2], n[3] = answer.r;
            fault = fault_of(t, n[0], n[1], n[2], n[3]);
        }
        timer(0);
        if (fault != nullptr) {
            char line[256];
            const int length =
                std::snprintf(line, sizeof line, "%ld differs %s %s %lld %lld %lld %lld\n", current,
                              task_text, fault, n[0], n[1], n[2], n[3]);
            if (length > 0 && write(result_fd, line, static_cast<std::size_t>(length)) < 0)
                _exit(4);
            _exit(1);
        }
    }
    _exit(0);
}

// The tasks from `from` to `to`: "equal", or the first that fails when run first in a fresh
// process, into `verdict`. False when the run itself broke.
bool run_fresh(long from, long to, bool by_main, long milliseconds, const char* input,
               const char* output, char* verdict, std::size_t size) {
    while (from < to) {
        int channel[2];
        if (pipe(channel) != 0)
            return false;
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child < 0)
            return false;
        if (child == 0) {
            close(channel[0]);
            result_fd = channel[1];
            run_tasks(from, to, by_main, milliseconds, input, output);
        }
        close(channel[1]);
        char line[256];
        std::size_t got = 0;
        for (ssize_t n; got < sizeof line - 1 &&
                        (n = read(channel[0], line + got, sizeof line - 1 - got)) > 0;)
            got += static_cast<std::size_t>(n);
        line[got] = '\0';
        close(channel[0]);
        int status = 0;
        if (waitpid(child, &status, 0) != child)
            return false;
        if (got == 0) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                std::snprintf(verdict, size, "equal\n");
            } else {
                std::snprintf(verdict, size, "differs (exit status %d on some task)\n",
                              WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
            }
            return true;
        }
        char* rest = nullptr;
        const long failed = std::strtol(line, &rest, 10);
        if (rest == line || *rest != ' ' || failed < from || failed >= to)
            return false;
        if (failed == from) { // run first in a fresh process: a failure of its own
            std::snprintf(verdict, size, "%s", rest + 1);
            return true;
        }
        from = failed; // again, first in a fresh process
    }
    std::snprintf(verdict, size, "equal\n");
    return true;
}

} // namespace dravochk_driver

int main(int argc, char** argv) {
    using namespace dravochk_driver;
    if (argc < 2)
        return solution_main();
    std::FILE* file = std::fopen(argv[1], "r");
    if (file == nullptr)
        return 2;
    long milliseconds = 2000;
    if (argc > 2 && std::sscanf(argv[2], "%ld", &milliseconds) != 1)
        return 2;
    for (Task t; std::fscanf(file, "%lld %lld %lld %lld %lld", &t.S, &t.X, &t.Y, &t.Z, &t.R) == 5;)
        tasks.push_back(t);
    std::fclose(file);
    char input[] = "/tmp/dravochk-driver-XXXXXX";
    char output[] = "/tmp/dravochk-driver-XXXXXX";
    const int input_fd = mkstemp(input), output_fd = mkstemp(output);
    if (input_fd < 0 || output_fd < 0)
        return 2;
    close(input_fd);
    close(output_fd);
    char verdict[256];
    const long count = static_cast<long>(tasks.size());
    // Every task by solve(), then the first ones through main(): what solve() returns must also
    // be what main() writes (a count of a type main() does not expect prints garbage).
    bool ran = run_fresh(0, count, false, milliseconds, input, output, verdict, sizeof verdict);
    if (ran && std::strcmp(verdict, "equal\n") == 0)
        ran = run_fresh(0, count < 200 ? count : 200, true, milliseconds, input, output, verdict,
                        sizeof verdict);
    unlink(input);
    unlink(output);
    if (!ran)
        return 2;
    std::fputs(verdict, stdout);
    return std::strcmp(verdict, "equal\n") == 0 ? 0 : 1;
}
