// Wrong answer. Mistake: a negative price taken for no item at all. With Z <= 0 it never buys the
// third kind and searches with X and Y alone; but Z < 0 still buys: k = T / Z items (a negative
// count, truncated) leave T mod |Z|, and that can be less than any sum X and Y leave.
#include <cstdio>

int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    long long best = S, bi = 0, bj = 0, bk = 0;
    for (long long i = 0; i * X <= S && best != 0; ++i) {
        for (long long j = 0; i * X + j * Y <= S && best != 0; ++j) {
            long long T = S - i * X - j * Y;
            long long k = Z > 0 ? T / Z : 0;
            long long r = T - k * Z;
            if (r < best) {
                best = r, bi = i, bj = j, bk = k;
            }
        }
    }
    std::printf("%lld %lld %lld %lld\n", bi, bj, bk, best);
}
