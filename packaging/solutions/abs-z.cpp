// Wrong answer. Mistake: a negative Z read as its size. It searches with |Z| as the third price,
// which finds the right remainder, but prints the count of items at |Z| as the count at Z: with
// Z < 0 those items add to the sum instead of spending it, so the counts do not leave the stated
// remainder whenever a non-zero count of the third kind is needed.
#include <cstdio>
#include <cstdlib>

int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    const long long W = std::llabs(Z);
    long long best = S, bi = 0, bj = 0, bk = 0;
    for (long long i = 0; i * X <= S && best != 0; ++i) {
        for (long long j = 0; i * X + j * Y <= S && best != 0; ++j) {
            long long T = S - i * X - j * Y;
            long long k = T / W;
            long long r = T - k * W;
            if (r < best) {
                best = r, bi = i, bj = j, bk = k;
            }
        }
    }
    std::printf("%lld %lld %lld %lld\n", bi, bj, bk, best);
}
