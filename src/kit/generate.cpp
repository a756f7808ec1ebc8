#include "kit/generate.hpp"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <string_view>

#include "core/search.hpp"
#include "kit/draw.hpp"
#include "kit/structure.hpp"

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

using namespace gen;

// A kind's own stream, from its name alone (FNV-1a), so that a kind added, dropped or moved
// leaves every other kind's tests as they were.
std::uint64_t name_hash(std::string_view name) {
    return std::accumulate(name.begin(), name.end(), std::uint64_t{14695981039346656037U},
                           [](std::uint64_t hash, char c) {
                               return (hash ^ static_cast<unsigned char>(c)) * 1099511628211U;
                           });
}

// One value of a relaxed draw: mostly from the ends and small magnitudes, where mistakes live,
// sometimes a copy of an earlier value, so that equal prices come up.
std::int32_t relaxed(Rng& rng, const Range& range, const TaskValues& so_far, std::size_t axis) {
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

// The same base of candidates for every seed, so that every seed has every pair the base has:
// its structured draws, and the kinds' draws from a stream of their own, so that a kind added
// leaves the structured draws as they were.
struct Base {
    std::vector<TaskValues> structured;
    std::vector<TaskValues> all;
};

Base base_pool(const Constraints& constraints) {
    constexpr std::size_t base_draws = 8000;
    Rng base_rng(name_hash("cover-base"));
    Rng kinds_rng(name_hash("cover-base-kinds"));
    Base base{structured_pool(base_rng, constraints, base_draws),
              kinds_pool(kinds_rng, constraints)};
    base.all.insert(base.all.end(), base.structured.begin(), base.structured.end());
    std::sort(base.all.begin(), base.all.end());
    base.all.erase(std::unique(base.all.begin(), base.all.end()), base.all.end());
    return base;
}

// How rare a task's pairs of feature values are among the base's structured draws: the sum over
// its pairs of 1 / (1 + the draws that have the pair), in units of 2^-32 and so in integers, the
// same on every platform (x87 arithmetic on 32-bit x86 would round doubles otherwise). A kind's
// test with rare pairs spares the covering a test of its own. Counted without the kinds' draws,
// so that a kind added or moved leaves the other kinds' choices as they were.
class Rarity {
  public:
    explicit Rarity(const std::vector<TaskValues>& base) {
        for (const TaskValues& t : base) {
            for (const FeaturePair& pair : feature_pairs(task_features(t))) {
                ++holders_[pair];
            }
        }
    }

    [[nodiscard]] std::uint64_t of(const TaskValues& t) const {
        constexpr std::uint64_t one = std::uint64_t{1} << 32U;
        std::uint64_t rarity = 0;
        for (const FeaturePair& pair : feature_pairs(task_features(t))) {
            const auto found = holders_.find(pair);
            rarity += one / (1 + (found == holders_.end() ? 0 : found->second));
        }
        return rarity;
    }

  private:
    std::map<FeaturePair, std::size_t> holders_;
};

void drop_redundant(TestSet& set);

// Tests that give the set every pair of feature values the candidates have, each named cover-N
// and saying which pairs it is the first to have. They go before the slow test, which stays last.
void add_cover(std::uint64_t seed, const Constraints& constraints, std::vector<TaskValues> pool,
               TestSet& set) {
    constexpr std::size_t structured_draws = 500;
    constexpr std::size_t pairs_named = 4;
    // Besides the base, draws of the seed's own, so that seeds differ.
    Rng rng(Rng(seed ^ Rng(name_hash("cover")).next()).next());
    const std::vector<TaskValues> own = candidate_pool(rng, constraints, structured_draws);
    pool.insert(pool.end(), own.begin(), own.end());
    std::sort(pool.begin(), pool.end());
    pool.erase(std::unique(pool.begin(), pool.end()), pool.end());
    std::vector<TaskValues> already;
    std::set<FeaturePair> covered;
    std::set<std::string> corners;
    for (const GeneratedTest& test : set.tests) {
        already.push_back(test.task);
        const std::vector<FeaturePair> pairs = feature_pairs(task_features(test.task));
        covered.insert(pairs.begin(), pairs.end());
        const std::vector<std::string> triples = corner_triples(test.task);
        corners.insert(triples.begin(), triples.end());
    }
    pool.erase(std::remove_if(pool.begin(), pool.end(),
                              [&](const TaskValues& t) {
                                  return std::find(already.begin(), already.end(), t) !=
                                         already.end();
                              }),
               pool.end());
    const std::size_t room = most_tests > set.tests.size() ? most_tests - set.tests.size() : 0;
    // A covering past the room still fits when the tests of the kinds whose targets it meets,
    // which then go, leave room for it.
    const bool slow_last = !set.tests.empty() && set.tests.back().name == "slow-exhaustive";
    const auto with_cover = [&](TestSet& into, const std::vector<GeneratedTest>& cover) {
        into.tests.insert(into.tests.end() - (slow_last ? 1 : 0), cover.begin(), cover.end());
    };
    const Fits fits = [&](const std::vector<TaskValues>& tasks) {
        TestSet trial = set;
        std::vector<GeneratedTest> trial_cover(tasks.size());
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            trial_cover[i].name = "cover";
            trial_cover[i].task = tasks[i];
        }
        with_cover(trial, trial_cover);
        drop_redundant(trial);
        return trial.tests.size() <= most_tests;
    };
    std::vector<GeneratedTest> cover;
    for (const std::size_t index : choose_cover(pool, already, rng, constraints, room, fits)) {
        GeneratedTest test;
        test.name = "cover-" + std::to_string(cover.size() + 1);
        test.task = pool[index];
        test.answer = *reference_answer(test.task);
        std::vector<std::string> fresh;
        for (const FeaturePair& pair : feature_pairs(task_features(test.task))) {
            if (covered.insert(pair).second) {
                fresh.push_back(describe(pair));
            }
        }
        std::vector<std::string> fresh_corners;
        for (const std::string& triple : corner_triples(test.task)) {
            if (corners.insert(triple).second) {
                fresh_corners.push_back(triple);
            }
        }
        test.target =
            "the first test with " + std::to_string(fresh.size()) + " pair(s) of feature values";
        for (std::size_t i = 0; i < fresh.size() && i < pairs_named; ++i) {
            test.target += (i == 0 ? ": " : ", ") + fresh[i];
        }
        if (fresh.size() > pairs_named) {
            test.target += ", ...";
        }
        if (!fresh_corners.empty()) {
            test.target += "; with " + std::to_string(fresh_corners.size()) +
                           " combination(s) of corner classes: " + fresh_corners.front() +
                           (fresh_corners.size() > 1 ? ", ..." : "");
        }
        cover.push_back(test);
    }
    with_cover(set, cover);
}

