// Wrong answer. Mistake: over-spending to get nearer 0. Besides the most items of Z that fit it
// also tries one more, and keeps whichever remainder is nearer 0, even when that one is below
// 0: spending more than S is not allowed, so the remainder it states is not the least.
#include <cstdio>

long long magnitude(long long v) {
    return v < 0 ? -v : v;
}

int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    long long best = S, bi = 0, bj = 0, bk = 0;
    for (long long i = 0; i * X <= S && best != 0; ++i) {
        for (long long j = 0; i * X + j * Y <= S && best != 0; ++j) {
            long long T = S - i * X - j * Y;
            long long k = T / Z;
            long long more = k + (Z > 0 ? 1 : -1);
            if (magnitude(T - more * Z) < magnitude(T - k * Z))
                k = more;
            long long r = T - k * Z;
            if (magnitude(r) < magnitude(best)) {
                best = r, bi = i, bj = j, bk = k;
            }
        }
    }
    std::printf("%lld %lld %lld %lld\n", bi, bj, bk, best);
}
