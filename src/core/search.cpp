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
// in an interval" searches. The region splits into two rectangles of area at most a each, in one
// of two ways (full rows under the corner, or full columns beside it); each piece, clipped to
// j*b + k*c <= S, is scanned line by line along one of its sides, so the least over the L-shape
// is the least over all those lines. A piece is at most min(sqrt(2a), S/a + 1) lines along its
// shorter side, about 1,600 at worst. Which split and which side: where there are many lines, a
// few lines of each are tried and the rounds they take counted (trial), since how fast the
// recursion ends along a price matters as much as the number of lines.
//
// Along a line the values are (s + t*x) mod a for x in [0, n), and their least falls to a
// Euclid-like recursion (least_on_line). What keeps the scan cheap, each step exact:
//  - The recursion's moduli and steps depend on (a, t) only, never on the line's start or length,
//    so they are worked out once per task (Chain), each modulus with c = ceil(2^64 / m), which
//    gives quotients and remainders of values below 2^32 exactly (those of nearly every line):
//    no hardware division, and no correction, is left in such a round. Starts, lengths and
//    clipping move from line to line by additions, and a line's last 3 points are added up.
//  - A line matters only if it holds a value below the best so far, `best`. With h = gcd(t, a),
//    the values on a line are r0 + h*z (r0 = s mod h), and value r0 + h*z first appears at
//    x_z = (x0 + z*tau) mod (a/h), with tau the inverse of t/h mod a/h. So the line holds a value
//    below best exactly when min{ x_z : r0 + h*z < best } < n: the same recursion over the dual
//    chain (a/h, tau), whose length is the number of candidate values. Where best is well below
//    the line's length that takes fewer rounds, and only a line that does hold a smaller value
//    pays for its own least.
//  - A line is the one before it less gamma (mod a), over a prefix of its points: a lower bound
//    of one line's values minus gamma bounds the next line's, as long as it does not wrap, and
//    skips it when that is no less than best (scan).
//  - best starts from values that are cheap to find and often small: the last points of the
//    lines the clipping edge cuts short (edge), and the lines tried.
//
// Ranges: prices are at most 2^31 and S' at most 2^31 - 1, so every product below stays under
// 2^62 and fits int64_t; the fraction search, whose comparisons reach 2^63, runs in uint64_t.

namespace dravochk {
namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;
using u32 = std::uint32_t;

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

#if !defined(DRAVOCHK_PLAIN_DIVISION)
// The high 64 bits of x*y.
u64 mul_high(u64 x, u64 y) {
#if defined(__SIZEOF_INT128__)
    __extension__ using u128 = unsigned __int128;
    return static_cast<u64>((static_cast<u128>(x) * y) >> 64U);
#else
    const u64 low = 0xFFFFFFFFU;
    const u64 xl = x & low;
    const u64 xh = x >> 32U;
    const u64 yl = y & low;
    const u64 yh = y >> 32U;
    const u64 ll = xl * yl;
    const u64 lh = xl * yh;
    const u64 hl = xh * yl;
    const u64 middle = (ll >> 32U) + (lh & low) + (hl & low);
    return xh * yh + (lh >> 32U) + (hl >> 32U) + (middle >> 32U);
#endif
}
#endif

// Division by a number fixed for many divisions. With r = floor((2^64 - 1) / d) we have
// 2^64 - d <= d*r <= 2^64 - 1, so x/d - x*r/2^64 = x*(2^64 - d*r)/(d*2^64) <= x/2^64 < 1 for every
// 64-bit x: floor(x*r/2^64) is the quotient or one less, and one correction makes it exact.
// Where division is one cheap instruction and a multiplication is not (the DOS build, on a 386
// or an emulator of one), DRAVOCHK_PLAIN_DIVISION divides plainly.
struct Quotient {
    u64 quotient;
    u64 remainder;
};

class Divisor {
  public:
    Divisor() = default;
#if defined(DRAVOCHK_PLAIN_DIVISION)
    explicit Divisor(u32 d) : d_(d) {}
#else
    explicit Divisor(u32 d) : d_(d), reciprocal_(~u64{0} / d) {}
#endif

    // x / d and x mod d.
    [[nodiscard]] Quotient divide(u64 x) const {
#if defined(DRAVOCHK_PLAIN_DIVISION)
        return {x / d_, x % d_};
#else
        u64 q = mul_high(x, reciprocal_);
        u64 r = x - q * d_;
        if (r >= d_) {
            ++q;
            r -= d_;
        }
        return {q, r};
#endif
    }

  private:
    u32 d_ = 1;
#if !defined(DRAVOCHK_PLAIN_DIVISION)
    u64 reciprocal_ = ~u64{0};
#endif
};

// One round of the line recursion: modulus m, step t, 0 <= t < m, and the quotient by m. With
// c = ceil(2^64 / m), c*m - 2^64 is below m, so c*x / 2^64 exceeds x / m by
// x*(c*m - 2^64) / (m*2^64) < x / 2^64: for x < 2^32 by less than 1/m, so that
// floor(c*x / 2^64) is x / m, and floor(((c*x) mod 2^64) * m / 2^64) is x mod m (Lemire, Kaser
// and Kurz, "Faster remainder by direct computation", 2019, theorem 1 with N = 32 and F = 64);
// for any 64-bit x by less than 1, so that one correction makes it exact. A round's values stay
// below 2^32 on nearly every line (Chain::small_lines), and then a quotient or a remainder is
// one multiplication of 64 by 64 bits into 128 and at most one more into 64, with no
// correction: a correction would put a multiplication and a comparison on the chain from one
// round to the next. Kept small: four chains of levels live on the stack, which sandboxes keep
// small.
struct Level {
    u64 lemire = 0; // c, or 0 for m = 1
    u32 m = 1;
    u32 t = 0;
    u32 next_t = 0; // the next round's step: (-m) mod t when rising, m mod (m - t) when falling
    bool rising = true;

