// Wrong answer. Mistake: the third kind looped over too, with an exclusive bound. Three nested
// loops over the counts, the innermost while k*|Z| < T, so the count that spends what is left
// exactly is never tried (for 10 with prices 3, 4 and 6 it never buys one at 4 and one at 6, and
// states 1). It stops when it meets a remainder of 0.
#include <cstdio>
#include <cstdlib>

int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    const long long W = std::llabs(Z);
    long long best = S, bi = 0, bj = 0, bk = 0;
    for (long long i = 0; i * X <= S && best != 0; ++i) {
        for (long long j = 0; i * X + j * Y <= S && best != 0; ++j) {
            const long long T = S - i * X - j * Y;
            for (long long k = 0; k * W < T && best != 0; ++k) {
                if (T - k * W < best) {
                    best = T - k * W, bi = i, bj = j, bk = Z < 0 ? -k : k;
                }
            }
        }
    }
    std::printf("%lld %lld %lld %lld\n", bi, bj, bk, best);
}
