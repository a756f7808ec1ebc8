#include "kit/stress.hpp"

#include <algorithm>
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

std::vector<std::array<std::int32_t, 4>> plainer_tasks(const std::array<std::int32_t, 4>& task,
                                                       const Constraints& constraints) {
    std::vector<TaskValues> found;
    std::set<TaskValues> seen;
    for (std::size_t axis = 0; axis < task.size(); ++axis) {
        const i64 v = task[axis];
        const i64 size = v < 0 ? -v : v;
        std::vector<i64> values = {0, 1, -1, 2, v / 10, v / 2, v - (v > 0 ? 1 : -1), -v};
        // Its leading one and two digits, the rest zeros.
        for (i64 p = 10; p <= size; p *= 10) {
            values.push_back(v / p * p);
        }
        for (const std::int32_t other : task) {
            values.push_back(other);
            values.push_back(-i64{other});
        }
        for (const i64 value : values) {
            if (value < INT32_MIN || value > INT32_MAX) {
                continue;
            }
            TaskValues t = task;
            t[axis] = static_cast<std::int32_t>(value);
            if (plainer(t, task) && usable(t, constraints) && seen.insert(t).second) {
                found.push_back(t);
            }
        }
    }
    std::stable_sort(found.begin(), found.end(), plainer);
    return found;
}

} // namespace dravochk
