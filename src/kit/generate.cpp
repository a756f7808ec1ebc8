#include "kit/generate.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <string_view>

#include "core/search.hpp"

namespace dravochk {

std::optional<std::array<std::int32_t, 4>>
reference_answer(const std::array<std::int32_t, 4>& task) {
    const std::optional<LeastRemainder> least = least_remainder(task[0], task[1], task[2], task[3]);
    if (!least) {
        return std::nullopt;
    }
    if (!least->witness) {
        return std::array<std::int32_t, 4>{0, 0, 0, least->min};
    }
    const Counts& w = *least->witness;
    return std::array<std::int32_t, 4>{w.i, w.j, w.k, least->min};
}

std::uint64_t Rng::next() {
    state_ += 0x9e3779b97f4a7c15U;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9U;
    z = (z ^ (z >> 27U)) * 0x94d049bb133111ebU;
    return z ^ (z >> 31U);
}

std::int64_t Rng::between(std::int64_t lo, std::int64_t hi) {
    // The span of two 32-bit values fits easily; rejection keeps every value equally likely.
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                std::numeric_limits<std::uint64_t>::max() % span;
    std::uint64_t r = next();
    while (r >= limit) {
        r = next();
    }
    return lo + static_cast<std::int64_t>(r % span);
}

namespace {

using Task = std::array<std::int32_t, 4>;
using i64 = std::int64_t;

constexpr i64 int_max = std::numeric_limits<std::int32_t>::max();
constexpr i64 int_min = std::numeric_limits<std::int32_t>::min();
constexpr std::size_t S = 0;
constexpr std::size_t X = 1;
constexpr std::size_t Y = 2;
constexpr std::size_t Z = 3;

// Draws values within both a kind of test's wishes and the constraints; a wish the constraints
// leave no room for spoils the attempt.
class Draw {
  public:
    Draw(Rng& rng, const Constraints& constraints) : rng_(rng), constraints_(constraints) {}

    std::int32_t value(std::size_t axis, i64 lo, i64 hi) {
        const Range& range = constraints_.ranges[axis];
        const i64 from = std::max<i64>(lo, range.lo);
        const i64 to = std::min<i64>(hi, range.hi);
        if (from > to) {
            // The attempt is lost; the wish's own end keeps the proposal's arithmetic defined
            // (no division by zero) until it is thrown away.
            ok_ = false;
            return static_cast<std::int32_t>(lo);
        }
        return static_cast<std::int32_t>(rng_.between(from, to));
    }
    std::int32_t any(std::size_t axis) { return value(axis, int_min, int_max); }
    // Near the top of the allowed range: the largest tasks it permits.
    std::int32_t top(std::size_t axis, i64 lo) {
        const i64 hi = constraints_.ranges[axis].hi;
        return value(axis, std::max(lo, hi - 1000), hi);
    }

    [[nodiscard]] bool ok() const { return ok_; }

