#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <queue>
#include <set>
#include <string_view>
#include <tuple>

#include "core/search.hpp"
#include "kit/draw.hpp"
#include "kit/structure.hpp"

namespace dravochk::gen {

namespace {

// Uniform in [lo, hi] cut to the range; anywhere in the range when they do not meet.
std::int32_t within(Rng& rng, const Range& range, i64 lo, i64 hi) {
    const i64 from = std::max<i64>(lo, range.lo);
    const i64 to = std::min<i64>(hi, range.hi);
    if (from > to) {
        return static_cast<std::int32_t>(rng.between(range.lo, range.hi));
    }
    return static_cast<std::int32_t>(rng.between(from, to));
}

// A price of a size in [lo, hi], lo >= 0: positive or, where the range has room only below 0 or
// at random, negative.
std::int32_t sized(Rng& rng, const Range& range, i64 lo, i64 hi) {
    const bool up = std::max<i64>(lo, range.lo) <= std::min<i64>(hi, range.hi);
    const bool down = std::max<i64>(-hi, range.lo) <= std::min<i64>(-lo, range.hi);
    if (down && (!up || rng.between(0, 3) == 0)) {
        return within(rng, range, -hi, -lo);
    }
    return within(rng, range, lo, hi);
}

// Log-uniform in [lo, hi], lo >= 1: each size as likely as the next.
i64 log_between(Rng& rng, i64 lo, i64 hi) {
    i64 top = lo;
    const i64 bits = rng.between(0, 31);
    for (i64 b = 0; b < bits && top < hi; ++b) {
        top = std::min(hi, 2 * top + 1);
    }
    return rng.between(lo, top);
}

i64 root(i64 s) {
    auto r = static_cast<i64>(std::sqrt(static_cast<double>(s)));
    while (r * r > s) {
        --r;
    }
    while ((r + 1) * (r + 1) <= s) {
        ++r;
    }
    return r;
}

std::int32_t draw_s(Rng& rng, const Range& range) {
    switch (rng.between(0, 9)) {
    case 0:
        return within(rng, range, 0, 0);
    case 1:
        return within(rng, range, 1, 1000);
    case 2:
        return within(rng, range, 1001, i64{1} << 20);
    case 3:
        return within(rng, range, int_max, int_max);
    case 4:
        return within(rng, range, range.hi - 1000, range.hi);
    case 5:
        return rng.between(0, 1) == 0 ? within(rng, range, -1000, -1) : within(rng, range, -1, -1);
    case 6:
        return within(rng, range, int_min, int_min);
    case 7:
        return within(rng, range, 1, log_between(rng, 1, int_max));
    default:
        return within(rng, range, i64{1} << 20, int_max - 1);
    }
}

// A price placed against S: one, below its root, above it, S itself, above S, at the top, a
// copy of another, small, or near a fraction of S.
std::int32_t draw_price(Rng& rng, const Range& range, const TaskValues& t, std::size_t axis) {
    if (t[S] < 0 && rng.between(0, 1) == 0) {
        // Nothing is bought: the sign is what a solution can trip on.
        switch (rng.between(0, 4)) {
        case 0:
            return within(rng, range, 0, 0);
        case 1:
            return within(rng, range, -1000, -1);
        case 2:
            return within(rng, range, int_min, int_min);
        case 3:
            return within(rng, range, 1, 1000);
        default:
            return within(rng, range, int_max, int_max);
        }
    }
    // Only Z may be negative when S >= 0.
    const auto place = [&](i64 lo, i64 hi) {
        return axis == Z ? sized(rng, range, lo, hi) : within(rng, range, lo, hi);
    };
    const i64 s = t[S] < 0 ? 1000 : t[S];
    const i64 r = std::max<i64>(1, root(s));
    switch (rng.between(0, 11)) {
    case 0:
        return place(1, 1);
    case 1:
        return place(2, r);
    case 2:
        return place(r + 1, s - 1);
    case 3:
        return place(s, s);
    case 4:
        return place(s + 1, std::min<i64>(int_max, 2 * s));
    case 5:
        return place(int_max - rng.between(0, 3), int_max);
    case 6:
        if (axis > X) {
            const std::int32_t other =
                t[static_cast<std::size_t>(rng.between(i64{X}, static_cast<i64>(axis) - 1))];
            if (range.contains(other)) {
                return other;
            }
        }
        return place(2, 20);
    case 7:
        return place(2, 20);
    case 8: {
        const i64 k = rng.between(0, 1) == 0 ? rng.between(2, 5) : log_between(rng, 100, 10000);
        return place(s / k - 2, s / k + 2);
    }
    case 9:
        // Any size at all, whatever S is.
        return place(1, log_between(rng, 1, int_max));
    default:
        return place(1, log_between(rng, 1, std::max<i64>(1, r * r)));
    }
}

// One price of 1 to 3, which fits billions of times; the others above S or anywhere.
void one_cheap(Rng& rng, const Constraints& c, TaskValues& t) {
    const auto cheap = static_cast<std::size_t>(rng.between(1, 3));
    for (const std::size_t axis : prices) {
        if (axis == cheap) {
            t[axis] = within(rng, c.ranges[axis], 1, 3);
        } else if (rng.between(0, 1) == 0) {
            t[axis] = within(rng, c.ranges[axis], i64{t[S]} + 1, int_max);
        } else {
            t[axis] = draw_price(rng, c.ranges[axis], t, axis);
        }
    }
}

// The hardest regime for a search: every price between S/3000 and S/600, where the least lies
// far from every corner.
void all_far_below(Rng& rng, const Constraints& c, TaskValues& t) {
    for (const std::size_t axis : prices) {
        t[axis] = within(rng, c.ranges[axis], t[S] / 3000 + 1, t[S] / 600 + 1);
    }
    if (rng.between(0, 1) == 0 && c.ranges[Z].contains(-i64{t[Z]})) {
        t[Z] = -t[Z];
    }
}

// S placed against a price instead: the price itself, or a few of it and a little more, which
// narrow ranges of the prices need.
void s_against_price(Rng& rng, const Constraints& c, TaskValues& t) {
    const i64 p = t[static_cast<std::size_t>(rng.between(1, 3))];
    const i64 size = p < 0 ? -p : p;
    const i64 s = rng.between(0, 1) == 0 ? size : size * rng.between(1, 12) + rng.between(-3, 3);
    if (c.ranges[S].contains(s)) {
        t[S] = static_cast<std::int32_t>(s);
    }
}

// Z at the least value, or sometimes negated.
void z_sign(Rng& rng, const Constraints& c, TaskValues& t) {
    if (rng.between(0, 9) == 0) {
        t[Z] = within(rng, c.ranges[Z], int_min, int_min);
    } else if (rng.between(0, 2) == 0) {
        const i64 negated = t[Z] == int_max && rng.between(0, 1) == 0 ? int_min : -i64{t[Z]};
        if (c.ranges[Z].contains(negated)) {
            t[Z] = static_cast<std::int32_t>(negated);
        }
    }
}

// Late: Y and Z share g, which X lacks, and S needs r items of X (mod g), so a loop over X's
// counts from 0 walks r rows in vain. Nothing when the drawn values do not fit.
std::optional<TaskValues> late_rows(Rng& rng, const Constraints& c, const TaskValues& t) {
    const i64 g = rng.between(2, 60);
    const i64 x = t[X];
    const i64 r = rng.between(1, g - 1);
    const std::int32_t y = within(rng, c.ranges[Y], g, g * rng.between(1, 3));
    const i64 z = g * rng.between(1, 50) * (rng.between(0, 1) == 0 ? 1 : -1);
    const i64 s = i64{t[S]} - ((i64{t[S]} - r * x) % g + g) % g;
    if (std::gcd(x, g) == 1 && c.ranges[S].contains(s) && c.ranges[Z].contains(z) && s >= 0) {
        return TaskValues{static_cast<std::int32_t>(s), t[X], y, static_cast<std::int32_t>(z)};
    }
    return std::nullopt;
}

// A factor that the prices but perhaps one share, with S a multiple of it or not.
void shared_factor(Rng& rng, const Constraints& c, TaskValues& t) {
    const i64 g = rng.between(2, 30);
    const std::size_t skip = rng.between(0, 1) == 0 ? static_cast<std::size_t>(4)
                                                    : static_cast<std::size_t>(rng.between(1, 3));
    for (const std::size_t axis : prices) {
        const i64 scaled = (t[axis] / g == 0 ? (t[axis] < 0 ? -1 : 1) : t[axis] / g) * g;
        if (axis != skip && c.ranges[axis].contains(scaled)) {
            t[axis] = static_cast<std::int32_t>(scaled);
        }
    }
    if (t[S] > 0 && rng.between(0, 1) == 0 && c.ranges[S].contains(t[S] - t[S] % g)) {
        t[S] = static_cast<std::int32_t>(t[S] - t[S] % g);
    }
}

// A task drawn against the structure: S by class, each price placed against S, a sign for Z,
// and sometimes a factor that the prices share, with S a multiple of it or not.
TaskValues structured(Rng& rng, const Constraints& c) {
    TaskValues t{};
    t[S] = draw_s(rng, c.ranges[S]);
    for (const std::size_t axis : prices) {
        t[axis] = draw_price(rng, c.ranges[axis], t, axis);
    }
    if (rng.between(0, 9) == 0 && t[S] > 0) {
        one_cheap(rng, c, t);
        return t;
    }
    if (rng.between(0, 7) == 0 && t[S] > 0) {
        all_far_below(rng, c, t);
        return t;
    }
    if (rng.between(0, 4) == 0) {
        s_against_price(rng, c, t);
    }
    z_sign(rng, c, t);
    if (rng.between(0, 5) == 0 && t[S] > 0) {
        if (const std::optional<TaskValues> late = late_rows(rng, c, t)) {
            return *late;
        }
    }
    if (rng.between(0, 3) == 0) {
        shared_factor(rng, c, t);
    }
    return t;
}

// The task with one value drawn again, nudged, or its sign turned.
TaskValues changed(Rng& rng, const Constraints& c, const TaskValues& t) {
    TaskValues next = t;
    const auto axis = static_cast<std::size_t>(rng.between(0, 3));
    switch (rng.between(0, 3)) {
    case 0:
        next[axis] =
            axis == S ? draw_s(rng, c.ranges[S]) : draw_price(rng, c.ranges[axis], t, axis);
        break;
    case 1: {
        const i64 nudged = i64{t[axis]} + rng.between(-3, 3);
        if (c.ranges[axis].contains(nudged)) {
            next[axis] = static_cast<std::int32_t>(nudged);
        }
        break;
    }
    case 2:
        if (t[Z] != int_min && c.ranges[Z].contains(-i64{t[Z]})) {
            next[Z] = -t[Z];
        }
        break;
    default:
        next = structured(rng, c);
        break;
    }
    return next;
}

} // namespace

TaskValues draw_structured(Rng& rng, const Constraints& c) {
    return structured(rng, c);
}

namespace {

// Whether the checker can judge the task and it is within the constraints.
bool admitted(const Constraints& c, const TaskValues& t) {
    return c.admits(t) && searchable(t[S], t[X], t[Y], t[Z]);
}

} // namespace

std::vector<TaskValues> kinds_pool(Rng& rng, const Constraints& c) {
    std::vector<TaskValues> pool;
    for (const Kind& kind : aimed_kinds()) {
        for (int i = 0; i < 24; ++i) {
            Draw draw(rng, c);
            const std::optional<TaskValues> t = kind.propose(draw);
            if (draw.ok() && t && admitted(c, *t)) {
                pool.push_back(*t);
            }
        }
    }
    return pool;
}

std::vector<TaskValues> structured_pool(Rng& rng, const Constraints& c,
                                        std::size_t structured_draws) {
    std::vector<TaskValues> pool;
    const auto keep = [&](const TaskValues& t) {
        if (admitted(c, t)) {
            pool.push_back(t);
        }
    };
    for (std::size_t i = 0; i < structured_draws; ++i) {
        keep(structured(rng, c));
    }
    // The corners: every value at an end of its range or at a size where 32-bit sums and
    // products start to wrap, in every combination.
    const std::array<i64, 7> s_corners = {0, 1, i64{1} << 30, int_max - 1, int_max, -1, int_min};
    const std::array<i64, 8> p_corners = {
        1, 2, 3, 46341, (i64{1} << 22) + 1, (i64{1} << 30) + 1, int_max - 1, int_max};
    for (const i64 s : s_corners) {
        for (const i64 x : p_corners) {
            for (const i64 y : p_corners) {
                for (const i64 z : p_corners) {
                    for (const i64 sign : {1, -1}) {
                        keep(TaskValues{static_cast<std::int32_t>(s), static_cast<std::int32_t>(x),
                                        static_cast<std::int32_t>(y),
                                        static_cast<std::int32_t>(
                                            z == int_max && sign < 0 ? int_min : sign * z)});
                    }
                }
            }
        }
    }
    std::sort(pool.begin(), pool.end());
    pool.erase(std::unique(pool.begin(), pool.end()), pool.end());
    return pool;
}

std::vector<TaskValues> candidate_pool(Rng& rng, const Constraints& c,
                                       std::size_t structured_draws) {
    std::vector<TaskValues> pool = kinds_pool(rng, c);
    const std::vector<TaskValues> structured = structured_pool(rng, c, structured_draws);
    pool.insert(pool.end(), structured.begin(), structured.end());
    std::sort(pool.begin(), pool.end());
    pool.erase(std::unique(pool.begin(), pool.end()), pool.end());
    return pool;
}

namespace {

using Ids = std::vector<std::size_t>;

// How much of a task its least remainder depends on: each price that every least answer buys,
// a least above what the gcd allows, and each price of a size the others lack. Among tasks
// that bring the same new pairs the covering takes the deepest: a test where two prices are
// equal, or where one price alone reaches the least, lets a solution that slips on the others
// through.
std::size_t depth_of_values(const std::vector<std::string>& values) {
    const std::vector<FeatureInfo>& info = features();
    std::size_t d = 0;
    for (std::size_t f = 0; f < info.size(); ++f) {
        const std::string_view name = info[f].name;
        if ((name == "need-x" || name == "need-y" || name == "need-z") && values[f] == "needed") {
            ++d;
        }
        if (name == "least" && values[f] == "above") {
            ++d;
        }
        if ((name == "cheapest" || name == "dearest") && values[f] != "tie" && values[f] != "-") {
            ++d;
        }
    }
    return d;
}

// The pairs of feature values, and the 3-way combinations of corner classes: a pair's id is the
// two features' places and their values' places in the order first met, a combination's id
// comes after every pair's in the order first met; and which of them the choices so far have.
class Pairs {
  public:
    explicit Pairs(std::size_t n)
        : n_(n), vocabulary_(n), covered_(n * most_values * n * most_values, 0),
          first_triple_(covered_.size()) {}

