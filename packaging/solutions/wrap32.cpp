// Wrong answer (or out of time). Mistake: 32-bit arithmetic. i*X and i*X + j*Y are computed in
// 32 bits, and past 2^31 - 1 they wrap around: the loop conditions stay true and the sums become
// garbage. (The wrap is written out in unsigned arithmetic, which is what int does on common
// machines, so that every compiler gives this program the same meaning: signed overflow would be
// undefined.)
#include <cstdio>

int wrap(long long v) {
    return (int)(unsigned)(unsigned long long)v;
}
int mul(int a, int b) {
    return wrap((long long)((unsigned)a * (unsigned)b));
}
int add(int a, int b) {
    return wrap((long long)((unsigned)a + (unsigned)b));
}
int sub(int a, int b) {
    return wrap((long long)((unsigned)a - (unsigned)b));
}

int main() {
    int S, X, Y, Z;
    if (std::scanf("%d %d %d %d", &S, &X, &Y, &Z) != 4)
        return 1;
    int best = S, bi = 0, bj = 0, bk = 0;
    for (int i = 0; mul(i, X) <= S && best != 0; ++i) {
        for (int j = 0; add(mul(i, X), mul(j, Y)) <= S && best != 0; ++j) {
            int T = sub(sub(S, mul(i, X)), mul(j, Y));
            if (T == -2147483647 - 1 && Z == -1)
                continue; // the one division that traps
            int k = T / Z;
            int r = sub(T, mul(k, Z));
            if (r < best) {
                best = r, bi = i, bj = j, bk = k;
            }
        }
    }
    std::printf("%d %d %d %d\n", bi, bj, bk, best);
}
