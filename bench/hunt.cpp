// Hunts for the tasks on which the least-remainder search works hardest: hill climbing on the
// search's own count of lines, rounds and values tried (SearchWork), from known hard tasks and
// from random tasks of several families, structured ones among them (close prices), then timing the
// 20 hardest candidates, since a count is not a time: one search at a time, each after disturbing
// the branch history and the caches, as a checker meets a task. The climb is deterministic for a
// given seed and number of climbs.
//
// Usage: hunt [climbs [steps-per-climb [seed]]]   (defaults 400 2000 1)
// Prints the hardest tasks found, slowest first, as "S X Y Z  least lines rounds values
// microseconds"; the first line is the hardest task found.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "core/search.hpp"

namespace {

using i64 = std::int64_t;
constexpr i64 int_max = 2147483647;

struct TaskValues {
    std::array<i64, 4> v; // S, X, Y, Z
    bool operator==(const TaskValues& other) const { return v == other.v; }
};

struct Scored {
    TaskValues task;
    i64 work = -1;
    dravochk::SearchWork counts;
    std::int32_t least = 0;
};

std::int32_t narrow(i64 x) {
    return static_cast<std::int32_t>(x);
}

Scored score(const TaskValues& t) {
    Scored s{t, -1, {}, 0};
    const auto& v = t.v;
    const auto got =
        dravochk::least_remainder(narrow(v[0]), narrow(v[1]), narrow(v[2]), narrow(v[3]), s.counts);
    if (!got || v[0] < 0) {
        return s;
    }
    s.least = got->min;
    // A value tried costs about as much as a round.
    s.work = s.counts.lines + s.counts.rounds + s.counts.values;
    return s;
}

// Known hard tasks of this search and of the ones before it (the second: a scan nearly as dear as
// the first, whose least remainder, 10,142, puts the values out of reach).
constexpr std::array<std::array<i64, 4>, 19> seeds{{
    {2147053938, 2503388, 2271412, -1778471},
    {2135460507, 2436658, 2461028, 1730037}, // the values out of reach
    {2145253634, 1200281, 1912299, -2115747},
    {2133523548, 1593400, 1594559, 1594560},
    {2131766246, 1919980, 1524198, 2147351},
    {2098663662, 1877125, 1877129, -1630645},
    {2083150757, 1877126, 1877123, 1630643},
    {2146832175, 1708144, 2518867, -1255595},
    {2135181489, 2090116, 2085479, -1774975},
    {2147406198, 1881177, 1680362, 1928430},
    {2147325519, 1493578, 2539849, -1726424},
    {2147277042, 1466715, 1466585, 1149007},
    {2147480213, 1485530, 1490768, 1149007},
    {2147479928, 1485085, 1497457, 1149007},
    {2147479939, 1485082, 1497456, 1149007},
    {2147479351, 1372955, 1207054, 1674551},
    {2147483644, 1206408, 1359388, 1318931},
    {2147483647, 1277649, 1342701, 1377710},
    {2147483647, 46306, 46342, 46342},
}};

class Hunter {
  public:
    explicit Hunter(std::uint64_t seed) : rng_(seed) {}

    i64 in(i64 lo, i64 hi) { return std::uniform_int_distribution<i64>(lo, hi)(rng_); }

    // A random valid task of one of several families.
    TaskValues random_task() {
        const i64 S = int_max - in(0, in(0, 1) == 0 ? 1 << 12 : 1 << 24);
        switch (in(0, 5)) {
        case 0: { // the hard regime: prices near S^(2/3)
            return {{S, in(600000, 3500000), in(600000, 3500000), signed_price(600000, 3500000)}};
        }
        case 1: { // prices at independent random scales
            return {{S, scaled(), scaled(), scaled() * (in(0, 1) == 0 ? 1 : -1)}};
        }
        case 2: { // prices sharing factors pairwise
            const i64 f = in(2, 30);
            const i64 g = in(2, 30);
            const i64 a = f * g * in(20000, 100000);
            return {{S, clamp(f * in(40000, 200000)), clamp(g * in(40000, 200000)),
                     clamp(a) * (in(0, 1) == 0 ? 1 : -1)}};
        }
        case 3: { // one small price and two near each other
            const i64 b = in(1, 3000000);
            return {{S, in(1, 200000), b, clamp(b + in(-5000, 5000))}};
        }
        default:
            return structured_task(S);
        }
    }

    // Families with a structure random prices rarely have, each where the search's lines are
    // many and each needs its own recursion: prices whose lines drift slowly from one to the
    // next, as when two prices lie within a few units of each other, or one lies a few units
    // from a multiple of another.
    TaskValues structured_task(i64 S) {
        const i64 b = in(900000, 3000000);
        const i64 near = in(1, 12) * (in(0, 1) == 0 ? 1 : -1);
        const i64 third = b * in(55, 98) / 100 * (in(0, 1) == 0 ? 1 : -1);
        switch (in(0, 4)) {
        case 0: // two prices within a few units, the third a little smaller (the close prices)
            return {{S, b, clamp(b + near), third}};
        case 1: // all three within a few hundred units
            return {{S, b, clamp(b + near), clamp(b + in(-300, 300))}};
        case 2: { // one price a few units from twice or three times another
            const i64 small = b / in(2, 3);
            return {{S, small, clamp(small * in(2, 3) + near), third}};
        }
        case 3: // two prices a few units from their sum with the third
            return {{S, b, clamp(b + third / 2 + near), clamp(third < 0 ? -third : third)}};
        default: // two prices within a few units, the third within a few thousand: lines that
                 // run straight, without wrapping past the smallest price
            return {{S, clamp(b + in(-3000, 3000)), b, clamp(b + near)}};
        }
    }

