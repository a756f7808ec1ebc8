// Appended by tools/mutants.py to a solution (or a mutant of one) whose main() it renamed to
// solution_main(). Without arguments the program is the solution itself. With a file of lines
// "S X Y Z R", R the least remainder, it calls solve() on each task in turn and stops at the
// first whose answer differs from it: counts outside 32 bits, counts that do not leave the stated
// remainder, a remainder other than R, more CPU than a task may take (two seconds, or the
// milliseconds given after the file), or a crash. It prints "equal", or "differs" with the task
// and what was wrong. The first 200 tasks then go again through the program's own main().

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/time.h>
#include <unistd.h>

static char dravochk_task[96];
static int dravochk_out = 1; // where the verdict goes while main() writes into a file

// Writes "differs TASK WHAT" and ends the run, from a signal's handler.
static void dravochk_stop(const char* tail, std::size_t length) {
    const char head[] = "differs ";
    if (write(dravochk_out, head, sizeof head - 1) < 0 ||
        write(dravochk_out, dravochk_task, std::strlen(dravochk_task)) < 0 ||
        write(dravochk_out, tail, length) < 0) {
        _exit(4);
    }
    _exit(3);
}

static void dravochk_out_of_time(int) {
    const char tail[] = " time\n";
    dravochk_stop(tail, sizeof tail - 1);
}

static void dravochk_crashed(int) {
    const char tail[] = " crash\n";
    dravochk_stop(tail, sizeof tail - 1);
}

static void dravochk_timer(long milliseconds) {
    itimerval timer;
    std::memset(&timer, 0, sizeof timer);
    timer.it_value.tv_sec = milliseconds / 1000;
    timer.it_value.tv_usec = milliseconds % 1000 * 1000;
    setitimer(ITIMER_PROF, &timer, nullptr);
}

static bool dravochk_fits(long long value) {
    return value >= -2147483648LL && value <= 2147483647LL;
}

// What is wrong with an answer to the task, or nothing.
static const char* dravochk_fault(long long S, long long X, long long Y, long long Z, long long R,
                                  long long n0, long long n1, long long n2, long long r) {
    if (!dravochk_fits(n0) || !dravochk_fits(n1) || !dravochk_fits(n2) || !dravochk_fits(r))
        return "outside-32-bits";
    if ((__int128)S - (__int128)n0 * X - (__int128)n1 * Y - (__int128)n2 * Z != r)
        return "inconsistent";
    if (r != R)
        return "not-least";
    return nullptr;
}

int main(int argc, char** argv) {
    if (argc < 2)
        return solution_main();
    std::FILE* tasks = std::fopen(argv[1], "r");
    if (tasks == nullptr)
        return 2;
    long milliseconds = 2000;
    if (argc > 2 && std::sscanf(argv[2], "%ld", &milliseconds) != 1)
        return 2;
    std::signal(SIGPROF, dravochk_out_of_time);
    for (const int crash : {SIGABRT, SIGSEGV, SIGFPE, SIGBUS, SIGILL})
        std::signal(crash, dravochk_crashed);
    long long S, X, Y, Z, R;
    while (std::fscanf(tasks, "%lld %lld %lld %lld %lld", &S, &X, &Y, &Z, &R) == 5) {
        std::snprintf(dravochk_task, sizeof dravochk_task, "%lld %lld %lld %lld", S, X, Y, Z);
        dravochk_timer(milliseconds);
        const Answer answer = solve(S, X, Y, Z);
        dravochk_timer(0);
        const long long n0 = answer.n[0], n1 = answer.n[1], n2 = answer.n[2], r = answer.r;
        if (const char* fault = dravochk_fault(S, X, Y, Z, R, n0, n1, n2, r)) {
            std::printf("differs %s %s %lld %lld %lld %lld\n", dravochk_task, fault, n0, n1, n2, r);
            return 1;
        }
    }
    // The first tasks again through the program's own main(), its input and output in files:
    // what solve() returns must also be what main() writes (a count of a type main() does not
    // expect prints garbage).
    char input[] = "/tmp/dravochk-driver-XXXXXX";
    char output[] = "/tmp/dravochk-driver-XXXXXX";
    const int input_fd = mkstemp(input), output_fd = mkstemp(output);
    dravochk_out = dup(1);
    if (input_fd < 0 || output_fd < 0 || dravochk_out < 0)
        return 2;
    close(input_fd);
    close(output_fd);
    std::rewind(tasks);
    const char* fault = nullptr;
    long long n0 = 0, n1 = 0, n2 = 0, r = 0;
    for (int turn = 0; turn < 200 && fault == nullptr &&
                       std::fscanf(tasks, "%lld %lld %lld %lld %lld", &S, &X, &Y, &Z, &R) == 5;
         ++turn) {
        std::snprintf(dravochk_task, sizeof dravochk_task, "%lld %lld %lld %lld", S, X, Y, Z);
        std::FILE* in = std::fopen(input, "w");
        if (in == nullptr || std::fprintf(in, "%s\n", dravochk_task) < 0 || std::fclose(in) != 0)
            return 2;
        if (std::freopen(input, "r", stdin) == nullptr ||
            std::freopen(output, "w", stdout) == nullptr)
            return 2;
        dravochk_timer(milliseconds);
        const int status = solution_main();
        dravochk_timer(0);
        std::fflush(stdout);
        std::FILE* out = std::fopen(output, "r");
        if (out == nullptr)
            return 2;
        if (status != 0 || std::fscanf(out, "%lld %lld %lld %lld", &n0, &n1, &n2, &r) != 4)
            fault = "output";
        else
            fault = dravochk_fault(S, X, Y, Z, R, n0, n1, n2, r);
        std::fclose(out);
    }
    std::fflush(stdout);
    dup2(dravochk_out, 1);
    unlink(input);
    unlink(output);
    if (fault != nullptr) {
        std::printf("differs %s %s %lld %lld %lld %lld\n", dravochk_task, fault, n0, n1, n2, r);
        return 1;
    }
    std::printf("equal\n");
    return 0;
}
