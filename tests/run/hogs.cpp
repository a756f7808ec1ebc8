// Right, after four children have each held 200 MiB for a while: within a per-process limit of
// 256 MiB, but four times over it together.
#include "solve.inc"
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
int main() {
    long long S, X, Y, Z, a[4];
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    for (int i = 0; i < 4; ++i) {
        if (fork() == 0) {
            const std::size_t size = std::size_t{200} << 20;
            // volatile: every page is written, not left to the optimiser.
            volatile char* block = static_cast<char*>(std::malloc(size));
            if (block == nullptr)
                _exit(1);
            for (std::size_t at = 0; at < size; at += 4096)
                block[at] = static_cast<char>(i + 1);
            sleep(1);
            _exit(block[size - 4096] == i + 1 ? 0 : 1);
        }
    }
    while (wait(nullptr) > 0) {
    }
    solve(S, X, Y, Z, a);
    std::printf("%lld %lld %lld %lld\n", a[0], a[1], a[2], a[3]);
}
