// Accepted: a floor-sum count for each count of the dearest price. With W = |Z| the task is to
// spend as much of S as possible on whole items at X, Y and W (an item at Z < 0 is a count of -1
// at Z), in any order of the prices: a <= b <= c. For k items at c, T = S - k*c is left, and
// j items at b then the most at a leave (T - j*b) mod a = (A + j*B) mod a with A = T mod a and
// B = -b mod a. How many j in 0..n leave at most t is a difference of two sums of
// floor((A + j*B + C)/a), each worked out in O(log a) steps as Euclid's algorithm does, so the
// least for each k is a binary search. More than a/gcd(a, c) - 1 items at c are never needed, so
// at most about sqrt(S) counts of c are tried.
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

// The sum of floor((m*i + d)/q) for i in 0..n-1, modulo 2^64.
static unsigned long long floor_sum(unsigned long long n, unsigned long long q,
                                    unsigned long long m, unsigned long long d) {
    unsigned long long sum = 0;
    while (true) {
        if (m >= q) {
            sum += n * (n - 1) / 2 * (m / q);
            m %= q;
        }
        if (d >= q) {
            sum += n * (d / q);
            d %= q;
        }
        const unsigned long long top = m * n + d;
        if (top < q)
            break;
        n = top / q;
        d = top % q;
        std::swap(q, m);
    }
    return sum;
}

// How many j in 0..n have (A + j*B) mod a <= t, for 0 <= A, B, t < a.
static long long at_most(long long A, long long B, long long a, long long n, long long t) {
    const unsigned long long all = floor_sum(n + 1, a, B, A);
    const unsigned long long above = floor_sum(n + 1, a, B, A + a - t - 1);
    return (long long)(all - above) + n + 1;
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
    const long long B = (a - b % a) % a;
    const long long kmax = std::min(S / c, a / gcd(a, c) - 1);
    long long best = S % a, bk = 0;
    for (long long k = 0; k <= kmax && best > lower; ++k) {
        const long long T = S - k * c;
        const long long A = T % a, n = T / b;
        if (at_most(A, B, a, n, best - 1) == 0)
            continue;
        long long lo = lower, hi = best - 1;
        while (lo < hi) {
            const long long mid = lo + (hi - lo) / 2;
            if (at_most(A, B, a, n, mid) > 0)
                hi = mid;
            else
                lo = mid + 1;
        }
        best = lo, bk = k;
    }
    // The fewest items at b that leave best with bk items at c.
    const long long T = S - bk * c;
    const long long A = T % a;
    long long lo = 0, hi = T / b;
    while (lo < hi) {
        const long long mid = lo + (hi - lo) / 2;
        if (at_most(A, B, a, mid, best) > 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    answer.n[o[2]] = bk;
    answer.n[o[1]] = lo;
    answer.n[o[0]] = (T - lo * b) / a;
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
