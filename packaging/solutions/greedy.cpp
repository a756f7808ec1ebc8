// Wrong answer. Mistake: greedy. It takes as many items as fit at the largest price, then at the
// next, then at the smallest, and never tries a mix of cheaper items that fills the sum better
// (for 10 with prices 6, 5 and 3: 6 first leaves 1, where 5 + 5 leaves 0).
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
              [&](int a, int b) { return std::llabs(price[a]) > std::llabs(price[b]); });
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