    void divide_by(u32 modulus) {
        m = modulus;
#if !defined(DRAVOCHK_PLAIN_DIVISION)
        // ceil(2^64 / m) = floor((2^64 - 1) / m) + 1 for every m >= 2, a power of 2 or not.
        lemire = modulus == 1 ? 0 : ~u64{0} / modulus + 1;
#endif
    }

#if !defined(DRAVOCHK_PLAIN_DIVISION)
    // x / m and x mod m for x < 2^32. For m = 1, with c = 0, both are 0: right for the
    // remainder, and for the quotient of x = 0, the one a round at m = 1 divides (its step is 0
    // and its start below 1).
    [[nodiscard]] u64 quotient_of_small(u64 x) const {
        return mul_high(x, lemire);
    }
    [[nodiscard]] u64 remainder_of_small(u64 x) const {
        return mul_high(x * lemire, m);
    }

    // x / m for any x, by one correction (0 for x = 0 when m = 1, as above).
    [[nodiscard]] u64 quotient(u64 x) const {
        const u64 q = mul_high(x, lemire);
        return q * m > x ? q - 1 : q;
    }
#endif
};

// Every round the recursion can reach from (m, t), worked out before any line runs, so that a
// round reads its level and does not check whether it is there. Each round's modulus is at most
// half the one before (t <= m/2 when rising, m - t < m/2 when falling), so from m < 2^31 the
// modulus is 1, and the step 0, by round 30 at the latest (level 30 < max_levels - 1).
class Chain {
  public:
    static constexpr std::size_t max_levels = 32;

    void start(u32 m, u32 t) {
        std::size_t i = 0;
        for (;;) {
            Level& level = levels_[i];
            level.divide_by(m);
            level.t = t;
            level.rising = 2 * u64{t} <= m;
            level.next_t = 0;
            if (t == 0) {
                // A round at step 0 leaves no point (its one value s < m wraps no times), so a
                // line may take it, and no round checks whether the next step is 0. The level
                // after it is read only for its divisor, by which the round reduces its start,
                // below m: the same level again.
                levels_[i + 1] = level;
                return;
            }
            if (level.rising) {
                level.next_t = (t - m % t) % t;
                m = t;
            } else {
                const u32 fall = m - t;
                level.next_t = m % fall;
                m = fall;
            }
            t = level.next_t;
            ++i;
        }
    }

    const Level& operator[](std::size_t i) const { return levels_[i]; }

    // Lines of fewer points than this keep every value a round divides below 2^32: a round
    // divides s + t*(n-1) and s + t*n, both below m*(n+1), which only falls from round to round
    // (rising, m' = t <= m/2 and n' <= n; falling, m' = m - t < m and n' <= n). So
    // m*(n+1) <= 2^32 is enough: n < floor(2^32 / m) = floor(ceil(2^64 / m) / 2^32), the
    // same, since 2^64/m is less than 1/m below the next integer when it is no integer. For
    // m = 1 (lemire 0) no line takes a round at all.
    [[nodiscard]] u64 small_lines() const { return levels_[0].lemire >> 32U; }

