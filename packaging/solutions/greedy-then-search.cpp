// Wrong answer. Mistake: greedy on the dearest price only. It buys as many items as fit at the
// largest price, then finds the best use of what is left with the other two prices, exactly. A
// mix with fewer of the dear items can fill the sum better (for 12 with prices 5, 4 and 3 it buys
// two at 5 and leaves 2, where three at 4 leave 0).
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
              [&](int a, int b) { return std::llabs(price[a]) > std::llabs(price[b]); });
    const int big = order[0], mid = order[1], low = order[2];
    count[big] = S / price[big];
    const long long rest = S - count[big] * price[big];
    // The best of rest - j*mid - k*low: the remainders mod |low| repeat after |low| steps of j.
    long long best = rest, bj = 0, bk = 0;
    for (long long j = 0; j * std::llabs(price[mid]) <= rest && j <= std::llabs(price[low]); ++j) {
        const long long T = rest - j * std::llabs(price[mid]);
        const long long k = T / price[low];
        const long long r = T - k * price[low];
        if (r < best)
            best = r, bj = j, bk = k;
    }
    count[mid] = price[mid] < 0 ? -bj : bj;
    count[low] = bk;
    // A negative middle price bought -bj times is the same spending as bj at |mid|.
    std::printf("%lld %lld %lld %lld\n", count[0], count[1], count[2],
                S - count[0] * price[0] - count[1] * price[1] - count[2] * price[2]);
}
