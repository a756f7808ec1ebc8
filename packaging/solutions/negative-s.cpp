// Wrong answer. Mistake: S < 0 mishandled. The least remainder starts at the largest int, as if
// some count always fitted. With S < 0 none does, nothing improves on the start, and 2147483647
// is printed as the remainder where S itself is left.
#include <climits>
#include <cstdio>

int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    long long best = INT_MAX, bi = 0, bj = 0, bk = 0;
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
