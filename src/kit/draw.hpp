#pragma once
// What the generator's kinds of tests and its model of the task share: the task as four values,
// a draw of values within a kind's wishes and the constraints, and the kinds themselves.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "kit/generate.hpp"
#include "kit/validate.hpp"

namespace dravochk::gen {

// S, X, Y, Z as they are drawn and written; the core's Task is a task read and searched.
using TaskValues = std::array<std::int32_t, 4>;
using i64 = std::int64_t;

constexpr i64 int_max = std::numeric_limits<std::int32_t>::max();
constexpr i64 int_min = std::numeric_limits<std::int32_t>::min();
constexpr std::size_t S = 0;
constexpr std::size_t X = 1;
constexpr std::size_t Y = 2;
constexpr std::size_t Z = 3;
constexpr std::array<std::size_t, 3> prices = {X, Y, Z};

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
    // A number that is not itself a task value, such as a factor or a count: not constrained.
    i64 number(i64 lo, i64 hi) { return rng_.between(lo, hi); }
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

using Propose = std::optional<TaskValues> (*)(Draw&);
using Hits = bool (*)(const TaskValues&);

// A kind of test: the mistake it is aimed at, how to draw a task for it, and what a task must
// have to hit that mistake. Every task of the kind is checked with `hits`, whether it comes from
// `propose` or, when the constraints leave no room for that, from a draw over the allowed ranges.
// Its random stream comes from its name, so a kind added or moved leaves the others' tests alone.
// Of its first few tasks that hit the target, the generator takes the one whose pairs of feature
// values are rarest among draws that no kind makes.
struct Kind {
    const char* name;
    const char* target;
    Propose propose;
    Hits hits;
    bool sample;
};

struct Kinds {
    const Kind* first;
    std::size_t size;
    [[nodiscard]] const Kind* begin() const { return first; }
    [[nodiscard]] const Kind* end() const { return first + size; }
};

// The kinds aimed at known mistakes, in the order of the set.
Kinds aimed_kinds();

i64 magnitude(i64 v);
i64 least_of(const TaskValues& t);
// Small enough to follow by hand.
bool small(const TaskValues& t);

} // namespace dravochk::gen

namespace dravochk::gen {

// One task placed against the task's structure: S by its class, each price against S, a sign
// for Z, sometimes a factor the prices share. Mostly within the constraints, not always.
TaskValues draw_structured(Rng& rng, const Constraints& c);

// Candidate tasks within the constraints, each one the checker can judge:
// - kinds_pool: each aimed kind's draws, whether or not they hit its target, since they reach
//   the far corners (late rows, many of one price, wrapping sums) that plain draws seldom do;
// - structured_pool: `structured_draws` draws placed against the task's structure, and every
//   combination of corner values, none twice;
// - candidate_pool: both, from the one stream, none twice.
std::vector<TaskValues> kinds_pool(Rng& rng, const Constraints& c);
std::vector<TaskValues> structured_pool(Rng& rng, const Constraints& c,
                                        std::size_t structured_draws);
std::vector<TaskValues> candidate_pool(Rng& rng, const Constraints& c,
                                       std::size_t structured_draws);

// Indices into `pool`, in the order chosen, of tests that between them, with `already`, have
// every pair of feature values that some task of the pool has: each in turn the one with the most
// pairs not yet had (greedy covering), climbed from by changing one value at a time while that
// gives it more; the tasks climbed to are added to the pool. A covering of `room` tests or fewer
// fits; a larger one fits if `fits` says so of its tasks (the tests it makes redundant may leave
// room). While it does not fit it is tried again, with other climbs, a few times; the fewest
// tried are chosen.
using Fits = std::function<bool(const std::vector<TaskValues>&)>;
std::vector<std::size_t> choose_cover(std::vector<TaskValues>& pool,
                                      const std::vector<TaskValues>& already, Rng& rng,
                                      const Constraints& c, std::size_t room, const Fits& fits);

} // namespace dravochk::gen
