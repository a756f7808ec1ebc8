// Wrong answer. Mistake: "for a large S the two smallest prices suffice". Up to a million it
// searches exactly; above, it believes every remainder the three prices can leave is already
// left by the two cheapest ones, and never buys the dearest. When the two cheapest share a
// factor that the dearest lacks, only the dearest can fix the remainder modulo that factor (for
// 1001 with prices 2, 4 and 7 the two cheap ones leave 1, one item at 7 makes it 0).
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
    if (S <= 1000000) {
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
              [&](int a, int b) { return std::llabs(price[a]) < std::llabs(price[b]); });
    const int a = order[0], b = order[1];
    const long long pa = std::llabs(price[a]), pb = std::llabs(price[b]);
    long long best = S, bi = 0, bj = 0;
    // Counts of the dearer of the two, as many of the cheapest as fit; the remainders modulo pa
    // repeat after pa items of the dearer one, so at most about sqrt(S) steps.
    for (long long j = 0; j * pb <= S && j <= pa; ++j) {
        const long long T = S - j * pb;
        if (T % pa < best)
            best = T % pa, bi = T / pa, bj = j;
    }
    count[a] = price[a] < 0 ? -bi : bi;
    count[b] = price[b] < 0 ? -bj : bj;
    std::printf("%lld %lld %lld %lld\n", count[0], count[1], count[2], best);
}
