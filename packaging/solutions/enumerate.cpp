// Accepted: enumeration over the counts of the two dearest prices within proven bounds, the
// cheapest price taking what is left. With W = |Z| the task is to spend as much of S as possible
// on whole items at X, Y and W (an item at Z < 0 is a count of -1 at Z), so the order of the
// prices does not matter: a <= b <= c. Once the counts of b and c are fixed, the cheapest takes
// all it can and leaves (S - j*b - k*c) mod a. More than a/gcd(a, c) - 1 items at c are never
// needed (a/gcd(a, c) of them cost as much as c/gcd(a, c) items at a), nor more than
// a/gcd(a, b) - 1 at b, nor any at c when c itself is a sum of items at a and b; and no remainder
// is below S mod gcd(a, b, c), so the search stops there.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

struct Answer {
    long long n[3];
    long long r;
};

static long long gcd(long long u, long long v) {
    while (v != 0) {
        long long t = u % v;
        u = v;
        v = t;
    }
    return u;
}

static Answer solve(long long S, long long X, long long Y, long long Z) {
    Answer answer = {{0, 0, 0}, S};
    if (S < 0)
        return answer;
    long long p[3] = {X, Y, std::llabs(Z)};
    int o[3] = {0, 1, 2};
    std::sort(o, o + 3, [&](int u, int v) { return p[u] < p[v]; });
    const long long a = p[o[0]], b = p[o[1]], c = p[o[2]];
    const long long lower = S % gcd(gcd(a, b), c);
    long long kmax = std::min(S / c, a / gcd(a, c) - 1);
    for (long long j = 0; j * b <= c && j < a; ++j) {
        if ((c - j * b) % a == 0) {
            kmax = 0;
            break;
        }
    }
    const long long jcap = a / gcd(a, b) - 1;
    long long best = S % a, bj = 0, bk = 0;
    for (long long k = 0; k <= kmax && best > lower; ++k) {
        const long long T = S - k * c;
        const long long jmax = std::min(T / b, jcap);
        const long long step = b % a;
        long long r = T % a;
        for (long long j = 0; j <= jmax; ++j) {
            if (r < best) {
                best = r, bj = j, bk = k;
                if (best == lower)
                    break;
            }
            r -= step;
            if (r < 0)
                r += a;
        }
    }
    answer.n[o[1]] = bj;
    answer.n[o[2]] = bk;
    answer.n[o[0]] = (S - bj * b - bk * c) / a;
    answer.r = best;
    if (Z < 0)
        answer.n[2] = -answer.n[2];
    return answer;
}

int main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    const Answer answer = solve(S, X, Y, Z);
    std::printf("%lld %lld %lld %lld\n", answer.n[0], answer.n[1], answer.n[2], answer.r);
    return 0;
}
