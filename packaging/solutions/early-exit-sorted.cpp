// Wrong answer. Mistake: giving up before the search ends, in a smarter order. It sorts the
// prices, loops over counts of the two cheapest (the cheapest outer) and buys as many of the
// dearest as fit, and stops after 20 million pairs to stay within the time limit, printing the
// best it has seen. The order does not save it: a task can need counts that every loop order
// reaches late.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main() {
    long long S, price[3];
    if (std::scanf("%lld %lld %lld %lld", &S, &price[0], &price[1], &price[2]) != 4)
        return 1;
    long long count[3] = {0, 0, 0};
    if (S < 0) {
        std::printf("0 0 0 %lld\n", S);
        return 0;
    }
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3,
              [&](int a, int b) { return std::llabs(price[a]) < std::llabs(price[b]); });
    const long long a = std::llabs(price[order[0]]), b = std::llabs(price[order[1]]),
                    c = std::llabs(price[order[2]]);
    long long best = S, bi = 0, bj = 0, bk = 0, budget = 20000000;
    for (long long i = 0; i * a <= S && best != 0 && budget > 0; ++i) {
        for (long long j = 0; i * a + j * b <= S && best != 0 && budget > 0; ++j, --budget) {
            long long T = S - i * a - j * b;
            long long k = T / c;
            long long r = T - k * c;
            if (r < best) {
                best = r, bi = i, bj = j, bk = k;
            }
        }
    }
    const long long n[3] = {bi, bj, bk};
    for (int p = 0; p < 3; ++p)
        count[order[p]] = price[order[p]] < 0 ? -n[p] : n[p];
    std::printf("%lld %lld %lld %lld\n", count[0], count[1], count[2], best);
}
