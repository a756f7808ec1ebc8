#include "kit/stress.hpp"

#include <algorithm>
#include <iterator>
#include <set>
#include <tuple>

#include "core/search.hpp"
#include "kit/draw.hpp"

namespace dravochk {

namespace {

using gen::i64;
using gen::TaskValues;

int digits(i64 v) {
    int n = v < 0 ? 2 : 1; // the sign counts as a digit
    for (i64 m = v < 0 ? -v : v; m >= 10; m /= 10) {
        ++n;
    }
    return n;
}

// The largest size of the small constants a value is tried at.
constexpr i64 small_constant = 9;
// And when two values move together.
constexpr i64 pair_constant = 5;

i64 pow10(int n) {
    i64 p = 1;
    for (int i = 0; i < n; ++i) {
        p *= 10;
    }
    return p;
}

bool usable(const TaskValues& t, const Constraints& c) {
    return c.admits(t) && searchable(t[0], t[1], t[2], t[3]);
}

} // namespace

StressTasks::StressTasks(std::uint64_t seed, const Constraints& constraints)
    : rng_(Rng(seed ^ 0x5354524553535354U).next()), constraints_(constraints) {}

std::optional<std::array<std::int32_t, 4>> StressTasks::next() {
    const gen::Kinds kinds = gen::aimed_kinds();
    constexpr int attempts = 2000;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const std::size_t turn = turn_++ % 4;
        TaskValues t{};
        if (turn == 0) {
            // The kinds in turn, their own draws whether or not they hit their mark.
            const gen::Kind& kind = *(kinds.begin() + (turn_ / 4) % kinds.size);
            gen::Draw draw(rng_, constraints_);
            const std::optional<TaskValues> proposed = kind.propose(draw);
            if (!draw.ok() || !proposed) {
                continue;
            }
            t = *proposed;
        } else if (turn == 3) {
            for (std::size_t axis = 0; axis < t.size(); ++axis) {
                const Range& range = constraints_.ranges[axis];
                t[axis] = static_cast<std::int32_t>(rng_.between(range.lo, range.hi));
            }
        } else {
            t = gen::draw_structured(rng_, constraints_);
        }
        if (usable(t, constraints_)) {
            return t;
        }
    }
    return std::nullopt;
}

bool plainer(const std::array<std::int32_t, 4>& a, const std::array<std::int32_t, 4>& b) {
    const auto key = [](const TaskValues& t) {
        int all_digits = 0;
        i64 sum = 0;
        int signs = 0;
        for (const std::int32_t v : t) {
            all_digits += digits(v);
            sum += v < 0 ? -i64{v} : i64{v};
            signs += v < 0 ? 1 : 0;
        }
        return std::make_tuple(all_digits, sum, signs);
    };
    return key(a) < key(b);
}

namespace {

// The values a plainer task may give one value `v` of the task: a tenth, a half, one nearer 0,
// its negation, the small constants, its leading digits with the rest zeros (cut or rounded to
// the nearest), and the task's other values and their negations.
std::vector<i64> plainer_values(i64 v, const std::array<i64, 4>& wide,
                                const std::vector<i64>& small) {
    const i64 size = v < 0 ? -v : v;
    std::vector<i64> values = {v / 10, v / 2, v - (v > 0 ? 1 : -1), -v};
    values.insert(values.end(), small.begin(), small.end());
    for (i64 p = 10; p <= size; p *= 10) {
        values.push_back(v / p * p);
        values.push_back((v + (v < 0 ? -p : p) / 2) / p * p);
    }
    for (const i64 other : wide) {
        values.push_back(other);
        values.push_back(-other);
    }
    return values;
}

// All four values divided by one factor (cut, or rounded to the nearest); a value that is not
// zero stays so and keeps its sign.
std::array<i64, 4> scaled_down(const std::array<i64, 4>& wide, i64 factor, bool nearest) {
    std::array<i64, 4> t{};
    for (std::size_t axis = 0; axis < t.size(); ++axis) {
        const i64 v = wide[axis];
        const i64 half = nearest ? factor / 2 : 0;
        i64 scaled = (v + (v < 0 ? -half : half)) / factor;
        if (scaled == 0 && v != 0) {
            scaled = v < 0 ? -1 : 1;
        }
        t[axis] = scaled;
    }
    return t;
}

// All four values rounded to `significant` significant digits.
std::array<i64, 4> rounded(const std::array<i64, 4>& wide, int significant) {
    std::array<i64, 4> t{};
    for (std::size_t axis = 0; axis < t.size(); ++axis) {
        const i64 v = wide[axis];
        i64 p = 1;
        for (i64 m = v < 0 ? -v : v; m >= 10 * pow10(significant - 1); m /= 10) {
            p *= 10;
        }
        t[axis] = (v + (v < 0 ? -p : p) / 2) / p * p;
    }
    return t;
}

} // namespace

std::vector<std::array<std::int32_t, 4>> plainer_tasks(const std::array<std::int32_t, 4>& task,
                                                       const Constraints& constraints) {
    std::vector<TaskValues> found;
    std::set<TaskValues> seen;
    const auto consider = [&](const std::array<i64, 4>& values) {
        TaskValues t{};
        for (std::size_t axis = 0; axis < t.size(); ++axis) {
            if (values[axis] < INT32_MIN || values[axis] > INT32_MAX) {
                return;
            }
            t[axis] = static_cast<std::int32_t>(values[axis]);
        }
        if (plainer(t, task) && usable(t, constraints) && seen.insert(t).second) {
            found.push_back(t);
        }
    };
    std::array<i64, 4> wide{};
    std::copy(task.begin(), task.end(), wide.begin());
    // Small constants, and the task's own values, for a value to take.
    std::vector<i64> small;
    for (i64 c = 0; c <= small_constant; ++c) {
        small.push_back(c);
        if (c != 0) {
            small.push_back(-c);
        }
    }
    // One value changed.
    for (std::size_t axis = 0; axis < task.size(); ++axis) {
        for (const i64 value : plainer_values(wide[axis], wide, small)) {
            std::array<i64, 4> t = wide;
            t[axis] = value;
            consider(t);
        }
    }
    // All four at once: divided by the same factor, so that a failure that hangs on the ratios
    // of the values survives it, and each rounded to one or two significant digits.
    for (i64 factor = 2; factor <= INT32_MAX; factor *= factor < 10 ? 5 : 10) {
        for (const bool nearest : {false, true}) {
            consider(scaled_down(wide, factor, nearest));
        }
    }
    for (const int significant : {1, 2}) {
        consider(rounded(wide, significant));
    }
    // Then two values at small constants together: a failure may need both to move at once
    // (greedy buying the dearest price first fails on 200 2 2 169, but neither 200 nor 169 alone
    // can go small and keep it failing). They are many, so they come after all the others.
    std::stable_sort(found.begin(), found.end(), plainer);
    const std::size_t singles = found.size();
    std::vector<i64> pair_values;
    std::copy_if(small.begin(), small.end(), std::back_inserter(pair_values),
                 [](i64 c) { return c >= -pair_constant && c <= pair_constant; });
    for (std::size_t first = 0; first < task.size(); ++first) {
        for (std::size_t second = first + 1; second < task.size(); ++second) {
            for (const i64 a : pair_values) {
                for (const i64 b : pair_values) {
                    std::array<i64, 4> t = wide;
                    t[first] = a;
                    t[second] = b;
                    consider(t);
                }
            }
        }
    }
    std::stable_sort(found.begin() + static_cast<std::ptrdiff_t>(singles), found.end(), plainer);
    return found;
}

} // namespace dravochk