// A plain draw aims at no mistake: it stays only for a pair of feature values that no other
// test has.
void drop_idle_plain(TestSet& set) {
    std::map<FeaturePair, std::size_t> holders;
    std::vector<std::vector<FeaturePair>> pairs;
    for (const GeneratedTest& test : set.tests) {
        pairs.push_back(feature_pairs(task_features(test.task)));
        for (const FeaturePair& pair : pairs.back()) {
            ++holders[pair];
        }
    }
    std::vector<GeneratedTest> kept;
    for (std::size_t i = 0; i < set.tests.size(); ++i) {
        const std::vector<FeaturePair>& own = pairs[i];
        const bool idle = set.tests[i].plain &&
                          std::all_of(own.begin(), own.end(),
                                      [&](const FeaturePair& pair) { return holders[pair] > 1; });
        if (idle) {
            for (const FeaturePair& pair : own) {
                --holders[pair];
            }
            set.dropped.push_back(set.tests[i].name.substr(std::string_view("plain-").size()));
        } else {
            kept.push_back(set.tests[i]);
        }
    }
    set.tests = kept;
}

// The pairs of counts of the two cheapest prices that fit in S: the work of a loop over counts,
// and so what makes a wrong solution that loops run out of time.
double loop_work(const TaskValues& t) {
    if (t[S] < 0) {
        return 0;
    }
    std::array<i64, 3> sizes = {magnitude(t[X]), magnitude(t[Y]), magnitude(t[Z])};
    std::sort(sizes.begin(), sizes.end());
    const i64 first = t[S] / sizes[0] + 1; // counts 0 to S / price, whole
    const i64 second = t[S] / sizes[1] + 1;
    return static_cast<double>(first) * static_cast<double>(second);
}

// Kinds whose target says what the mistake needs, not what makes it show as a wrong answer
// before the solution runs out of time: a test meeting the target alone, such as the corner with
// every value 2^31 - 1, lets a solution that wraps or overspends pass it and then run out of time
// on a later test. Their own tests stay.
bool stays(const Kind& kind) {
    const std::string_view name = kind.name;
    return name == "overflow-pair-sum" || name == "overflow-twice-x";
}

