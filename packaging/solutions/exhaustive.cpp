// Time limit exceeded. Mistake: none in the answers, only in the time. It tries every pair of
// counts of X and Y, about S*S / (2*X*Y) of them: for S near 2^31 and small prices that is
// beyond any time limit. It stops early only when it meets a remainder of 0.
#include <cstdio>

int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    long long best = S, bi = 0, bj = 0, bk = 0;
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
