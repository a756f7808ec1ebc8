#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "core/search.hpp"
#include "kit/generate.hpp"
#include "kit/stress.hpp"
#include "kit/structure.hpp"
#include "kit/validate.hpp"

namespace dravochk {
namespace {

using i64 = std::int64_t;
using TaskValues = std::array<std::int32_t, 4>;

std::string value_of(const std::vector<std::string>& values, const std::string& feature) {
    for (std::size_t i = 0; i < features().size(); ++i) {
        if (features()[i].name == feature) {
            return values[i];
        }
    }
    ADD_FAILURE() << "no feature " << feature;
    return "";
}

i64 size_of(i64 v) {
    return v < 0 ? -v : v;
}

// Every answer that leaves the least remainder, by trying every pair of counts of X and Y.
struct Brute {
    i64 least = 0;
    std::vector<std::array<i64, 3>> optima; // counts of X, Y and Z
};

Brute brute(const TaskValues& t) {
    const auto [S, X, Y, Z] = t;
    Brute b{S, {}};
    for (i64 i = 0; i * X <= S; ++i) {
        for (i64 j = 0; i * X + j * Y <= S; ++j) {
            const i64 rest = S - i * X - j * Y;
            const i64 k = rest / Z;
            const i64 left = rest - k * Z;
            if (left < b.least) {
                b.least = left;
                b.optima.clear();
            }
            if (left == b.least) {
                b.optima.push_back({i, j, k});
            }
        }
    }
    return b;
}

// The model's features on small tasks against every least answer found by trying them all.
TEST(Structure, FeaturesAgreeWithEveryLeastAnswerOnSmallTasks) {
    const char* need_names[] = {"need-x", "need-y", "need-z"};
    for (std::int32_t S = 0; S <= 40; ++S) {
        for (std::int32_t X = 1; X <= 8; ++X) {
            for (std::int32_t Y = 1; Y <= 8; ++Y) {
                for (std::int32_t Z = -8; Z <= 8; ++Z) {
                    if (Z == 0) {
                        continue;
                    }
                    const TaskValues t = {S, X, Y, Z};
                    const std::vector<std::string> v = task_features(t);
                    const Brute b = brute(t);
                    const std::string at = canonical_line(t);
                    const i64 g = std::gcd(std::gcd(i64{X}, i64{Y}), size_of(Z));
                    EXPECT_EQ(value_of(v, "least"), b.least == 0       ? "zero"
                                                    : b.least == S % g ? "bound"
                                                                       : "above")
                        << at;
                    for (std::size_t axis = 0; axis < 3; ++axis) {
                        const bool all = std::all_of(b.optima.begin(), b.optima.end(),
                                                     [&](const auto& o) { return o[axis] != 0; });
                        const bool none = std::all_of(b.optima.begin(), b.optima.end(),
                                                      [&](const auto& o) { return o[axis] == 0; });
                        const std::string want = size_of(t[axis + 1]) > S ? "nofit"
                                                 : all                    ? "needed"
                                                 : none                   ? "never"
                                                                          : "either";
                        EXPECT_EQ(value_of(v, need_names[axis]), want) << at;
                    }
                    i64 first_x = INT64_MAX;
                    for (const auto& o : b.optima) {
                        first_x = std::min(first_x, o[0]);
                    }
                    EXPECT_EQ(value_of(v, "from-0-x"), first_x == 0  ? "first"
                                                       : first_x < 5 ? "near"
                                                                     : "far")
                        << at;
                    // The greedy from the dearest, when it is strictly the dearest.
                    std::vector<i64> sizes = {X, Y, size_of(Z)};
                    std::sort(sizes.begin(), sizes.end());
                    if (sizes[2] > sizes[1]) {
                        const i64 greedy = S % sizes[2] % sizes[1] % sizes[0];
                        EXPECT_EQ(value_of(v, "greedy-dearest"), greedy > b.least ? "fails" : "ok")
                            << at;
                    }
                }
            }
        }
    }
}

TEST(Structure, SizesSignsAndWrapsTable) {
    struct Case {
        TaskValues task;
        std::map<std::string, std::string> values;
    };
    const Case cases[] = {
        {{10, 3, 4, 6}, {{"s", "small"}, {"x", "root"}, {"y", "fits"}, {"z", "fits"}}},
        {{16, 1, 16, 17}, {{"x", "one"}, {"y", "s"}, {"z", "above"}, {"need-z", "nofit"}}},
        {{-2147483648, 0, -5, 3},
         {{"s", "min"},
          {"x", "zero"},
          {"y", "negative"},
          {"z", "positive"},
          {"least", "negative"},
          {"need-x", "-"}}},
        {{2147483647, 2000000000, 1500000000, -2147483648},
         {{"s", "max"}, {"wrap", "pair"}, {"z-sign", "min"}, {"z", "above"}}},
        {{2147483000, 1200000000, 2147483647, 7}, {{"wrap", "double"}, {"y", "above"}}},
        {{2147483000, 1000, 2147483647, 7}, {{"wrap", "edge"}, {"s", "large"}}},
        {{1000000, 1000, 1000, 7},
         {{"wrap", "none"},
          {"s", "mid"},
          {"cheapest", "z"},
          {"dearest", "tie"},
          {"gcd-xy", "divides"}}},
        {{1000001, 6, 10, 15}, {{"gcd-xy", "other"}, {"gcd-all", "one"}}},
        {{-1, 1, 1, -9}, {{"s", "minus-one"}, {"least", "negative"}}},
        {{0, 1, 1, -1}, {{"s", "zero"}, {"least", "zero"}, {"fits-most", "none"}}},
        {{2147483646, 46341, 4194305, -2147483648},
         {{"product", "cheapest-two"}, {"top-price", "above"}, {"fits-most", "10^6"}}},
        {{1, 2, 46341, -2147483648}, {{"product", "dearest-two"}}},
        {{2147483646, 1, 1, 2147483647}, {{"fits-most", "more"}, {"product", "none"}}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> v = task_features(c.task);
        for (const auto& [feature, value] : c.values) {
            EXPECT_EQ(value_of(v, feature), value) << canonical_line(c.task) << feature;
        }
    }
}

// Tasks of every shape, drawn here apart from the generator: every small task, and large ones
// with sizes spread over every magnitude, each value sometimes at an end of the 32-bit range.
std::vector<TaskValues> sample_tasks() {
    std::vector<TaskValues> tasks;
    for (std::int32_t S = -3; S <= 30; S += 3) {
        for (std::int32_t X = -1; X <= 7; X += 2) {
            for (std::int32_t Y = 1; Y <= 33; Y += 8) {
                for (const std::int32_t Z : {-31, -4, -1, 0, 1, 5, 30}) {
                    tasks.push_back({S, X, Y, Z});
                }
            }
        }
    }
    Rng rng(20261225);
    const auto any = [&]() -> std::int32_t {
        switch (rng.between(0, 5)) {
        case 0:
            return INT32_MAX - static_cast<std::int32_t>(rng.between(0, 2));
        case 1:
            return INT32_MIN + static_cast<std::int32_t>(rng.between(0, 2));
        default: {
            const i64 bound = i64{1} << rng.between(0, 31);
            return static_cast<std::int32_t>(rng.between(-bound, bound - 1));
        }
        }
    };
    for (int n = 0; n < 20000; ++n) {
        tasks.push_back({any(), any(), any(), any()});
        TaskValues& t = tasks.back();
        if (rng.between(0, 1) == 0) {
            t[0] = t[0] == INT32_MIN ? INT32_MAX : (t[0] < 0 ? -t[0] : t[0]);
        }
        for (std::size_t axis = 1; axis <= 2; ++axis) {
            if (t[0] >= 0 && rng.between(0, 3) != 0) {
                t[axis] = t[axis] == INT32_MIN ? INT32_MAX : (t[axis] < 0 ? -t[axis] : t[axis]);
            }
        }
    }
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(),
                               [](const TaskValues& t) {
                                   return t[0] >= 0 && (t[1] <= 0 || t[2] <= 0 || t[3] == 0);
                               }),
                tasks.end());
    return tasks;
}

std::set<FeaturePair> pairs_of(const TaskValues& task) {
    const std::vector<FeaturePair> pairs = feature_pairs(task_features(task));
    return {pairs.begin(), pairs.end()};
}

// Every pair of feature values that some task of the sample within the constraints has is in the
// set of every seed: the features are computed here from the tasks
// alone. Names each missing pair and the seed that lacks it.
void expect_covering(const std::vector<std::string>& arguments, std::uint64_t last_seed) {
    Constraints constraints;
    for (const std::string& argument : arguments) {
        ASSERT_FALSE(add_constraint(constraints, argument));
    }
    std::set<FeaturePair> possible;
    for (const TaskValues& t : sample_tasks()) {
        if (constraints.admits(t)) {
            const std::set<FeaturePair> pairs = pairs_of(t);
            possible.insert(pairs.begin(), pairs.end());
        }
    }
    // The corners: every combination of 32-bit extremes within the constraints.
    std::set<std::string> corners;
    const std::vector<std::int64_t> s_values = {0, 1, INT32_MAX - 1, INT32_MAX};
    const std::vector<std::int64_t> sizes = {
        1, 2, 3, 46341, (1 << 22) + 1, (1 << 30) + 1, INT32_MAX - 1, INT32_MAX};
    std::vector<std::int64_t> z_values = {INT32_MIN};
    for (const std::int64_t size : sizes) {
        z_values.push_back(size);
        z_values.push_back(-size);
    }
    for (const std::int64_t s : s_values) {
        for (const std::int64_t x : sizes) {
            for (const std::int64_t y : sizes) {
                for (const std::int64_t z : z_values) {
                    const TaskValues t = {
                        static_cast<std::int32_t>(s), static_cast<std::int32_t>(x),
                        static_cast<std::int32_t>(y), static_cast<std::int32_t>(z)};
                    if (constraints.admits(t)) {
                        const std::vector<std::string> triples = corner_triples(t);
                        corners.insert(triples.begin(), triples.end());
                    }
                }
            }
        }
    }
    std::map<std::uint64_t, std::set<FeaturePair>> covered;
    std::map<std::uint64_t, std::set<std::string>> corners_covered;
    for (std::uint64_t seed = 1; seed <= last_seed; ++seed) {
        const TestSet set = generate_tests(seed, constraints);
        EXPECT_LE(set.tests.size(), most_tests) << "seed " << seed;
        for (const GeneratedTest& test : set.tests) {
            EXPECT_TRUE(constraints.admits(test.task)) << test.name;
            const std::set<FeaturePair> pairs = pairs_of(test.task);
            covered[seed].insert(pairs.begin(), pairs.end());
            const std::vector<std::string> triples = corner_triples(test.task);
            corners_covered[seed].insert(triples.begin(), triples.end());
        }
        for (const std::string& triple : corners) {
            EXPECT_EQ(corners_covered[seed].count(triple), 1U)
                << "seed " << seed << " has no test with the corner classes " << triple;
        }
    }
    for (const auto& [seed, has] : covered) {
        std::vector<std::string> missing;
        for (const FeaturePair& pair : possible) {
            if (has.count(pair) == 0) {
                missing.push_back(describe(pair));
            }
        }
        std::string text;
        for (const std::string& m : missing) {
            text += "\n  " + m;
        }
        EXPECT_TRUE(missing.empty()) << "seed " << seed << " has no test with:" << text;
    }
}

// A corner task's 3-way combinations of classes; a value off the corners, or S < 0, gives none.
TEST(Structure, CornerClassesOfExtremeTasks) {
    const std::vector<std::pair<TaskValues, std::vector<std::string>>> cases = {
        {{2147483646, 1, 2147483647, 2147483647},
         {"s=top & cheapest=tiny & dearest=max", "s=top & cheapest=tiny & z-sign=positive",
          "s=top & dearest=max & z-sign=positive",
          "cheapest=tiny & dearest=max & z-sign=positive"}},
        {{1, 46341, 4194305, INT32_MIN},
         {"s=low & cheapest=big & dearest=min", "s=low & cheapest=big & z-sign=negative",
          "s=low & dearest=min & z-sign=negative", "cheapest=big & dearest=min & z-sign=negative"}},
        {{0, 2, 2, -1},
         {"s=low & cheapest=tiny & dearest=tiny", "s=low & cheapest=tiny & z-sign=negative",
          "s=low & dearest=tiny & z-sign=negative",
          "cheapest=tiny & dearest=tiny & z-sign=negative"}},
        {{2147483647, 4, 2147483647, 1}, {}},
        {{1000, 1, 2, 3}, {}},
        {{-1, 1, 1, 1}, {}},
        {{INT32_MIN, 1, 1, INT32_MIN}, {}},
    };
    for (const auto& [task, triples] : cases) {
        EXPECT_EQ(corner_triples(task), triples) << canonical_line(task);
    }
}

TEST(Structure, EverySeedCoversEveryPairOfFeatureValues) {
    expect_covering({}, 40);
}

// Tasks that mutants of correct solutions failed on while they passed every generated test (a
// wrong sort order, a bound one off, int for long long, abs of an int, caps and budgets on the
// loops): every pair of their feature values is in the set of every seed, so a set has a test
// with the same pair, though not the task itself.
TEST(Structure, EverySeedCoversThePairsOfTasksThatMutantsFailed) {
    const TaskValues failed[] = {
        {2147483646, 1, 1, 2147483647},
        {0, 2147483646, 2, 2147483647},
        {-1, 1, 1, -9},
        {1, 2, 2, -1},
        {2147483646, 2147483647, 2147483647, 1},
        {1, 2, 3, -3},
        {2147483646, 46341, 4194305, INT32_MIN},
        {1, 1, 1, INT32_MIN},
        {0, 2, 2, 2147483647},
        {1073000000, 46340, 46341, -46342},
        {2147483647, 107377, 107371, INT32_MIN},
        {2147479939, 1485082, 1497456, 1149007},
        {2147483646, 1, 1, 4194305},
        {2147479351, 1372955, 1207054, 1674551},
        {5, 6, 2, -9},
        {2147483646, 4194305, 2147483646, 4194305},
        {2, 2, 2, -3},
        {2147483647, 4194305, 2147483646, 2147483647},
        {1, 2, 46341, INT32_MIN},
        {0, 4194305, 4194305, INT32_MIN},
        {2142873239, 2641768, 2418008, 2158064},
        {1538, 76, 99, -48},
        {2147406198, 1881177, 1680362, 1928430},
        {2147302919, 4194304, 4194305, -4194306},
        {2135181489, 2090116, 2085479, -1774975},
        {8, 3, 4, -9},
        {7, 3, 5, -7},
        {25, 6, 8, -9},
        {10, 3, 5, -8},
        {5, 3, 4, -9},
        {5, 3, 3, -4},
        {2147153350, 107708, 100555, 73628},
        {2143900039, 1116881, 1895347, 1551524},
        {2146999161, 1916261, 1736815, -1979339},
        {2147325519, 1493578, 2539849, -1726424},
        {2147483646, 46341, 46341, -4194305},
        {2147302919, 4194303, 4194304, 4194305},
        {2146832175, 1708144, 2518867, -1255595},
        {2147483644, 1206408, 1359388, 1318931},
    };
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        std::set<FeaturePair> has;
        for (const GeneratedTest& test : generate_tests(seed, Constraints{}).tests) {
            const std::set<FeaturePair> pairs = pairs_of(test.task);
            has.insert(pairs.begin(), pairs.end());
        }
        for (const TaskValues& task : failed) {
            for (const FeaturePair& pair : pairs_of(task)) {
                EXPECT_EQ(has.count(pair), 1U)
                    << "seed " << seed << " has no test with " << describe(pair) << ", which "
                    << canonical_line(task) << " has";
            }
        }
    }
}

