// Wrong answer. Mistake: the pairs are not required to fit. It loops over every i <= S / X and
// every j <= S / Y independently, a rectangle instead of a triangle, and never checks that
// i*X + j*Y <= S: a pair that spends more than S leaves a negative sum, its remainder is
// negative, and that is kept as the least (for 10 with prices 3, 4 and 6 it tries three at 3 and
// two at 4 and states -1).
#include <cstdio>

int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    long long best = S, bi = 0, bj = 0, bk = 0;
    if (S >= 0) {
        for (long long i = 0; i <= S / X && best != 0; ++i) {
            for (long long j = 0; j <= S / Y && best != 0; ++j) {
                long long T = S - i * X - j * Y;
                long long k = T / Z;
                long long r = T - k * Z;
                if (r < best) {
                    best = r, bi = i, bj = j, bk = k;
                }
            }
        }
    }
    std::printf("%lld %lld %lld %lld\n", bi, bj, bk, best);
}
