// Wrong answer. Mistake: counts capped at a constant. Sure that nobody buys more than 10000
// items of one kind, it loops over at most 10000 of the first and of the second, which also keeps
// it fast; but with a cheap price and a large S the least remainder may need far more.
#include <cstdio>

int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    long long best = S, bi = 0, bj = 0, bk = 0;
    for (long long i = 0; i * X <= S && i <= 10000 && best != 0; ++i) {
        for (long long j = 0; i * X + j * Y <= S && j <= 10000 && best != 0; ++j) {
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
