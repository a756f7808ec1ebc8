#include "core/search.hpp"

#include <algorithm>
#include <array>
#include <numeric>

// The least remainder is S - max{ i*X + j*Y + k*|Z| <= S : i, j, k >= 0 }: with T >= 0, C's
// truncated division leaves T mod |Z|, so taking the most items of the third kind that fit is the
// same as trying every count of it. The set of reachable sums is symmetric in the three prices,
// which lets us sort them, a <= b <= c, and divide out their gcd.
//
// With the counts j of b and k of c fixed, the best count of a leaves (S - j*b - k*c) mod a.
// Among all pairs (j, k) with the same residue of j*b + k*c mod a only the lightest matters, and
// the lightest pairs of all a residues form an L-shaped region of area a: the box [0, P) x [0, Q)
// without its corner [P-U, inf) x [Q-V, inf). Those four numbers come from two "simplest fraction
// in an interval" searches. The region splits into at most two rectangles of area at most a each;
// scanning each along its shorter side takes at most about sqrt(2a) lines, and the minimum of
// (s + t*x) mod a along a line falls to a Euclid-like recursion. A worst task costs well under
// 2,000 lines; the worst tasks found take about 1,250 lines and 8,800 steps in all.
//
// Ranges: prices are at most 2^31 and S' at most 2^31 - 1, so every product below stays under
// 2^62 and fits int64_t; the fraction search, whose comparisons reach 2^63, runs in uint64_t.

