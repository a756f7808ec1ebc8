#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "core/search.hpp"
#include "support/lines.hpp"
#include "support/reference.hpp"

namespace dravochk {
namespace {

constexpr std::int32_t int_max = 2147483647;
constexpr std::int32_t int_min = -2147483647 - 1;

// A witness must be a real choice: i, j >= 0 that fit into S, and k exactly T / Z, leaving min.
void expect_witness(std::int32_t S, std::int32_t X, std::int32_t Y, std::int32_t Z,
                    const LeastRemainder& got) {
    ASSERT_TRUE(got.witness.has_value());
    const Counts w = *got.witness;
    const std::int64_t T = std::int64_t{S} - std::int64_t{w.i} * X - std::int64_t{w.j} * Y;
    EXPECT_GE(w.i, 0);
    EXPECT_GE(w.j, 0);
    EXPECT_GE(T, 0);
    EXPECT_EQ(w.k, T / Z);
    EXPECT_EQ(T - std::int64_t{w.k} * Z, got.min);
}

// Integers drawn from closed ranges, the same for a given seed.
class Draw {
  public:
    explicit Draw(std::mt19937::result_type seed) : rng_(seed) {}
    std::int32_t operator()(std::int32_t lo, std::int32_t hi) {
        return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng_);
    }

