#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/judge.hpp"
#include "kit/generate.hpp"
#include "kit/structure.hpp"
#include "kit/validate.hpp"

namespace dravochk {
namespace {

Constraints constrained(const std::vector<std::string>& arguments) {
    Constraints constraints;
    for (const std::string& argument : arguments) {
        const auto problem = add_constraint(constraints, argument);
        EXPECT_FALSE(problem) << argument << ": " << problem.value_or("");
    }
    return constraints;
}

struct ValidateCase {
    std::string file;
    std::vector<std::string> constraints;
    bool valid;
    std::uint64_t offset; // of the fault, when invalid
    const char* reason;   // part of the reason, when invalid
};

const ValidateCase validate_cases[] = {
    {"10 3 4 6\n", {}, true, 0, ""},
    {"0 1 1 -1\n", {}, true, 0, ""},
    {"-2147483648 0 0 0\n", {}, true, 0, ""}, // S < 0 can be judged whatever the prices
    {"2147483647 2147483647 2147483647 -2147483648\n", {}, true, 0, ""},
    {"10 3 4 6\n", {"S=0..10", "X=3..3", "Y=-5..5", "Z=6..100"}, true, 0, ""},

    {"", {}, false, 0, "empty"},
    {"10 3 4 6", {}, false, 8, "ends before the line end"},
    {"10 3 4", {}, false, 6, "ends before"},
    {"10 3 4 6\r\n", {}, false, 8, "line end"},
    {"10 3 4 6\n\n", {}, false, 9, "nothing may follow"},
    {"10 3 4 6 \n", {}, false, 8, "line end"},
    {" 10 3 4 6\n", {}, false, 0, "expected S"},
    {"10  3 4 6\n", {}, false, 3, "expected X"},
    {"10\t3 4 6\n", {}, false, 2, "one space after S"},
    {"+10 3 4 6\n", {}, false, 0, "expected S"},
    {"010 3 4 6\n", {}, false, 0, "leading zero"},
    {"10 3 4 00\n", {}, false, 7, "leading zero"},
    {"-0 3 4 6\n", {}, false, 1, "-0"},
    {"10 3 4 -06\n", {}, false, 8, "-0"},
    {"10 3 - 6\n", {}, false, 6, "digit after '-'"},
    {"2147483648 3 4 6\n", {}, false, 0, "out of the 32-bit range"},
    {"10 3 4 -2147483649\n", {}, false, 7, "out of the 32-bit range"},
    {"10 3 4 99999999999999999999999\n", {}, false, 7, "out of the 32-bit range"},
    {"10 3 4 6x\n", {}, false, 8, "line end"},
    {std::string("10 3\0 4 6\n", 10), {}, false, 4, "0x00"},
    {"\xef\xbb\xbf"
     "10 3 4 6\n",
     {},
     false,
     0,
     "0xef"},
    {"10 0 4 6\n", {}, false, 3, "cannot judge"},
    {"10 3 -4 6\n", {}, false, 5, "cannot judge"},
    {"0 3 4 0\n", {}, false, 6, "cannot judge"},
    {"10 3 4 6\n", {"S=11..20"}, false, 0, "S = 10 is outside S=11..20"},
    {"10 3 4 6\n", {"Z=-1000..-1"}, false, 7, "Z=-1000..-1"},
};

TEST(Validate, Table) {
    for (const ValidateCase& c : validate_cases) {
        const Constraints constraints = constrained(c.constraints);
        const Validation whole = validate_task(c.file, constraints);
        EXPECT_EQ(whole.valid, c.valid) << '"' << c.file << "\": " << whole.reason;
        if (!c.valid) {
            EXPECT_EQ(whole.offset, c.offset) << '"' << c.file << "\": " << whole.reason;
            EXPECT_NE(whole.reason.find(c.reason), std::string::npos)
                << '"' << c.file << "\": " << whole.reason;
        }
        // Byte by byte, the same outcome.
        StrictTaskReader reader(constraints);
        for (const char byte : c.file) {
            reader.feed(std::string_view(&byte, 1));
        }
        const Validation pieces = reader.finish();
        EXPECT_EQ(pieces.valid, whole.valid) << c.file;
        EXPECT_EQ(pieces.offset, whole.offset) << c.file;
        EXPECT_EQ(pieces.reason, whole.reason) << c.file;
    }
}

TEST(Validate, StopsReadingAtTheFirstFault) {
    StrictTaskReader reader{Constraints{}};
    EXPECT_EQ(reader.feed("10 x" + std::string(1000, ' ')), 4U);
    EXPECT_TRUE(reader.done());
    EXPECT_EQ(reader.feed("more"), 0U);
}

TEST(Validate, ConstraintArguments) {
    const char* bad[] = {"",         "S",       "S=",
                         "W=1..2",   "s=1..2",  "S=1",
                         "S=1..",    "S=..2",   "S=2..1",
                         "S=+1..2",  "S=01..2", "S=-0..2",
                         "S=1...2",  "S=1..2x", "S=0..2147483648",
                         "S = 1..2", "SX=1..2", "S=-2147483649..0"};
    for (const char* argument : bad) {
        Constraints constraints;
        EXPECT_TRUE(add_constraint(constraints, argument)) << '"' << argument << '"';
        EXPECT_EQ(constraints.ranges[0].lo, Range{}.lo) << "a refused constraint changed nothing";
    }
    const Constraints c =
        constrained({"S=-2147483648..2147483647", "X=1..100", "Z=-1000..-1", "Y=7..7"});
    EXPECT_EQ(c.ranges[1].lo, 1);
    EXPECT_EQ(c.ranges[1].hi, 100);
    EXPECT_EQ(c.ranges[2].lo, 7);
    EXPECT_EQ(c.ranges[3].lo, -1000);
    EXPECT_EQ(c.ranges[3].hi, -1);

    // A value limited twice: which range was meant cannot be known, so neither is taken.
    Constraints twice = constrained({"X=1..2"});
    const auto problem = add_constraint(twice, "X=3..4");
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("repeats X, already limited to X=1..2"), std::string::npos) << *problem;
    EXPECT_EQ(twice.ranges[1].lo, 1);
    EXPECT_EQ(twice.ranges[1].hi, 2);
    EXPECT_TRUE(add_constraint(twice, "X=1..2")) << "the same range again is refused too";
    EXPECT_FALSE(add_constraint(twice, "Y=1..2")) << "another value is still free";
}

// Every answer the solver gives is one the checker accepts.
void expect_accepted(const std::array<std::int32_t, 4>& task) {
    const auto answer = reference_answer(task);
    ASSERT_TRUE(answer) << canonical_line(task);
    EXPECT_EQ(judge(read_quad(canonical_line(task)), read_quad(canonical_line(*answer))).verdict,
              Verdict::accepted)
        << canonical_line(task) << " -> " << canonical_line(*answer);
}

TEST(Solve, AnswersAreAcceptedOnExtremeTasks) {
    constexpr std::int32_t lo = INT32_MIN;
    constexpr std::int32_t hi = INT32_MAX;
    const std::int32_t values[] = {lo, lo + 1, -2, -1, 0, 1, 2, 3, 1000, hi - 1, hi};
    for (const std::int32_t S : values) {
        for (const std::int32_t X : values) {
            for (const std::int32_t Y : values) {
                for (const std::int32_t Z : values) {
                    if (searchable(S, X, Y, Z)) {
                        expect_accepted({S, X, Y, Z});
                    } else {
                        EXPECT_FALSE(reference_answer({S, X, Y, Z}));
                    }
                }
            }
        }
    }
}

TEST(Solve, AnswersAreAcceptedOnRandomTasks) {
    Rng rng(12);
    for (int n = 0; n < 20000; ++n) {
        // Half from the whole range, half with prices small enough to need many items.
        const std::int64_t top = n % 2 == 0 ? INT32_MAX : 100000;
        const std::array<std::int32_t, 4> task = {
            static_cast<std::int32_t>(rng.between(-1000, INT32_MAX)),
            static_cast<std::int32_t>(rng.between(1, top)),
            static_cast<std::int32_t>(rng.between(1, top)),
            static_cast<std::int32_t>(rng.between(-top, top))};
        if (task[3] != 0) {
            expect_accepted(task);
        }
    }
}

// The tests aimed at a mistake, not the covering's.
std::size_t aimed(const TestSet& set) {
    return static_cast<std::size_t>(
        std::count_if(set.tests.begin(), set.tests.end(),
                      [](const GeneratedTest& test) { return test.name.rfind("cover-", 0) != 0; }));
}

// Judging systems run a folder's tests in the order of their names: the slow test, last, must
// not sort before the tenth when a set has 100.
TEST(Generate, TestNamesSortInTheOrderOfTheSet) {
    const std::vector<std::tuple<std::size_t, std::size_t, std::string>> cases = {
        {1, 9, "01-t"},    {9, 99, "09-t"},     {99, 99, "99-t"},
        {1, 100, "001-t"}, {100, 100, "100-t"}, {7, 1000, "0007-t"},
    };
    for (const auto& [number, count, name] : cases) {
        EXPECT_EQ(numbered_name(number, count, "t"), name);
    }
    for (const std::size_t count : {9U, 10U, 99U, 100U, 101U}) {
        std::vector<std::string> names;
        for (std::size_t i = 1; i <= count; ++i) {
            names.push_back(numbered_name(i, count, i == count ? "slow-exhaustive" : "cover"));
        }
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << count << " tests";
    }
}

TEST(Generate, SameSeedSameSetOtherSeedOtherSet) {
    const Constraints none;
    const TestSet a = generate_tests(7, none);
    const TestSet b = generate_tests(7, none);
    const TestSet c = generate_tests(8, none);
    ASSERT_EQ(a.tests.size(), b.tests.size());
    bool differs = false;
    for (std::size_t i = 0; i < a.tests.size(); ++i) {
        EXPECT_EQ(a.tests[i].name, b.tests[i].name);
        EXPECT_EQ(a.tests[i].task, b.tests[i].task) << a.tests[i].name;
        differs = differs || i >= c.tests.size() || a.tests[i].task != c.tests[i].task;
    }
    EXPECT_TRUE(differs);
}

// Seed 98 is one whose covering, chosen again as many times as it may, still leaves 102 tests:
// covering tests go until 100 remain, the aimed kinds' tests stay, and what no test then has is
// said, and truly lacking.
TEST(Generate, SetPastTheMostKeepsWithinIt) {
    const TestSet set = generate_tests(98, Constraints{});
    EXPECT_LE(set.tests.size(), most_tests);
    const TestSet one = generate_tests(1, Constraints{});
    for (const GeneratedTest& test : one.tests) {
        if (test.name.rfind("cover-", 0) != 0) {
            EXPECT_TRUE(std::any_of(set.tests.begin(), set.tests.end(),
                                    [&](const GeneratedTest& t) { return t.name == test.name; }) ||
                        std::any_of(set.met.begin(), set.met.end(),
                                    [&](const auto& met) { return met.first == test.name; }))
                << test.name << " is neither in seed 98's set nor met by another test";
        }
    }
    ASSERT_FALSE(set.uncovered.empty());
    std::set<std::string> has;
    for (const GeneratedTest& test : set.tests) {
        for (const FeaturePair& pair : feature_pairs(task_features(test.task))) {
            has.insert(describe(pair));
        }
        for (const std::string& triple : corner_triples(test.task)) {
            has.insert("the corner classes " + triple);
        }
    }
    for (const std::string& what : set.uncovered) {
        EXPECT_EQ(has.count(what), 0U) << what << " is said to be lacking but a test has it";
    }
}

// The same tasks on every platform and standard library: a fingerprint of each test of seed 1,
// which every build (64-bit, 32-bit, static, Windows) must reproduce. A deliberate change to a
// kind changes its own line here, the covering's, and those of kinds whose target another test
// meets, which are left out; update them then.
TEST(Generate, SeedOneIsTheSameEverywhere) {
    const std::map<std::string, std::uint64_t> expected = {
        {"all-three-small", 5738111206533515664U},
        {"almost-a-sum", 3489918228655059022U},
        {"close-gap", 12722567236699207265U},
        {"cover", 300964219119480780U},
        {"dearest-sum-above-s", 634658293080209270U},
        {"deep-dearest", 242187169189357965U},
        {"deep-middle", 9524386165818447953U},
        {"exact-without-cheapest", 6224292683353811395U},
        {"frobenius", 4305845187036980326U},
        {"greedy-small", 17663090231988586297U},
        {"largest-needed", 14373358443043405928U},
        {"late-cheapest", 5826350480299942477U},
        {"late-every-order", 16912470246956274104U},
        {"late-x", 12457607181675798085U},
        {"many-of-large", 16588650679596456878U},
        {"needle", 13036324254606452974U},
        {"negative-z-large", 7951305680819213955U},
        {"negative-z-one", 4375416985530424277U},
        {"only-x", 4806833294360214643U},
        {"only-y", 4114149372486672608U},
        {"only-z-tiny", 14402253814598799990U},
        {"overflow-pair-sum", 14139881602875893210U},
        {"overflow-twice-x", 4636870750216074717U},
        {"s-is-min", 3033567378117344109U},
        {"s-negative", 4116725654170653196U},
        {"s-negative-odd-prices", 12761255187947281165U},
        {"sample", 383373859765489834U},
        {"sample-all-three", 2424232045947698090U},
        {"slow-exhaustive", 10385299664195843189U},
        {"table-cycles", 13948995313360752641U},
        {"table-sparse", 6479040341551329903U},
        {"tiny-pair-huge", 8558074375709364385U},
        {"z-is-min", 13314771639901200406U},
    };
    std::map<std::string, std::uint64_t> found;
    for (const GeneratedTest& test : generate_tests(1, Constraints{}).tests) {
        std::uint64_t hash = 14695981039346656037U; // FNV-1a
        for (const char c : canonical_line(test.task) + canonical_line(test.answer)) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211U;
        }
        // The covering's tests, chosen after the kinds' and from their pairs, change together.
        const bool cover = test.name.rfind("cover-", 0) == 0;
        std::uint64_t& slot = found[cover ? "cover" : test.name];
        slot = cover && slot != 0 ? (slot ^ hash) * 1099511628211U : hash;
    }
    for (const auto& [name, hash] : found) {
        const auto want = expected.find(name);
        if (want == expected.end()) {
            ADD_FAILURE() << "new test " << name << ": {\"" << name << "\", " << hash << "U},";
        } else if (want->second != hash) {
            ADD_FAILURE() << "the test of " << name << " changed: {\"" << name << "\", " << hash
                          << "U},";
        }
    }
    for (const auto& [name, hash] : expected) {
        EXPECT_EQ(found.count(name), 1U) << name << " is no longer in the set";
    }
}

