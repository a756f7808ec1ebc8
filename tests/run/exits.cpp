// Right answer, then a non-zero exit status: a run-time error all the same.
#include <cstdio>
#include "solve.inc"
int main() {
    long long S, X, Y, Z, a[4];
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4) return 1;
    solve(S, X, Y, Z, a);
    std::printf("%lld %lld %lld %lld\n", a[0], a[1], a[2], a[3]);
    return 3;
}
