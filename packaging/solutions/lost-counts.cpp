// Wrong answer. Mistake: the counts of the best pair are not all kept. When a better remainder
// turns up it saves the remainder and the count of the first kind, but forgets the other two, so
// the counts it prints (the second and third from the start, 0 and S / Z) do not leave the
// remainder it states.
#include <cstdio>

int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    long long best = S, bi = 0, bj = 0, bk = 0;
    if (S >= 0) {
        best = S % Z, bk = S / Z;
    }
    for (long long i = 0; i * X <= S && best != 0; ++i) {
        for (long long j = 0; i * X + j * Y <= S && best != 0; ++j) {
            long long T = S - i * X - j * Y;
            long long k = T / Z;
            long long r = T - k * Z;
            if (r < best) {
                best = r, bi = i;
            }
        }
    }
    std::printf("%lld %lld %lld %lld\n", bi, bj, bk, best);
}