TEST(Generate, EveryTestIsValidWithinItsConstraintsAndItsAnswerAccepted) {
    const std::vector<std::vector<std::string>> sets = {
        {},
        {"S=0..1000000", "X=1..100", "Z=-1000..-1"},
        {"S=-100..100", "X=1..10", "Y=1..10", "Z=1..10"},
        {"S=2147483647..2147483647"},
        {"S=5..5", "X=5..5", "Y=5..5", "Z=5..5"},
        {"S=-5..-1", "X=0..0", "Y=0..0", "Z=0..0"},
    };
    std::map<std::uint64_t, std::size_t> kinds_written; // with no constraints, by seed
    for (const std::uint64_t seed : {1U, 2U, 3U}) {
        const TestSet set = generate_tests(seed, {});
        kinds_written[seed] = aimed(set) + set.met.size();
    }
    for (const auto& arguments : sets) {
        const Constraints constraints = constrained(arguments);
        for (const std::uint64_t seed : {1U, 2U, 3U}) {
            const TestSet set = generate_tests(seed, constraints);
            ASSERT_FALSE(set.tests.empty());
            std::vector<std::string> names;
            for (const GeneratedTest& test : set.tests) {
                const Validation v = validate_task(canonical_line(test.task), constraints);
                EXPECT_TRUE(v.valid) << test.name << ": " << canonical_line(test.task) << v.reason;
                EXPECT_EQ(judge(read_quad(canonical_line(test.task)),
                                read_quad(canonical_line(test.answer)))
                              .verdict,
                          Verdict::accepted)
                    << test.name;
                for (const std::string& name : names) {
                    EXPECT_NE(name, test.name);
                }
                names.push_back(test.name);
            }
            EXPECT_EQ(aimed(set) + set.met.size() + set.skipped.size() + set.dropped.size(),
                      kinds_written[seed])
                << "every kind is either written, met by another test or reported as skipped";
        }
    }
}

