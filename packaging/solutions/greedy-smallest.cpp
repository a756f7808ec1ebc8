// Wrong answer. Mistake: greedy, cheapest first. It takes as many items as fit at the smallest
// price, then at the next, then at the largest: the remainder left by the cheap items is below
// the cheapest price, so nothing dearer fits any more (for 10 with prices 3, 4 and 6 it buys three
// at 3 and leaves 1, where 4 + 6 leaves 0).
#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main() {
    long long S, price[3];
    if (std::scanf("%lld %lld %lld %lld", &S, &price[0], &price[1], &price[2]) != 4)
        return 1;
    long long count[3] = {0, 0, 0};
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3,
              [&](int a, int b) { return std::llabs(price[a]) < std::llabs(price[b]); });
    long long rest = S;
    if (S >= 0) {
        for (int n = 0; n < 3; ++n) {
            const int p = order[n];
            if (price[p] != 0) {
                count[p] = rest / price[p];
                rest -= count[p] * price[p];
            }
        }
    }
    std::printf("%lld %lld %lld %lld\n", count[0], count[1], count[2], rest);
}