  private:
    std::array<Level, max_levels> levels_{};
};

// Counts nothing: the search as the programs run it.
struct NoTally {
    void line() const {}
    void round() const {}
    void value() const {}
};

// Counts the lines and rounds of the recursion, for the hunt for the hardest tasks.
struct Tally {
    SearchWork* work;
    void line() const { ++work->lines; }
    void round() const { ++work->rounds; }
    void value() const { ++work->values; }
};

// The least of (s + t*x) mod m over x in [0, n), for the chain of (m, t), n >= 1, 0 <= s < m;
// or, as soon as one is seen, some value below `enough` (>= 1) of them.
//
// Rising (2t <= m): after x = 0 the smallest values come right after each wrap past m; the value
// after the r-th wrap is (s - r*m) mod t, a line again, of one point per wrap, over modulus t and
// step (-m) mod t. Falling (t' = m - t): the smallest values end each falling run, and the last
// point ends a run that may be cut short; the run ends are a line over modulus t' and step
// m mod t', one per run: ceil((n*t' - s)/m) = n - floor((X + t)/m) with X = s + t*(n-1), which
// shares its quotient with X mod m, the last point. Bounds: n <= 2^31 and m <= 2^31 keep
// X < 2^62. A round has no branch but the one that ends the line: a mispredicted branch costs
// more than the round. Inlined: a call in the loop over lines costs its registers a quarter of
// the time. (`Tag` keeps the line's own recursion and the dual one apart.)
struct Line {
    u64 n;
    u64 s;
    u64 best;
    std::size_t level;
};

// One round of the recursion; false once the line's least value, or one below `enough`, is known.
// The quotients of the last point and of the point after it come side by side from one product
// (t*n where the values stay below 2^32, t*(n-1) elsewhere), so that the next round's length
// waits for one multiplication and one quotient.
template <bool small = false, bool exact = false>
[[gnu::always_inline]] inline bool advance(const Chain& chain, Line& line, u64 enough) {
    const Level& next = chain[line.level + 1];
    const Level& level = chain[line.level];
    ++line.level;
    const u64 span = static_cast<u64>(level.t) * (line.n - 1);
    const u64 last_unreduced = line.s + span;
#if defined(DRAVOCHK_PLAIN_DIVISION)
    // One division gives both quotient and remainder, and code stays small.
    const u64 wraps = last_unreduced / level.m;
    const u64 last = last_unreduced % level.m;
    const u64 through = wraps + (last + level.t >= level.m ? 1 : 0);
#else
    u64 wraps = 0;
    u64 last = 0;
    u64 through = 0;
    if constexpr (small) {
        // From t*n, one addition from each dividend (s - t may wrap; X does not).
        const u64 whole_span = static_cast<u64>(level.t) * line.n;
        const u64 unreduced = (line.s - level.t) + whole_span;
        wraps = level.quotient_of_small(unreduced);
        last = level.remainder_of_small(unreduced);
        through = level.quotient_of_small(line.s + whole_span);
    } else {
        wraps = level.quotient(last_unreduced);
        last = last_unreduced - wraps * level.m;
        through = level.quotient(last_unreduced + level.t);
    }
#endif
    const bool rising = level.rising;
    line.best = std::min(line.best, rising ? line.best : last);
    // through = floor((s + t*n) / m) <= n, since s, t < m: no point is taken twice.
    line.n = rising ? wraps : line.n - through;
    const u64 start = line.s + (rising ? level.next_t : 0);
#if defined(DRAVOCHK_PLAIN_DIVISION)
    line.s = start % next.m;
#else
    // start < m + t < 2^32.
    line.s = next.remainder_of_small(start);
#endif
    // With no point left the next start is no value of the line.
    line.best = std::min(line.best, line.n == 0 ? line.best : line.s);
    if constexpr (exact) {
        // The least wanted exactly (enough is 1): a line at 0 ends in its rounds all the same.
        return line.n > 1;
    }
    // Both conditions at once, without a branch between them.
    return (line.n > 1) & (line.best >= enough); // NOLINT(readability-implicit-bool-conversion)
}

// Whether a line needs any round at all.
[[gnu::always_inline]] inline bool open(const Chain& chain, const Line& line, u64 enough) {
    return line.n > 1 && line.best >= enough && chain[0].t != 0;
}

template <int Tag, class Counter>
[[gnu::always_inline]] inline u64 least_on_line(const Chain& chain, u64 n, u64 s, u64 enough,
                                                Counter& counter) {
    Line line{n, s, s, 0};
#if !defined(DRAVOCHK_PLAIN_DIVISION)
    if (enough == 1 && n < chain.small_lines()) {
        // The least exactly: the rounds until at most 3 points are left, then those points
        // one by one, by additions (a round would cost more): the line's least is the least of
        // best and of them.
        while (line.n > 3) {
            counter.round();
            advance<true, true>(chain, line, enough);
        }
        // Counted as a round, as the one it spares (or the two): the trial prices a plan by
        // rounds against the values below best, and so it prices them as before.
        if (line.n >= 2) {
            counter.round();
        }
        const Level& level = chain[line.level];
        u64 value = line.s + level.t;
        value = value >= level.m ? value - level.m : value;
        line.best = std::min(line.best, line.n >= 2 ? value : line.best);
        value += level.t;
        value = value >= level.m ? value - level.m : value;
        line.best = std::min(line.best, line.n >= 3 ? value : line.best);
        return line.best;
    }
#endif
    if (open(chain, line, enough)) {
#if !defined(DRAVOCHK_PLAIN_DIVISION)
        if (n < chain.small_lines()) {
            do {
                counter.round();
            } while (advance<true>(chain, line, enough));
            return line.best;
        }
#endif
        do {
            counter.round();
        } while (advance(chain, line, enough));
    }
    return line.best;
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

// The least of (s + t*x) mod m over x in [0, n), n >= 1, 0 <= s, t < m, by the same recursion
// as least_on_line with plain division: for a line met once. Bounds: n <= 2^31 + 1 and
// m <= 2^31 keep t*(n-1) and n*(m-t) within int64_t.
i64 least_on_one_line(i64 n, i64 m, i64 s, i64 t) {
    i64 best = m;
    for (;;) {
        best = std::min(best, s);
        if (best == 0 || t == 0 || n == 1) {
            return best;
        }
        if (2 * t <= m) {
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

// A rectangle of pairs: j in [j0, j1), k in [k0, k1).
struct Piece {
    i64 j0, j1, k0, k1;
};

// How lines along p, q apart, may follow one another: line l + span at x is line l at
// x + shift less drift, mod a, for any l and x, since (span*q - shift*p) mod a is the drift. Where
// the drift is small, each line's least, less the drift, bounds every point of line l + span
// that comes from one of line l (all but at most |shift| of them, looked at one by one), and
// such a bound no less than best skips the line with no recursion. span 0: no such step is used.
struct Slant {
    u64 span = 0;
    i64 shift = 0;
    u64 drift = 0;
};

constexpr std::size_t most_span = 32;
constexpr i64 most_shift = 4;
constexpr std::size_t shift_count = 9; // -most_shift .. most_shift
static_assert(shift_count == 2 * most_shift + 1, "every shift has its place");

// For each span of 1 to most_span lines, the shift of at most most_shift points that leaves the
// least drift (the shortest shift on a tie), for lines along p, q apart.
class Steps {
  public:
    void build(u64 a, u64 p, u64 q) {
        // (shift * p) mod a for every shift, by additions; the shifts in order of size.
        std::array<u64, shift_count> back{};
        const u64 p_mod_a = p % a;
        for (i64 dx = 1; dx <= most_shift; ++dx) {
            const auto at = static_cast<std::size_t>(most_shift + dx);
            back[at] =
                back[at - 1] + p_mod_a >= a ? back[at - 1] + p_mod_a - a : back[at - 1] + p_mod_a;
            const auto mirror = static_cast<std::size_t>(most_shift - dx);
            back[mirror] = back[at] == 0 ? 0 : a - back[at];
        }
        constexpr std::array<std::size_t, shift_count> order{4, 5, 3, 6, 2, 7, 1, 8, 0};
        static_assert(most_shift == 4, "order lists every shift");
        const u64 q_mod_a = q % a;
        u64 across = 0; // (span * q) mod a
        for (std::size_t span = 1; span <= most_span; ++span) {
            across = across + q_mod_a >= a ? across + q_mod_a - a : across + q_mod_a;
            u64 least = a;
            std::size_t shift = 0;
            // Span 1 with no shift is the scan's own bound from line to line.
            for (std::size_t at = span == 1 ? 1 : 0; at < back.size(); ++at) {
                const u64 b = back[order[at]];
                const u64 drift = across >= b ? across - b : across + a - b;
                // Without a branch: which shift wins is no pattern a predictor learns.
                const bool better = drift < least;
                least = better ? drift : least;
                shift = better ? order[at] : shift;
            }
            drift_[span - 1] = static_cast<u32>(least);
            shift_[span - 1] = static_cast<std::int32_t>(static_cast<i64>(shift) - most_shift);
        }
    }

    // The step that makes `lines` lines cheapest, by an estimate in rounds: each line costs one,
    // and half of one more for each point it does not take from a line before (one remainder
    // each: the 764 lines of `2131766246 1919980 1524198 2147351`, 4 points back, took the time
    // of 2.6 rounds a line, not 5); a line's least bounds the lines after it in steps of span
    // lines for (margin / drift) of them, margin being how far above best a line's least lies; a
    // line that is not skipped costs rounds / tries rounds, as the lines tried took. `cost`
    // starts as the cost without a step, and ends as the cost of the step chosen.
    [[nodiscard]] Slant cheapest(i64 lines, u64 margin, i64 rounds, i64 tries, i64& cost) const {
        Slant chosen;
        for (std::size_t span = 1; span <= most_span; ++span) {
            const u64 drift = drift_[span - 1];
            // A drift no less than the margin bounds no line after the first of each span.
            if (drift >= margin) {
                continue;
            }
            const i64 shift = shift_[span - 1];
            // drift < 2^31 and lines < 2^31: the product fits.
            const i64 recursions =
                std::min(lines, static_cast<i64>(span) +
                                    static_cast<i64>(drift * static_cast<u64>(lines) / margin));
            const i64 c =
                lines * (2 + (shift < 0 ? -shift : shift)) / 2 + recursions * rounds / tries;
            if (c < cost) {
                cost = c;
                chosen = Slant{span, shift, drift};
            }
        }
        return chosen;
    }

  private:
    std::array<u32, most_span> drift_{};
    std::array<std::int32_t, most_span> shift_{};
};

// Lines along one price p of a task's modulus a: everything about them that depends neither on
// a line's start nor on its length. Built on first use; the dual chain, which only a scan
// needs, on a scan's first use.
class Direction {
  public:
    Direction(u32 a, u32 p) : a_(a), p_(p) {}

    void build() {
        if (built_) {
            return;
        }
        built_ = true;
        step_ = (a_ - p_ % a_) % a_;
        h_ = static_cast<u32>(std::gcd(step_, a_));
        period_ = a_ / h_;
        tau_ = static_cast<u32>(inverse(step_ / h_, period_));
        primal_.start(a_, step_);
    }

    void build_dual() {
        build();
        if (!dual_built_) {
            dual_built_ = true;
            dual_.start(period_, tau_);
        }
    }

    [[nodiscard]] u32 modulus() const { return a_; }
    [[nodiscard]] u32 price() const { return p_; }
    [[nodiscard]] u32 h() const { return h_; }
    [[nodiscard]] u32 period() const { return period_; } // a / h
    [[nodiscard]] u32 tau() const { return tau_; }       // (step / h)^-1 mod period
    Chain& primal() { return primal_; }
    Chain& dual() { return dual_; }
    // The slanted steps of lines `across` apart: always the same for one direction, the
    // other price.
    const Steps& steps(u32 across) {
        if (!steps_built_) {
            steps_built_ = true;
            steps_.build(a_, p_, across);
        }
        return steps_;
    }

  private:
    u32 a_;
    u32 p_;
    u32 step_ = 0;
    u32 h_ = 1;
    u32 period_ = 1;
    u32 tau_ = 0;
    bool built_ = false;
    bool dual_built_ = false;
    bool steps_built_ = false;
    Chain primal_;
    Chain dual_;
    Steps steps_;
};

struct Best {
    u64 value;   // the least (S - j*b - k*c) mod a seen
    bool on_row; // whether along b (rows of fixed k) or along c (columns of fixed j)
    i64 line;    // k of the best row, or j of the best column
    u64 start;   // the line's value at its first point
    i64 j0, k0;  // the corner of the best line's piece
};

// Small values gather just under the edge j*b + k*c <= S, where the value is S - j*b - k*c
// itself. Of the lines of `scan` below, line l is cut short by that edge when T_l < length*p,
// and then its last point holds (T_l mod p) mod a; those lines are a final run, and one
// recursion over modulus p finds the least T_l mod p among them. That is a value some point
// holds: `best` starts from it, before any piece is scanned, so that most lines are tested
// against a small value.
void edge(u32 a, u64 p, u64 T0, u64 q, u64 length, i64 lines, Best& best) {
    const u64 full = length * p;
    const i64 first_cut = T0 < full ? 0 : static_cast<i64>((T0 - full) / q) + 1;
    if (first_cut >= lines) {
        return;
    }
    const i64 ip = static_cast<i64>(p);
    const i64 start = static_cast<i64>((T0 - static_cast<u64>(first_cut) * q) % p);
    const i64 step = mod(-static_cast<i64>(q), ip);
    const i64 least = least_on_one_line(lines - first_cut, ip, start, step);
    const u64 value = static_cast<u64>(least) % a;
    if (value < best.value) {
        const i64 at = first_cut + first_on_line(ip, start, step, least);
        best.value = value;
        best.line = at;
        best.start = (T0 - static_cast<u64>(at) * q) % a;
    }
}

// The bound a scan carries from one line to the next (see scan): floor bounds the line's values
// from below, exactly its least when `exact`.
struct StepBound {
    u64 floor = 0;
    bool exact = false;
    u64 previous_n = 0;

    // To the next line, of n points, gamma less.
    void next(u64 gamma, u64 n) {
        if (floor >= gamma) {
            floor -= gamma;
            exact = exact && n == previous_n;
        } else {
            floor = 0;
            exact = false;
        }
        previous_n = n;
    }
};

// What a scan along a slanted step (Slant) keeps of the span lines before the current one: each
// one's bound, 0 when there is none, and its length. Both are below 2^32 (a bound is below a, a
// length at most 2^31 + 1), kept in 32 bits for a small stack.
class SlantedBounds {
  public:
    // A bound of the values of the line whose first value is s, of n points: that of the line
    // span lines back less the drift, and the points it does not give (the last `shift` ones,
    // or the first), looked at one by one.
    [[nodiscard]] u64 bound(const Slant& slant, u64 a, u64 p_mod_a, const Divisor& by_a, u64 s,
                            u64 n) const {
        const u64 before = floors_[slot_];
        u64 bound = before >= slant.drift ? before - slant.drift : 0;
        const u64 shift = static_cast<u64>(slant.shift < 0 ? -slant.shift : slant.shift);
        const u64 kept = lengths_[slot_];
        u64 x = slant.shift < 0 ? 0 : (kept > shift ? kept - shift : 0);
        const u64 end = slant.shift < 0 ? std::min(n, shift) : n;
        for (; bound != 0 && x < end; ++x) {
            // x < 2^31 and p mod a < 2^31: the product fits.
            const u64 minus = by_a.divide(x * p_mod_a).remainder;
            bound = std::min(bound, s >= minus ? s - minus : s + a - minus);
        }
        return bound;
    }

    // The current line's bound and length, for the line span lines on.
    void keep(u64 bound, u64 n, u64 span) {
        floors_[slot_] = static_cast<u32>(bound);
        lengths_[slot_] = static_cast<u32>(n);
        slot_ = slot_ + 1 == span ? 0 : slot_ + 1;
    }

  private:
    std::array<u32, most_span> floors_{};
    std::array<u32, most_span> lengths_{};
    std::size_t slot_ = 0;
};

// Whether the line of n points from s runs one way without wrapping past the modulus: its own
// recursion then ends in its first round.
[[gnu::always_inline]] inline bool straight(const Chain& chain, u64 s, u64 n) {
    const Level& top = chain[0];
    // t < 2^31 and n <= 2^31 + 1: the products fit.
    return top.rising ? s + u64{top.t} * (n - 1) < top.m : s >= u64{top.m - top.t} * (n - 1);
}

// Whether a line of n points from s holds a value below best, by the dual recursion over its
// `candidates` values below best, first appearing at x0: only such a line needs its own. The
// dual recursion is worth it only when best is well below the line's length and the line's own
// takes more than a round; otherwise the line's own is run at once.
template <class Counter>
bool needs_own(Direction& dir, u64 candidates, u64 x0, u64 s, u64 n, Counter& counter) {
    if (candidates * 8 > n || straight(dir.primal(), s, n)) {
        return true;
    }
    return candidates != 0 && least_on_line<1>(dir.dual(), candidates, x0, n, counter) < n;
}

// The lines l = 0 .. lines-1 of a piece along `dir`: line l starts at T_l = T0 - l*q and holds
// (T_l - x*p) mod a for x in [0, min(length, T_l / p + 1)); T_l >= 0 for every l scanned.
// Updates `best` with each line that improves on it; stops at 0.
template <bool slanted, class Counter, class Stop>
bool scan(u32 a, Direction& dir, u64 T0, u64 q, u64 length, i64 lines, const Slant& slant,
          Best& best, Counter& counter, const Stop& stop) {
    const u64 p = dir.price();
    const u64 h = dir.h();
    const u64 period = dir.period();
    const u64 tau = dir.tau();

    // The line's first value s = T mod a, its residue r0 = s mod h, and x0 = (-(s / h) * tau)
    // mod period, where the value r0 + h*z first appears at (x0 + z*tau) mod period.
    u64 s = T0 % a;
    u64 r0 = s % h;
    const u64 s_high = s / h;
    u64 x0 = s_high == 0 ? 0 : (period - s_high) * tau % period;
    // From line to line: s falls by gamma = q mod a = h*gamma1 + gamma0, and x0 rises by
    // (gamma1 + borrow) * tau, where borrow is 1 when r0 falls below 0.
    const u64 gamma = q % a;
    const u64 gamma1 = gamma / h;
    const u64 gamma0 = gamma % h;
    const u64 rise = gamma1 % period * tau % period;
    const u64 rise_borrow = (gamma1 + 1) % period * tau % period;
    // T / p and T mod p, and what they lose from line to line.
    i64 whole = static_cast<i64>(T0 / p);
    i64 part = static_cast<i64>(T0 % p);
    const i64 q_whole = static_cast<i64>(q / p);
    const i64 q_part = static_cast<i64>(q % p);
    // The candidate values r0 + h*z below best are z < (best - 1 - r0) / h + 1: from
    // best - 1 = h*bq + br, that is bq + 1, or bq when r0 > br.
    u64 bq = (best.value - 1) / h;
    u64 br = (best.value - 1) % h;

    // A lower bound of the current line's values, and whether it is the line's least value. The
    // next line's values at x < n' <= n are this line's minus gamma, mod a: if all of this
    // line's are >= floor >= gamma, none wraps, so the next line's are >= floor - gamma, and
    // when the line keeps its length, its least is exactly that (StepBound). With a slanted
    // step, the bound is carried along it instead (SlantedBounds).
    const u64 p_mod_a = p % a;
    const Divisor by_a(a);
    StepBound step;
    SlantedBounds slanted_bounds;
    for (i64 l = 0;; ++l) {
        counter.line();
        const u64 n = std::min(length, static_cast<u64>(whole) + 1);
        u64 least = best.value;
        // Whether the line needs its own recursion, and a bound of its values without it.
        bool own = false;
        u64 bound = 0;
        if constexpr (slanted) {
            bound = slanted_bounds.bound(slant, a, p_mod_a, by_a, s, n);
            own = bound < best.value;
        } else {
            step.next(gamma, n);
            if (step.exact) {
                least = step.floor;
            } else if (step.floor < best.value) {
                // Without its own recursion, the dual one showed every value at least best.
                own = needs_own(dir, bq + 1 - (r0 > br ? 1 : 0), x0, s, n, counter);
                bound = best.value;
            }
        }
        if (own) {
            bound = least_on_line<0>(dir.primal(), n, s, 1, counter);
            least = std::min(least, bound);
        }
        if constexpr (slanted) {
            slanted_bounds.keep(bound, n, slant.span);
        } else if (!step.exact && step.floor < best.value) {
            step.floor = bound;
            step.exact = least < best.value;
        }
        if (least < best.value) {
            best.value = least;
            best.line = l;
            best.start = s;
            if (least == 0) {
                return false;
            }
            if (stop(l)) {
                return true;
            }
            bq = (best.value - 1) / h;
            br = (best.value - 1) % h;
        }
        if (l + 1 >= lines) {
            return false;
        }
        s = s >= gamma ? s - gamma : s + a - gamma;
        const bool borrow = r0 < gamma0;
        r0 = borrow ? r0 + h - gamma0 : r0 - gamma0;
        x0 += borrow ? rise_borrow : rise;
        x0 = x0 >= period ? x0 - period : x0;
        whole -= q_whole;
        part -= q_part;
        if (part < 0) {
            part += static_cast<i64>(p);
            --whole;
        }
    }
}

// A piece clipped to j*b + k*c <= S, to be scanned along one of its sides.
struct Plan {
    bool on_row; // along b, lines of fixed k; else along c, lines of fixed j
    u64 T0;      // S - j0*b - k0*c
    u64 across;  // the price from line to line
    u64 length;  // the piece's extent along its lines
    i64 lines;
    i64 j0, k0;
    i64 cost; // what scanning it may cost, in rounds (a line counts as one)
    Slant slant{};
};

// Counts the rounds of a few lines, on top of the search's own counter.
template <class Counter> struct Rounds {
    Counter* outer;
    i64 count;
    void line() { outer->line(); }
    void round() {
        ++count;
        outer->round();
    }
    void value() { outer->value(); }
};

// The least values of 8 lines spread evenly over a plan, taken into best, and what the whole plan
// may cost by them: its lines times the rounds of a line, and one for the line itself.
template <class Counter>
i64 trial(u32 a, Direction& dir, Plan& plan, Best& best, Counter& counter) {
    constexpr i64 tries = 8;
    const Divisor by_a(a);
    const Divisor by_p(dir.price());
    Rounds<Counter> rounds{&counter, 0};
    u64 sum = 0;
    for (i64 t = 0; t < tries; ++t) {
        const i64 l = (2 * t + 1) * plan.lines / (2 * tries);
        const u64 T = plan.T0 - static_cast<u64>(l) * plan.across;
        const u64 start = by_a.divide(T).remainder;
        const u64 n = std::min(plan.length, by_p.divide(T).quotient + 1);
        const u64 least = least_on_line<2>(dir.primal(), n, start, 1, rounds);
        sum += least;
        if (least < best.value) {
            best = Best{least, plan.on_row, l, start, plan.j0, plan.k0};
        }
    }
    // The rounds a line takes, from those tried, in full: rounded down, they made a plan whose
    // lines take 4.9 rounds look a sixth cheaper than it is. lines < 2^31 and 8 lines take
    // fewer than 8 * 32 rounds: the products fit.
    i64 cost = plan.lines * (rounds.count + tries) / tries;
    // How far above best the lines' least values lie, from those tried.
    const u64 mean = sum / tries;
    const u64 margin = mean > best.value + 1 ? (mean - best.value) / 2 : 1;
    plan.slant = dir.steps(static_cast<u32>(plan.across))
                     .cheapest(plan.lines, margin, rounds.count, tries, cost);
    return cost;
}

struct Sorted {
    i64 residual; // least (S - j*b - k*c) mod a over the region
    i64 i, j, k;  // counts of a, b, c that leave it
};

// The L-shape is a complete set of residues of j*b + k*c mod a, and it tiles the plane under the
// lattice of pairs with j*b + k*c = 0 mod a, which e1 = (P, -V) and e2 = (-U, Q) span: both lie
// in it (P*b - V*c and Q*c - U*b are multiples of a), and P*Q - U*V = a is the lattice's index.
// So the lightest pair of a residue rho is found without scanning: take any pair (x, y) of
// residue rho and find the tile L + m1*e1 + m2*e2 that holds it; (x, y) less that tile's corner
// is the pair. A value v is reachable exactly when the lightest pair of residue (S - v) mod a
// weighs at most S - v, so trying v = 0, 1, 2, ... in turn finds the least remainder at its
// first success, at a few multiplications a value: that pays where best is small against the
// lines left to scan.
//
// One pair of residue rho, with d = gcd(a, b) (prime to c, since a, b, c are coprime as a
// triple): y = rho * c^-1 mod d makes rho - y*c a multiple of d, and
// x = ((rho - y*c) mod a) / d * (b/d)^-1 mod a/d then gives x*b + y*c = rho mod a.
//
// The tile: row y meets exactly one tile for each m1, the one with m2 = floor((y + m1*V) / Q),
// since a tile spans Q rows; with y + m1*V = m2*Q + r, it starts in that row at
// o(m1) = m1*P - m2*U = (m1*a - y*U + r*U) / Q, and the row is its k = r. The starts rise with
// m1 (by P, or by P - U when m2 steps too), and the tiles cover the row, so the tile that holds
// x has the greatest start o(m1) <= x. From o(m1) >= (m1*a - y*U)/Q, that m1 is at most
// top = floor((x*Q + y*U) / a); from x < o(m1) + P <= (m1*a - y*U)/Q + U + P, it is more than
// top - 1 - U*(Q + V)/a. So at most 2 + U*(Q + V)/a steps down from top, each without a
// division.
//
// Ranges: x < a/d, y < d, and P, Q, U, V < 2^31 with P*Q - U*V = a, so x*Q + y*U, top*P and
// top*V stay below 2^63, and so do weights j*b + k*c and (c^-1 - d) * c.
class Residues {
  public:
    Residues(i64 a, i64 b, i64 c, i64 P, i64 Q, i64 U, i64 V)
        : a_(a), b_(b), c_(c), P_(P), Q_(Q), U_(U), V_(V), d_(std::gcd(a, b)), ad_(a / d_),
          c_inverse_(d_ == 1 ? 0 : inverse(c % d_, d_)),
          b_inverse_(ad_ == 1 ? 0 : inverse((b / d_) % ad_, ad_)),
          steps_(2 + static_cast<i64>(static_cast<u64>(U) * static_cast<u64>(Q + V) /
                                      static_cast<u64>(a))) {}

    // The least reachable value below `limit` of the task S (>= 0), with the lightest pair that
    // leaves it; nothing when there is none. `placed` is false if a residue was not placed,
    // which the tiling rules out; the caller then scans.
    //
    // Value by value, the residue falls by 1, and its lightest pair is the last one plus
    // delta, the lightest pair of residue a - 1, brought back into the L-shape by the lattice.
    // With (j, k) in the L-shape and e1 = (P, -V), e2 = (-U, Q), a point (j, k) of j, k >= 0
    // has coordinates m1 = (j*Q + k*U) / a and m2 = (j*V + k*P) / a, both >= 0, in the lattice's
    // basis. Until the point lies in the L-shape, one of three steps applies: k >= Q, less e2;
    // else j >= P, less e1; else it is in the corner, less e1 + e2. Each keeps j, k >= 0 and
    // lowers m1 + m2 by 1 or 2, so they end, in the L-shape: at the lightest pair of the new
    // residue, since the L-shape holds one pair of each. A step is a comparison and three
    // additions, the weight moving with the pair, by P*b - V*c for e1 and Q*c - U*b for e2.
    template <class Counter>
    std::optional<Sorted> least_below(i64 S, i64 limit, bool& placed, Counter& counter) const {
        placed = true;
        if (limit <= 0) {
            return std::nullopt;
        }
        const std::optional<Pair> first = lightest(S % a_);
        const std::optional<Pair> delta = lightest(a_ - 1);
        if (!first || !delta) {
            placed = false;
            return std::nullopt;
        }
        // Everything the loop reads is a local, so that it stays in registers.
        const i64 P = P_;
        const i64 Q = Q_;
        const i64 PU = P_ - U_;
        const i64 QV = Q_ - V_;
        const i64 U = U_;
        const i64 V = V_;
        const i64 dj = delta->j;
        const i64 dk = delta->k;
        const i64 w1 = P_ * b_ - V_ * c_;
        const i64 w2 = Q_ * c_ - U_ * b_;
        const i64 w12 = w1 + w2;
        // The weight of the pair plus the value: the value is reachable when it is at most S.
        const i64 dw = dj * b_ + dk * c_ + 1;
        i64 j = first->j;
        i64 k = first->k;
        i64 weight = j * b_ + k * c_;
        for (i64 v = 0;; ++v) {
            counter.value();
            if (weight <= S) {
                return Sorted{v, (S - weight) / a_, j, k};
            }
            if (v + 1 >= limit) {
                return std::nullopt;
            }
            j += dj;
            k += dk;
            weight += dw;
            // Nearly always the steps in this order, each at most once: one pass of them, each
            // a branch of its own, and then the loop, which nearly always finds the pair placed.
            if (k >= Q) {
                j += U;
                k -= Q;
                weight -= w2;
            }
            if (j >= P) {
                j -= P;
                k += V;
                weight -= w1;
            }
            if (j >= PU && k >= QV) {
                j -= PU;
                k -= QV;
                weight -= w12;
            }
            for (;;) {
                if (k >= Q) {
                    j += U;
                    k -= Q;
                    weight -= w2;
                } else if (j >= P) {
                    j -= P;
                    k += V;
                    weight -= w1;
                } else if (j >= PU && k >= QV) {
                    j -= PU;
                    k -= QV;
                    weight -= w12;
                } else {
                    break;
                }
            }
        }
    }

  private:
    struct Pair {
        i64 j;
        i64 k;
    };

    // The lightest pair of residue rho, 0 <= rho < a, by its tile; nothing if it falls outside
    // the L-shape, which the tiling rules out.
    [[nodiscard]] std::optional<Pair> lightest(i64 rho) const {
        const i64 y = d_ == 1 ? 0 : rho % d_ * c_inverse_ % d_;
        const i64 x = mod(rho - y * c_, a_) / d_ * b_inverse_ % ad_;
        // The tile that holds (x, y), from the highest m1 it can have down (see above).
        const i64 top = (x * Q_ + y * U_) / a_;
        const i64 row = y + top * V_;
        i64 start = top * P_ - row / Q_ * U_;
        i64 r = row % Q_;
        for (i64 step = 1; start > x && step < steps_; ++step) {
            start -= P_;
            r -= V_;
            if (r < 0) {
                r += Q_;
                start += U_;
            }
        }
        const i64 j = x - start;
        if (j < 0 || j >= (r < Q_ - V_ ? P_ : P_ - U_)) {
            return std::nullopt;
        }
        return Pair{j, r};
    }

    i64 a_, b_, c_, P_, Q_, U_, V_;
    i64 d_, ad_;
    i64 c_inverse_; // c^-1 mod d
    i64 b_inverse_; // (b/d)^-1 mod a/d
    i64 steps_;
};

// Where `plan` lowered best from `before`, best's line is one of its lines.
void credit(Best& best, u64 before, const Plan& plan) {
    if (best.value < before) {
        best.on_row = plan.on_row;
        best.j0 = plan.j0;
        best.k0 = plan.k0;
    }
}

// A piece clipped to j*b + k*c <= S, as lines along b (rows) or along c (columns).
Plan plan_of(i64 S, i64 b, i64 c, const Piece& piece, bool on_row) {
    const u64 T0 = static_cast<u64>(S - piece.j0 * b - piece.k0 * c);
    if (on_row) {
        const i64 rows = std::min(piece.k1, (S - piece.j0 * b) / c + 1) - piece.k0;
        return Plan{true,
                    T0,
                    static_cast<u64>(c),
                    static_cast<u64>(piece.j1 - piece.j0),
                    rows,
                    piece.j0,
                    piece.k0,
                    rows};
    }
    const i64 cols = std::min(piece.j1, (S - piece.k0 * c) / b + 1) - piece.j0;
    return Plan{
        false,    T0,  static_cast<u64>(b), static_cast<u64>(piece.k1 - piece.k0), cols, piece.j0,
        piece.k0, cols};
}

struct Plans {
    std::array<Plan, 2> plan{};
    std::size_t count = 0;
};

// Each piece clipped to j*b + k*c <= S, along either side. Which way and which split cost least
// depends on how fast the recursion ends along each price as much as on the number of lines:
// where there are many lines, a few of each way are tried, and their rounds counted (their
// values count too).
template <class Counter>
Plans choose_plans(i64 S, i64 b, i64 c, const std::array<std::array<Piece, 2>, 2>& splits,
                   std::size_t split_count, Direction& along_b, Direction& along_c, Best& best,
                   Counter& counter) {
    const u32 a = along_b.modulus();
    Plans plans;
    i64 least_cost = -1;
    for (std::size_t split = 0; split < split_count; ++split) {
        Plans chosen;
        i64 cost = 0;
        for (const Piece& piece : splits[split]) {
            if (piece.j1 <= piece.j0 || piece.k1 <= piece.k0 || piece.j0 * b + piece.k0 * c > S) {
                continue;
            }
            Plan rows = plan_of(S, b, c, piece, true);
            Plan cols = plan_of(S, b, c, piece, false);
            if (std::min(rows.lines, cols.lines) < 64) {
                chosen.plan[chosen.count++] = rows.lines <= cols.lines ? rows : cols;
                cost += std::min(rows.lines, cols.lines);
                continue;
            }
            along_b.build();
            along_c.build();
            rows.cost = trial(a, along_b, rows, best, counter);
            cols.cost = trial(a, along_c, cols, best, counter);
            chosen.plan[chosen.count++] = rows.cost <= cols.cost ? rows : cols;
            cost += std::min(rows.cost, cols.cost);
        }
        if (least_cost < 0 || cost < least_cost) {
            least_cost = cost;
            plans = chosen;
        }
    }
    if (plans.count == 2 && plans.plan[1].cost < plans.plan[0].cost) {
        std::swap(plans.plan[0], plans.plan[1]);
    }
    return plans;
}

// Scans the plans in turn. With `may_stop`, stops as soon as trying the values below best costs
// less than the lines still ahead (counted in rounds, a line as one), before the first line or
// after any line that lowers best, and says so. A value costs about nine eighths of a round: on
// the hardest tasks, warm, 0.9 to 1.3 of one (each value a step and its few moves back into the
// L-shape, whose branches follow no short pattern).
template <class Counter>
bool scan_plans(const Plans& plans, Direction& along_b, Direction& along_c, bool may_stop,
                Best& best, Counter& counter) {
    const u32 a = along_b.modulus();
    const auto values_pay = [&](i64 ahead) {
        return best.value * 9 <= 8 * static_cast<u64>(ahead);
    };
    i64 ahead = 0;
    for (std::size_t i = 0; i < plans.count; ++i) {
        ahead += plans.plan[i].cost;
    }
    if (may_stop && values_pay(ahead)) {
        return true;
    }
    for (std::size_t i = 0; i < plans.count && best.value != 0; ++i) {
        const Plan& plan = plans.plan[i];
        Direction& dir = plan.on_row ? along_b : along_c;
        dir.build_dual();
        ahead -= plan.cost;
        const i64 per_line = std::max(i64{1}, plan.cost / plan.lines);
        const auto stop = [&](i64 l) {
            return may_stop && values_pay(ahead + (plan.lines - l - 1) * per_line);
        };
        const u64 before = best.value;
        // With or without a slanted step: the scan without one keeps its own code.
        const bool stopped = plan.slant.span != 0
                                 ? scan<true>(a, dir, plan.T0, plan.across, plan.length, plan.lines,
                                              plan.slant, best, counter, stop)
                                 : scan<false>(a, dir, plan.T0, plan.across, plan.length,
                                               plan.lines, plan.slant, best, counter, stop);
        credit(best, before, plan);
        if (stopped) {
            return true;
        }
    }
    return false;
}

// a <= b <= c, coprime as a triple; S >= 0.
template <class Counter> Sorted solve_sorted(i64 S, i64 a, i64 b, i64 c, Counter& counter) {
    const Corner pv = corner(a, b, c, false);
    const Corner qu = corner(a, c, b, true);
    const i64 P = pv.first;
    const i64 V = pv.furthest;
    const i64 Q = qu.first;
    const i64 U = qu.furthest;
    // The L-shape [0,P) x [0,Q) without [P-U,P) x [Q-V,Q) splits into two rectangles in two
    // ways: full rows below the corner and a narrower block above them, or full columns left of
    // the corner and a shorter block beside them.
    std::array<std::array<Piece, 2>, 2> splits{};
    std::size_t split_count = 1;
    splits[0] = {{{0, P, 0, Q}, {0, 0, 0, 0}}};
    if (U >= 1 && V >= 1) {
        splits[0] = {{{0, P, 0, Q - V}, {0, P - U, Q - V, Q}}};
        splits[1] = {{{0, P - U, 0, Q}, {P - U, P, 0, Q - V}}};
        split_count = 2;
    }

    const u32 ua = static_cast<u32>(a);
    Direction along_b(ua, static_cast<u32>(b));
    Direction along_c(ua, static_cast<u32>(c));
    // (0, 0) leaves S mod a < a, so the first line always improves on this.
    Best best{static_cast<u64>(a), true, 0, 0, 0, 0};

    const Plans plans = choose_plans(S, b, c, splits, split_count, along_b, along_c, best, counter);
    for (std::size_t i = 0; i < plans.count; ++i) {
        const Plan& plan = plans.plan[i];
        const u64 before = best.value;
        edge(ua, static_cast<u64>(plan.on_row ? b : c), plan.T0, plan.across, plan.length,
             plan.lines, best);
        credit(best, before, plan);
    }
    // Once best is small against the scan still ahead (scan_plans), the values below best are
    // tried in turn instead (Residues): the first that is reachable is the least, and if none
    // is, best is.
    const Residues residues(a, b, c, P, Q, U, V);
    const auto scan_all = [&](bool may_stop) {
        return scan_plans(plans, along_b, along_c, may_stop, best, counter);
    };
    if (best.value != 0 && scan_all(true)) {
        bool placed = true;
        const auto least = residues.least_below(S, static_cast<i64>(best.value), placed, counter);
        if (least) {
            return *least;
        }
        if (!placed) {
            scan_all(false);
        }
    }

    const i64 residual = static_cast<i64>(best.value);
    Sorted result{residual, 0, 0, 0};
    const i64 start = static_cast<i64>(best.start);
    if (best.on_row) {
        result.k = best.k0 + best.line;
        result.j = best.j0 + first_on_line(a, start, mod(-b, a), residual);
    } else {
        result.j = best.j0 + best.line;
        result.k = best.k0 + first_on_line(a, start, mod(-c, a), residual);
    }
    result.i = (S - result.j * b - result.k * c - residual) / a;
    return result;
}

template <class Counter>
std::optional<LeastRemainder> search(std::int32_t S, std::int32_t X, std::int32_t Y, std::int32_t Z,
                                     Counter& counter) {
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
    const Sorted sorted = solve_sorted(s_reduced, prices[0].value / g, prices[1].value / g,
                                       prices[2].value / g, counter);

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

} // namespace

bool searchable(std::int32_t S, std::int32_t X, std::int32_t Y, std::int32_t Z) {
    return S < 0 || (X > 0 && Y > 0 && Z != 0);
}

std::optional<LeastRemainder> least_remainder(std::int32_t S, std::int32_t X, std::int32_t Y,
                                              std::int32_t Z) {
    NoTally none;
    return search(S, X, Y, Z, none);
}

std::optional<LeastRemainder> least_remainder(std::int32_t S, std::int32_t X, std::int32_t Y,
                                              std::int32_t Z, SearchWork& work) {
    Tally tally{&work};
    return search(S, X, Y, Z, tally);
}

} // namespace dravochk