namespace dravochk {
namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;

// The non-negative remainder, for any sign of x; m > 0.
i64 mod(i64 x, i64 m) {
    const i64 r = x % m;
    return r < 0 ? r + m : r;
}

// x^-1 mod m for gcd(x, m) = 1, m >= 1. The Bezout coefficients stay within (-m, m).
i64 inverse(i64 x, i64 m) {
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
i64 min_on_line(i64 n, i64 m, i64 s, i64 t) {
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

// The smallest x >= 0 with (s + t*x) mod m == v, given that one exists.
i64 first_on_line(i64 m, i64 s, i64 t, i64 v) {
    if (t == 0) {
        return 0;
    }
    const i64 h = std::gcd(t, m);
    const i64 mh = m / h;
    return mod((v - s) / h, mh) * inverse((t / h) % mh, mh) % mh;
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
u64 simplest_denominator(End lo, End hi) {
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
Corner corner(i64 a, i64 b, i64 c, bool strict) {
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
LShape l_shape(i64 a, i64 b, i64 c) {
    const Corner pv = corner(a, b, c, false);
    const Corner qu = corner(a, c, b, true);
    return {pv.first, pv.furthest, qu.first, qu.furthest};
}

// A rectangle of pairs: j in [0, width), k in [k0, k1).
struct Piece {
    i64 width, k0, k1;
};

struct Sorted {
    i64 residual; // least (S - j*b - k*c) mod a over the region
    i64 i, j, k;  // counts of a, b, c that leave it
};

// a <= b <= c, coprime as a triple; S >= 0.
Sorted solve_sorted(i64 S, i64 a, i64 b, i64 c) {
    const LShape shape = l_shape(a, b, c);
    std::array<Piece, 2> pieces{};
    std::size_t piece_count = 1;
    if (shape.U >= 1 && shape.V >= 1) {
        pieces[0] = {shape.P, 0, shape.Q - shape.V};
        pieces[1] = {shape.P - shape.U, shape.Q - shape.V, shape.Q};
        piece_count = 2;
    } else {
        pieces[0] = {shape.P, 0, shape.Q};
    }

    const i64 minus_b = mod(-b, a);
    const i64 minus_c = mod(-c, a);
    i64 best = a; // (0, 0) leaves S mod a < a, so the first line always improves on this
    bool best_on_row = true;
    i64 best_line = 0;  // k of the best row, or j of the best column
    i64 best_start = 0; // s of the best line, and for a column its first k
    i64 best_k0 = 0;
    for (std::size_t p = 0; p < piece_count && best != 0; ++p) {
        const Piece piece = pieces[p];
        if (piece.k0 * c > S) {
            continue;
        }
        const i64 k_end = std::min(piece.k1, S / c + 1);
        const i64 rows = k_end - piece.k0;
        const i64 cols = std::min(piece.width, (S - piece.k0 * c) / b + 1);
        if (rows <= cols) {
            for (i64 k = piece.k0; k < k_end; ++k) {
                const i64 T = S - k * c;
                const i64 s = T % a;
                const i64 v = min_on_line(std::min(piece.width, T / b + 1), a, s, minus_b);
                if (v < best) {
                    best = v;
                    best_on_row = true;
                    best_line = k;
                    best_start = s;
                    if (v == 0) {
                        break;
                    }
                }
            }
        } else {
            for (i64 j = 0; j < cols; ++j) {
                const i64 T = S - j * b - piece.k0 * c;
                const i64 s = T % a;
                const i64 v = min_on_line(std::min(piece.k1 - piece.k0, T / c + 1), a, s, minus_c);
                if (v < best) {
                    best = v;
                    best_on_row = false;
                    best_line = j;
                    best_start = s;
                    best_k0 = piece.k0;
                    if (v == 0) {
                        break;
                    }
                }
            }
        }
    }

    Sorted result{best, 0, 0, 0};
    if (best_on_row) {
        result.k = best_line;
        result.j = first_on_line(a, best_start, minus_b, best);
    } else {
        result.j = best_line;
        result.k = best_k0 + first_on_line(a, best_start, minus_c, best);
    }
    result.i = (S - result.j * b - result.k * c - best) / a;
    return result;
}

} // namespace

bool searchable(std::int32_t S, std::int32_t X, std::int32_t Y, std::int32_t Z) {
    return S < 0 || (X > 0 && Y > 0 && Z != 0);
}

std::optional<LeastRemainder> least_remainder(std::int32_t S, std::int32_t X, std::int32_t Y,
                                              std::int32_t Z) {
    if (!searchable(S, X, Y, Z)) {
        return std::nullopt;
    }
    if (S < 0) {
        return LeastRemainder{S, std::nullopt};
    }

    // Widened first: |Z| of -2^31 has no 32-bit value.
    struct Price {
        i64 value;
        int kind;
    };
    std::array<Price, 3> prices{{{X, 0}, {Y, 1}, {Z < 0 ? -i64{Z} : i64{Z}, 2}}};
    std::sort(prices.begin(), prices.end(),
              [](const Price& l, const Price& r) { return l.value < r.value; });
    const i64 g = std::gcd(prices[0].value, std::gcd(prices[1].value, prices[2].value));
    const i64 s_reduced = S / g;
    const Sorted sorted =
        solve_sorted(s_reduced, prices[0].value / g, prices[1].value / g, prices[2].value / g);

    std::array<i64, 3> counts{};
    counts[static_cast<std::size_t>(prices[0].kind)] = sorted.i;
    counts[static_cast<std::size_t>(prices[1].kind)] = sorted.j;
    counts[static_cast<std::size_t>(prices[2].kind)] = sorted.k;
    // The remainder is below the smallest price, hence below |Z|: the count of the third kind
    // is exactly T / Z, with the sign of Z.
    if (Z < 0) {
        counts[2] = -counts[2];
    }
    // Every count is at most S / (its price) <= S and min lies in [0, S]: all fit 32 bits.
    LeastRemainder result;
    result.min = static_cast<std::int32_t>(S - g * (s_reduced - sorted.residual));
    result.witness =
        Counts{static_cast<std::int32_t>(counts[0]), static_cast<std::int32_t>(counts[1]),
               static_cast<std::int32_t>(counts[2])};
    return result;
}

} // namespace dravochk