TEST(Structure, EverySeedCoversEveryPairWithinConstraints) {
    expect_covering({"S=0..1000000", "X=1..100", "Z=-1000..-1"}, 8);
    expect_covering({"S=-100..100", "X=1..10", "Y=1..10", "Z=1..10"}, 8);
}

// What dravochk-stress tries and how it makes a failing task plainer: every task within the
// constraints and judgeable, every plainer one really plainer, and a plain failing task reached
// by taking the plainest that still fails, round after round.
// The task that shrinking `task` as the stress finder does ends at: the first plainer task that
// still fails, again and again, until none does.
template <class Fails> TaskValues shrunk(TaskValues task, const Fails& fails) {
    for (bool found = true; found;) {
        found = false;
        for (const TaskValues& candidate : plainer_tasks(task, Constraints{})) {
            if (fails(candidate)) {
                task = candidate;
                found = true;
                break;
            }
        }
    }
    return task;
}

TEST(Stress, TasksAndPlainerOnesKeepToTheConstraints) {
    const std::vector<std::vector<std::string>> sets = {
        {}, {"S=0..1000000", "X=1..100", "Z=-1000..-1"}, {"S=-5..-1", "X=0..0"}};
    for (const auto& arguments : sets) {
        Constraints constraints;
        for (const std::string& argument : arguments) {
            ASSERT_FALSE(add_constraint(constraints, argument));
        }
        StressTasks tasks(1, constraints);
        for (int n = 0; n < 300; ++n) {
            const std::optional<TaskValues> task = tasks.next();
            ASSERT_TRUE(task);
            EXPECT_TRUE(validate_task(canonical_line(*task), constraints).valid)
                << canonical_line(*task);
            for (const TaskValues& plainer_task : plainer_tasks(*task, constraints)) {
                EXPECT_TRUE(plainer(plainer_task, *task)) << canonical_line(plainer_task);
                EXPECT_TRUE(validate_task(canonical_line(plainer_task), constraints).valid)
                    << canonical_line(plainer_task);
            }
        }
    }
    // A failure that needs S odd and Z < 0 shrinks to the plainest such task.
    const auto fails = [](const TaskValues& t) { return t[0] % 2 != 0 && t[3] < 0; };
    const TaskValues task = shrunk({1987654321, 123456, 654321, -98765}, fails);
    EXPECT_EQ(canonical_line(task), "1 1 1 -1\n");
    EXPECT_TRUE(plainer({1, 2, 3, 4}, {1, 2, 3, 10}));
    EXPECT_TRUE(plainer({9, 9, 9, 9}, {10, 1, 1, 1})) << "fewer digits first";
    EXPECT_TRUE(plainer({1, 1, 1, 1}, {1, 1, 1, -1})) << "then fewer signs";
    EXPECT_FALSE(plainer({1, 1, 1, 1}, {1, 1, 1, 1}));
}

