// Buys nothing: consistent, but the least remainder only when nothing fits.
#include <cstdio>
int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4) return 1;
    std::printf("0 0 0 %lld\n", S);
}
