// Wrong answer. Mistake: counts start at 1. It tries buying nothing at all (the pair (0, 0)) as
// its start, then loops over i >= 1 and j >= 1, so an answer that buys items of one of the first
// two kinds but none of the other is never tried (for 12 with prices 3, 5 and 100 it leaves 4,
// where four items at 3 leave 0).
#include <cstdio>

int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    long long best = S, bi = 0, bj = 0, bk = 0;
    if (S >= 0) {
        best = S % Z, bk = S / Z;
    }
    for (long long i = 1; i * X <= S && best != 0; ++i) {
        for (long long j = 1; i * X + j * Y <= S && best != 0; ++j) {
            long long T = S - i * X - j * Y;
            long long k = T / Z;
            long long r = T - k * Z;
            if (r < best) {
                best = r, bi = i, bj = j, bk = k;
            }
        }
    }
    std::printf("%lld %lld %lld %lld\n", bi, bj, bk, best);
}
