// Wrong answer. Mistake: an exact method for small sums and a guess for large ones. Up to ten
// million it fills a table of reachable sums, which is exact; above, where the table would not
// fit its memory plan, it falls back to greedy, the dearest price first, hoping that large sums
// are easy. They are not: greedy can leave far more than a mix of prices.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main() {
    long long S, price[3];
    if (std::scanf("%lld %lld %lld %lld", &S, &price[0], &price[1], &price[2]) != 4)
        return 1;
    long long count[3] = {0, 0, 0};
    if (S < 0) {
        std::printf("0 0 0 %lld\n", S);
        return 0;
    }
    if (S <= 10000000) {
        // Reachable sums, each with the kind of the last item bought.
        std::vector<signed char> last(S + 1, -1);
        last[0] = 3;
        for (long long v = 1; v <= S; ++v)
            for (int p = 0; p < 3 && last[v] < 0; ++p) {
                const long long a = std::llabs(price[p]);
                if (a <= v && last[v - a] >= 0)
                    last[v] = (signed char)p;
            }
        long long v = S;
        while (last[v] < 0)
            --v;
        for (long long w = v; w > 0; w -= std::llabs(price[last[w]]))
            count[last[w]] += price[last[w]] < 0 ? -1 : 1;
        std::printf("%lld %lld %lld %lld\n", count[0], count[1], count[2], S - v);
        return 0;
    }
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3,
              [&](int a, int b) { return std::llabs(price[a]) > std::llabs(price[b]); });
    long long rest = S;
    for (int n = 0; n < 3; ++n) {
        const int p = order[n];
        count[p] = rest / price[p];
        rest -= count[p] * price[p];
    }
    std::printf("%lld %lld %lld %lld\n", count[0], count[1], count[2], rest);
}