  private:
    std::mt19937 rng_;
};

LeastRemainder search(std::int32_t S, std::int32_t X, std::int32_t Y, std::int32_t Z) {
    const std::optional<LeastRemainder> got = least_remainder(S, X, Y, Z);
    EXPECT_TRUE(got.has_value()) << S << ' ' << X << ' ' << Y << ' ' << Z;
    return got.value_or(LeastRemainder{});
}

struct KnownCase {
    std::int32_t S, X, Y, Z;
    std::int32_t min;
};

// Small tasks with the reason each is here, and extremes of the 32-bit range.
const KnownCase known_cases[] = {
    {10, 3, 4, 6, 0},
    {12, 3, 5, 100, 0}, // only four of the first kind spend S exactly: the bounds are inclusive
    {7, 5, 3, 100, 1},  // the third kind never fits
    {2, 3, 4, 6, 2},    // S below every price
    {0, 3, 4, 6, 0},
    {10, 3, 4, -6, 0}, // truncated division leaves T mod |Z|
    {13, 7, 11, -2, 0},
    {1, 1, 1, int_min, 0},
    {int_max, 1, 1, 1, 0},
    {int_max, int_max, int_max, int_max, 0},
    {int_max - 1, int_max, int_max, int_max, int_max - 1},
    {int_max, int_max, int_max, int_min, 0},
    {int_max, 1, 1, int_min, 0},
    {int_max, int_max, 1, int_min, 0},
    {int_max, 2, 2, int_min, 1},
    {int_max, 2, 4, 8, 1},
    {int_max - 1, 2, 4, 8, 0},
    {int_max, 1073741824, 1073741824, int_min, 1073741823},
    {int_max, 107377, 107371, int_min, 5},
    {2147483640, 48017, 48029, int_min, 1},
    {44720, 1, 1, 7, 0},
    {int_max, 34027, 34097, -1999977, 1},
    {int_max, 46306, 46342, 46342, 1},
    // The largest L-shapes known: about 1,250 lines and 8,800 steps.
    {2147479351, 1372955, 1207054, 1674551, 1},
    {2147479939, 1485082, 1497456, 1149007, 1},
    {2147483644, 1206408, 1359388, 1318931, 1},
    {int_max, 1277649, 1342701, 1377710, 2},
    // Hard for the search as it is now (bench/hunt): each line's least falls slowly, line after
    // line; one price is one more than another, so every line is the one before less 1.
    {2147277042, 1466715, 1466585, 1149007, 1},
    {2143900039, 1116881, 1895347, 1551524, 46},
    {2146999161, 1916261, 1736815, -1979339, 392},
    {2147294627, 677748, 554067, 554066, 0},
};

TEST(LeastRemainder, KnownTasks) {
    for (const KnownCase& c : known_cases) {
        SCOPED_TRACE(testing::Message() << c.S << ' ' << c.X << ' ' << c.Y << ' ' << c.Z);
        const LeastRemainder got = search(c.S, c.X, c.Y, c.Z);
        EXPECT_EQ(got.min, c.min);
        expect_witness(c.S, c.X, c.Y, c.Z, got);
    }
}

TEST(LeastRemainder, NegativeSumVisitsNothingWhateverThePrices) {
    for (const std::int32_t price : {int_min, -1, 0, 1, int_max}) {
        const LeastRemainder got = search(-5, price, price, price);
        EXPECT_EQ(got.min, -5);
        EXPECT_FALSE(got.witness.has_value());
    }
    EXPECT_EQ(search(int_min, 1, 1, 1).min, int_min);
}

TEST(LeastRemainder, RefusesTasksItCannotRunOn) {
    const std::int32_t bad[][4] = {
        {0, 0, 1, 1},  {10, -3, 4, 6},     {10, 3, 0, 6},      {10, 3, -4, 6},
        {10, 3, 4, 0}, {int_max, 1, 1, 0}, {0, int_min, 1, 1}, {5, 1, int_min, 1},
    };
    for (const auto& t : bad) {
        EXPECT_FALSE(least_remainder(t[0], t[1], t[2], t[3]).has_value())
            << t[0] << ' ' << t[1] << ' ' << t[2] << ' ' << t[3];
    }
}

TEST(LeastRemainder, EqualsExhaustiveSearchOnEverySmallTask) {
    for (std::int32_t S = -3; S <= 60; ++S) {
        for (std::int32_t X = 1; X <= 15; ++X) {
            for (std::int32_t Y = 1; Y <= 15; ++Y) {
                for (std::int32_t Z = -15; Z <= 15; ++Z) {
                    if (Z == 0) {
                        continue;
                    }
                    const LeastRemainder got = search(S, X, Y, Z);
                    ASSERT_EQ(got.min, reference::exhaustive(S, X, Y, Z))
                        << S << ' ' << X << ' ' << Y << ' ' << Z;
                    if (S >= 0) {
                        expect_witness(S, X, Y, Z, got);
                        ASSERT_FALSE(testing::Test::HasFailure());
                    }
                }
            }
        }
    }
}

TEST(LeastRemainder, EqualsExhaustiveSearchOnRandomTasks) {
    Draw in(7);
    for (int n = 0; n < 5000; ++n) {
        const std::int32_t S = in(0, 3000);
        const std::int32_t X = in(1, 400);
        const std::int32_t Y = in(1, 400);
        std::int32_t Z = in(-2000, 2000);
        Z = Z == 0 ? 1 : Z;
        const LeastRemainder got = search(S, X, Y, Z);
        ASSERT_EQ(got.min, reference::exhaustive(S, X, Y, Z))
            << S << ' ' << X << ' ' << Y << ' ' << Z;
        expect_witness(S, X, Y, Z, got);
    }
}

// X, Y and |Z| in ascending order, widened: |Z| may be 2^31.
std::array<std::int64_t, 3> sorted_prices(std::int32_t X, std::int32_t Y, std::int32_t Z) {
    std::array<std::int64_t, 3> p{X, Y, Z < 0 ? -std::int64_t{Z} : std::int64_t{Z}};
    std::sort(p.begin(), p.end());
    return p;
}

// Tasks over the whole range whose smallest price is small enough for shortest paths.
TEST(LeastRemainder, EqualsResidueShortestPathsOnLargeTasks) {
    std::mt19937_64 rng(11);
    const auto in = [&](std::int32_t lo, std::int32_t hi) {
        return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng);
    };
    for (int n = 0; n < 400; ++n) {
        const std::int32_t small = in(1, n % 4 == 0 ? 20000 : 2000);
        std::array<std::int32_t, 3> prices{small, in(small, int_max), in(small, int_max)};
        if (n % 3 == 0) {
            prices[2] = in(small, small * 40); // close to the small price: a wide L-shape
        }
        std::shuffle(prices.begin(), prices.end(), rng);
        const std::int32_t S = in(0, int_max);
        std::int32_t X = prices[0];
        const std::int32_t Y = prices[1];
        std::int32_t Z = n % 2 == 0 ? prices[2] : -prices[2];
        if (n % 10 == 1) {
            X = small; // Z of -2^31 must not take the place of the small price
            Z = int_min;
        }
        const auto [lo, mid, hi] = sorted_prices(X, Y, Z);
        const LeastRemainder got = search(S, X, Y, Z);
        ASSERT_EQ(got.min, reference::by_residues(S, lo, mid, hi))
            << S << ' ' << X << ' ' << Y << ' ' << Z;
        expect_witness(S, X, Y, Z, got);
    }
}

