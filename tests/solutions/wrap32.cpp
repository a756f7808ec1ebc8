// Wrong answer (or out of time). Mistake: 32-bit arithmetic. i*X and i*X + j*Y are computed in
// int, and past 2^31 - 1 they wrap around (built with -fwrapv, so it wraps as on most machines
// rather than being undefined): the loop conditions stay true and the sums become garbage.
#include <cstdio>

int main() {
    int S, X, Y, Z;
    if (std::scanf("%d %d %d %d", &S, &X, &Y, &Z) != 4)
        return 1;
    int best = S, bi = 0, bj = 0, bk = 0;
    for (int i = 0; i * X <= S && best != 0; ++i) {
        for (int j = 0; i * X + j * Y <= S && best != 0; ++j) {
            int T = S - i * X - j * Y;
            int k = T / Z;
            int r = T - k * Z;
            if (r < best) {
                best = r, bi = i, bj = j, bk = k;
            }
        }
    }
    std::printf("%d %d %d %d\n", bi, bj, bk, best);
}
