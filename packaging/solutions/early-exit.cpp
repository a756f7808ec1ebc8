// Wrong answer. Mistake: giving up before the search ends. Afraid of the time limit, it tries
// pairs of counts (X outer, Y inner, both from 0) for a fixed budget of 20 million pairs, about
// what fits in a fraction of a second (a count rather than the clock, so that its verdicts do not
// depend on the machine), and then prints the best it has seen. That is right only when the
// least remainder turns up early; on a task whose least remainder needs a count that the loop
// order reaches late it prints a remainder that is not the least.
#include <cstdio>

int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    long long best = S, bi = 0, bj = 0, bk = 0, budget = 20000000;
    for (long long i = 0; i * X <= S && best != 0 && budget > 0; ++i) {
        for (long long j = 0; i * X + j * Y <= S && best != 0 && budget > 0; ++j, --budget) {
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