// Prices near a million and S near 2^31 give the largest L-shapes; still small enough to try
// every count of the two largest prices.
TEST(LeastRemainder, EqualsEnumerationInTheHardRegime) {
    Draw in(3);
    for (int n = 0; n < 40; ++n) {
        const std::int32_t S = in(int_max - 5000000, int_max);
        const std::int32_t X = in(760000, 3300000);
        const std::int32_t Y = in(760000, 3300000);
        const std::int32_t Z = in(760000, 3300000) * (n % 2 == 0 ? 1 : -1);
        const auto [lo, mid, hi] = sorted_prices(X, Y, Z);
        const LeastRemainder got = search(S, X, Y, Z);
        ASSERT_EQ(got.min, reference::exhaustive(S, hi, mid, lo))
            << S << ' ' << X << ' ' << Y << ' ' << Z;
        expect_witness(S, X, Y, Z, got);
    }
}

// Families the search treats apart, with prices near a million and S near 2^31 (the largest
// L-shapes), each against trying every count of the two largest prices: prices one or a few
// apart (each line the one before shifted by a little), prices sharing factors with the smallest
// (the values on a line keep to one residue), and neighbours of the hardest tasks found.
TEST(LeastRemainder, EqualsEnumerationOnStructuredHardTasks) {
    Draw in(5);
    const KnownCase hard[] = {
        {2147277042, 1466715, 1466585, 1149007, 1},
        {2143900039, 1116881, 1895347, 1551524, 46},
        {2146999161, 1916261, 1736815, -1979339, 392},
        {2147294627, 677748, 554067, 554066, 0},
    };
    for (int n = 0; n < 48; ++n) {
        std::int32_t S = in(int_max - 3000000, int_max);
        std::int32_t X = in(700000, 2400000);
        std::int32_t Y = 0;
        std::int32_t Z = 0;
        switch (n % 4) {
        case 0: // one price a little above or below another, or a multiple of it plus a little
            Y = X + in(-3, 3) * (n % 8 == 0 ? 1 : in(1, 40));
            Y = Y < 1 ? 1 : Y;
            Z = in(700000, 2400000);
            break;
        case 1: { // shared factors: h = gcd with the smallest price above 1
            const std::int32_t f = in(2, 12);
            const std::int32_t g = in(2, 12);
            X = f * g * in(60000, 180000);
            Y = f * in(600000 / f, 2400000 / f);
            Z = g * in(600000 / g, 2400000 / g);
            break;
        }
        case 2: { // a neighbour of a hard task
            const KnownCase& h = hard[n / 4 % 4];
            S = h.S - in(0, 2000);
            X = h.X + in(-2000, 2000);
            Y = h.Y + in(-2000, 2000);
            Z = h.Z + in(-2000, 2000);
            break;
        }
        default: // two prices close together, the third far
            Y = X + in(1, 2000);
            Z = in(700000, 2400000);
            break;
        }
        Z = n % 3 == 0 ? -Z : Z;
        const auto [lo, mid, hi] = sorted_prices(X, Y, Z);
        const LeastRemainder got = search(S, X, Y, Z);
        ASSERT_EQ(got.min, reference::exhaustive(S, hi, mid, lo))
            << S << ' ' << X << ' ' << Y << ' ' << Z;
        expect_witness(S, X, Y, Z, got);
    }
}

// Over the whole 32-bit range, against the plain line-by-line search over the same L-shape
// (tests/support/lines.hpp), which tests no line against the best so far: random tasks at every
// scale of prices and families near the hardest ones.
TEST(LeastRemainder, EqualsThePlainLineSearchOverTheWholeRange) {
    std::mt19937_64 rng(13);
    const auto in = [&](std::int64_t lo, std::int64_t hi) {
        return static_cast<std::int32_t>(std::uniform_int_distribution<std::int64_t>(lo, hi)(rng));
    };
    const auto scaled = [&] { return in(1, std::int64_t{1} << in(1, 31)); };
    for (int n = 0; n < 20000; ++n) {
        std::int32_t S = in(int_max - 5000000, int_max);
        std::int32_t X = 0;
        std::int32_t Y = 0;
        std::int32_t Z = 0;
        switch (n % 5) {
        case 0: // the largest L-shapes
            X = in(500000, 3500000);
            Y = in(500000, 3500000);
            Z = in(500000, 3500000);
            break;
        case 1: // every scale, every S
            S = in(0, int_max);
            X = scaled();
            Y = scaled();
            Z = scaled();
            break;
        case 2: { // shared factors
            const std::int32_t g = in(2, 40);
            X = g * in(1, 40000000 / g);
            Y = g * in(1, 40000000 / g) + (n % 2);
            Z = g * in(1, 40000000 / g);
            break;
        }
        case 3: // one price a little off a multiple of another
            X = in(20000, 3000000);
            Y = X * in(1, 3) + in(-50, 50);
            Y = Y < 1 ? 1 : Y;
            Z = in(20000, 3000000);
            break;
        default: // a small price and |Z| of 2^31
            X = in(1, 100000);
            Y = scaled();
            Z = int_min;
            break;
        }
        Z = n % 3 == 0 && Z != int_min ? -Z : Z;
        const LeastRemainder got = search(S, X, Y, Z);
        ASSERT_EQ(got.min, reference::lines::least(S, X, Y, Z))
            << S << ' ' << X << ' ' << Y << ' ' << Z;
        expect_witness(S, X, Y, Z, got);
    }
}