using i64 = std::int64_t;

i64 size_of(i64 v) {
    return v < 0 ? -v : v;
}

// What taking as many as fit of each price in turn leaves.
i64 greedy(i64 rest, const std::vector<i64>& prices) {
    for (const i64 p : prices) {
        rest %= size_of(p);
    }
    return rest;
}

// Pairs that a loop over counts of P from 0, with counts of Q inside and as many of R as fit,
// visits in rows that cannot leave 0: S - i*P not a multiple of gcd(Q, R). A lower bound on the
// work before it first meets a remainder of 0.
i64 pairs_in_vain(i64 S, i64 P, i64 Q, i64 R) {
    const i64 g = std::gcd(Q, R);
    i64 pairs = 0;
    for (i64 i = 0; i * P <= S && (S - i * P) % g != 0; ++i) {
        pairs += (S - i * P) / Q + 1;
    }
    return pairs;
}

// The least over every order of the two loops of the prices at `outers` (all three if empty).
i64 least_pairs_in_vain(const std::array<std::int32_t, 4>& t,
                        const std::vector<std::size_t>& outers) {
    i64 least = INT64_MAX;
    for (std::size_t outer = 1; outer <= 3; ++outer) {
        if (!outers.empty() && std::find(outers.begin(), outers.end(), outer) == outers.end()) {
            continue;
        }
        for (std::size_t inner = 1; inner <= 3; ++inner) {
            if (inner != outer) {
                const std::size_t third = 6 - outer - inner;
                least = std::min(least, pairs_in_vain(t[0], t[outer], t[inner], t[third]));
            }
        }
    }
    return least;
}

