// Wrong answer. Mistake: a loop over two of the three prices only. It tries every count of X
// and spends the rest on Z; Y is never bought (for 10 with prices 3, 4 and 6 the best it finds
// leaves 1, where 4 + 6 leaves 0).
#include <cstdio>

int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    long long best = S, bi = 0, bk = 0;
    for (long long i = 0; i * X <= S && best != 0; ++i) {
        long long T = S - i * X;
        long long k = T / Z;
        long long r = T - k * Z;
        if (r < best) {
            best = r, bi = i, bk = k;
        }
    }
    std::printf("%lld 0 %lld %lld\n", bi, bk, best);
}