// A known task's least, against its table entry and the plain line search, with its witness;
// and the work the search did, for the caller to bound.
SearchWork known_against_the_line_search(const KnownCase& c) {
    SearchWork work;
    const std::optional<LeastRemainder> got = least_remainder(c.S, c.X, c.Y, c.Z, work);
    EXPECT_TRUE(got.has_value());
    if (got) {
        EXPECT_EQ(got->min, c.min);
        EXPECT_EQ(got->min, reference::lines::least(c.S, c.X, c.Y, c.Z));
        expect_witness(c.S, c.X, c.Y, c.Z, *got);
    }
    return work;
}

// Lines that drift slowly: line l + span is line l a few points on, less a few units, as when
// two prices lie a few units apart or one a few units off a multiple of another, and for many
// tasks with some span of up to 32 lines. Each line's least then bounds the lines after it, and
// most lines are never recursed into: the known tasks take fewer rounds than lines (4,000 to
// 6,300 rounds for 770 to 1,300 lines without the bound). Against the plain line search, which
// bounds nothing.
TEST(LeastRemainder, SlowlyDriftingLinesEqualThePlainLineSearch) {
    const KnownCase drifting[] = {
        {2098663662, 1877125, 1877129, -1630645, 5055},
        {2083150757, 1877126, 1877123, 1630643, 4735},
        {2134221701, 2773527, 2442836, 2773523, 3368},
        // Lines whose least lies some way above best, bounded by lines a few lines back.
        {2142953285, 2414393, 2446294, 1776224, 4097},
        {2146019936, 1659820, 2124571, 1947511, 4077},
        {2139959049, 2253627, 1329634, 1847960, 5108},
        {2147090456, 2483431, 2343114, -1529341, 3063},
        // Priced in full, the rounds a line takes make a slanted step pay (4,111 rounds for 805
        // lines when they were rounded down).
        {2131766246, 1919980, 1524198, 2147351, 2503},
        // A point a line does not take from the line a span back priced at half a round, as it
        // costs: a slanted step pays where the values (1,400, the first) or the lines each with
        // its own recursion (1,160 lines, 1,224 rounds) had been chosen.
        {2144390606, 1235442, 1556415, 3121915, 1399},
        {2133523548, 1593400, 1594559, 1594560, 2268},
    };
    for (const KnownCase& c : drifting) {
        SCOPED_TRACE(testing::Message() << c.S << ' ' << c.X << ' ' << c.Y << ' ' << c.Z);
        const SearchWork work = known_against_the_line_search(c);
        EXPECT_LT(work.rounds, work.lines);
    }
    Draw in(31);
    for (int n = 0; n < 3000; ++n) {
        const std::int32_t S = in(int_max - 100000000, int_max);
        const std::int32_t b = in(600000, 3000000);
        const std::int32_t near = in(1, 12) * (n % 2 == 0 ? 1 : -1);
        const std::int32_t times = n % 3 == 0 ? in(2, 4) : 1; // a few units off a multiple
        const std::int32_t small = b / times;
        const std::int32_t third = b / 100 * in(50, 99) * (n % 5 < 2 ? -1 : 1);
        const std::int32_t X = small;
        const std::int32_t Y = small * times + near;
        const std::int32_t Z = n % 7 == 0 ? b + in(-300, 300) : third;
        const LeastRemainder got = search(S, X, Y, Z);
        ASSERT_EQ(got.min, reference::lines::least(S, X, Y, Z))
            << S << ' ' << X << ' ' << Y << ' ' << Z;
        expect_witness(S, X, Y, Z, got);
    }
}

