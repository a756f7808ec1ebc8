#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <numeric>
#include <queue>
#include <utility>
#include <vector>

#include "core/search.hpp"
#include "kit/draw.hpp"

namespace dravochk::gen {

i64 least_of(const TaskValues& t) {
    return least_remainder(t[S], t[X], t[Y], t[Z])->min;
}

i64 magnitude(i64 v) {
    return v < 0 ? -v : v;
}

bool small(const TaskValues& t) {
    // Contestants see these: small enough to follow by hand.
    return std::all_of(t.begin(), t.end(), [](i64 v) { return magnitude(v) <= 1000; });
}

namespace {

// The least remainder with the price at `axis` never bought: the best count of the first of the
// other two, with as many of the second as fit. For S >= 0.
i64 least_without(const TaskValues& t, std::size_t axis) {
    const std::int32_t a = axis == X ? t[Y] : t[X];
    const std::int32_t b = axis == Z ? t[Y] : t[Z];
    return least_remainder(t[S], a, a, b)->min;
}

// Every answer that leaves the least remainder buys items of the kind at `axis`.
bool needs(const TaskValues& t, std::size_t axis) {
    return t[S] >= 0 && least_without(t, axis) > least_of(t);
}

bool needs_all_three(const TaskValues& t) {
    return needs(t, X) && needs(t, Y) && needs(t, Z);
}

// The axes ordered by the size of their price, dearest first (ties in the task's order).
std::array<std::size_t, 3> dearest_first(const TaskValues& t) {
    std::array<std::size_t, 3> axes = {X, Y, Z};
    std::stable_sort(axes.begin(), axes.end(), [&](std::size_t a, std::size_t b) {
        return magnitude(t[a]) > magnitude(t[b]);
    });
    return axes;
}

// What taking as many as fit of each price in turn leaves (a negative price buys a negative
// count, which spends its size).
i64 greedy(const TaskValues& t, const std::array<std::size_t, 3>& order) {
    return std::accumulate(order.begin(), order.end(), i64{t[S]},
                           [&](i64 rest, std::size_t axis) { return rest % magnitude(t[axis]); });
}

// Every greedy choice leaves more than the least: the dearest, the cheapest, the first or the last
// price first, and the most items of the dearest with the best use of the other two on what is
// left.
bool beats_greedy(const TaskValues& t) {
    if (t[S] < 0) {
        return false;
    }
    const i64 least = least_of(t);
    std::array<std::size_t, 3> order = dearest_first(t);
    const i64 rest = t[S] % magnitude(t[order[0]]);
    const auto mid = static_cast<std::int32_t>(magnitude(t[order[1]]));
    const i64 then_exact =
        least_remainder(static_cast<std::int32_t>(rest), mid, mid, t[order[2]])->min;
    const bool dearest = greedy(t, order) > least;
    std::reverse(order.begin(), order.end());
    return dearest && then_exact > least && greedy(t, order) > least &&
           greedy(t, {X, Y, Z}) > least && greedy(t, {Z, Y, X}) > least;
}

// Pairs of counts that a search visits before it first meets the least remainder, when it loops
// over counts of the price at `outer` from 0, inside that over counts of the price at `inner`
// from 0, and buys as many of the third as fit. Counted by whole rows of the outer loop (a lower
// bound), and only up to `enough`. For positive prices.
i64 pairs_before_least(const TaskValues& t, std::size_t outer, std::size_t inner, i64 enough) {
    const std::size_t third = X + Y + Z - outer - inner;
    const i64 least = least_of(t);
    i64 pairs = 0;
    // A row of the outer loop leaves the least only if some count of the inner price does; the
    // first such row comes within a few hundred for the prices this is asked about.
    for (i64 i = 0; i * t[outer] <= t[S] && pairs < enough && i < 1000; ++i) {
        const auto rest = static_cast<std::int32_t>(t[S] - i * t[outer]);
        if (least_remainder(rest, t[inner], t[inner], t[third])->min == least) {
            return pairs;
        }
        pairs += rest / t[inner] + 1;
    }
    return pairs;
}

// A search over pairs of counts that gives up after `budget` pairs, in any order of the prices
// with counts rising from 0, has not yet met the least remainder.
// Late when the loop over counts of the price at `outer` is the outer one, whichever is inner.
bool late_outer(const TaskValues& t, std::size_t outer, i64 budget) {
    return t[S] >= 0 && t[Z] > 0 &&
           std::all_of(prices.begin(), prices.end(), [&](std::size_t inner) {
               return inner == outer || pairs_before_least(t, outer, inner, budget) >= budget;
           });
}

bool late_in_every_order(const TaskValues& t, i64 budget) {
    return std::all_of(prices.begin(), prices.end(),
                       [&](std::size_t outer) { return late_outer(t, outer, budget); });
}

// Pairs (i, j) with i*X + j*Y <= S: what a search over the counts of X and Y visits.
i64 pairs_of(const TaskValues& t) {
    return (i64{t[S]} / t[X] + 1) * (i64{t[S]} / t[Y] / 2 + 1);
}

// A task that buys only items at the price on `axis`, as many as fit: the other two prices are
// above S, and S is a multiple of this one, with more than 10000 of them.
std::optional<TaskValues> only(Draw& d, std::size_t axis) {
    TaskValues t{};
    t[axis] = d.value(axis, 1, 100000);
    const i64 count = d.number(10001, int_max / t[axis] - 1);
    t[S] = static_cast<std::int32_t>(count * t[axis]);
    const i64 above = i64{t[S]} + 1;
    for (const std::size_t other : prices) {
        if (other != axis) {
            const std::int32_t price = d.value(other, above, int_max);
            t[other] = price;
        }
    }
    // With the third price negative, its size is above S as well.
    if (axis != Z && d.number(0, 1) == 0) {
        t[Z] = static_cast<std::int32_t>(-i64{t[Z]});
    }
    return t;
}

bool only_hits(const TaskValues& t, std::size_t axis) {
    return t[S] > 0 && t[S] % t[axis] == 0 && t[S] / t[axis] > 10000 &&
           std::all_of(prices.begin(), prices.end(), [&](std::size_t other) {
               return other == axis || magnitude(t[other]) > t[S];
           });
}

constexpr i64 late_budget = 140000000;      // pairs: several times what an early stop allows
constexpr i64 late_one_budget = 1500000000; // with one price outer: seconds of work

enum class Rank : std::uint8_t { any, cheapest, middle, dearest };

// The other two prices both g, which the price on `outer` shares nothing with, and an S for which
// the least remainder, 0, needs g - 1 items at that price (mod g): a loop over its counts from 0
// first runs through g - 1 rows of about S / g pairs each in vain, five sixths of all the pairs
// there are or more. `rank` places its price below or above g.
std::optional<TaskValues> late_for(Draw& d, std::size_t outer, Rank rank) {
    const i64 g = d.number(6, 12);
    TaskValues t{};
    t[outer] = d.value(outer, rank == Rank::dearest ? g + 1 : 2,
                       rank == Rank::any        ? 40
                       : rank == Rank::cheapest ? g - 1
                                                : g + 60);
    if (std::gcd(i64{t[outer]}, g) != 1) {
        return std::nullopt;
    }
    for (const std::size_t axis : {X, Y, Z}) {
        if (axis != outer) {
            t[axis] = d.value(axis, g, g);
        }
    }
    // S = (g - 1) * price (mod g), near the top.
    const i64 top = d.top(S, 0);
    const i64 want = (g - 1) * t[outer] % g;
    t[S] = static_cast<std::int32_t>(top - ((top - want) % g + g) % g);
    return t;
}

// The price at the given rank, when it is strictly below (or above) the other two.
std::optional<std::size_t> ranked(const TaskValues& t, Rank rank) {
    const std::array<std::size_t, 3> order = dearest_first(t);
    if (rank == Rank::dearest && magnitude(t[order[0]]) > magnitude(t[order[1]])) {
        return order[0];
    }
    if (rank == Rank::cheapest && magnitude(t[order[2]]) < magnitude(t[order[1]])) {
        return order[2];
    }
    return std::nullopt;
}

bool late_ranked(const TaskValues& t, Rank rank) {
    const std::optional<std::size_t> outer = ranked(t, rank);
    return outer && late_outer(t, *outer, late_one_budget);
}

// The fewest items at the price on `axis` that an answer leaving nothing can buy, when the other
// two share a factor g: a count k with S - k*price a multiple of g, k*price <= S. Nothing when
// no count of it makes the rest a multiple of g (or the search for one would be long).
std::optional<i64> fewest_for_zero(const TaskValues& t, std::size_t axis) {
    std::array<i64, 2> others{};
    std::size_t n = 0;
    for (const std::size_t other : prices) {
        if (other != axis) {
            others[n++] = magnitude(t[other]);
        }
    }
    const i64 g = std::gcd(others[0], others[1]);
    const i64 p = magnitude(t[axis]);
    if (t[S] < 0 || g == 0 || p == 0 || g > 100000) {
        return std::nullopt;
    }
    for (i64 k = 0; k < g && k * p <= t[S]; ++k) {
        if ((t[S] - k * p) % g == 0) {
            return k;
        }
    }
    return std::nullopt;
}

// Items of one price past a cap on a loop's counts: the dearest's, and the middle's, which can
// be nearly as many as the root of 2^31 allows.
constexpr i64 deep_count = 10000;
constexpr i64 deep_middle_count = 30000;

// Every answer that leaves nothing, and so every least one, buys more than `count` items at
// the price of the given rank, strictly below, between or above the other two.
bool deep_ranked(const TaskValues& t, Rank rank, i64 count) {
    const std::array<std::size_t, 3> order = dearest_first(t);
    const std::array<i64, 3> sizes = {magnitude(t[order[0]]), magnitude(t[order[1]]),
                                      magnitude(t[order[2]])};
    if (sizes[0] == sizes[1] || sizes[1] == sizes[2] || t[S] < 0 || least_of(t) != 0) {
        return false;
    }
    const std::size_t axis = rank == Rank::dearest  ? order[0]
                             : rank == Rank::middle ? order[1]
                                                    : order[2];
    const std::optional<i64> k = fewest_for_zero(t, axis);
    return k && *k > count;
}

// The other two prices u*g and v*g (u < v small and coprime, g above `count`), the price of
// the given rank coprime to g, and S near the top such that S - k*price is a multiple of g only
// for k = g - 1 (mod g): every answer leaving nothing buys g - 1 or more of it. With u = 2 and
// v = 3 a search over residues modulo the cheapest walks g cycles of two to place it.
std::optional<TaskValues> deep_for(Draw& d, Rank rank, i64 count) {
    const i64 g = d.number(count + 2, 2 * count);
    const bool pair23 = d.number(0, 1) == 0;
    const i64 u = pair23 ? 2 : 1;
    const i64 v = pair23 ? 3 : d.number(2, 3);
    const i64 top = d.top(S, 0);
    const i64 k = g - 1;
    // The price itself: below u*g or between the two or above v*g, with k of it within S.
    const i64 lo = rank == Rank::dearest ? v * g + 1 : u * g + 1;
    const i64 hi = std::min(rank == Rank::dearest ? top / k : v * g - 1, top / k);
    if (lo > hi) {
        return std::nullopt;
    }
    const i64 p = d.number(lo, hi);
    if (std::gcd(p, g) != 1) {
        return std::nullopt;
    }
    // Which value gets which price, and sometimes Z negative.
    std::array<i64, 3> values = {u * g, v * g, p};
    const i64 turn = d.number(0, 2);
    std::rotate(values.begin(), values.begin() + turn, values.end());
    TaskValues t{};
    t[S] = static_cast<std::int32_t>(top - ((top - k * p) % g + g) % g);
    for (const std::size_t axis : prices) {
        t[axis] = d.value(axis, values[axis - X], values[axis - X]);
    }
    if (d.number(0, 1) == 0) {
        t[Z] = d.value(Z, -i64{t[Z]}, -i64{t[Z]});
    }
    return t;
}

// The three prices turned to any places, S in [s_lo, s_hi], and Z sometimes negative.
TaskValues placed(Draw& d, std::array<i64, 3> values, i64 s_lo, i64 s_hi = int_max) {
    std::rotate(values.begin(), values.begin() + d.number(0, 2), values.end());
    TaskValues t{};
    t[S] = d.value(S, s_lo, s_hi);
    for (const std::size_t axis : prices) {
        t[axis] = d.value(axis, values[axis - X], values[axis - X]);
    }
    if (d.number(0, 1) == 0) {
        t[Z] = d.value(Z, -i64{t[Z]}, -i64{t[Z]});
    }
    return t;
}

// Prices p and q at X and Y in either order, Z = -2^31 and S = s.
TaskValues with_z_min(Draw& d, i64 p, i64 q, i64 s) {
    if (d.number(0, 1) == 0) {
        std::swap(p, q);
    }
    return TaskValues{d.value(S, s, s), d.value(X, p, p), d.value(Y, q, q),
                      d.value(Z, int_min, int_min)};
}

// Three prices a, a + 1 and a + 2: sums of n items fill [n*a, n*(a + 2)], and these stay apart
// from the sums of n + 1 items as long as 2n < a. An S in the last such gap, n just below a/2,
// leaves the least only with n items at the dearest and none at the others; with a past the
// root of 2^31, a loop over the dearest's counts from 0 meets it after about a*a/8 pairs, over
// 2.6*10^8, even when each count is bounded by the cheapest price. S lies strictly inside the
// gap, so the least is above 0, while a*(a + 1) - a - (a + 1), the largest sum that items at
// the two cheapest cannot make, passes 2^31 - 1 and turns negative in 32 bits.
constexpr i64 close_lo = 46341;
constexpr i64 close_hi = 65000;
constexpr i64 close_rows = 50; // n this far below a/2 at most

std::optional<TaskValues> close_gap(Draw& d) {
    const i64 a = d.number(close_lo, close_hi);
    const i64 n = d.number(a / 2 - close_rows, (a - 1) / 2);
    return placed(d, {a, a + 1, a + 2}, n * (a + 2) + 1, (n + 1) * a - 1);
}

bool in_close_gap(const TaskValues& t) {
    const std::array<std::size_t, 3> order = dearest_first(t);
    const i64 c = magnitude(t[order[0]]);
    const i64 b = magnitude(t[order[1]]);
    const i64 a = magnitude(t[order[2]]);
    if (t[S] < 0 || a < close_lo || b != a + 1 || c != a + 2) {
        return false;
    }
    const i64 n = t[S] / c;
    return n >= a / 2 - close_rows && t[S] < (n + 1) * a && t[S] % c != 0;
}

constexpr i64 near_top = 5000000;      // S within this of 2^31 - 1
constexpr i64 table_lo = i64{1} << 20; // a table of residues past a million entries
constexpr i64 table_hi = i64{1} << 22; // and still one that fits in memory
constexpr i64 dense_lo = 1000000;      // a table past a million entries, sized in decimal

// The three sizes, cheapest first.
std::array<i64, 3> rising_sizes(const TaskValues& t) {
    const std::array<std::size_t, 3> order = dearest_first(t);
    return {magnitude(t[order[2]]), magnitude(t[order[1]]), magnitude(t[order[0]])};
}

// Whether c is i*a + j*b for counts i, j >= 0 (few items at b fit in c).
bool sum_of(i64 c, i64 a, i64 b) {
    for (i64 j = 0; j * b <= c; ++j) {
        if ((c - j * b) % a == 0) {
            return true;
        }
    }
    return false;
}

// The dearest price c is no sum of items at the two others, a < b, yet c = j*b (mod a) for a
// count j whose items at a would fit into c (j*a <= c) but whose items at b would not.
bool dearest_almost_a_sum(const std::array<i64, 3>& p) {
    const auto [a, b, c] = p;
    if (a < 2 || a == b || b == c || sum_of(c, a, b)) {
        return false;
    }
    for (i64 j = c / b + 1; j * a <= c; ++j) {
        if ((j * b - c) % a == 0) {
            return true;
        }
    }
    return false;
}

// Prices a < b < c of up to 12, 36 and 144 with c almost a sum, and S up to 1000 made of one c
// and a few of the others: nothing else is asked of the draw, the target checks the least.
std::optional<TaskValues> almost_a_sum(Draw& d) {
    const i64 a = d.number(3, 12);
    const i64 b = d.number(a + 1, 3 * a);
    const i64 c = d.number(b + 1, 4 * b);
    if (!dearest_almost_a_sum({a, b, c})) {
        return std::nullopt;
    }
    const i64 s = c + d.number(0, 3) * a + d.number(0, 3) * b;
    return placed(d, {a, b, c}, s, s);
}

// The cheapest price above 2^22, too large for a table of residues modulo it, and S spent
// exactly by a few items at each of the other two, which are at most four times it. These two
// are consecutive, b and b + 1, so that S + 1 is a sum of them too: j*b + k*(b + 1) + 1 is
// (j - 1)*b + (k + 1)*(b + 1).
std::optional<TaskValues> exact_without_cheapest(Draw& d) {
    const i64 a = d.number(table_hi + 1, 4 * table_hi);
    const i64 b = d.number(a + 1, 4 * a);
    const i64 c = b + 1;
    const i64 s = d.number(1, 20) * b + d.number(1, 20) * c;
    if (s > int_max) {
        return std::nullopt;
    }
    return placed(d, {a, b, c}, s, s);
}

bool exact_only_without_cheapest(const TaskValues& t) {
    if (t[S] < 0 || t[X] <= 0 || t[Y] <= 0 || rising_sizes(t)[0] <= table_hi || least_of(t) != 0) {
        return false;
    }
    // No answer that buys the cheapest leaves 0, and every one that leaves 0 buys both others.
    TaskValues rest = t;
    rest[S] = static_cast<std::int32_t>(t[S] - rising_sizes(t)[0]);
    const std::array<std::size_t, 3> order = dearest_first(t);
    if (least_of(rest) <= 0 || !needs(t, order[0]) || !needs(t, order[1])) {
        return false;
    }
    // And S + 1 is a sum of items at the two dearest as well.
    return sum_of(i64{t[S]} + 1, magnitude(t[order[1]]), magnitude(t[order[0]]));
}

// The dearest price c a sum of items at the other two, a <= b <= c, and above S by less than b,
// with the least remainder above its gcd bound: every least answer leaves c out, and the row of
// one c that a search over it still keeps has S - c < 0 left, within one item at b of 0.
std::optional<TaskValues> dearest_sum_above_s(Draw& d) {
    const i64 a = d.number(2, 40);
    const i64 b = d.number(a, 100);
    const i64 c = d.number(0, 3) * a + d.number(1, 3) * b;
    return placed(d, {a, b, c}, c - b + 1, c - 1);
}

bool sum_above_s(const TaskValues& t) {
    if (!small(t) || t[S] < 0 || t[X] <= 0 || t[Y] <= 0) {
        return false;
    }
    const auto [a, b, c] = rising_sizes(t);
    return a > 0 && sum_of(c, a, b) && c - b < t[S] && t[S] < c &&
           least_of(t) > t[S] % std::gcd(std::gcd(a, b), c);
}

// Whether Euclid's algorithm by truncating remainders ends on a negative gcd for a and -2^31:
// the size of Z = -2^31 kept in 32 bits. From a on, the remainders of 2^31, a, ... alternate in
// sign, so the sign is that of the last one that is not 0; a bound divided by such a gcd turns
// negative, and a table walked in steps of -2^31 mod a by a count divided by it is walked with
// negative indices.
bool gcd_with_min_negative(i64 a) {
    i64 u = a;
    i64 v = int_min;
    while (v != 0) {
        u = std::exchange(v, u % v);
    }
    return u < 0;
}

// Two coprime prices a < b whose product passes 2^31 - 1 while S = ab - a - b, the largest sum
// that no items at them make, does not: (a - 1)(b - 1) <= 2^31. The third price is Z = -2^31,
// above S, with a whose gcd with it by truncating remainders is positive.
std::optional<TaskValues> frobenius(Draw& d) {
    const i64 a = d.number(30000, 46340);
    const i64 b_lo = int_max / a + 1;
    const i64 b_hi = (int_max + 1) / (a - 1) + 1;
    const i64 b = d.number(b_lo, b_hi);
    if (b <= a || std::gcd(a, b) != 1) {
        return std::nullopt;
    }
    const i64 s = a * b - a - b;
    if (s > int_max || gcd_with_min_negative(a)) {
        return std::nullopt;
    }
    return with_z_min(d, a, b, s);
}

bool past_the_largest_unmade(const TaskValues& t) {
    const auto [a, b, c] = rising_sizes(t);
    return t[S] >= 0 && a > 0 && std::gcd(a, b) == 1 && a * b > int_max && t[S] == a * b - a - b &&
           c > t[S] && t[Z] == int_min && !gcd_with_min_negative(a);
}

constexpr i64 large_cap = 2000; // items of a price above 10^6: nearly all that can fit

// The cheapest price a above 10^6, S >= 0, the least remainder 0, and one of the dearer prices
// bought by every answer that leaves it more than `large_cap` times, the other never of use
// (above S, or a multiple of a).
bool many_of_large(const TaskValues& t) {
    const std::array<std::size_t, 3> order = dearest_first(t);
    const i64 a = magnitude(t[order[2]]);
    if (t[S] < 0 || a <= dense_lo || least_of(t) != 0) {
        return false;
    }
    for (std::size_t n = 0; n < 2; ++n) {
        const i64 p = magnitude(t[order[n]]);
        const i64 q = magnitude(t[order[1 - n]]);
        if (p == a || (q <= t[S] && q % a != 0)) {
            continue;
        }
        bool fewer = false;
        for (i64 j = 0; j <= large_cap && j * p <= t[S] && !fewer; ++j) {
            fewer = (t[S] - j * p) % a == 0;
        }
        if (!fewer) {
            return true;
        }
    }
    return false;
}

// The cheapest a just above 10^6, b = a + e with e coprime to a, and S = j*b + i*a with j past
// `large_cap` and below a: j mod a is what every answer leaving nothing buys of b. The third
// price is Z = -2^31, of no use, with a whose gcd with it by truncating remainders is negative.
std::optional<TaskValues> many_of_large_draw(Draw& d) {
    const i64 a = d.number(dense_lo + 1, dense_lo + 60000);
    const i64 b = a + d.number(1, 1000);
    if (std::gcd(a, b) != 1) {
        return std::nullopt;
    }
    const i64 j = d.number(large_cap + 1, int_max / b);
    const i64 s = j * b + d.number(0, (int_max - j * b) / a) * a;
    if (!gcd_with_min_negative(a)) {
        return std::nullopt;
    }
    return with_z_min(d, a, b, s);
}

// The cheapest price in [lo, hi], the other two above it by at most a `spread` hundredths of it,
// at any places, Z sometimes negative, and S near the top: a search over residues modulo the
// cheapest needs a table of millions, and every method meets thousands of items of each price.
std::optional<TaskValues> table_band(Draw& d, i64 lo, i64 hi, i64 spread) {
    const i64 a = d.number(lo, hi);
    const i64 wide = a + a * spread / 100;
    std::array<i64, 3> values = {a, d.number(a + 1, wide), d.number(a + 1, wide)};
    return placed(d, values, int_max - near_top);
}

// The cheapest price in the band and S near the top, every least answer buying all three.
bool in_table_band(const TaskValues& t, i64 lo) {
    const i64 cheapest = magnitude(t[dearest_first(t)[2]]);
    return t[S] >= int_max - near_top && t[X] > 0 && t[Y] > 0 && cheapest > lo &&
           cheapest <= table_hi && needs_all_three(t);
}

constexpr i64 table_cap = 1000000; // entries or steps: where a capped search over residues stops

// Steps of `step` from 0 to `r` modulo m, for step coprime to m: r times the inverse of step.
i64 steps_to(i64 r, i64 step, i64 m) {
    // Extended Euclid: u*step = old_r (mod m) throughout, and old_r ends as gcd = 1.
    i64 old_r = step % m;
    i64 rem = m;
    i64 u = 1;
    i64 v = 0;
    while (rem != 0) {
        const i64 q = old_r / rem;
        old_r = std::exchange(rem, old_r - q * rem);
        u = std::exchange(v, u - q * v);
    }
    return (u % m + m) % m * r % m;
}

// Every least answer's items at the two dearest prices sum to the same residue modulo the
// cheapest, (S - least) mod it. Here that residue lies past 10^6 in a table of residues, and
// more than 10^6 steps of each dearer price (coprime to the cheapest) from 0 round its cycle.
bool least_far_in_table(const TaskValues& t) {
    const auto [a, b, c] = rising_sizes(t);
    if (std::gcd(a, b) != 1 || std::gcd(a, c) != 1) {
        return false;
    }
    const i64 r = (t[S] - least_of(t)) % a;
    return r > table_cap && steps_to(r, b, a) > table_cap && steps_to(r, c, a) > table_cap;
}

// The pairs (j, k) of counts of b and c, the two dearer prices, that leave the least remainder
// with items at the cheapest a filling the rest, for gcd(a, b) = 1: for each k the counts j are
// one residue modulo a. Counted up to `enough`.
i64 least_pairs(const TaskValues& t, i64 enough) {
    const auto [a, b, c] = rising_sizes(t);
    const i64 spend = t[S] - least_of(t);
    const i64 inverse = steps_to(1, b, a); // b * inverse = 1 (mod a)
    i64 pairs = 0;
    for (i64 k = 0; k * c <= spend && pairs < enough; ++k) {
        const i64 rest = spend - k * c;
        const i64 j = rest % a * inverse % a;
        if (j * b <= rest) {
            pairs += (rest / b - j) / a + 1;
        }
    }
    return pairs;
}

constexpr i64 needle_lo = 65600; // a*a/2 > 2^31: one more item at a dearer price takes a/2 more

// Prices a, a + d and a + e (small d < e) with a above the root of 2^32, and S = i*a plus one item
// at b or c: any other way to leave 0 needs about a/2 items at the dearer prices, more than fit.
std::optional<TaskValues> needle(Draw& d) {
    const i64 a = d.number(needle_lo, needle_lo + 30000);
    const i64 e1 = d.number(1, 8);
    const i64 e2 = d.number(1, 8);
    if (e1 == e2) {
        return std::nullopt;
    }
    const i64 b = a + std::min(e1, e2);
    const i64 c = a + std::max(e1, e2);
    const i64 one = d.number(0, 1) == 0 ? b : c;
    const i64 s = ((int_max - one) / a - d.number(0, 50)) * a + one;
    return placed(d, {a, b, c}, s, s);
}

bool needle_in_pairs(const TaskValues& t) {
    if (t[S] < 0 || t[X] <= 0 || t[Y] <= 0) {
        return false;
    }
    const auto [a, b, c] = rising_sizes(t);
    return a >= needle_lo && a < b && b < c && std::gcd(a, b) == 1 &&
           (t[S] / c + 1) * (t[S] / b + 1) / 2 > 100000000 && least_pairs(t, 3) <= 2;
}

// Sums of items at the two dearest prices within S outnumber the cheapest: they reach nearly
// every residue modulo it, so a search over residues fills its table.
bool dense_residues(const TaskValues& t) {
    if (!in_table_band(t, dense_lo) || rising_sizes(t)[0] > table_lo) {
        return false; // a price may be 0 then
    }
    const std::array<std::size_t, 3> order = dearest_first(t);
    const i64 pairs = (t[S] / magnitude(t[order[0]]) + 1) * (t[S] / magnitude(t[order[1]]) + 1) / 2;
    return pairs >= magnitude(t[order[2]]);
}

// The cheapest price u*g and the dearest v*g (u < v coprime) sharing g above 10^4, the middle
// price between them sharing nothing with g, and S near the top: adding the dearest to a table of
// residues modulo the cheapest walks g cycles of u residues each, not one cycle through them all.
std::optional<TaskValues> table_cycles(Draw& d) {
    const i64 g = d.number(10001, 60000);
    const i64 u = d.number(table_lo / g + 1, table_hi / g);
    const i64 v = d.number(u + 1, u + u / 2 + 1);
    const i64 b = d.number(u * g + 1, v * g - 1);
    if (std::gcd(u, v) != 1 || std::gcd(b, g) != 1) {
        return std::nullopt;
    }
    std::array<i64, 3> values = {u * g, b, v * g};
    return placed(d, values, int_max - near_top);
}

// The cheapest and the dearest price share a factor above 10^4 (the middle is strictly between).
bool cheapest_dearest_share(const TaskValues& t) {
    const std::array<std::size_t, 3> order = dearest_first(t);
    const i64 dear = magnitude(t[order[0]]);
    const i64 mid = magnitude(t[order[1]]);
    const i64 cheap = magnitude(t[order[2]]);
    return cheap < mid && mid < dear && std::gcd(cheap, dear) > 10000;
}

// The cheapest price a and the dearest c share g, so the residues modulo a fall into g cycles of
// c, and the residue r that every least answer's other items sum to lies in the cycle of r mod g,
// its smallest residue. Each least answer, with j items at b and k at c, reaches r from j*b by k
// steps of c; here every one of them passes that smallest residue on the way, strictly between
// its ends. A walk of the cycle that starts at its smallest residue, not at its least entry,
// carries nothing past it and misses the least. And that smallest residue is 10^4 or more: the
// cycle lies past the first 10^4, which a search that caps its cycles there never walks.
bool every_chain_passes_the_cycle_start(const TaskValues& t) {
    constexpr i64 cycles_cap = 10000;
    const auto [a, b, c] = rising_sizes(t);
    const i64 g = std::gcd(a, c);
    const i64 spend = t[S] - least_of(t);
    const i64 r = spend % a;
    const i64 start = r % g;
    const i64 length = a / g;
    if (start < cycles_cap) {
        return false;
    }
    for (i64 j = 0; j * b <= spend; ++j) {
        for (i64 k = 0; j * b + k * c <= spend; ++k) {
            if ((j * b + k * c) % a != r) {
                continue;
            }
            bool passes = false;
            i64 at = j * b % a;
            for (i64 step = 1; step < k && step <= length && !passes; ++step) {
                at = (at + c) % a;
                passes = at == start;
            }
            if (!passes) {
                return false;
            }
        }
    }
    return true;
}

// Slips that contestants make in a search over residues modulo the cheapest price a for each
// residue's least sum of items at the other two, b and c. Soundly, each price's steps split the
// residues into cycles, gcd(a, step) of them, and each cycle is walked once round from its
// least entry; the first two slips make that walk go wrong.
enum class Walk : std::uint8_t {
    // The least entry sought among all but the last residue of the cycle.
    one_short,
    // The cycles counted by the gcd of the step and the dearest price.
    cycles_of_dearest,
    // Sums taken in rising order, each residue fixed by the first sum that reaches it, not by
    // the least, whether or not that sum fits: a shortest-path search that marks a residue done
    // when it pushes it.
    fixed_on_reach,
};

constexpr i64 walk_cap = 20000; // residues: few enough to walk on every check of a task
constexpr i64 unreached = std::numeric_limits<i64>::max();

// The least sum the walk finds for each residue modulo a (a <= walk_cap, 0 < a <= b <= c).
std::vector<i64> residue_sums(i64 a, i64 b, i64 c, Walk walk) {
    std::vector<i64> sums(static_cast<std::size_t>(a), unreached);
    const auto at = [&](i64 r) -> i64& { return sums[static_cast<std::size_t>(r)]; };
    at(0) = 0;
    if (walk == Walk::fixed_on_reach) {
        using Entry = std::pair<i64, i64>; // (sum, residue)
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
        std::vector<bool> fixed(static_cast<std::size_t>(a), false);
        fixed[0] = true;
        queue.emplace(0, 0);
        while (!queue.empty()) {
            const auto [sum, r] = queue.top();
            queue.pop();
            for (const i64 price : {b, c}) {
                const i64 next = (r + price) % a;
                if (!fixed[static_cast<std::size_t>(next)] && sum + price <= int_max) {
                    fixed[static_cast<std::size_t>(next)] = true;
                    at(next) = sum + price;
                    queue.emplace(sum + price, next);
                }
            }
        }
        return sums;
    }
    for (const i64 price : {b, c}) {
        const i64 step = price % a;
        const i64 cycles = std::gcd(walk == Walk::cycles_of_dearest ? c : a, step);
        const i64 length = a / cycles;
        for (i64 first = 0; first < cycles && first < a; ++first) {
            i64 start = first;
            for (i64 n = 0, r = first; n < length - (walk == Walk::one_short ? 1 : 0); ++n) {
                start = at(r) < at(start) ? r : start;
                r = (r + step) % a;
            }
            if (at(start) == unreached) {
                continue;
            }
            for (i64 n = 0, r = start; n < length; ++n) {
                const i64 next = (r + step) % a;
                if (at(r) + price < at(next)) {
                    at(next) = at(r) + price;
                }
                r = next;
            }
        }
    }
    return sums;
}

// The least remainder by the walk's sums, for S >= 0 and a cheapest price up to walk_cap, all
// three prices above 0 in size; nothing otherwise.
std::optional<i64> least_by_walk(const TaskValues& t, Walk walk) {
    const auto [a, b, c] = rising_sizes(t);
    if (t[S] < 0 || a == 0 || a > walk_cap) {
        return std::nullopt;
    }
    i64 least = t[S] % a;
    for (const i64 sum : residue_sums(a, b, c, walk)) {
        if (sum <= t[S]) {
            least = std::min(least, (t[S] - sum) % a);
        }
    }
    return least;
}

// Whether the walk with the slip leaves more than the least.
bool walk_misses(const TaskValues& t, Walk walk) {
    const std::optional<i64> found = least_by_walk(t, walk);
    return found && *found > least_of(t);
}

// Whether S + 1 is spent exactly by items at the two dearer prices, and no smaller sum of them
// has its residue modulo the cheapest: a search over the least sum of each residue whose bound
// on a sum is one too wide then takes S + 1 for a sum that fits, leaving -1. For S up to 1000.
bool over_by_one_first_in_residue(const TaskValues& t) {
    const auto [a, b, c] = rising_sizes(t);
    if (t[S] < 0 || t[S] > 1000 || a == 0) {
        return false;
    }
    const i64 over = i64{t[S]} + 1;
    bool spent = false;
    for (i64 k = 0; k * c <= over; ++k) {
        for (i64 j = 0; k * c + j * b <= over; ++j) {
            const i64 sum = k * c + j * b;
            if (sum < over && sum % a == over % a) {
                return false;
            }
            spent = spent || sum == over;
        }
    }
    return spent;
}

// Whether a search over the least sums of items at the two dearer prices, one for each residue
// modulo the cheapest, taken in rising order, misses the least when it asks whether a sum leaves
// less than the best so far modulo the middle price while it keeps the remainder modulo the
// cheapest. For the cheapest above 2^22, where such a search keeps the residues it meets in a map
// since few sums fit: at most 2^9 items of each dearer price.
bool tested_modulo_middle_misses(const TaskValues& t) {
    const auto [a, b, c] = rising_sizes(t);
    if (t[S] < 0 || a <= table_hi) {
        return false;
    }
    const i64 s = t[S];
    std::vector<std::pair<i64, i64>> sums; // (residue, sum)
    for (i64 k = 0; k * c <= s; ++k) {
        for (i64 j = 0; k * c + j * b <= s; ++j) {
            sums.emplace_back((k * c + j * b) % a, k * c + j * b);
        }
    }
    std::sort(sums.begin(), sums.end());
    std::vector<i64> least_sums;
    for (std::size_t n = 0; n < sums.size(); ++n) {
        if (n == 0 || sums[n].first != sums[n - 1].first) {
            least_sums.push_back(sums[n].second);
        }
    }
    std::sort(least_sums.begin(), least_sums.end());
    const i64 best =
        std::accumulate(least_sums.begin(), least_sums.end(), s % a,
                        [s, cheapest = a, middle = b](i64 so_far, i64 sum) {
                            return (s - sum) % middle < so_far ? (s - sum) % cheapest : so_far;
                        });
    return best > least_of(t);
}

// Whether a loop over counts that ends a row at the first remainder one above the gcd bound,
// as if nothing less could follow, misses the least: the dearest's counts outer from 0, the
// middle's inner from 0, until the bound itself is met. For S up to 1000.
bool row_end_above_bound_misses(const TaskValues& t) {
    const auto [a, b, c] = rising_sizes(t);
    if (t[S] < 0 || t[S] > 1000 || a == 0) {
        return false;
    }
    const i64 s = t[S];
    const i64 lower = s % std::gcd(std::gcd(a, b), c);
    i64 best = s % a;
    for (i64 k = 0; k * c <= s && best > lower; ++k) {
        for (i64 j = 0; k * c + j * b <= s && best > lower; ++j) {
            const i64 r = (s - k * c - j * b) % a;
            if (r < best) {
                best = r;
                if (best == lower + 1) {
                    break;
                }
            }
        }
    }
    return best > least_of(t);
}

// In the order of the set. The samples come first, as a judge runs them; then small and fast
// tests, so that a wrong solution that is also slow shows its wrong answer first; the slow test
// comes last.
constexpr std::array kinds = {
    Kind{"sample", "the example from the statement",
         [](Draw& /*d*/) -> std::optional<TaskValues> {
             return TaskValues{10, 3, 4, 6};
         },
         [](const TaskValues& t) {
             return t == TaskValues{10, 3, 4, 6};
         },
         true},
    Kind{"sample-all-three",
         "a small task whose least remainder needs all three kinds: a loop over two prices fails; "
         "and S + 1 is spent exactly by items at the two dearer prices, first in its residue "
         "modulo the cheapest, so a search over the least sums of residues whose bound is one "
         "too wide leaves -1",
         [](Draw& d) -> std::optional<TaskValues> {
             return TaskValues{d.value(S, 1, 100), d.value(X, 1, 20), d.value(Y, 1, 20),
                               d.value(Z, 1, 20)};
         },
         [](const TaskValues& t) {
             return small(t) && needs_all_three(t) && over_by_one_first_in_residue(t);
         },
         true},
    Kind{"greedy-small",
         "greedy choices fail: the dearest, the cheapest, X or Z first, or the most of the dearest "
         "and then the best of the other two",
         [](Draw& d) -> std::optional<TaskValues> {
             return TaskValues{d.value(S, 1, 100), d.value(X, 1, 50), d.value(Y, 1, 50),
                               d.value(Z, 1, 50)};
         },
         [](const TaskValues& t) { return small(t) && beats_greedy(t); }, true},
    Kind{"s-negative",
         "S < 0: nothing can be bought and S itself is left, not 0, not S mod Z, not a large start",
         [](Draw& d) -> std::optional<TaskValues> {
             return TaskValues{d.value(S, -1000, -2), d.value(X, 1, 1000), d.value(Y, 1, 1000),
                               d.value(Z, -100, 100)};
         },
         [](const TaskValues& t) {
             return t[S] < 0 && t[Z] != 0 && t[S] % t[Z] != 0 && magnitude(t[S]) > magnitude(t[Z]);
         },
         true},
    Kind{"only-x",
         "only items at X, more than 10000 of them, spend S exactly: an exclusive or short loop "
         "bound, counts from 1, or a cap on the counts miss it",
         [](Draw& d) { return only(d, X); }, [](const TaskValues& t) { return only_hits(t, X); },
         false},
    Kind{"only-y", "the same with Y: the inner loop's bound and start",
         [](Draw& d) { return only(d, Y); }, [](const TaskValues& t) { return only_hits(t, Y); },
         false},
    Kind{"z-is-min",
         "Z = -2^31, whose size 2^31 is no 32-bit value, beside small prices that spend a small "
         "S: a size kept in 32 bits turns negative and gets bought, or makes the counts "
         "inconsistent; and a loop over the middle price's counts from 0 meets a remainder one "
         "above the gcd bound before the least, the bound itself, so a loop that ends there "
         "misses it",
         [](Draw& d) -> std::optional<TaskValues> {
             return TaskValues{d.value(S, 1, 1000), d.value(X, 2, 100), d.value(Y, 2, 100),
                               d.value(Z, int_min, int_min)};
         },
         [](const TaskValues& t) {
             return t[Z] == int_min && t[S] > 0 && t[S] <= 1000 && t[X] > 0 && t[Y] > 0 &&
                    t[X] <= t[S] && t[Y] <= t[S] && row_end_above_bound_misses(t);
         },
         false},
    Kind{"all-three-small",
         "a small task whose least remainder needs all three kinds, Z among them negative: T - "
         "(T/Z)*Z with the count T/Z < 0 truncated, not rounded down, not |Z| with a positive "
         "count, not left out; and whose residues modulo the cheapest fall into cycles of the "
         "dearest's steps with a least entry last in its cycle: a search over residues that "
         "seeks each cycle's least entry one residue short of the cycle's end misses the least",
         [](Draw& d) -> std::optional<TaskValues> {
             return TaskValues{d.value(S, 100, 1000), d.value(X, 2, 100), d.value(Y, 2, 100),
                               d.value(Z, -100, -2)};
         },
         [](const TaskValues& t) {
             return t[Z] < 0 && needs_all_three(t) && walk_misses(t, Walk::one_short);
         },
         false},
    Kind{"prices-above-s",
         "every price above S and below 2*S, one of them S + 1: the remainder is S, and "
         "over-spending, even by 1, does not count",
         [](Draw& d) -> std::optional<TaskValues> {
             const std::int32_t s = d.value(S, 2, 1000);
             TaskValues t{s, d.value(X, i64{s} + 1, 2 * i64{s} - 1),
                          d.value(Y, i64{s} + 1, 2 * i64{s} - 1),
                          d.value(Z, i64{s} + 1, 2 * i64{s} - 1)};
             const auto just = static_cast<std::size_t>(d.number(1, 3));
             t[just] = d.value(just, i64{s} + 1, i64{s} + 1);
             return t;
         },
         [](const TaskValues& t) {
             const i64 s = t[S];
             return s > 0 &&
                    std::all_of(t.begin() + 1, t.end(),
                                [&](i64 p) { return magnitude(p) > s && magnitude(p) < 2 * s; }) &&
                    std::any_of(t.begin() + 1, t.end(),
                                [&](i64 p) { return magnitude(p) == s + 1; });
         },
         false},
    Kind{"almost-a-sum",
         "the dearest price is no sum of the other two, but a multiple of the middle one past it "
         "leaves a multiple of the cheapest: the least remainder needs the dearest, which a check "
         "that the dearest is a sum of the others, bounding the multiples by the wrong price, "
         "drops",
         almost_a_sum,
         [](const TaskValues& t) {
             if (!small(t) || t[S] < 0 || t[X] <= 0 || t[Y] <= 0 ||
                 !dearest_almost_a_sum(rising_sizes(t))) {
                 return false;
             }
             return needs(t, dearest_first(t)[0]);
         },
         false},
    Kind{"dearest-sum-above-s",
         "the dearest price is a sum of items at the other two and above S by less than the "
         "middle one, and the least remainder lies above its gcd bound: a search that drops the "
         "dearest as a sum of the others but still tries one of it, or bounds its count by "
         "rounding toward 0, buys what S cannot pay for; and a search over residues that "
         "counts the cycles of a price's steps by their gcd with the dearest price, not with the "
         "cheapest, misses the least",
         dearest_sum_above_s,
         [](const TaskValues& t) {
             return sum_above_s(t) && walk_misses(t, Walk::cycles_of_dearest) &&
                    walk_misses(t, Walk::fixed_on_reach);
         },
         false},
    Kind{"negative-z-one",
         "Z = -1, the negative price nearest 0, which the least remainder needs: a sign test that "
         "starts below -1, or a count rounded toward -1, misses it",
         [](Draw& d) -> std::optional<TaskValues> {
             return TaskValues{d.value(S, 1, 100), d.value(X, 2, 50), d.value(Y, 2, 50),
                               d.value(Z, -1, -1)};
         },
         [](const TaskValues& t) { return t[Z] == -1 && needs(t, Z); }, false},
    Kind{"overflow-pair-sum",
         "32-bit overflow: X + Y and 2*Y exceed 2^31 - 1 while X, Y <= S, so i*X + j*Y wraps",
         [](Draw& d) -> std::optional<TaskValues> {
             return TaskValues{d.value(S, int_max - 100000000, int_max - 1),
                               d.value(X, 1000000000, int_max),
                               d.value(Y, int_max / 2 + 1, int_max), d.value(Z, 1, 1000)};
         },
         [](const TaskValues& t) {
             return t[X] > 0 && t[Y] > 0 && t[X] <= t[S] && t[Y] <= t[S] &&
                    i64{t[X]} + t[Y] > int_max && 2 * i64{t[Y]} > int_max && t[X] != t[Y];
         },
         false},
    Kind{"overflow-twice-x",
         "32-bit overflow: 2*X exceeds 2^31 - 1 while X <= S, so a loop condition i*X <= S wraps; "
         "and the cheapest price above 2^22: a search over the least sums of residues modulo the "
         "cheapest that tests a sum's remainder modulo the middle price misses the least",
         [](Draw& d) -> std::optional<TaskValues> {
             return TaskValues{d.top(S, 0), d.value(X, int_max / 2 + 1, int_max),
                               d.value(Y, 1, int_max), d.value(Z, 1, int_max)};
         },
         [](const TaskValues& t) {
             return t[X] > 0 && t[X] <= t[S] && 2 * i64{t[X]} > int_max &&
                    tested_modulo_middle_misses(t);
         },
         false},
    Kind{"s-is-min",
         "S = -2^31 and every price 0: nothing can be bought, and S itself is left; dividing by "
         "a price, or by the prices' gcd, fails",
         [](Draw& d) -> std::optional<TaskValues> {
             return TaskValues{d.value(S, int_min, int_min), d.value(X, 0, 0), d.value(Y, 0, 0),
                               d.value(Z, 0, 0)};
         },
         [](const TaskValues& t) { return t[S] == int_min && t[X] == 0 && t[Y] == 0 && t[Z] == 0; },
         false},
    Kind{"s-negative-odd-prices",
         "S < 0 with zero and negative prices, which the checker accepts then: dividing by a price "
         "fails",
         [](Draw& d) -> std::optional<TaskValues> {
             return TaskValues{d.value(S, -1000000, -1), d.value(X, 0, 0), d.value(Y, -1000, -1),
                               d.value(Z, 0, 0)};
         },
         [](const TaskValues& t) { return t[S] < 0 && (t[X] <= 0 || t[Y] <= 0 || t[Z] <= 0); },
         false},
    Kind{"largest-needed",
         "a large S whose least remainder needs the dearest price: the two cheapest share a factor "
         "that it lacks, so they alone do not suffice; and greedy choices fail",
         [](Draw& d) -> std::optional<TaskValues> {
             const i64 g = d.number(2, 60);
             TaskValues t{d.value(S, 1000000000, int_max), 0, 0, 0};
             std::array<std::size_t, 3> axes = {X, Y, Z};
             const std::size_t dear = axes[static_cast<std::size_t>(d.number(0, 2))];
             for (const std::size_t axis : axes) {
                 t[axis] = static_cast<std::int32_t>(g * d.number(1, 100));
             }
             t[dear] = static_cast<std::int32_t>(g * 100 + d.number(1, 10000));
             return t;
         },
         [](const TaskValues& t) {
             return t[S] > 1000000 && t[Z] > 0 && needs(t, dearest_first(t)[0]) && beats_greedy(t);
         },
         false},
    Kind{"negative-z-large", "a negative Z that the least remainder needs, on a large task",
         [](Draw& d) -> std::optional<TaskValues> {
             return TaskValues{d.value(S, 1000000000, int_max), d.value(X, 1000000, int_max),
                               d.value(Y, 1000000, int_max), d.value(Z, int_min + 1, -1000000)};
         },
         [](const TaskValues& t) { return t[S] > 10000000 && t[Z] < 0 && needs(t, Z); }, false},
    Kind{"frobenius",
         "two coprime prices a < b whose product passes 2^31 - 1, S = ab - a - b, the largest "
         "sum that items at them cannot make, and the third above S: the least remainder is "
         "above 0, which a shortcut that takes S >= ab - a - b as spent exactly misses, and ab "
         "itself passes 32 bits; the third is Z = -2^31, and the cheapest price's gcd with -2^31 by "
         "truncating remainders is positive, so a table of residues walked in steps of a size of "
         "2^31 kept in 32 bits goes below its start",
         frobenius, past_the_largest_unmade, false},
    Kind{"late-x",
         "the least remainder needs a count of X that a loop over X's counts from 0 reaches only "
         "after "
         "1.5 billion pairs or more: a search that gives up early is wrong",
         [](Draw& d) { return late_for(d, X, Rank::any); },
         [](const TaskValues& t) { return late_outer(t, X, late_one_budget); }, false},
    Kind{"late-cheapest", "the same with the cheapest price, wherever it stands, as the outer loop",
         [](Draw& d) {
             return late_for(d, static_cast<std::size_t>(d.number(1, 3)), Rank::cheapest);
         },
         [](const TaskValues& t) { return late_ranked(t, Rank::cheapest); }, false},
    Kind{"late-dearest", "the same with the dearest price, wherever it stands, as the outer loop",
         [](Draw& d) {
             return late_for(d, static_cast<std::size_t>(d.number(1, 3)), Rank::dearest);
         },
         [](const TaskValues& t) { return late_ranked(t, Rank::dearest); }, false},
    Kind{"deep-dearest",
         "every least answer buys more than 10^4 items at the dearest price, the other two "
         "sharing a factor it lacks: a cap on the counts of the dearest, or a loop over them "
         "that stops early, misses it",
         [](Draw& d) { return deep_for(d, Rank::dearest, deep_count); },
         [](const TaskValues& t) { return deep_ranked(t, Rank::dearest, deep_count); }, false},
    Kind{"deep-middle",
         "the same with the price between the other two: a cap on the inner loop's counts, or "
         "on the cycles of residues modulo the cheapest, misses it",
         [](Draw& d) { return deep_for(d, Rank::middle, deep_middle_count); },
         [](const TaskValues& t) { return deep_ranked(t, Rank::middle, deep_middle_count); },
         false},
    Kind{"table-dense",
         "the cheapest price above 10^6 and at most 2^20, the others within a third above it, S "
         "near the top, all three needed: sums of the two dearest reach nearly every residue "
         "modulo the cheapest, so a table of residues holds over a million, and a search that "
         "caps its table, its walks or its work at 10^6, sizes its table for 10^6 but takes it "
         "up to 2^20, or leaves the table for another method, fails or runs out of time",
         [](Draw& d) { return table_band(d, dense_lo + 1, table_lo, 33); },
         [](const TaskValues& t) { return dense_residues(t); }, false},
    Kind{"many-of-large",
         "the cheapest price just above 10^6, and every answer that spends S exactly buys more "
         "than 2000 items at a dearer one, nearly as many as fit, the third of no use: a search "
         "that caps the counts of large prices, since few of them fit, misses it; the third is "
         "Z = -2^31, whose size is no sum of the other two, and the cheapest price's gcd with "
         "-2^31 by truncating remainders is negative, so a size of 2^31 kept in 32 bits turns a "
         "bound on the counts negative",
         many_of_large_draw,
         [](const TaskValues& t) {
             const std::array<std::size_t, 3> order = dearest_first(t);
             const i64 a = magnitude(t[order[2]]);
             return t[Z] == int_min && many_of_large(t) && gcd_with_min_negative(a) &&
                    !sum_of(i64{1} << 31U, a, magnitude(t[order[1]]));
         },
         false},
    Kind{"table-sparse",
         "the cheapest price between 3*2^20 and 2^22, the others within half above it, S near the "
         "top, all three needed and the least remainder above 0: few sums fit, and the least "
         "lies at a residue past 10^6, and more than 10^6 steps of either dearer price round its "
         "cycle from 0, which a capped scan of the table, or a capped walk of a cycle, never "
         "reaches",
         [](Draw& d) { return table_band(d, 3 * table_lo + 1, table_hi, 50); },
         [](const TaskValues& t) {
             return in_table_band(t, 3 * table_lo) && least_of(t) > 0 && least_far_in_table(t);
         },
         false},
    Kind{"table-cycles",
         "the cheapest price in the same band and the dearest share a factor above 10^4, the "
         "middle one shares nothing with it, S near the top, all three needed: the residues "
         "modulo the cheapest fall into over 10^4 cycles of the dearest, which a search that "
         "caps its cycles or its work walks only in part; and every least answer's items at the "
         "dearest step past the smallest residue of their cycle, 10^4 or more, so a walk that "
         "starts a cycle there, not at its least entry, or that walks only the first 10^4 "
         "cycles, misses the least",
         [](Draw& d) { return table_cycles(d); },
         [](const TaskValues& t) {
             return in_table_band(t, table_lo) && cheapest_dearest_share(t) &&
                    every_chain_passes_the_cycle_start(t);
         },
         false},
    Kind{"late-every-order",
         "prices a*b, a*c and b*c, S = m*a*b*c - (a*b + a*c + b*c): the least remainder needs "
         "counts "
         "that every order of loops from 0 reaches late, so no order saves a search that gives up",
         [](Draw& d) -> std::optional<TaskValues> {
             const i64 a = d.number(2, 7);
             const i64 b = d.number(2, 7);
             const i64 c = d.number(2, 7);
             if (std::gcd(a, b) != 1 || std::gcd(a, c) != 1 || std::gcd(b, c) != 1) {
                 return std::nullopt;
             }
             const i64 m = (int_max + a * b + a * c + b * c) / (a * b * c) - d.number(0, 1000);
             return TaskValues{static_cast<std::int32_t>(m * a * b * c - (a * b + a * c + b * c)),
                               static_cast<std::int32_t>(a * b), static_cast<std::int32_t>(a * c),
                               static_cast<std::int32_t>(b * c)};
         },
         [](const TaskValues& t) { return late_in_every_order(t, late_budget); }, false},
    Kind{"exact-without-cheapest",
         "the cheapest price above 2^22, and S spent exactly by items at the other two, both "
         "needed, with no answer that buys the cheapest leaving nothing: a search over sums of "
         "the two dearest whose bound on a sum is exclusive, or that leaves the table of "
         "residues for another method that is, or that drops a price there, misses the least; "
         "and S + 1 is such a sum too, which a bound one too wide takes for the least",
         exact_without_cheapest, exact_only_without_cheapest, false},
    Kind{"needle",
         "prices a, a + d and a + e, with a above 65600 and d, e up to 8, and S near the top: of "
         "the more than 10^8 pairs of counts of the two dearest, at most two leave the least "
         "remainder, 0, with one item at one of them: a search that samples counts at random, "
         "or takes the best of a few corners, misses it",
         needle, needle_in_pairs, false},
    Kind{"close-gap",
         "three prices a, a + 1, a + 2 with a from 46341 to 65000, and S inside the last gap "
         "between the sums of n items and those of n + 1: the least remainder, above 0, needs n, "
         "about a/2, items all at the dearest, which a loop over its counts from 0 meets after "
         "more than 10^8 pairs, even one that bounds every count by the cheapest price: a search "
         "with a budget, or one that stops at a cap on the rows, gives up first; and a shortcut "
         "that takes every S past a*(a + 1) - a - (a + 1), the largest sum the two cheapest cannot "
         "make, as spent exactly, with that sum worked out in 32 bits, where it turns negative, "
         "takes the least for 0",
         close_gap, in_close_gap, false},
    Kind{"only-z-tiny",
         "only items at Z, of size 1 to 3, fit, and S near the top takes hundreds of millions of "
         "them: a search that takes the last price read as the dearest, or walks its counts one "
         "by one, runs out of time",
         [](Draw& d) -> std::optional<TaskValues> {
             const std::int32_t s = d.value(S, int_max / 2, int_max);
             const std::int32_t z = d.value(Z, 1, 3);
             return TaskValues{s, d.value(X, i64{s} + 1, int_max), d.value(Y, i64{s} + 1, int_max),
                               d.number(0, 1) == 0 ? z : d.value(Z, -i64{z}, -i64{z})};
         },
         [](const TaskValues& t) {
             return t[S] >= int_max / 2 && magnitude(t[Z]) <= 3 && t[X] > t[S] && t[Y] > t[S];
         },
         false},
    Kind{
        "tiny-pair-huge",
        "two prices of 2 and the third odd and near 2^31, S above 2^30: a check whether the "
        "dearest is a sum of the other two, or a loop over their counts, bounded by the dearest "
        "instead of the cheapest takes a billion steps; the dearest is Z, last, and above an odd S, "
        "so the least, 1, lies above its gcd bound, and a sort that gives the prices back in "
        "reverse takes Z for the cheapest and meets no 0 to stop at",
        [](Draw& d) -> std::optional<TaskValues> {
            constexpr i64 small = 2;
            const i64 huge = d.number(int_max - (i64{1} << 24), int_max);
            if (huge % small == 0) {
                return std::nullopt;
            }
            const i64 z = d.number(0, 1) == 0 ? huge : -huge;
            const std::int32_t s = d.value(S, int_max / 2, huge - 1);
            if (s % 2 == 0) {
                return std::nullopt;
            }
            return TaskValues{s, d.value(X, small, small),
                              d.value(Y, small, small), d.value(Z, z, z)};
        },
        [](const TaskValues& t) {
            const std::array<std::size_t, 3> order = dearest_first(t);
            const i64 small = magnitude(t[order[2]]);
            return t[S] >= int_max / 2 && small == 2 && magnitude(t[order[1]]) == small &&
                   order[0] == Z && magnitude(t[Z]) > t[S] && t[S] % 2 == 1 &&
                   magnitude(t[order[0]]) >= int_max - (i64{1} << 24) &&
                   magnitude(t[order[0]]) % small != 0;
        },
        false},
    Kind{"slow-exhaustive",
         "an exhaustive loop over the counts runs out of time: large S, small even prices, odd S, "
         "so "
         "a remainder of 0 is never met to stop early",
         [](Draw& d) -> std::optional<TaskValues> {
             const auto even = [&](std::size_t axis) {
                 const std::int32_t p = d.value(axis, 2, 12);
                 return p - p % 2;
             };
             const std::int32_t s = d.top(S, 1);
             return TaskValues{s % 2 == 0 ? s - 1 : s, even(X), even(Y), even(Z)};
         },
         [](const TaskValues& t) {
             return t[S] > 0 && t[X] > 0 && t[Y] > 0 && pairs_of(t) >= 10000000000 &&
                    least_of(t) > 0;
         },
         false},
};

} // namespace

Kinds aimed_kinds() {
    return {kinds.data(), kinds.size()};
}

} // namespace dravochk::gen