// Greedy rules of the listed wrong solutions, on positive prices: as many items as fit at each
// price in turn, the dearest first or the cheapest first. Whether the rule misses the least
// remainder of the task.
bool greedy_fails(const TaskValues& t, bool dearest_first) {
    if (t[0] < 0 || t[1] <= 0 || t[2] <= 0 || t[3] <= 0) {
        return false;
    }
    std::array<i64, 3> prices = {t[1], t[2], t[3]};
    std::sort(prices.begin(), prices.end());
    if (dearest_first) {
        std::reverse(prices.begin(), prices.end());
    }
    i64 rest = t[0];
    for (const i64 price : prices) {
        rest %= price;
    }
    const auto least = least_remainder(t[0], t[1], t[2], t[3]);
    return least && rest != least->min;
}

// A failure that needs two values to move at once (200 2 2 169 fails the dearest-first greedy,
// but no task with one of its values changed and plainer does) still shrinks to a task of one
// digit each, as plain as a failing task can be in digits: such a task exists (checked first,
// over every task of one-digit prices), so a shrunk task with a longer value is one the
// shrinker could have made plainer and did not.
TEST(Stress, FailureNeedingTwoValuesMovedShrinksToOneDigitEach) {
    const struct {
        TaskValues start;
        bool dearest_first;
    } cases[] = {{{200, 2, 2, 169}, true},
                 {{500, 2, 281, 2}, true},
                 {{1007000, 49, 50, 49}, false},
                 {{1987654321, 12345, 54321, 9876}, false}};
    for (const auto& c : cases) {
        const auto fails = [&](const TaskValues& t) { return greedy_fails(t, c.dearest_first); };
        ASSERT_TRUE(fails(c.start)) << canonical_line(c.start);
        bool small_one = false;
        for (std::int32_t S = 0; S <= 9 && !small_one; ++S) {
            for (std::int32_t X = 1; X <= 9; ++X) {
                for (std::int32_t Y = 1; Y <= 9; ++Y) {
                    for (std::int32_t Z = 1; Z <= 9; ++Z) {
                        small_one = small_one || fails({S, X, Y, Z});
                    }
                }
            }
        }
        ASSERT_TRUE(small_one);
        const TaskValues task = shrunk(c.start, fails);
        for (const std::int32_t v : task) {
            EXPECT_TRUE(v >= -9 && v <= 9)
                << canonical_line(c.start) << " shrinks to " << canonical_line(task);
        }
    }
}

} // namespace
} // namespace dravochk