// Lines that run one way without wrapping past the smallest price: each line's own recursion
// ends in its first round, but the dual one, which only says whether a line holds a value below
// the best, takes three or four (3,800 to 4,100 rounds for 1,000 to 1,250 lines when it ran
// instead). Two or three prices within about 1,200 units of each other. Against the plain line
// search, and taking about a round a line.
TEST(LeastRemainder, StraightLinesTakeTheirOwnRecursion) {
    const KnownCase straight[] = {
        {2133523548, 1593400, 1594559, 1594560, 2268},
        {2133523806, 1593540, 1594559, 1594560, 2526},
        {2141048900, 1627028, 1628172, 1628171, 2720},
        {2147325179, 1715114, 1715112, 1713841, 2451},
    };
    for (const KnownCase& c : straight) {
        SCOPED_TRACE(testing::Message() << c.S << ' ' << c.X << ' ' << c.Y << ' ' << c.Z);
        const SearchWork work = known_against_the_line_search(c);
        EXPECT_LT(work.rounds, work.lines + work.lines / 8);
    }
}

// A round divides by its modulus m with c = ceil(2^64 / m): with no correction where its values
// stay below 2^32 (a line of n points with m*(n+1) <= 2^32 at its first round, nearly every
// line), with one elsewhere (only where the smallest price is above 2^30: a line has at most
// S / price + 1 points). The tasks where lines lie on either side of that edge, then many with
// every price above 2^30, against the plain line search.
TEST(LeastRemainder, RoundsOnEitherSideOfTheirValuesReaching2To32) {
    const KnownCase edge[] = {
        // Lines of 2 points over 1431655765: m*(n+1) = 2^32 - 1, the longest without correction.
        {int_max, 1431655765, 1431655766, 1431655767, 715827880},
        // 1 more: m*(n+1) = 2^32 + 2, corrected.
        {int_max, 1431655766, 1431655767, 1431655768, 715827879},
        {int_max, 1500000000, 1600000001, 1700000003, 447483644},
    };
    for (const KnownCase& c : edge) {
        SCOPED_TRACE(testing::Message() << c.S << ' ' << c.X << ' ' << c.Y << ' ' << c.Z);
        known_against_the_line_search(c);
    }
    std::mt19937_64 rng(5);
    const auto in = [&](std::int64_t lo, std::int64_t hi) {
        return static_cast<std::int32_t>(std::uniform_int_distribution<std::int64_t>(lo, hi)(rng));
    };
    constexpr std::int64_t above = std::int64_t{1} << 30;
    for (int n = 0; n < 3000; ++n) {
        const std::int32_t S = in(int_max - (std::int64_t{1} << 28), int_max);
        const std::int32_t X = in(above, int_max);
        const std::int32_t Y = in(above, int_max);
        std::int32_t Z = n % 4 == 0 ? int_min : in(above, int_max);
        Z = n % 3 == 0 && Z != int_min ? -Z : Z;
        const LeastRemainder got = search(S, X, Y, Z);
        ASSERT_EQ(got.min, reference::lines::least(S, X, Y, Z))
            << S << ' ' << X << ' ' << Y << ' ' << Z;
        expect_witness(S, X, Y, Z, got);
    }
}

// Once the best so far is small against the lines still to scan, the search tries the values
// 0, 1, 2, ... below it one by one, each by the lightest pair of its residue, and stops at the
// first reachable one. Those are the values 0 .. least, or 0 .. least - 1 when none below the
// best is reachable and the best is the least; counted in the units of the task reduced by the
// gcd of its prices. Any other count means the run was cut short and the scan finished the job.
struct Work {
    LeastRemainder got;
    SearchWork work;
};

Work search_with_work(std::int32_t S, std::int32_t X, std::int32_t Y, std::int32_t Z) {
    Work w;
    const std::optional<LeastRemainder> got = least_remainder(S, X, Y, Z, w.work);
    EXPECT_TRUE(got.has_value()) << S << ' ' << X << ' ' << Y << ' ' << Z;
    w.got = got.value_or(LeastRemainder{});
    return w;
}

// The least in the reduced task's units: min = S mod g + g * least.
std::int64_t reduced_least(std::int32_t X, std::int32_t Y, std::int32_t Z, std::int32_t min) {
    const auto [lo, mid, hi] = sorted_prices(X, Y, Z);
    return min / std::gcd(lo, std::gcd(mid, hi));
}