// The axis of the cheapest or the dearest price, when it is strictly so.
// The three prices' sizes, cheapest first.
std::vector<i64> rising_sizes(const std::array<std::int32_t, 4>& t) {
    std::vector<i64> sizes = {size_of(t[1]), size_of(t[2]), size_of(t[3])};
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

std::size_t ranked(const std::array<std::int32_t, 4>& t, bool dearest) {
    std::vector<std::size_t> axes = {1, 2, 3};
    std::sort(axes.begin(), axes.end(),
              [&](std::size_t a, std::size_t b) { return size_of(t[a]) < size_of(t[b]); });
    if (dearest) {
        return size_of(t[axes[2]]) > size_of(t[axes[1]]) ? axes[2] : 0;
    }
    return size_of(t[axes[0]]) < size_of(t[axes[1]]) ? axes[0] : 0;
}

// What a search over residues modulo the cheapest price p[0] finds when it walks each cycle that
// a price makes once from the cycle's smallest residue, not from its least entry: each residue
// relaxed from the one a price before it, and the least remainder of the sums within S.
i64 least_walking_cycles_from_their_smallest(i64 S, const std::vector<i64>& p) {
    const i64 a = p[0];
    const i64 none = INT64_MAX / 2;
    std::vector<i64> dist(static_cast<std::size_t>(a), none);
    dist[0] = 0;
    for (const i64 price : {p[1], p[2]}) {
        const i64 step = price % a;
        const i64 cycles = std::gcd(a, step);
        for (i64 first = 0; first < cycles; ++first) {
            i64 at = first;
            for (i64 n = 0; n < a / cycles; ++n) {
                const i64 next = (at + step) % a;
                auto& there = dist[static_cast<std::size_t>(next)];
                there = std::min(there, dist[static_cast<std::size_t>(at)] + price);
                at = next;
            }
        }
    }
    i64 least = S % a;
    for (std::size_t r = 0; r < dist.size(); ++r) {
        if (dist[r] <= S) {
            least = std::min(least, (S - dist[r]) % a);
        }
    }
    return least;
}

// A search over residues modulo the cheapest price p[0] that, for each price, seeks each cycle's
// least entry and walks the cycle once round from it, with a slip: `short_by` residues at the
// cycle's end left out of the seeking, or the cycles counted by the step's gcd with `cycles_with`
// in place of the cheapest price. The least remainder of the sums it finds within S.
i64 least_by_cycle_search(i64 S, const std::vector<i64>& p, i64 short_by, i64 cycles_with) {
    const i64 a = p[0];
    const i64 none = INT64_MAX / 2;
    std::vector<i64> dist(static_cast<std::size_t>(a), none);
    const auto at = [&](i64 r) -> i64& { return dist[static_cast<std::size_t>(r)]; };
    at(0) = 0;
    for (const i64 price : {p[1], p[2]}) {
        const i64 step = price % a;
        const i64 cycles = std::gcd(cycles_with, step);
        const i64 length = a / cycles;
        for (i64 first = 0; first < cycles && first < a; ++first) {
            i64 least = first;
            i64 r = first;
            for (i64 n = 0; n + short_by < length; ++n, r = (r + step) % a) {
                if (at(r) < at(least)) {
                    least = r;
                }
            }
            r = least;
            for (i64 n = 0; n < length && at(least) < none; ++n) {
                const i64 next = (r + step) % a;
                at(next) = std::min(at(next), at(r) + price);
                r = next;
            }
        }
    }
    i64 least = S % a;
    for (const i64 sum : dist) {
        if (sum <= S) {
            least = std::min(least, (S - sum) % a);
        }
    }
    return least;
}

// A shortest-path search over residues modulo p[0] that fixes each residue at the first sum
// to reach it, taking sums in rising order, whether or not that sum fits in S: the least
// remainder of the sums it keeps that fit.
i64 least_fixing_first_reach(i64 S, const std::vector<i64>& p) {
    const i64 a = p[0];
    std::map<i64, i64> fixed = {{0, 0}}; // residue -> sum
    std::set<std::pair<i64, i64>> open = {{0, 0}};
    while (!open.empty()) {
        const auto [sum, r] = *open.begin();
        open.erase(open.begin());
        for (const i64 price : {p[1], p[2]}) {
            if (fixed.emplace((r + price) % a, sum + price).second) {
                open.emplace(sum + price, (r + price) % a);
            }
        }
    }
    i64 least = S % a;
    for (const auto& [r, sum] : fixed) {
        if (sum <= S) {
            least = std::min(least, (S - sum) % a);
        }
    }
    return least;
}

// A loop over counts, the dearest's outer and the middle's inner, both from 0, that ends a row
// at the first remainder one above the gcd bound and stops at the bound itself.
i64 least_ending_rows_above_bound(i64 S, const std::vector<i64>& p) {
    const i64 bound = S % std::gcd(std::gcd(p[0], p[1]), p[2]);
    i64 best = S % p[0];
    for (i64 k = 0; k * p[2] <= S && best != bound; ++k) {
        for (i64 j = 0; k * p[2] + j * p[1] <= S && best != bound; ++j) {
            const i64 r = (S - k * p[2] - j * p[1]) % p[0];
            if (r < best) {
                best = r;
                if (r == bound + 1) {
                    break;
                }
            }
        }
    }
    return best;
}

// Shortest paths over residues modulo the cheapest, p[0], by the sums of items at the other two,
// each residue settled by the least sum that reaches it, that ask whether a sum leaves less than
// the best so far modulo the middle price, p[1], but keep the remainder modulo the cheapest.
i64 least_testing_modulo_middle(i64 S, const std::vector<i64>& p) {
    std::map<i64, i64> reached = {{0, 0}};
    std::set<std::pair<i64, i64>> queue = {{0, 0}}; // (sum, residue)
    i64 best = S % p[0];
    while (!queue.empty()) {
        const auto [sum, residue] = *queue.begin();
        queue.erase(queue.begin());
        if ((S - sum) % p[1] < best) {
            best = (S - sum) % p[0];
        }
        for (const i64 price : {p[1], p[2]}) {
            const i64 next = sum + price;
            const auto found = reached.find(next % p[0]);
            if (next <= S && (found == reached.end() || next < found->second)) {
                if (found != reached.end()) {
                    queue.erase({found->second, next % p[0]});
                }
                reached[next % p[0]] = next;
                queue.insert({next, next % p[0]});
            }
        }
    }
    return best;
}

// The first sum of items at p[1] and p[2] in the residue of `sum` modulo p[0], taking the sums
// up to `sum` in rising order; -1 when `sum` is no such sum and no smaller one has its residue.
i64 first_sum_in_residue(i64 sum, const std::vector<i64>& p) {
    std::vector<bool> made(static_cast<std::size_t>(sum) + 1, false);
    made[0] = true;
    for (i64 v = 0; v <= sum; ++v) {
        const auto at = static_cast<std::size_t>(v);
        made[at] = made[at] || (v >= p[1] && made[at - static_cast<std::size_t>(p[1])]) ||
                   (v >= p[2] && made[at - static_cast<std::size_t>(p[2])]);
        if (made[at] && v % p[0] == sum % p[0]) {
            return v;
        }
    }
    return -1;
}

// Whether a gcd of a and -2^31 by truncating remainders comes out negative. Euclid's remainders of
// 2^31 and a, taken on sizes: from a on they alternate in sign, so the last one that is not 0
// is negative when it lies an odd number of places after a.
bool gcd_with_min_negative(i64 a) {
    i64 u = i64{1} << 31U;
    i64 v = a;
    int places = 0;
    while (u % v != 0) {
        u = std::exchange(v, u % v);
        ++places;
    }
    return places % 2 == 1;
}

// Each kind's claim, tested on its tests from outside the generator: the witness of the least
// remainder shows what it must buy, divisibility shows what loops cannot find early.
TEST(Generate, TestsHitWhatTheyTargetOnEverySeed) {
    using Check = std::function<void(const GeneratedTest&)>;
    const auto needs_kinds = [](const std::vector<std::size_t>& axes) {
        return [axes](const GeneratedTest& test) {
            for (const std::size_t axis : axes) {
                EXPECT_NE(test.answer[axis - 1], 0) << test.name << " needs items of kind " << axis;
            }
        };
    };
    const auto s_negative = [](const GeneratedTest& test) {
        EXPECT_LT(test.task[0], 0);
        EXPECT_EQ(test.answer[3], test.task[0]);
    };
    const auto only = [](std::size_t axis) {
        return [axis](const GeneratedTest& test) {
            const auto& t = test.task;
            EXPECT_EQ(t[0] % t[axis], 0);
            EXPECT_GT(t[0] / t[axis], 10000);
            for (std::size_t other = 1; other <= 3; ++other) {
                if (other != axis) {
                    EXPECT_GT(size_of(t[other]), t[0]) << test.name;
                }
            }
            EXPECT_EQ(test.answer[3], 0);
        };
    };
    const auto late = [](const std::vector<std::size_t>& outers, i64 pairs) {
        return [outers, pairs](const GeneratedTest& test) {
            EXPECT_EQ(test.answer[3], 0) << test.name;
            EXPECT_GE(least_pairs_in_vain(test.task, outers), pairs) << test.name;
        };
    };
    // No answer that leaves nothing buys `fewest` or fewer of the dearest (or the middle) price:
    // with k of it, S - k*price is not a multiple of the gcd of the other two.
    const auto deep = [](bool dearest, i64 fewest) {
        return [dearest, fewest](const GeneratedTest& test) {
            const auto& t = test.task;
            std::vector<std::size_t> axes = {1, 2, 3};
            std::sort(axes.begin(), axes.end(),
                      [&](std::size_t a, std::size_t b) { return size_of(t[a]) < size_of(t[b]); });
            ASSERT_LT(size_of(t[axes[0]]), size_of(t[axes[1]])) << test.name;
            ASSERT_LT(size_of(t[axes[1]]), size_of(t[axes[2]])) << test.name;
            const std::size_t axis = dearest ? axes[2] : axes[1];
            const i64 g = std::gcd(size_of(t[axes[0]]), size_of(t[dearest ? axes[1] : axes[2]]));
            EXPECT_EQ(test.answer[3], 0) << test.name;
            for (i64 k = 0; k <= fewest; ++k) {
                ASSERT_NE((t[0] - k * size_of(t[axis])) % g, 0) << test.name << " with " << k;
            }
        };
    };
    const auto greedy_fails = [](const GeneratedTest& test) {
        const auto& [S, X, Y, Z] = test.task;
        std::vector<i64> prices = {X, Y, Z};
        std::sort(prices.begin(), prices.end(),
                  [](i64 a, i64 b) { return size_of(a) < size_of(b); });
        const i64 least = test.answer[3];
        EXPECT_GT(greedy(S, prices), least) << test.name << ": cheapest first";
        EXPECT_GT(greedy(S, {prices[2], prices[1], prices[0]}), least) << test.name;
        EXPECT_GT(greedy(S, {X, Y, Z}), least) << test.name << ": in the given order";
        EXPECT_GT(greedy(S, {Z, Y, X}), least) << test.name << ": in the order read as sorted";
    };
    // The cheapest price strictly so and in (lo, 2^22], S within 5 million of the top, and the
    // witness buying all three.
    const auto table = [&](i64 lo) {
        return [&, lo](const GeneratedTest& test) {
            const auto& t = test.task;
            const std::size_t cheap = ranked(t, false);
            ASSERT_NE(cheap, 0U) << test.name;
            EXPECT_GT(size_of(t[cheap]), lo) << test.name;
            EXPECT_LE(size_of(t[cheap]), i64{1} << 22) << test.name;
            EXPECT_GE(t[0], INT32_MAX - 5000000) << test.name;
            needs_kinds({1, 2, 3})(test);
        };
    };
    const std::map<std::string, Check> checks = {
        {"sample",
         [](const GeneratedTest& test) { EXPECT_EQ(canonical_line(test.task), "10 3 4 6\n"); }},
        {"greedy-small", greedy_fails},
        {"sample-all-three",
         [&](const GeneratedTest& test) {
             needs_kinds({1, 2, 3})(test);
             const i64 over = i64{test.task[0]} + 1;
             EXPECT_EQ(first_sum_in_residue(over, rising_sizes(test.task)), over)
                 << test.name << ": S + 1 first in its residue";
         }},
        {"s-negative",
         [&](const GeneratedTest& test) {
             s_negative(test);
             EXPECT_GT(size_of(test.task[0]), size_of(test.task[3]));
             EXPECT_NE(test.task[0] % test.task[3], 0) << "S mod Z is not S, nor 0";
         }},
        {"only-x", only(1)},
        {"only-y", only(2)},
        {"all-three-small",
         [&](const GeneratedTest& test) {
             needs_kinds({1, 2, 3})(test);
             EXPECT_LT(test.task[3], 0) << test.name;
             const std::vector<i64> p = rising_sizes(test.task);
             EXPECT_GT(least_by_cycle_search(test.task[0], p, 1, p[0]), test.answer[3])
                 << test.name << ": a cycle's least entry sought one short";
         }},
        {"tiny-pair-huge",
         [](const GeneratedTest& test) {
             const auto& t = test.task;
             const std::vector<i64> sizes = rising_sizes(t);
             EXPECT_EQ(sizes[0], sizes[1]) << test.name;
             EXPECT_EQ(sizes[0], 2) << test.name;
             EXPECT_GE(sizes[2], INT32_MAX - (i64{1} << 24)) << test.name;
             EXPECT_NE(sizes[2] % sizes[0], 0) << test.name;
             EXPECT_EQ(size_of(t[3]), sizes[2]) << test.name << ": the dearest is Z";
             EXPECT_GE(t[0], INT32_MAX / 2) << test.name;
             EXPECT_GT(size_of(t[3]), t[0]) << test.name;
             EXPECT_EQ(test.answer[3], 1) << test.name;
         }},
        {"z-is-min",
         [](const GeneratedTest& test) {
             const auto& [S, X, Y, Z] = test.task;
             EXPECT_EQ(Z, INT32_MIN);
             EXPECT_GT(S, 0);
             EXPECT_LE(S, 1000);
             EXPECT_LE(std::max(X, Y), S);
             EXPECT_EQ(test.answer[2], 0) << "2^31 never fits";
             EXPECT_GT(least_ending_rows_above_bound(S, rising_sizes(test.task)), test.answer[3])
                 << test.name << ": rows ended one above the bound";
         }},

        {"only-z-tiny",
         [](const GeneratedTest& test) {
             const auto& [S, X, Y, Z] = test.task;
             EXPECT_GE(S, INT32_MAX / 2);
             EXPECT_GT(X, S);
             EXPECT_GT(Y, S);
             EXPECT_LE(size_of(Z), 3);
         }},

        {"prices-above-s",
         [](const GeneratedTest& test) {
             const auto& t = test.task;
             bool just_above = false;
             for (std::size_t axis = 1; axis <= 3; ++axis) {
                 EXPECT_GT(size_of(t[axis]), t[0]);
                 EXPECT_LT(size_of(t[axis]), 2 * i64{t[0]});
                 just_above = just_above || size_of(t[axis]) == i64{t[0]} + 1;
             }
             EXPECT_TRUE(just_above) << test.name << ": no price is S + 1";
         }},
        {"negative-z-one",
         [&](const GeneratedTest& test) {
             EXPECT_EQ(test.task[3], -1);
             needs_kinds({3})(test);
         }},
        {"overflow-pair-sum",
         [](const GeneratedTest& test) {
             const auto& [S, X, Y, Z] = test.task;
             EXPECT_GT(i64{X} + Y, INT32_MAX);
             EXPECT_LE(std::max(X, Y), S);
         }},
        {"overflow-twice-x",
         [](const GeneratedTest& test) {
             EXPECT_GT(2 * i64{test.task[1]}, INT32_MAX);
             EXPECT_LE(test.task[1], test.task[0]);
             const std::vector<i64> p = rising_sizes(test.task);
             EXPECT_GT(p[0], i64{1} << 22) << test.name;
             EXPECT_GT(least_testing_modulo_middle(test.task[0], p), test.answer[3])
                 << test.name << ": tested modulo the middle price";
         }},
        {"s-is-min",
         [&](const GeneratedTest& test) {
             s_negative(test);
             EXPECT_EQ(canonical_line(test.task), "-2147483648 0 0 0\n");
         }},
        {"frobenius",
         [](const GeneratedTest& test) {
             const auto& t = test.task;
             const std::vector<i64> p = rising_sizes(t);
             EXPECT_EQ(std::gcd(p[0], p[1]), 1) << test.name;
             EXPECT_GT(p[0] * p[1], INT32_MAX) << test.name;
             EXPECT_EQ(t[0], p[0] * p[1] - p[0] - p[1]) << test.name;
             EXPECT_GT(p[2], t[0]) << test.name;
             EXPECT_GT(test.answer[3], 0) << test.name;
             EXPECT_EQ(t[3], INT32_MIN) << test.name;
             EXPECT_FALSE(gcd_with_min_negative(p[0])) << test.name;
         }},
        {"many-of-large",
         [](const GeneratedTest& test) {
             const auto& t = test.task;
             const std::vector<i64> p = rising_sizes(t);
             ASSERT_GT(p[0], 1000000) << test.name;
             EXPECT_EQ(test.answer[3], 0) << test.name;
             EXPECT_EQ(t[3], INT32_MIN) << test.name;
             EXPECT_TRUE(gcd_with_min_negative(p[0])) << test.name;
             for (i64 j = 0; j * p[1] <= p[2]; ++j) {
                 ASSERT_NE((p[2] - j * p[1]) % p[0], 0) << test.name << ": 2^31 is a sum";
             }
             // The witness buys over 2000 at a dearer price; the third is of no use, so every
             // answer that leaves 0 buys the same count of it modulo the cheapest.
             std::size_t many = 0;
             for (std::size_t axis = 1; axis <= 3; ++axis) {
                 if (size_of(test.answer[axis - 1]) > 2000 && size_of(t[axis]) > p[0]) {
                     many = axis;
                 }
             }
             ASSERT_NE(many, 0U) << test.name;
             for (i64 j = 0; j <= 2000 && j * size_of(t[many]) <= t[0]; ++j) {
                 ASSERT_NE((t[0] - j * size_of(t[many])) % p[0], 0) << test.name << " with " << j;
             }
             for (std::size_t axis = 1; axis <= 3; ++axis) {
                 if (axis != many && size_of(t[axis]) > p[0]) {
                     EXPECT_TRUE(size_of(t[axis]) > t[0] || size_of(t[axis]) % p[0] == 0)
                         << test.name;
                 }
             }
         }},
        {"s-negative-odd-prices",
         [&](const GeneratedTest& test) {
             s_negative(test);
             EXPECT_LE(std::min({test.task[1], test.task[2], test.task[3]}), 0);
         }},
        {"largest-needed",
         [&](const GeneratedTest& test) {
             EXPECT_GT(test.task[0], 1000000);
             const std::size_t dear = ranked(test.task, true);
             ASSERT_NE(dear, 0U) << test.name;
             needs_kinds({dear})(test);
             greedy_fails(test);
         }},
        {"negative-z-large",
         [&](const GeneratedTest& test) {
             EXPECT_LT(test.task[3], 0);
             EXPECT_GT(test.task[0], 10000000);
             needs_kinds({3})(test);
         }},
        {"late-x", late({1}, 1500000000)},
        {"late-cheapest",
         [&](const GeneratedTest& test) {
             const std::size_t cheap = ranked(test.task, false);
             ASSERT_NE(cheap, 0U);
             late({cheap}, 1500000000)(test);
         }},
        {"late-dearest",
         [&](const GeneratedTest& test) {
             const std::size_t dear = ranked(test.task, true);
             ASSERT_NE(dear, 0U);
             late({dear}, 1500000000)(test);
         }},
        {"late-every-order", late({}, 140000000)},
        {"almost-a-sum",
         [](const GeneratedTest& test) {
             const auto& t = test.task;
             const std::vector<i64> p = rising_sizes(t);
             ASSERT_LT(p[0], p[1]) << test.name;
             ASSERT_LT(p[1], p[2]) << test.name;
             ASSERT_LE(t[0], 1000) << test.name;
             bool sum = false;
             bool congruent = false;
             for (i64 j = 0; j * p[0] <= p[2]; ++j) {
                 sum = sum || (j * p[1] <= p[2] && (p[2] - j * p[1]) % p[0] == 0);
                 congruent = congruent || (j * p[1] > p[2] && (j * p[1] - p[2]) % p[0] == 0);
             }
             EXPECT_FALSE(sum) << test.name << ": the dearest is a sum of the others";
             EXPECT_TRUE(congruent) << test.name;
             // Without the dearest every choice leaves more.
             i64 without = t[0];
             for (i64 i = 0; i * p[0] <= t[0]; ++i) {
                 without = std::min(without, (t[0] - i * p[0]) % p[1]);
             }
             EXPECT_GT(without, test.answer[3]) << test.name;
         }},
        {"exact-without-cheapest",
         [](const GeneratedTest& test) {
             const auto& t = test.task;
             const std::vector<i64> p = rising_sizes(t);
             ASSERT_GT(p[0], i64{1} << 22) << test.name;
             EXPECT_EQ(test.answer[3], 0) << test.name;
             const std::size_t dear = ranked(t, true);
             ASSERT_NE(dear, 0U) << test.name;
             EXPECT_NE(test.answer[dear - 1], 0) << test.name << ": the answer buys the dearest";
             // No count of the cheapest but 0 is part of an answer that spends S exactly.
             for (i64 i = 1; i * p[0] <= t[0]; ++i) {
                 for (i64 j = 0; i * p[0] + j * p[1] <= t[0]; ++j) {
                     ASSERT_NE((t[0] - i * p[0] - j * p[1]) % p[2], 0)
                         << test.name << " with " << i << " of the cheapest";
                 }
             }
             // S + 1 is a sum of items at the two dearest too.
             bool over = false;
             for (i64 k = 0; k * p[2] <= t[0] + 1; ++k) {
                 over = over || (t[0] + 1 - k * p[2]) % p[1] == 0;
             }
             EXPECT_TRUE(over) << test.name << ": S + 1 is no sum of the two dearest";
         }},
        {"dearest-sum-above-s",
         [](const GeneratedTest& test) {
             const auto& t = test.task;
             const std::vector<i64> p = rising_sizes(t);
             ASSERT_GT(p[0], 0) << test.name;
             ASSERT_LE(p[2], 1000) << test.name;
             bool sum = false;
             for (i64 j = 0; j * p[1] <= p[2]; ++j) {
                 sum = sum || (p[2] - j * p[1]) % p[0] == 0;
             }
             EXPECT_TRUE(sum) << test.name << ": the dearest is no sum of the others";
             EXPECT_LT(t[0], p[2]) << test.name;
             EXPECT_GT(t[0], p[2] - p[1]) << test.name;
             EXPECT_GT(test.answer[3], t[0] % std::gcd(std::gcd(p[0], p[1]), p[2])) << test.name;
             EXPECT_GT(least_by_cycle_search(t[0], p, 0, p[2]), test.answer[3])
                 << test.name << ": cycles counted by the dearest";
             EXPECT_GT(least_fixing_first_reach(t[0], p), test.answer[3])
                 << test.name << ": residues fixed when first reached";
         }},
        {"needle",
         [](const GeneratedTest& test) {
             const auto& t = test.task;
             const std::vector<i64> p = rising_sizes(t);
             const i64 a = p[0];
             const i64 d = p[1] - a;
             const i64 e = p[2] - a;
             ASSERT_GE(a, 65600) << test.name;
             ASSERT_TRUE(0 < d && d < e && e <= 8) << test.name;
             EXPECT_EQ(test.answer[3], 0) << test.name;
             // j items at a + d and k at a + e leave a multiple of a when m = j*d + k*e is S
             // (mod a), and fit when (j + k)*a + m <= S.
             i64 pairs = 0;
             for (i64 m = t[0] % a; m <= t[0]; m += a) {
                 for (i64 k = 0; k * e <= m; ++k) {
                     const i64 rest = m - k * e;
                     if (rest % d == 0 && (rest / d + k) * a + m <= t[0]) {
                         ++pairs;
                     }
                 }
                 if (m / e * a > t[0]) {
                     break;
                 }
             }
             EXPECT_LE(pairs, 2) << test.name;
             EXPECT_GE(pairs, 1) << test.name;
         }},
        {"close-gap",
         [](const GeneratedTest& test) {
             const auto& t = test.task;
             const std::vector<i64> sizes = rising_sizes(t);
             const i64 a = sizes[0];
             EXPECT_GE(a, 46341) << test.name;
             EXPECT_EQ(sizes[1], a + 1) << test.name;
             EXPECT_EQ(sizes[2], a + 2) << test.name;
             // The answer: only the dearest, as many as fit.
             const std::size_t dear = ranked(t, true);
             ASSERT_NE(dear, 0U) << test.name;
             const i64 n = t[0] / sizes[2];
             for (std::size_t axis = 1; axis <= 3; ++axis) {
                 EXPECT_EQ(size_of(test.answer[axis - 1]), axis == dear ? n : 0) << test.name;
             }
             // No other answer does as well: every sum of n + 1 items passes S, and n items
             // spend at most n * (a + 2).
             EXPECT_LT(t[0], (n + 1) * a) << test.name;
             EXPECT_GT(test.answer[3], 0) << test.name;
             // The largest sum the two cheapest cannot make passes 2^31 - 1.
             EXPECT_GT(a * (a + 1) - a - (a + 1), INT32_MAX) << test.name;
             // A loop over the dearest's counts from 0, the middle's inside it bounded by the
             // cheapest price, walks n full rows first.
             i64 pairs = 0;
             for (i64 k = 0; k < n; ++k) {
                 pairs += std::min((t[0] - k * sizes[2]) / sizes[1], a - 1) + 1;
             }
             EXPECT_GT(pairs, 100000000) << test.name;
         }},
        {"deep-dearest", deep(true, 10000)},
        {"deep-middle", deep(false, 30000)},
        {"table-dense",
         [&](const GeneratedTest& test) {
             table(1000000)(test);
             EXPECT_LE(rising_sizes(test.task)[0], i64{1} << 20) << test.name;
             // Pairs of counts of the two dearest within S outnumber the cheapest price.
             const auto& t = test.task;
             const std::vector<i64> sizes = rising_sizes(t);
             EXPECT_GE((t[0] / sizes[2] + 1) * (t[0] / sizes[1] + 1) / 2, sizes[0]) << test.name;
         }},
        {"table-sparse",
         [&](const GeneratedTest& test) {
             table(3 * (i64{1} << 20))(test);
             EXPECT_GT(test.answer[3], 0) << test.name;
             // The residue modulo the cheapest that the witness's other items sum to lies past
             // 10^6, and 10^6 steps of either dearer price from 0 do not meet it.
             const auto& t = test.task;
             const std::vector<i64> p = rising_sizes(t);
             const i64 r = (t[0] - test.answer[3]) % p[0];
             EXPECT_GT(r, 1000000) << test.name;
             for (const i64 step : {p[1] % p[0], p[2] % p[0]}) {
                 i64 at = 0;
                 for (i64 n = 0; n <= 1000000; ++n, at = (at + step) % p[0]) {
                     ASSERT_NE(at, r) << test.name << " after " << n << " steps of " << step;
                 }
             }
         }},
        {"table-cycles",
         [&](const GeneratedTest& test) {
             table(i64{1} << 20)(test);
             const auto& t = test.task;
             const std::size_t cheap = ranked(t, false);
             const std::size_t dear = ranked(t, true);
             ASSERT_NE(dear, 0U) << test.name;
             EXPECT_GT(std::gcd(size_of(t[cheap]), size_of(t[dear])), 10000) << test.name;
             const std::vector<i64> p = rising_sizes(t);
             EXPECT_GT(least_walking_cycles_from_their_smallest(t[0], p), test.answer[3])
                 << test.name;
             // The least's residue lies in a cycle past the first 10^4.
             EXPECT_GE((t[0] - test.answer[3]) % p[0] % std::gcd(p[0], p[2]), 10000) << test.name;
         }},
        {"slow-exhaustive",
         [](const GeneratedTest& test) {
             const auto& [S, X, Y, Z] = test.task;
             EXPECT_GT(test.answer[3], 0) << "an early stop at 0 must not save the loop";
             EXPECT_GE((i64{S} / X) * (S / Y), 10000000000);
         }},
    };
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        const TestSet set = generate_tests(seed, Constraints{});
        EXPECT_TRUE(set.skipped.empty());
        std::size_t aimed = 0;
        for (const GeneratedTest& test : set.tests) {
            if (test.name.rfind("cover-", 0) == 0) {
                continue; // the covering's claim is checked with the structure model
            }
            ++aimed;
            EXPECT_FALSE(test.plain) << test.name;
            const auto check = checks.find(test.name);
            ASSERT_NE(check, checks.end()) << test.name << " has no check here";
            check->second(test);
        }
        // A kind left out for another test that meets its target: that test passes its check.
        for (const auto& [kind, holder] : set.met) {
            const auto check = checks.find(kind);
            ASSERT_NE(check, checks.end()) << kind << " has no check here";
            const auto test =
                std::find_if(set.tests.begin(), set.tests.end(),
                             [&](const GeneratedTest& t) { return t.name == holder; });
            ASSERT_NE(test, set.tests.end()) << holder << ", said to meet " << kind;
            check->second(*test);
        }
        EXPECT_EQ(aimed + set.met.size(), checks.size())
            << "every kind is in the set or met by another test, and checked";
    }
}

