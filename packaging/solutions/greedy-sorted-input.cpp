// Wrong answer. Mistake: prices assumed sorted, as in the example (3, 4, 6). It means to buy
// greedily, the dearest first, and takes Z for the dearest and X for the cheapest without
// looking. Greedy is wrong in any order (for 12 with prices 3, 4 and 5 it buys two at 5 and leaves
// 2, where three at 4 leave 0), and with the prices in another order it is not even the greedy
// choice it means.
#include <cstdio>

int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    long long nx = 0, ny = 0, nz = 0, rest = S;
    if (S >= 0) {
        nz = rest / Z;
        rest -= nz * Z;
        ny = rest / Y;
        rest -= ny * Y;
        nx = rest / X;
        rest -= nx * X;
    }
    std::printf("%lld %lld %lld %lld\n", nx, ny, nz, rest);
}