// Whether the values were tried, all of them from 0 up to the least.
void expect_values_tried(std::int32_t X, std::int32_t Y, std::int32_t Z, const Work& w) {
    const std::int64_t least = reduced_least(X, Y, Z, w.got.min);
    EXPECT_GT(w.work.values, 0);
    EXPECT_TRUE(w.work.values == least || w.work.values == least + 1)
        << "values " << w.work.values << ", least " << least;
}

struct ValuesCase {
    std::int32_t S, X, Y, Z;
    std::int32_t min;
    bool found; // by a value below the best so far; else none is reachable and the best is it
};

// Tasks that take the values below the best, checked against the plain line search, which never
// does: their least and the way it is reached.
const ValuesCase values_cases[] = {
    // Many values in a row, from the hunt for the hardest tasks; the first with d = gcd of the
    // two smallest prices 2, whose pair moves with a borrow every other value.
    {2142796139, 2768017, 1072774, 1542938, 2979, true},
    {2135317206, 2090116, 2085479, -1774975, 1903, true},
    {2135181489, 2090116, 2085479, -1774975, 605, true},
    {2146832175, 1708144, 2518867, -1255595, 16, true},
    // d of 2, 3, 4, 30 and 210 (the three prices coprime), hundreds of values in a row.
    {2145499864, 1344378, 1714190, -3254355, 1139, true},
    {2144222945, 2954760, 2030097, 3135529, 920, true},
    {2144537731, 1141852, 1981268, 2073853, 950, true},
    {2147468620, 1284030, 1267350, 3351823, 725, true},
    {2146232373, 958440, 1253070, -2348111, 243, true},
    {2143187203, 1826790, 1611330, -2591671, 879, true},
    {2144890768, 1662990, 1077510, 3148283, 216, true},
    // The least is 0, tried first, while the best so far is 48 and 153.
    {2143913856, 2772074, 1928561, 1487941, 0, true},
    {2145957452, 2478611, 2891596, 1738319, 0, true},
    // Found at the last value below the best so far (65, 57, 13 with d = 18), and with the gcd of
    // the prices 8, once the scan has begun (the switch in the middle of a piece).
    {2146879192, 2337362, 2593108, 769365, 64, true},
    {2145185360, 3085607, 1306424, -2644745, 56, true},
    {2143784216, 3292920, 2646954, 3296993, 12, true},
    {2142873239, 2641768, 2418008, 2158064, 143, true}, // 7 + 8 * 17
    // Sent to the values by the trial's estimate in full (a scan of 860 to 900 lines, each line
    // 4.3 to 5.2 rounds, when the rounds a line takes were rounded down).
    {2137928750, 2487999, 2346799, 2040060, 2445, true},
    {2131791706, 1919980, 1524196, 2147351, 2731, true},
    // Reached before any line, with d = 2, while the best so far is 1569 and 1386 (with the
    // trial's estimate in full; rounded down, the scan took a line first and the best fell to
    // the least, so no value below it was reachable).
    {2142507948, 3289127, 1825857, 3405659, 825, true},
    {2142507948, 3289125, 1825857, 3405659, 861, true},
    // Reached after one line, while the best so far is 16 (d = 3; with a value priced at more
    // than a round, the values began after 37 lines, the best then the least already).
    {2147442429, 3460874, 3440316, -3205965, 15, true},
    // No value below the best is reachable, so the best is the least: found in the middle of a
    // piece (after 201 lines), and before any line.
    {2140251475, 3238170, 2268234, 2208547, 1, false},
    {2146248707, 2569146, 2897241, -1228966, 1466, false},
};

TEST(LeastRemainder, ValuesBelowBestOnKnownTasks) {
    for (const ValuesCase& c : values_cases) {
        SCOPED_TRACE(testing::Message() << c.S << ' ' << c.X << ' ' << c.Y << ' ' << c.Z);
        const Work w = search_with_work(c.S, c.X, c.Y, c.Z);
        EXPECT_EQ(w.got.min, c.min);
        EXPECT_EQ(w.got.min, reference::lines::least(c.S, c.X, c.Y, c.Z));
        expect_witness(c.S, c.X, c.Y, c.Z, w.got);
        expect_values_tried(c.X, c.Y, c.Z, w);
        EXPECT_EQ(w.work.values, reduced_least(c.X, c.Y, c.Z, c.min) + (c.found ? 1 : 0));
    }
}

