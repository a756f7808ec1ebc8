// A bounded fork bomb: 200 children that wait, at most 20 seconds, then the right answer two
// seconds later (time for a watch that looks now and then to see them). How many forks succeeded
// goes to the file that DRAVOCHK_TRACE names.
#include "solve.inc"
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
int main() {
    long long S, X, Y, Z, a[4];
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    int forked = 0;
    for (; forked < 200; ++forked) {
        const pid_t pid = fork();
        if (pid < 0)
            break;
        if (pid == 0) {
            alarm(20);
            for (;;)
                pause();
        }
    }
    if (std::FILE* trace = std::fopen(std::getenv("DRAVOCHK_TRACE"), "a")) {
        std::fprintf(trace, "forks %d\n", forked);
        std::fclose(trace);
    }
    if (forked < 200)
        return 3;
    sleep(2);
    solve(S, X, Y, Z, a);
    std::printf("%lld %lld %lld %lld\n", a[0], a[1], a[2], a[3]);
}
