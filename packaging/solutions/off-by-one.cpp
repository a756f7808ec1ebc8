// Wrong answer. Mistake: an off-by-one in the count of the first kind. It loops over i < S / X,
// one short of the most items at X that fit, so buying S / X of them is never tried (for 12 with
// prices 3, 5 and 100 it leaves 2, where four at 3 leave 0). The inner loop is right.
#include <cstdio>

int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    long long best = S, bi = 0, bj = 0, bk = 0;
    if (S >= 0) {
        best = S % Z, bk = S / Z;
    }
    for (long long i = 0; i < S / X && best != 0; ++i) {
        for (long long j = 0; j <= (S - i * X) / Y && best != 0; ++j) {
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