// A test of an aimed kind goes when another test meets the kind's target too and it has no pair
// of feature values, and no combination of corner classes, that the others lack; that other
// test takes its place in the order, when that is earlier than its own, and says so. The other
// test asks no more work of a loop over counts than the kind's own, so that the fast tests stay
// first and a wrong solution that is also slow shows its wrong answer before it runs out of
// time. The samples always stay.
void drop_met_kinds(TestSet& set) {
    std::map<FeaturePair, std::size_t> holders;
    std::map<std::string, std::size_t> corner_holders;
    std::vector<std::vector<FeaturePair>> pairs;
    std::vector<std::vector<std::string>> corners;
    for (const GeneratedTest& test : set.tests) {
        pairs.push_back(feature_pairs(task_features(test.task)));
        corners.push_back(corner_triples(test.task));
        for (const FeaturePair& pair : pairs.back()) {
            ++holders[pair];
        }
        for (const std::string& triple : corners.back()) {
            ++corner_holders[triple];
        }
    }
    std::vector<bool> gone(set.tests.size(), false);
    std::vector<bool> holds(set.tests.size(), false);
    // Where each test stands: its own place, or that of the kind whose target it meets.
    std::vector<std::size_t> place(set.tests.size());
    std::iota(place.begin(), place.end(), std::size_t{0});
    for (const Kind& kind : aimed_kinds()) {
        const auto own = std::find_if(set.tests.begin(), set.tests.end(),
                                      [&](const GeneratedTest& t) { return t.name == kind.name; });
        if (kind.sample || own == set.tests.end() || stays(kind)) {
            continue;
        }
        const auto i = static_cast<std::size_t>(own - set.tests.begin());
        if (holds[i]) {
            continue; // it stands for a kind left out already
        }
        const bool idle =
            std::all_of(pairs[i].begin(), pairs[i].end(),
                        [&](const FeaturePair& pair) { return holders[pair] > 1; }) &&
            std::all_of(corners[i].begin(), corners[i].end(),
                        [&](const std::string& triple) { return corner_holders[triple] > 1; });
        if (!idle) {
            continue;
        }
        for (std::size_t j = 0; j < set.tests.size(); ++j) {
            if (j != i && !gone[j] && !set.tests[j].plain &&
                loop_work(set.tests[j].task) <= loop_work(own->task) &&
                kind.hits(set.tests[j].task)) {
                gone[i] = true;
                for (const FeaturePair& pair : pairs[i]) {
                    --holders[pair];
                }
                for (const std::string& triple : corners[i]) {
                    --corner_holders[triple];
                }
                set.tests[j].target +=
                    std::string("; it also meets the target of ") + kind.name + ": " + kind.target;
                set.met.emplace_back(kind.name, set.tests[j].name);
                place[j] = std::min(place[j], i);
                holds[j] = true;
                break;
            }
        }
    }
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < set.tests.size(); ++i) {
        if (!gone[i]) {
            order.push_back(i);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return place[a] < place[b]; });
    std::vector<GeneratedTest> kept;
    kept.reserve(order.size());
    std::transform(order.begin(), order.end(), std::back_inserter(kept),
                   [&](std::size_t i) { return set.tests[i]; });
    set.tests = kept;
}

// The tests the others make redundant left out: idle plain draws, then kinds' tests whose targets
// other tests meet.
void drop_redundant(TestSet& set) {
    drop_idle_plain(set);
    drop_met_kinds(set);
}

} // namespace