// The run of values ends at most at S mod a, whose residue 0 has the pair (0, 0): the smallest
// price alone. There the walk's pair and its running quotient come back to exactly 0, as they
// rarely do elsewhere. These tasks end their run there (the least is S mod a, with none of the
// two other prices) and switch before their first line, so a whole run placed leaves no line
// scanned; a residue the walk failed to place would have the scan run instead, to the same
// least. With d of 3, 1, 31, 2, 6, 2, 6 and 6.
TEST(LeastRemainder, ValuesBelowBestEndingAtTheSmallestPriceAlone) {
    const KnownCase cases[] = {
        {2145362439, 2331273, 3176419, -1674756, 3}, {2145345666, 2033503, 2197281, -2713632, 1},
        {2139893360, 3242662, 2271649, 3279221, 2},  {2142143360, 1651614, 2997819, -2133692, 2},
        {2139779640, 2837904, 3053790, 3473633, 24}, {2141651931, 2631022, 3216042, -3436035, 23},
        {2147181504, 2514264, 2608470, 3408893, 48}, {2142654824, 3027138, 2541702, 3485099, 38},
    };
    for (const KnownCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.S << ' ' << c.X << ' ' << c.Y << ' ' << c.Z);
        const Work w = search_with_work(c.S, c.X, c.Y, c.Z);
        const auto [lo, mid, hi] = sorted_prices(c.X, c.Y, c.Z);
        EXPECT_EQ(c.S % lo, c.min);
        EXPECT_EQ(w.got.min, c.min);
        EXPECT_EQ(w.got.min, reference::lines::least(c.S, c.X, c.Y, c.Z));
        expect_witness(c.S, c.X, c.Y, c.Z, w.got);
        EXPECT_EQ(w.work.values, c.min + 1);
        EXPECT_EQ(w.work.lines, 0);
    }
}

// The hard regime, where nearly every task takes the values below the best, against the plain
// line search; about one run of values in thirty is 20 or more long.
TEST(LeastRemainder, ValuesBelowBestEqualThePlainLineSearchInTheHardRegime) {
    Draw in(17);
    int taken = 0;
    int long_runs = 0;
    for (int n = 0; n < 3000; ++n) {
        const std::int32_t S = in(int_max - 5000000, int_max);
        const std::int32_t X = in(600000, 3500000);
        const std::int32_t Y = in(600000, 3500000);
        const std::int32_t Z = in(600000, 3500000) * (n % 2 == 0 ? 1 : -1);
        SCOPED_TRACE(testing::Message() << S << ' ' << X << ' ' << Y << ' ' << Z);
        const Work w = search_with_work(S, X, Y, Z);
        ASSERT_EQ(w.got.min, reference::lines::least(S, X, Y, Z));
        expect_witness(S, X, Y, Z, w.got);
        if (w.work.values > 0) {
            expect_values_tried(X, Y, Z, w);
            ++taken;
            long_runs += w.work.values >= 20 ? 1 : 0;
        }
        ASSERT_FALSE(testing::Test::HasFailure());
    }
    EXPECT_GE(taken, 2500);
    EXPECT_GE(long_runs, 50);
}

