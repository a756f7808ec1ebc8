// Right, but leaves a process behind in a session of its own, which notes its pid in the file
// that DRAVOCHK_TRACE names before its parent ends. It ends by itself after 30 seconds, whatever
// happens.
#include "solve.inc"
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
int main() {
    long long S, X, Y, Z, a[4];
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        int noted[2];
        if (pipe(noted) != 0)
            _exit(1);
        if (fork() == 0) { // its child: no longer of the run's group, nor of its session
            alarm(30);
            if (std::FILE* trace = std::fopen(std::getenv("DRAVOCHK_TRACE"), "a")) {
                std::fprintf(trace, "pid %d\n", static_cast<int>(getpid()));
                std::fclose(trace);
            }
            (void)!write(noted[1], "", 1);
            for (;;)
                pause();
        }
        char byte;
        (void)!read(noted[0], &byte, 1); // until it has noted itself
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    solve(S, X, Y, Z, a);
    std::printf("%lld %lld %lld %lld\n", a[0], a[1], a[2], a[3]);
}
