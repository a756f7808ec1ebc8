#pragma once

// The least remainder by the L-shape of lightest pairs and one Euclid-like recursion per line,
// with plain division and no shortcut: the search as it was before lines were tested against the
// best so far. Exact over the whole 32-bit range and fast enough to check the search against on
// many large tasks. For tests only.

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

namespace dravochk::reference::lines {

using i64 = std::int64_t;
using u64 = std::uint64_t;

// The non-negative remainder, for any sign of x; m > 0.
inline i64 mod(i64 x, i64 m) {
    const i64 r = x % m;
    return r < 0 ? r + m : r;
}

// x^-1 mod m for gcd(x, m) = 1, m >= 1. The Bezout coefficients stay within (-m, m).
inline i64 inverse(i64 x, i64 m) {
    i64 r0 = m;
    i64 r1 = mod(x, m);
    i64 s0 = 0;
    i64 s1 = 1;
    while (r1 != 0) {
        const i64 q = r0 / r1;
        const i64 r2 = r0 - q * r1;
        const i64 s2 = s0 - q * s1;
        r0 = r1;
        r1 = r2;
        s0 = s1;
        s1 = s2;
    }
    return mod(s0, m);
}

// min over x in [0, n) of (s + t*x) mod m, for n >= 1 and 0 <= s, t < m.
// Each round maps the line to a shorter one over a modulus at most half as large, so the cost is
// logarithmic. Bounds: n <= 2^31 + 1 and m <= 2^31 keep t*(n-1) and n*(m-t) within int64_t.
inline i64 min_on_line(i64 n, i64 m, i64 s, i64 t) {
    i64 best = m;
    for (;;) {
        best = std::min(best, s);
        if (best == 0 || t == 0 || n == 1) {
            return best;
        }
        if (2 * t <= m) {
            // Rising by t: after x = 0 the smallest values come right after each wrap past m.
            // The value after the r-th wrap is (s - r*m) mod t, again a line, of w points.
            const i64 wraps = (s + t * (n - 1)) / m;
            if (wraps == 0) {
                return best;
            }
            const i64 next_s = mod(s - m, t);
            const i64 next_t = mod(-m, t);
            n = wraps;
            m = t;
            s = next_s;
            t = next_t;
        } else {
            // Falling by t' = m - t: the smallest values end each falling run, and the last point
            // ends a run that may be cut short.
            const i64 fall = m - t;
            best = std::min(best, (s + t * (n - 1)) % m);
            const i64 num = n * fall - s;
            if (num <= 0) {
                return best;
            }
            const i64 runs = (num + m - 1) / m;
            const i64 next_s = s % fall;
            const i64 next_t = m % fall;
            n = runs;
            m = fall;
            s = next_s;
            t = next_t;
        }
    }
}

// One end of an interval of non-negative rationals n/d; d == 0 stands for +infinity.
struct End {
    u64 n;
    u64 d;
    bool closed;
};

// The denominator of the fraction with the least denominator in the non-empty interval
// [lo, hi] (either end open or closed), 0 <= lo <= hi.
//
// Continued-fraction descent: if no integer lies in the interval it lies in [f, f+1), and the
// answer is f + 1/y for the simplest y in [1/(hi-f), 1/(lo-f)], where the ends swap openness.
// Every numerator and denominator is a remainder of an earlier one, so all stay below the
// starting values (< 2^62), and k*hi.d <= hi.n + hi.d < 2^63 fits uint64_t. The denominators of
// the partial results are built front to back, so no stack of quotients is kept.
inline u64 simplest_denominator(End lo, End hi) {
    u64 q_prev = 1; // q_{-2}
    u64 q = 0;      // q_{-1}
    for (;;) {
        const u64 f = lo.n / lo.d;
        const u64 k = (lo.n % lo.d == 0 && lo.closed) ? f : f + 1; // least integer >= lo
        const bool k_inside = hi.d == 0 || k * hi.d < hi.n || (k * hi.d == hi.n && hi.closed);
        if (k_inside) {
            return k * q + q_prev;
        }
        const u64 q_next = f * q + q_prev;
        q_prev = q;
        q = q_next;
        const End next_lo{hi.d, hi.n - f * hi.d, hi.closed};
        const End next_hi{lo.d, lo.n - f * lo.d, lo.closed};
        lo = next_lo;
        hi = next_hi;
    }
}

struct LShape {
    i64 P, V, Q, U;
};

struct Corner {
    i64 first;    // the least count p >= 1 of b
    i64 furthest; // the largest matching count q of c
};

// The least p >= 1 with p*b - q*c = i*a for some q >= 0 and i >= 0 (i >= 1 when `strict`), and
// the largest such q. The difference must be divisible by d = gcd(a, c), which makes p a multiple
// of e; with p' = p/e, the least q runs over p'*u mod m plus multiples of m, and the least
// fitting p' is the denominator of the simplest fraction in an interval.
inline Corner corner(i64 a, i64 b, i64 c, bool strict) {
    const i64 d = std::gcd(a, c);
    const i64 m = a / d;
    const i64 cr = c / d;
    const i64 e = d / std::gcd(d, b);
    const i64 beta = e * b / d;
    const i64 u = beta % m * inverse(cr % m, m) % m;
    const i64 lo = u * cr - beta;
    const bool first_fits = strict ? lo < 0 : lo <= 0;
    const i64 pp = first_fits ? 1
                              : static_cast<i64>(simplest_denominator(
                                    {static_cast<u64>(lo), static_cast<u64>(m * cr), !strict},
                                    {static_cast<u64>(u), static_cast<u64>(m), true}));
    const i64 q0 = pp * u % m;
    const i64 margin = strict ? 1 : 0;
    return {e * pp, q0 + m * ((pp * beta - margin - q0 * cr) / (m * cr))};
}

// For the modulus a and prices b, c (all >= 1, coprime as a triple):
//   P = least p >= 1 with p*b = i*a + q*c for some i, q >= 0, and V the largest such q;
//   Q = least q >= 1 with q*c - p*b a positive multiple of a for some p >= 0, U the largest p.
inline LShape l_shape(i64 a, i64 b, i64 c) {
    const Corner pv = corner(a, b, c, false);
    const Corner qu = corner(a, c, b, true);
    return {pv.first, pv.furthest, qu.first, qu.furthest};
}

// The least remainder of a searchable task with S >= 0.
inline std::int64_t least(std::int64_t S, std::int64_t X, std::int64_t Y, std::int64_t Z) {
    std::array<i64, 3> p{X, Y, Z < 0 ? -Z : Z};
    std::sort(p.begin(), p.end());
    const i64 g = std::gcd(p[0], std::gcd(p[1], p[2]));
    const i64 s = S / g;
    const i64 a = p[0] / g;
    const i64 b = p[1] / g;
    const i64 c = p[2] / g;
    const LShape shape = l_shape(a, b, c);
    struct Piece {
        i64 width, k0, k1;
    };
    std::array<Piece, 2> pieces{{{shape.P, 0, shape.Q}, {0, 0, 0}}};
    if (shape.U >= 1 && shape.V >= 1) {
        pieces = {
            {{shape.P, 0, shape.Q - shape.V}, {shape.P - shape.U, shape.Q - shape.V, shape.Q}}};
    }
    i64 best = a;
    for (const Piece& piece : pieces) {
        for (i64 k = piece.k0; k < piece.k1 && k * c <= s && best != 0; ++k) {
            const i64 T = s - k * c;
            best =
                std::min(best, min_on_line(std::min(piece.width, T / b + 1), a, T % a, mod(-b, a)));
        }
    }
    return S - g * (s - best);
}

} // namespace dravochk::reference::lines