// The two smallest prices share a factor d (the three coprime): a residue's pair has its count
// of the largest price below d, and from one value to the next it falls by c^-1 mod d or, with a
// borrow, rises by d - c^-1, which moves the other count differently. Prices near the top of the
// hard regime give long runs of values, which take both ways many times.
TEST(LeastRemainder, ValuesBelowBestWithTheTwoSmallestPricesSharingAFactor) {
    Draw in(19);
    struct Runs {
        std::int32_t d;
        int runs;      // of 20 values or more
        int long_runs; // of 100 or more
    };
    std::array<Runs, 7> by_factor{
        {{2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {6, 0, 0}, {12, 0, 0}, {30, 0, 0}, {210, 0, 0}}};
    for (Runs& r : by_factor) {
        const std::int32_t d = r.d;
        for (int n = 0; n < 300; ++n) {
            const std::int32_t S = in(int_max - 5000000, int_max);
            const std::int32_t X = d * in(2500000 / d, 3400000 / d);
            const std::int32_t Y = d * in(2500000 / d, 3400000 / d);
            std::int32_t c = in(3400001, 3500000);
            while (std::gcd(std::gcd(X, Y), c) != 1) {
                ++c;
            }
            const std::int32_t Z = n % 2 == 0 ? c : -c;
            SCOPED_TRACE(testing::Message() << S << ' ' << X << ' ' << Y << ' ' << Z);
            const Work w = search_with_work(S, X, Y, Z);
            ASSERT_EQ(w.got.min, reference::lines::least(S, X, Y, Z));
            expect_witness(S, X, Y, Z, w.got);
            if (w.work.values > 0) {
                expect_values_tried(X, Y, Z, w);
                r.runs += w.work.values >= 20 ? 1 : 0;
                r.long_runs += w.work.values >= 100 ? 1 : 0;
            }
            ASSERT_FALSE(testing::Test::HasFailure());
        }
    }
    for (const Runs& r : by_factor) {
        EXPECT_GE(r.runs, 40) << "d = " << r.d;
        EXPECT_GE(r.long_runs, 1) << "d = " << r.d;
    }
}

// A value whose lightest pair weighs exactly S less the value is reachable, with none of the
// smallest price. Made from tasks whose least the values found: less that many items of the
// smallest price, S keeps the least (fewer sums fit, and the witness still does), and the pair
// found for it now fits exactly. Today the edge of the clipped pieces finds such a value before
// the values run (it ends a line cut short by S), which then only confirms that none below it
// is reachable; the least must be the same whichever finds it.
TEST(LeastRemainder, ValuesBelowBestReachedWithNoneOfTheSmallestPrice) {
    Draw in(23);
    int tight_tasks = 0;
    for (int n = 0; n < 400; ++n) {
        const std::int32_t S = in(int_max - 5000000, int_max);
        const std::int32_t X = in(600000, 3500000);
        const std::int32_t Y = in(600000, 3500000);
        const std::int32_t Z = in(600000, 3500000) * (n % 2 == 0 ? 1 : -1);
        const std::int64_t absZ = Z < 0 ? -std::int64_t{Z} : Z;
        if (X == Y || X == absZ || Y == absZ) {
            continue; // which price is the smallest must be plain
        }
        const Work w = search_with_work(S, X, Y, Z);
        if (w.work.values != reduced_least(X, Y, Z, w.got.min) + 1 || !w.got.witness) {
            continue;
        }
        const Counts c = *w.got.witness;
        const std::int64_t lo = std::min({std::int64_t{X}, std::int64_t{Y}, absZ});
        const std::int64_t count = lo == X ? c.i : lo == Y ? c.j : (c.k < 0 ? -c.k : c.k);
        if (count == 0) {
            continue;
        }
        const auto tight = static_cast<std::int32_t>(S - count * lo);
        SCOPED_TRACE(testing::Message() << tight << ' ' << X << ' ' << Y << ' ' << Z);
        const Work t = search_with_work(tight, X, Y, Z);
        ASSERT_EQ(t.got.min, w.got.min);
        ASSERT_EQ(t.got.min, reference::lines::least(tight, X, Y, Z));
        expect_witness(tight, X, Y, Z, t.got);
        if (t.work.values > 0) {
            expect_values_tried(X, Y, Z, t);
            ++tight_tasks;
        }
        ASSERT_FALSE(testing::Test::HasFailure());
    }
    EXPECT_GE(tight_tasks, 200);
}

// Small tasks take the values below the best too, mostly once the best is 1 or 2: against trying
// every pair.
TEST(LeastRemainder, ValuesBelowBestEqualExhaustiveSearchOnSmallTasks) {
    Draw in(29);
    int taken = 0;
    int runs = 0;
    for (int n = 0; n < 4000; ++n) {
        const std::int32_t S = in(0, 100000);
        const std::int32_t X = in(300, 3000);
        const std::int32_t Y = in(300, 3000);
        const std::int32_t Z = in(300, 30000) * (n % 2 == 0 ? 1 : -1);
        const Work w = search_with_work(S, X, Y, Z);
        if (w.work.values == 0) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << S << ' ' << X << ' ' << Y << ' ' << Z);
        ASSERT_EQ(w.got.min, reference::exhaustive(S, X, Y, Z));
        expect_witness(S, X, Y, Z, w.got);
        expect_values_tried(X, Y, Z, w);
        ++taken;
        runs += w.work.values >= 3 ? 1 : 0;
        ASSERT_FALSE(testing::Test::HasFailure());
    }
    EXPECT_GE(taken, 500);
    EXPECT_GE(runs, 50);
}

} // namespace
} // namespace dravochk
