// Wrong answer. Mistake: a negative Z mishandled. It divides by Z rounding down, as Python's //
// and % do, instead of truncating as the task does. With Z < 0 the remainder then lies in
// (Z, 0], and the negative one is kept as the least.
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
            if (T % Z != 0 && (T < 0) != (Z < 0))
                --k;
            long long r = T - k * Z;
            if (r < best) {
                best = r, bi = i, bj = j, bk = k;
            }
        }
    }
    std::printf("%lld %lld %lld %lld\n", bi, bj, bk, best);
}
