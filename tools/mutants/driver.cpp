// Appended by tools/mutants.py to a solution (or a mutant of one) whose main() it renamed to
// solution_main(). Without arguments the program is the solution itself. With a file of lines
// "S X Y Z R", R the least remainder, it calls solve() on each task in turn and stops at the
// first whose answer differs from it: counts outside 32 bits, counts that do not leave the stated
// remainder, a remainder other than R, more CPU than a task may take (two seconds, or the
// milliseconds given after the file), or a crash. It prints "equal", or "differs" with the task
// and what was wrong.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/time.h>
#include <unistd.h>

static char dravochk_task[96];

// Writes "differs TASK WHAT" and ends the run, from a signal's handler.
static void dravochk_stop(const char* tail, std::size_t length) {
    const char head[] = "differs ";
    if (write(1, head, sizeof head - 1) < 0 ||
        write(1, dravochk_task, std::strlen(dravochk_task)) < 0 || write(1, tail, length) < 0) {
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
        const char* fault = nullptr;
        if (!dravochk_fits(n0) || !dravochk_fits(n1) || !dravochk_fits(n2) || !dravochk_fits(r))
            fault = "outside-32-bits";
        else if ((__int128)S - (__int128)n0 * X - (__int128)n1 * Y - (__int128)n2 * Z != r)
            fault = "inconsistent";
        else if (r != R)
            fault = "not-least";
        if (fault != nullptr) {
            std::printf("differs %s %s %lld %lld %lld %lld\n", dravochk_task, fault, n0, n1, n2, r);
            return 1;
        }
    }
    std::printf("equal\n");
    return 0;
}