    // A neighbour of t: one to four coordinates moved by steps of random sizes.
    TaskValues mutate(const TaskValues& t) {
        TaskValues n = t;
        const i64 changes = in(1, 4);
        for (i64 c = 0; c < changes; ++c) {
            const auto which = static_cast<std::size_t>(in(0, 3));
            const i64 size = i64{1} << in(0, 20);
            i64 x = n.v[which] + in(-size, size);
            if (which == 0) {
                x = std::clamp<i64>(x, 0, int_max);
            } else if (which == 3) {
                x = std::clamp<i64>(x, -int_max - 1, int_max);
                x = x == 0 ? 1 : x;
            } else {
                x = std::clamp<i64>(x, 1, int_max);
            }
            n.v[which] = x;
        }
        return n;
    }

  private:
    i64 signed_price(i64 lo, i64 hi) { return in(lo, hi) * (in(0, 1) == 0 ? 1 : -1); }
    i64 scaled() { return clamp(in(1, i64{1} << in(1, 31))); }
    static i64 clamp(i64 x) { return std::clamp<i64>(x, 1, int_max); }

    std::mt19937_64 rng_;
};

// Unpredictable branches over a table larger than the caches: run between two timed searches so
// that each finds the branch history and the caches as a fresh checker does, not trained on the
// same task a moment before (which makes the line scan look cheaper than it is in a checker).
class Disturbance {
  public:
    Disturbance() : table_(std::size_t{1} << 21) {
        for (auto& x : table_) {
            x = static_cast<std::uint32_t>(rng_());
        }
    }
    void run() {
        std::uint32_t acc = 0;
        for (int i = 0; i < 200000; ++i) {
            const std::uint32_t r = table_[rng_() & (table_.size() - 1)];
            if ((r & 1U) != 0) {
                acc += r;
            } else if ((r & 2U) != 0) {
                acc ^= r;
            } else {
                acc -= r >> 3U;
            }
        }
        sink_ = sink_ + acc;
    }

  private:
    std::mt19937 rng_{3};
    std::vector<std::uint32_t> table_;
    volatile std::uint32_t sink_ = 0; // keeps the loop from being optimised away
};

// The median time of one search, each after a disturbance, in microseconds.
double time_of(const TaskValues& t, Disturbance& disturbance) {
    const auto& v = t.v;
    std::vector<double> times;
    for (int round = 0; round < 101; ++round) {
        disturbance.run();
        const auto start = std::chrono::steady_clock::now();
        const auto got =
            dravochk::least_remainder(narrow(v[0]), narrow(v[1]), narrow(v[2]), narrow(v[3]));
        const auto end = std::chrono::steady_clock::now();
        if (!got) {
            std::abort();
        }
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 50, times.end());
    return times[50];
}

} // namespace

int main(int argc, char** argv) {
    const long climbs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 400;
    const long steps = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 2000;
    const auto seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    if (climbs < 1 || steps < 0) {
        std::fprintf(stderr, "usage: hunt [climbs [steps-per-climb [seed]]]\n");
        return 2;
    }
    Hunter hunter(seed);
    std::vector<Scored> found;
    for (long climb = 0; climb < climbs; ++climb) {
        Scored current = score(climb < static_cast<long>(seeds.size())
                                   ? TaskValues{seeds[static_cast<std::size_t>(climb)]}
                                   : hunter.random_task());
        for (long step = 0; step < steps; ++step) {
            const Scored next = score(hunter.mutate(current.task));
            if (next.work >= current.work) {
                current = next;
            }
        }
        found.push_back(current);
    }
    std::sort(found.begin(), found.end(),
              [](const Scored& l, const Scored& r) { return l.work > r.work; });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Scored& l, const Scored& r) { return l.task == r.task; }),
                found.end());
    found.resize(std::min<std::size_t>(found.size(), 20));

    std::vector<std::pair<double, Scored>> timed;
    Disturbance disturbance;
    for (const Scored& s : found) {
        timed.emplace_back(time_of(s.task, disturbance), s);
    }
    std::sort(timed.begin(), timed.end(),
              [](const auto& l, const auto& r) { return l.first > r.first; });
    for (const auto& [us, s] : timed) {
        std::printf(
            "%lld %lld %lld %lld  %d %lld %lld %lld %.2f\n", static_cast<long long>(s.task.v[0]),
            static_cast<long long>(s.task.v[1]), static_cast<long long>(s.task.v[2]),
            static_cast<long long>(s.task.v[3]), s.least, static_cast<long long>(s.counts.lines),
            static_cast<long long>(s.counts.rounds), static_cast<long long>(s.counts.values), us);
    }
    return 0;
}
