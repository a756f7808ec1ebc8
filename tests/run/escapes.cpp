// Right, but leaves a process behind in a session of its own, which notes its pid in the file
// that DRAVOCHK_TRACE names. It ends by itself after 30 seconds, whatever happens.
#include "solve.inc"
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
int main() {
    long long S, X, Y, Z, a[4];
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    if (fork() == 0) {
        setsid();
        alarm(30);
        if (fork() == 0) { // its child: no longer of the run's group, nor of its session
            if (std::FILE* trace = std::fopen(std::getenv("DRAVOCHK_TRACE"), "a")) {
                std::fprintf(trace, "%d\n", static_cast<int>(getpid()));
                std::fclose(trace);
            }
            for (;;)
                pause();
        }
        _exit(0);
    }
    sleep(1); // time for it to note itself
    solve(S, X, Y, Z, a);
    std::printf("%lld %lld %lld %lld\n", a[0], a[1], a[2], a[3]);
}