    // A task's pairs and corner combinations, in rising order; and how much of the task its
    // least remainder depends on (see depth_of_values()).
    Ids of(const TaskValues& t, std::size_t* depth_of = nullptr) {
        const std::vector<std::string> values = task_features(t);
        if (depth_of != nullptr) {
            *depth_of = depth_of_values(values);
        }
        std::vector<std::size_t> code(n_);
        for (std::size_t f = 0; f < n_; ++f) {
            std::vector<std::string>& known = vocabulary_[f];
            code[f] = static_cast<std::size_t>(std::find(known.begin(), known.end(), values[f]) -
                                               known.begin());
            if (code[f] == known.size()) {
                known.push_back(values[f]);
            }
        }
        Ids found;
        for (std::size_t a = 0; a < n_; ++a) {
            for (std::size_t b = a + 1; b < n_; ++b) {
                if (values[a] != "-" && values[b] != "-") {
                    found.push_back(((a * most_values + code[a]) * n_ + b) * most_values + code[b]);
                }
            }
        }
        for (const std::string& triple : corner_triples(t)) {
            const auto [at, added] = triples_.emplace(triple, first_triple_ + triples_.size());
            if (added) {
                covered_.push_back(0);
            }
            found.push_back(at->second);
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // How many of the ids are not had yet.
    [[nodiscard]] std::size_t gain_of(const Ids& pairs) const {
        return static_cast<std::size_t>(std::count_if(
            pairs.begin(), pairs.end(), [&](std::size_t id) { return covered_[id] == 0; }));
    }

    void cover(const Ids& pairs) {
        for (const std::size_t id : pairs) {
            covered_[id] = 1;
        }
    }

    [[nodiscard]] std::size_t ids() const { return covered_.size(); }

  private:
    static constexpr std::size_t most_values = 16;
    std::size_t n_;
    std::vector<std::vector<std::string>> vocabulary_;
    std::vector<char> covered_;
    std::size_t first_triple_;
    std::map<std::string, std::size_t> triples_;
};

// The pool's tasks as the covering sees them: each one's pairs, and its depth.
struct Candidates {
    std::vector<Ids> pairs;
    std::vector<std::size_t> depth;
};

// gain, depth, pool.size() - index
using Queue = std::priority_queue<std::tuple<std::size_t, std::size_t, std::size_t>>;

// Gains only fall as pairs are had: a candidate's gain, once brought up to date, that still
// heads the queue is the largest (ties to the deepest, then the earliest candidate). The
// candidate and its gain; a gain of 0 when no candidate has a pair not yet had.
std::pair<std::size_t, std::size_t> next_best(Queue& queue, const Candidates& candidates,
                                              const Pairs& pairs, std::size_t first_pool) {
    while (!queue.empty()) {
        const auto [stale, depth, place] = queue.top();
        queue.pop();
        const std::size_t i = first_pool - place;
        const std::size_t gain = pairs.gain_of(candidates.pairs[i]);
        if (gain == stale) {
            return {i, gain};
        }
        if (gain > 0) {
            queue.emplace(gain, depth, place);
        }
    }
    return {0, 0};
}

// What the covering draws with and keeps apart from.
struct Climbing {
    Rng& rng;
    const Constraints& constraints;
    std::set<TaskValues>& seen;
};

// A task, its pairs and its depth.
struct Climbed {
    TaskValues task;
    Ids pairs;
    std::size_t depth;
};

// Climbs from a candidate: one value changed at a time, kept while it gives the pick more
// pairs not yet had, or as many and more depth.
Climbed climb(Climbed climbed, std::size_t best_gain, Pairs& pairs, const Climbing& how) {
    constexpr int climbs = 200;
    for (int step = 0; step < climbs; ++step) {
        const TaskValues next = changed(how.rng, how.constraints, climbed.task);
        if (!how.constraints.admits(next) || !searchable(next[S], next[X], next[Y], next[Z]) ||
            how.seen.count(next) != 0) {
            continue;
        }
        std::size_t next_depth = 0;
        Ids next_pairs = pairs.of(next, &next_depth);
        const std::size_t gain = pairs.gain_of(next_pairs);
        if (gain > best_gain || (gain == best_gain && next_depth > climbed.depth)) {
            best_gain = gain;
            climbed = Climbed{next, std::move(next_pairs), next_depth};
        }
    }
    return climbed;
}

// Greedy: the candidate with the most pairs not yet had, each climbed to more, until no
// candidate adds one. Climbed tasks join the pool.
Ids greedy(std::vector<TaskValues>& pool, Candidates& candidates, Pairs& pairs,
           const Climbing& how) {
    Ids chosen;
    Queue queue;
    const std::size_t first_pool = pool.size();
    for (std::size_t i = 0; i < first_pool; ++i) {
        queue.emplace(pairs.gain_of(candidates.pairs[i]), candidates.depth[i], first_pool - i);
    }
    for (;;) {
        auto [best, best_gain] = next_best(queue, candidates, pairs, first_pool);
        if (best_gain == 0) {
            break;
        }
        Climbed climbed = climb(Climbed{pool[best], candidates.pairs[best], candidates.depth[best]},
                                best_gain, pairs, how);
        if (climbed.task != pool[best]) {
            how.seen.insert(climbed.task);
            pool.push_back(climbed.task);
            candidates.pairs.push_back(std::move(climbed.pairs));
            candidates.depth.push_back(climbed.depth);
            best = pool.size() - 1;
        }
        chosen.push_back(best);
        pairs.cover(candidates.pairs[best]);
    }
    return chosen;
}

// The choices, from the last, that have nothing of their own once the others are in go; the
// holders of each pair are counted down for them.
Ids without_idle(const Ids& chosen, const std::vector<Ids>& candidates, Ids& holders) {
    Ids kept;
    for (auto at = chosen.rbegin(); at != chosen.rend(); ++at) {
        const Ids& own = candidates[*at];
        if (std::all_of(own.begin(), own.end(), [&](std::size_t id) { return holders[id] > 1; })) {
            for (const std::size_t id : own) {
                --holders[id];
            }
        } else {
            kept.push_back(*at);
        }
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

// Whether the choices replaced by the candidate leave every pair they had still held: the
// ones replaced may have shared a pair that nobody else has.
bool keeps_all(const Ids& chosen, const std::vector<Ids>& candidates, const Ids& holders,
               const Ids& replaced, const Ids& candidate) {
    Ids left = holders;
    for (const std::size_t c : replaced) {
        for (const std::size_t id : candidates[chosen[c]]) {
            --left[id];
        }
    }
    for (const std::size_t id : candidate) {
        ++left[id];
    }
    return std::all_of(replaced.begin(), replaced.end(), [&](std::size_t c) {
        const Ids& had = candidates[chosen[c]];
        return std::all_of(had.begin(), had.end(), [&](std::size_t id) { return left[id] > 0; });
    });
}

// Two or more choices whose pairs of their own one candidate has between them give way to it,
// the first such candidate; whether one did.
bool merge_once(Ids& chosen, const std::vector<Ids>& candidates, const Ids& holders) {
    std::vector<Ids> unique(chosen.size());
    for (std::size_t c = 0; c < chosen.size(); ++c) {
        for (const std::size_t id : candidates[chosen[c]]) {
            if (holders[id] == 1) {
                unique[c].push_back(id);
            }
        }
    }
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        Ids replaced;
        for (std::size_t c = 0; c < chosen.size(); ++c) {
            if (std::all_of(unique[c].begin(), unique[c].end(), [&](std::size_t id) {
                    return std::binary_search(candidates[i].begin(), candidates[i].end(), id);
                })) {
                replaced.push_back(c);
            }
        }
        if (replaced.size() < 2 ||
            !keeps_all(chosen, candidates, holders, replaced, candidates[i])) {
            continue;
        }
        Ids next;
        for (std::size_t c = 0; c < chosen.size(); ++c) {
            if (std::find(replaced.begin(), replaced.end(), c) == replaced.end()) {
                next.push_back(chosen[c]);
            }
        }
        next.push_back(i);
        chosen = next;
        return true;
    }
    return false;
}

// One greedy choice and its improvement, from the pairs the pool and the tests already chosen
// have. Climbed tasks join the pool.
Ids improved_greedy(std::vector<TaskValues>& pool, Candidates& all, Pairs& pairs, const Ids& base,
                    const Climbing& how) {
    Ids chosen = greedy(pool, all, pairs, how);
    const std::vector<Ids>& candidates = all.pairs;
    // Then better than greedy: a choice left with nothing of its own once later ones are in
    // goes, and two or more whose pairs of their own one candidate has between them give way to
    // it; until neither helps.
    // (Each candidate's ids are in rising order.)
    for (bool merged = true; merged;) {
        Ids holders = base;
        holders.resize(pairs.ids(), 0);
        for (const std::size_t i : chosen) {
            for (const std::size_t id : candidates[i]) {
                ++holders[id];
            }
        }
        chosen = without_idle(chosen, candidates, holders);
        merged = merge_once(chosen, candidates, holders);
    }
    return chosen;
}

} // namespace

std::vector<std::size_t> choose_cover(std::vector<TaskValues>& pool,
                                      const std::vector<TaskValues>& already, Rng& rng,
                                      const Constraints& constraints, std::size_t room,
                                      const Fits& fits) {
    Pairs pairs(features().size());
    Candidates candidates;
    candidates.pairs.reserve(pool.size());
    candidates.depth.reserve(pool.size());
    for (const TaskValues& t : pool) {
        std::size_t depth_of = 0;
        // cppcheck-suppress useStlAlgorithm ; of() numbers values in the order met, an order
        // std::transform does not promise
        candidates.pairs.push_back(pairs.of(t, &depth_of));
        candidates.depth.push_back(depth_of);
    }
    Ids base(pairs.ids(), 0);
    for (const TaskValues& t : already) {
        const Ids had = pairs.of(t);
        pairs.cover(had);
        base.resize(pairs.ids(), 0);
        for (const std::size_t id : had) {
            base[id] = 2; // the covering's own choices never decide about these
        }
    }
    std::set<TaskValues> seen(pool.begin(), pool.end());
    seen.insert(already.begin(), already.end());
    // Where the greedy choice's climbs lead decides how many it needs: while too many, the fewest
    // of a few tries, each from the same pairs.
    constexpr int attempts = 60;
    Ids best;
    std::vector<TaskValues> best_pool;
    bool best_fits = false;
    for (int attempt = 0; attempt < attempts && !best_fits; ++attempt) {
        std::vector<TaskValues> trial_pool = pool;
        Candidates trial_candidates = candidates;
        Pairs trial_pairs = pairs;
        std::set<TaskValues> trial_seen = seen;
        Rng trial_rng(rng.next());
        Ids chosen = improved_greedy(trial_pool, trial_candidates, trial_pairs, base,
                                     Climbing{trial_rng, constraints, trial_seen});
        if (attempt == 0 || chosen.size() < best.size()) {
            const auto tasks = [&] {
                std::vector<TaskValues> chosen_tasks(chosen.size());
                std::transform(chosen.begin(), chosen.end(), chosen_tasks.begin(),
                               [&](std::size_t index) { return trial_pool[index]; });
                return chosen_tasks;
            };
            best_fits = chosen.size() <= room || fits(tasks());
            best = std::move(chosen);
            best_pool = std::move(trial_pool);
        }
    }
    pool = std::move(best_pool);
    return best;
}

} // namespace dravochk::gen
