// Wrong answer. Mistake: the search starts from the pair (0, 0) without asking whether it fits.
// The best remainder starts as S mod Z, with S / Z items of the third kind, before the loops; for
// S < 0 the loops visit nothing, and that start is printed: a negative count of the third kind
// and a remainder nearer 0 than S, where nothing can be bought and S itself is left.
#include <cstdio>

int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    long long bi = 0, bj = 0, bk = S / Z, best = S % Z;
    for (long long i = 0; i * X <= S && best != 0; ++i) {
        for (long long j = 0; i * X + j * Y <= S && best != 0; ++j) {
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
