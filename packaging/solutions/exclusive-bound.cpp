// Wrong answer. Mistake: exclusive loop bounds. The loops run while i*X < S and i*X + j*Y < S, so
// a pair that spends S exactly is never tried (for 12 with prices 3, 5 and 100 it leaves 2, where
// four items at 3 leave 0).
#include <cstdio>

int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    long long best = S, bi = 0, bj = 0, bk = 0;
    for (long long i = 0; i * X < S && best != 0; ++i) {
        for (long long j = 0; i * X + j * Y < S && best != 0; ++j) {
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