// Under constraints: a kind without room is a plain draw and says so, a task is written once,
// and a kind is left out only when nothing new is left.
TEST(Generate, ConstrainedSetsAreHonest) {
    std::set<std::string> targets;
    for (const GeneratedTest& test : generate_tests(1, Constraints{}).tests) {
        targets.insert(test.target);
    }
    const std::vector<std::vector<std::string>> sets = {
        {"S=0..1000"}, {"S=5..5", "X=5..5", "Y=5..5", "Z=5..5"}, {"S=0..3", "X=1..2", "Y=1..2"}};
    for (const auto& arguments : sets) {
        const TestSet set = generate_tests(1, constrained(arguments));
        std::set<std::array<std::int32_t, 4>> tasks;
        for (const GeneratedTest& test : set.tests) {
            EXPECT_TRUE(tasks.insert(test.task).second)
                << canonical_line(test.task) << " is written twice";
            if (test.plain) {
                EXPECT_EQ(test.name.rfind("plain-", 0), 0U) << test.name;
                EXPECT_EQ(targets.count(test.target), 0U)
                    << test.name << " is labelled with a kind's target: " << test.target;
                EXPECT_NE(test.target.find("plain draw"), std::string::npos) << test.target;
            } else {
                EXPECT_EQ(test.name.rfind("plain-", 0), std::string::npos) << test.name;
            }
        }
        const auto named = [&](const std::string& name) {
            return std::any_of(set.tests.begin(), set.tests.end(),
                               [&](const GeneratedTest& test) { return test.name == name; });
        };
        if (arguments.size() == 1) {
            // S >= 0 leaves no negative S, and S <= 1000 no late least remainder.
            const auto left_out = [&](const std::string& kind) {
                return std::count(set.dropped.begin(), set.dropped.end(), kind) == 1;
            };
            EXPECT_TRUE(named("plain-s-negative") || left_out("s-negative"));
            EXPECT_TRUE(named("plain-late-x") || left_out("late-x"));
            EXPECT_TRUE(named("only-x") || named("plain-only-x") || left_out("only-x"));
            EXPECT_FALSE(set.dropped.empty()) << "a plain draw with nothing of its own goes";
            EXPECT_TRUE(named("greedy-small")) << "a kind with room keeps its label";
        } else if (arguments.size() == 4) {
            // One task is all there is: written once, every other kind left out.
            ASSERT_EQ(set.tests.size(), 1U);
            const TestSet unconstrained = generate_tests(1, Constraints{});
            EXPECT_EQ(set.skipped.size() + set.dropped.size() + set.met.size(),
                      aimed(unconstrained) + unconstrained.met.size() - 1);
        }
    }
}

} // namespace
} // namespace dravochk