// A set the covering could not bring within `most_tests`: covering tests go, each time the one
// with the fewest pairs of feature values and combinations of corner classes that no other test
// has, until it fits, and what no test then has is named in `uncovered`. The aimed kinds' tests
// and the samples stay.
void keep_within_most(TestSet& set) {
    const auto covering = [](const GeneratedTest& test) {
        return test.name.rfind("cover-", 0) == 0;
    };
    const auto has = [](const GeneratedTest& test) {
        const std::vector<FeaturePair> pairs = feature_pairs(task_features(test.task));
        const std::vector<std::string> triples = corner_triples(test.task);
        std::vector<std::string> what;
        std::transform(pairs.begin(), pairs.end(), std::back_inserter(what),
                       [](const FeaturePair& pair) { return describe(pair); });
        std::transform(triples.begin(), triples.end(), std::back_inserter(what),
                       [](const std::string& triple) { return "the corner classes " + triple; });
        return what;
    };
    while (set.tests.size() > most_tests) {
        std::map<std::string, std::size_t> holders;
        for (const GeneratedTest& test : set.tests) {
            for (const std::string& what : has(test)) {
                ++holders[what];
            }
        }
        const auto alone = [&](const GeneratedTest& test) {
            std::vector<std::string> only = has(test);
            only.erase(std::remove_if(only.begin(), only.end(),
                                      [&](const std::string& what) { return holders[what] > 1; }),
                       only.end());
            return only;
        };
        auto least = set.tests.end();
        std::size_t least_alone = 0;
        for (auto test = set.tests.begin(); test != set.tests.end(); ++test) {
            if (!covering(*test)) {
                continue;
            }
            const std::size_t count = alone(*test).size();
            if (least == set.tests.end() || count < least_alone) {
                least = test;
                least_alone = count;
            }
        }
        if (least == set.tests.end()) {
            return; // only the kinds' tests, far fewer than the most
        }
        const std::vector<std::string> lost = alone(*least);
        set.uncovered.insert(set.uncovered.end(), lost.begin(), lost.end());
        set.tests.erase(least);
    }
}

std::string numbered_name(std::size_t number, std::size_t count, const std::string& name) {
    const std::size_t width = std::max<std::size_t>(2, std::to_string(count).size());
    std::string digits = std::to_string(number);
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return digits + "-" + name;
}

TestSet generate_tests(std::uint64_t seed, const Constraints& constraints) {
    constexpr int attempts = 5000;
    // Of the first few tasks that hit a kind's target, the one whose pairs are rarest.
    constexpr int choices = 7;
    Base base = base_pool(constraints);
    const Rarity rarity(base.structured);
    TestSet set;
    const auto fresh = [&](const TaskValues& task) {
        return std::none_of(set.tests.begin(), set.tests.end(),
                            [&](const GeneratedTest& test) { return test.task == task; });
    };
    for (const Kind& kind : aimed_kinds()) {
        // Each kind has its own stream, so constraints that rule one kind out leave the others
        // as they were.
        // (Seeds are hashed: splitmix64 streams from nearby seeds are the same stream shifted.)
        Rng rng(Rng(seed ^ Rng(name_hash(kind.name)).next()).next());
        std::optional<TaskValues> found;
        std::uint64_t found_rarity = 0;
        int hits = 0;
        for (int attempt = 0; attempt < attempts && hits < choices; ++attempt) {
            Draw draw(rng, constraints);
            std::optional<TaskValues> task = kind.propose(draw);
            if (draw.ok() && task && constraints.admits(*task) &&
                searchable((*task)[S], (*task)[X], (*task)[Y], (*task)[Z]) && kind.hits(*task) &&
                fresh(*task)) {
                ++hits;
                const std::uint64_t task_rarity = rarity.of(*task);
                if (!found || task_rarity > found_rarity) {
                    found = task;
                    found_rarity = task_rarity;
                }
            }
        }
        // The kind's usual values do not fit: draws from the whole allowed ranges may still hit
        // its target, and failing that, a plain draw is still a test, said to be one.
        std::optional<TaskValues> plain;
        for (int attempt = 0; attempt < 4 * attempts && !found; ++attempt) {
            TaskValues task{};
            for (std::size_t axis = 0; axis < task.size(); ++axis) {
                task[axis] = relaxed(rng, constraints.ranges[axis], task, axis);
            }
            if (searchable(task[S], task[X], task[Y], task[Z]) && fresh(task)) {
                if (kind.hits(task)) {
                    found = task;
                } else if (!plain) {
                    plain = task;
                }
            }
        }
        GeneratedTest test;
        if (found) {
            test.name = kind.name;
            test.target = kind.target;
            test.task = *found;
            test.sample = kind.sample;
        } else if (plain) {
            test.name = std::string("plain-") + kind.name;
            test.target = "a plain draw within the constraints, which leave no room for a task of "
                          "this kind: aimed at no mistake";
            test.task = *plain;
            test.sample = kind.sample && small(*plain);
            test.plain = true;
        } else {
            set.skipped.emplace_back(kind.name);
            continue;
        }
        test.answer = *reference_answer(test.task);
        set.tests.push_back(test);
    }
    add_cover(seed, constraints, std::move(base.all), set);
    drop_redundant(set);
    keep_within_most(set);
    for (GeneratedTest& test : set.tests) {
        test.features = describe(task_features(test.task));
    }
    return set;
}

} // namespace dravochk