  private:
    Rng& rng_;
    const Constraints& constraints_;
    bool ok_ = true;
};

i64 least_of(const Task& t) {
    return least_remainder(t[0], t[1], t[2], t[3])->min;
}

// What taking as many as fit of each price in turn leaves.
i64 greedy(i64 rest, const std::array<i64, 3>& prices) {
    return std::accumulate(prices.begin(), prices.end(), rest, [](i64 left, i64 p) {
        return p > 0 && left >= 0 ? left - left / p * p : left;
    });
}

bool beats_greedy(const Task& t) {
    std::array<i64, 3> prices = {t[X], t[Y], t[Z]};
    const i64 least = least_of(t);
    std::sort(prices.begin(), prices.end());
    const bool ascending = greedy(t[S], prices) > least;
    std::reverse(prices.begin(), prices.end());
    const bool descending = greedy(t[S], prices) > least;
    return ascending && descending && greedy(t[S], {t[X], t[Y], t[Z]}) > least;
}

using Propose = std::optional<Task> (*)(Draw&);

struct Kind {
    const char* name;
    const char* target;
    Propose propose;
    bool sample;
};

std::optional<Task> fixed(Draw& /*draw*/, const Task& t) {
    return t;
}

// In the order of the set. The samples come first, as a judge runs them; the slow test comes
// last, so that a solution that is both wrong and slow shows its wrong answer first.
constexpr std::array<Kind, 26> kinds = {{
    {"sample", "the example from the statement",
     [](Draw& d) {
         return fixed(d, {10, 3, 4, 6});
     },
     true},
    {"sample-small", "a small task to try by hand",
     [](Draw& d) -> std::optional<Task> {
         return Task{d.value(S, 0, 100), d.value(X, 1, 20), d.value(Y, 1, 20), d.value(Z, 1, 20)};
     },
     true},
    {"greedy-small", "greedy choices fail: the largest, the smallest or the given price first",
     [](Draw& d) -> std::optional<Task> {
         const Task t{d.value(S, 1, 100), d.value(X, 1, 50), d.value(Y, 1, 50), d.value(Z, 1, 50)};
         if (!searchable(t[S], t[X], t[Y], t[Z]) || !beats_greedy(t)) {
             return std::nullopt;
         }
         return t;
     },
     true},
    {"s-negative", "S < 0: nothing can be bought, and the least remainder is S itself",
     [](Draw& d) -> std::optional<Task> {
         return Task{d.value(S, -1000, -1), d.value(X, 1, 1000), d.value(Y, 1, 1000),
                     d.value(Z, -1000, 1000)};
     },
     true},
    {"overflow-pair-sum",
     "32-bit overflow: X + Y and 2*Y exceed 2^31 - 1 while X, Y <= S, so "
     "i*X + j*Y wraps",
     [](Draw& d) -> std::optional<Task> {
         const Task t{d.value(S, int_max - 100000000, int_max - 1), d.value(X, 1000000000, int_max),
                      d.value(Y, int_max / 2 + 1, int_max), d.value(Z, 1, 1000)};
         if (t[X] > t[S] || t[Y] > t[S] || i64{t[X]} + t[Y] <= int_max || t[X] == t[Y]) {
             return std::nullopt;
         }
         return t;
     },
     false},
    {"overflow-twice-x",
     "32-bit overflow: 2*X exceeds 2^31 - 1 while X <= S, so a loop "
     "condition i*X <= S wraps",
     [](Draw& d) -> std::optional<Task> {
         const Task t{d.top(S, 0), d.value(X, int_max / 2 + 1, int_max), d.value(Y, 1, int_max),
                      d.value(Z, 1, int_max)};
         if (t[X] > t[S]) {
             return std::nullopt;
         }
         return t;
     },
     false},
    {"overflow-remainder",
     "32-bit overflow of the recomputed sum: S is near 2^31 - 1, and the "
     "total with one more item of any kind passes it",
     [](Draw& d) -> std::optional<Task> {
         const Task t{d.value(S, int_max - 1000, int_max), d.value(X, 100000000, 1000000000),
                      d.value(Y, 100000000, 1000000000), d.value(Z, 700000000, int_max)};
         return t;
     },
     false},
    {"greedy-large", "greedy choices fail on a large task",
     [](Draw& d) -> std::optional<Task> {
         const Task t{d.value(S, 1000000000, int_max), d.value(X, 10000, 100000000),
                      d.value(Y, 10000, 100000000), d.value(Z, 10000, 100000000)};
         if (!searchable(t[S], t[X], t[Y], t[Z]) || !beats_greedy(t)) {
             return std::nullopt;
         }
         return t;
     },
     false},
    {"negative-z-small",
     "a negative Z: T - (T/Z)*Z stays >= 0; a remainder below 0 must not "
     "be kept",
     [](Draw& d) -> std::optional<Task> {
         const Task t{d.value(S, 1, 1000), d.value(X, 1, 100), d.value(Y, 1, 100),
                      d.value(Z, -100, -2)};
         if (t[S] % t[Z] == 0) {
             return std::nullopt;
         }
         return t;
     },
     false},
    {"negative-z-large", "a negative Z on a large task",
     [](Draw& d) -> std::optional<Task> {
         return Task{d.value(S, 1000000000, int_max), d.value(X, 1000000, int_max),
                     d.value(Y, 1000000, int_max), d.value(Z, int_min + 1, -1000000)};
     },
     false},
    {"z-is-min", "Z = -2^31, whose negation and absolute value do not fit 32 bits",
     [](Draw& d) -> std::optional<Task> {
         return Task{d.value(S, 1000000000, int_max), d.value(X, 1000000, int_max),
                     d.value(Y, 1000000, int_max), d.value(Z, int_min, int_min)};
     },
     false},
    {"s-negative-odd-prices",
     "S < 0 with zero and negative prices, which the checker accepts "
     "then: dividing by a price fails",
     [](Draw& d) -> std::optional<Task> {
         return Task{d.value(S, -1000000, -1), d.value(X, 0, 0), d.value(Y, -1000, -1),
                     d.value(Z, 0, 0)};
     },
     false},
    {"s-is-min", "S = -2^31",
     [](Draw& d) -> std::optional<Task> {
         return Task{d.value(S, int_min, int_min), d.any(X), d.any(Y), d.any(Z)};
     },
     false},
    {"s-zero", "S = 0: buy nothing",
     [](Draw& d) -> std::optional<Task> {
         return Task{d.value(S, 0, 0), d.value(X, 1, int_max), d.value(Y, 1, int_max),
                     d.value(Z, 1, int_max)};
     },
     false},
    {"prices-above-s",
     "every price above S and below 2*S: the remainder is S, and over-spending does not count",
     [](Draw& d) -> std::optional<Task> {
         // Below 2*S, so that one item too many leaves less than S in absolute value.
         const Task t{d.value(S, 2, 1000), d.value(X, 3, 1999), d.value(Y, 3, 1999),
                      d.value(Z, 3, 1999)};
         if (t[X] <= t[S] || t[Y] <= t[S] || t[Z] <= t[S] || t[X] >= 2 * t[S] || t[Y] >= 2 * t[S] ||
             t[Z] >= 2 * t[S]) {
             return std::nullopt;
         }
         return t;
     },
     false},
    {"prices-above-s-large", "every price above a large S, Z negative",
     [](Draw& d) -> std::optional<Task> {
         const Task t{d.value(S, 1000000000, int_max - 10), d.value(X, 1000000001, int_max),
                      d.value(Y, 1000000001, int_max), d.value(Z, int_min, -1000000001)};
         if (t[X] <= t[S] || t[Y] <= t[S] || -i64{t[Z]} <= t[S]) {
             return std::nullopt;
         }
         return t;
     },
     false},
    {"equal-prices", "all three prices equal, S not a multiple of them",
     [](Draw& d) -> std::optional<Task> {
         const std::int32_t p = d.value(X, 2, 100000);
         const Task t{d.value(S, 1000000, int_max), p, d.value(Y, p, p), d.value(Z, p, p)};
         if (t[S] % p == 0) {
             return std::nullopt;
         }
         return t;
     },
     false},
    {"equal-two-prices", "X = Y, with Z different",
     [](Draw& d) -> std::optional<Task> {
         const std::int32_t p = d.value(X, 2, 1000000);
         const Task t{d.value(S, 1000000, int_max), p, d.value(Y, p, p), d.value(Z, 2, 1000000)};
         if (t[Z] == p) {
             return std::nullopt;
         }
         return t;
     },
     false},
    {"common-divisor",
     "a common divisor of the prices leaves some remainders unreachable: the "
     "least is at least S mod gcd",
     [](Draw& d) -> std::optional<Task> {
         const i64 g = d.value(X, 2, 1000);
         const auto multiple = [&](std::size_t axis) {
             const i64 v = d.value(axis, g, int_max);
             return static_cast<std::int32_t>(v - v % g);
         };
         const Task t{d.value(S, 1000000, int_max), static_cast<std::int32_t>(g), multiple(Y),
                      multiple(Z)};
         if (t[S] % g == 0 || t[Y] == 0 || t[Z] == 0) {
             return std::nullopt;
         }
         return t;
     },
     false},
    {"hardest-1", "among the hardest tasks found for the exact search",
     [](Draw& d) {
         return fixed(d, {2147479939, 1485082, 1497456, 1149007});
     },
     false},
    {"hardest-2", "among the hardest tasks found for the exact search",
     [](Draw& d) {
         return fixed(d, {2147479351, 1372955, 1207054, 1674551});
     },
     false},
    {"extreme-all-max", "every value 2^31 - 1",
     [](Draw& d) {
         return fixed(d, {int_max, int_max, int_max, int_max});
     },
     false},
    {"random-large-1", "a random large task",
     [](Draw& d) -> std::optional<Task> {
         return Task{d.top(S, int_min), d.any(X), d.any(Y), d.any(Z)};
     },
     false},
    {"random-large-2", "a random large task",
     [](Draw& d) -> std::optional<Task> {
         return Task{d.top(S, int_min), d.any(X), d.any(Y), d.any(Z)};
     },
     false},
    {"random", "a random task within the constraints",
     [](Draw& d) -> std::optional<Task> {
         return Task{d.any(S), d.any(X), d.any(Y), d.any(Z)};
     },
     false},
    {"slow-exhaustive",
     "an exhaustive loop over the counts runs out of time: large S, small "
     "even prices, odd S, so a remainder of 0 is never met to stop early",
     [](Draw& d) -> std::optional<Task> {
         const Task t{d.top(S, 1), d.value(X, 1, 12), d.value(Y, 1, 12), d.value(Z, 1, 12)};
         const i64 pairs = (i64{t[S]} / std::max(1, t[X])) * (i64{t[S]} / std::max(1, t[Y]));
         if (t[S] % 2 == 0 || t[X] % 2 != 0 || t[Y] % 2 != 0 || t[Z] % 2 != 0 ||
             pairs < 10000000000) {
             return std::nullopt;
         }
         return t;
     },
     false},
}};

// When the constraints leave no room for a kind's usual values, a task drawn from the whole
// allowed ranges may still hit its target. Whether it does; kinds without a rule here are then
// skipped (those whose point is absolute values, such as 32-bit overflow).
bool hits(std::string_view kind, const Task& t) {
    const i64 s = t[S];
    const auto magnitude = [](i64 v) { return v < 0 ? -v : v; };
    if (kind == "sample" || kind == "sample-small") {
        // Contestants see these: small enough to follow by hand.
        return std::all_of(t.begin(), t.end(), [&](i64 v) { return magnitude(v) <= 1000; });
    }
    if (kind == "random" || kind.rfind("random-large", 0) == 0) {
        return true;
    }
    if (kind == "greedy-small" || kind == "greedy-large") {
        return beats_greedy(t);
    }
    if (kind == "s-negative") {
        return s < 0;
    }
    if (kind == "s-negative-odd-prices") {
        return s < 0 && (t[X] <= 0 || t[Y] <= 0 || t[Z] <= 0);
    }
    if (kind == "s-is-min") {
        return s == int_min;
    }
    if (kind == "s-zero") {
        return s == 0;
    }
    if (kind == "negative-z-small") {
        return s > 0 && t[Z] < 0 && s % t[Z] != 0;
    }
    if (kind == "negative-z-large") {
        return s > 0 && t[Z] < 0 && least_of(t) > 0;
    }
    if (kind == "z-is-min") {
        return s >= 0 && t[Z] == int_min;
    }
    if (kind == "prices-above-s" || kind == "prices-above-s-large") {
        return s > 0 && t[X] > s && t[Y] > s && magnitude(t[Z]) > s;
    }
    if (kind == "equal-prices") {
        return s >= 0 && t[X] == t[Y] && t[Y] == t[Z] && s % t[X] != 0;
    }
    if (kind == "equal-two-prices") {
        return s >= 0 && t[X] == t[Y] && t[Z] != t[X];
    }
    if (kind == "common-divisor") {
        return s >= 0 && least_of(t) > 0 &&
               std::gcd(std::gcd(i64{t[X]}, i64{t[Y]}), magnitude(t[Z])) > 1;
    }
    if (kind == "slow-exhaustive") {
        return s > 0 && (s / t[X]) * (s / t[Y]) >= 4000000000 && least_of(t) > 0;
    }
    return false;
}

// One value of a relaxed draw: mostly from the ends and small magnitudes, where mistakes live,
// sometimes a copy of an earlier value, so that equal prices come up.
std::int32_t relaxed(Rng& rng, const Range& range, const Task& so_far, std::size_t axis) {
    const i64 lo = range.lo;
    const i64 hi = range.hi;
    switch (rng.next() % 6) {
    case 0:
        return static_cast<std::int32_t>(std::min(hi, lo + rng.between(0, 9)));
    case 1:
        return static_cast<std::int32_t>(std::max(lo, hi - rng.between(0, 9)));
    case 2: {
        const i64 from = std::max<i64>(lo, -20);
        const i64 to = std::min<i64>(hi, 20);
        if (from <= to) {
            return static_cast<std::int32_t>(rng.between(from, to));
        }
        break;
    }
    case 3: {
        // Log-uniform in magnitude, either sign.
        const i64 bound = i64{1} << rng.between(0, 31);
        const i64 v = rng.between(-bound, bound - 1);
        if (range.contains(v)) {
            return static_cast<std::int32_t>(v);
        }
        break;
    }
    case 4:
        if (axis > X) {
            const auto pick = rng.between(static_cast<i64>(X), static_cast<i64>(axis) - 1);
            const std::int32_t earlier = so_far[static_cast<std::size_t>(pick)];
            if (range.contains(earlier)) {
                return earlier;
            }
        }
        break;
    default:
        break;
    }
    return static_cast<std::int32_t>(rng.between(lo, hi));
}

} // namespace

TestSet generate_tests(std::uint64_t seed, const Constraints& constraints) {
    constexpr int attempts = 5000;
    TestSet set;
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        const Kind& kind = kinds[index];
        // Each kind has its own stream, so constraints that rule one kind out leave the others
        // as they were.
        // (Seeds are hashed: splitmix64 streams from nearby seeds are the same stream shifted.)
        Rng rng(Rng(seed ^ Rng(index).next()).next());
        std::optional<Task> found;
        for (int attempt = 0; attempt < attempts && !found; ++attempt) {
            Draw draw(rng, constraints);
            std::optional<Task> task = kind.propose(draw);
            if (draw.ok() && task && constraints.admits(*task) &&
                searchable((*task)[S], (*task)[X], (*task)[Y], (*task)[Z])) {
                found = task;
            }
        }
        for (int attempt = 0; attempt < 4 * attempts && !found; ++attempt) {
            Task task{};
            for (std::size_t axis = 0; axis < task.size(); ++axis) {
                task[axis] = relaxed(rng, constraints.ranges[axis], task, axis);
            }
            if (searchable(task[S], task[X], task[Y], task[Z]) && hits(kind.name, task)) {
                found = task;
            }
        }
        if (!found) {
            set.skipped.emplace_back(kind.name);
            continue;
        }
        GeneratedTest test;
        test.name = kind.name;
        test.target = kind.target;
        test.task = *found;
        test.answer = *reference_answer(*found);
        test.sample = kind.sample;
        set.tests.push_back(test);
    }
    return set;
}

} // namespace dravochk
