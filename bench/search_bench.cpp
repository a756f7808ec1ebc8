// The least-remainder search against the exhaustive loop it replaces, and on its own hardest
// tasks. Run: cmake --workflow --preset bench && build/bench/bench/bench

#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/search.hpp"
#include "support/reference.hpp"

namespace {

struct TaskValues {
    std::int32_t S, X, Y, Z;
};

// Tasks the exhaustive loop can still finish (2e8 and 1e9 pairs).
constexpr TaskValues both[] = {
    {2147483647, 107377, 107371, -2147483647 - 1},
    {2147483640, 48017, 48029, -2147483647 - 1},
};

// The hardest tasks known: found by bench/hunt for this search (first: the hardest of its runs
// against the exact rounds and against the rounds by ceil(2^64 / m), then the next of the
// latter, then two found by a hunt seeded with tasks of an experiment on the
// search, lines that run straight among them, one whose lines follow no slanted step, two of close
// prices and one whose lines do follow one), for the searches before it, and the trivial one for
// scale. After the first, two that the hunt found against the values by a fixed step: its second
// hardest, and one whose least remainder, 10,142, is far above what the values could reach in the
// time of its scan.
constexpr TaskValues hardest[] = {
    {2147053938, 2503388, 2271412, -1778471},
    {2147483553, 2835182, 2160503, 1758723},
    {2135460507, 2436658, 2461028, 1730037},
    {2137700698, 2039914, 1653720, 2336995},
    {2144803055, 2119779, 2600005, 2687316},
    {2133523548, 1593400, 1594559, 1594560},
    {2131766246, 1919980, 1524198, 2147351},
    {2144047984, 2414386, 2446293, 1776227},
    {2098663662, 1877125, 1877129, -1630645},
    {2083150757, 1877126, 1877123, 1630643},
    {2142953285, 2414393, 2446294, 1776224},
    {2146991361, 1389299, 2375268, 2195975},
    {2132345003, 2811579, 2305508, 1658823},
    {2142796139, 2768017, 1072774, 1542938},
    {2147090456, 2483431, 2343114, -1529341},
    {2146832175, 1708144, 2518867, -1255595},
    {2135181489, 2090116, 2085479, -1774975},
    {2147406198, 1881177, 1680362, 1928430},
    {2138447905, 1113627, 1118344, 1246492},
    {2147277042, 1466715, 1466585, 1149007},
    {2147479939, 1485082, 1497456, 1149007},
    {2147479351, 1372955, 1207054, 1674551},
    {2147483644, 1206408, 1359388, 1318931},
    {2147483647, 1277649, 1342701, 1377710},
    {2147483647, 46306, 46342, 46342},
    {2147483647, 1, 1, 1},
    {10, 3, 4, 6},
};

void fast(benchmark::State& state, TaskValues t) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(dravochk::least_remainder(t.S, t.X, t.Y, t.Z));
    }
}

void exhaustive(benchmark::State& state, TaskValues t) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(dravochk::reference::exhaustive(t.S, t.X, t.Y, t.Z));
    }
}

std::string name_of(const char* kind, TaskValues t) {
    return std::string(kind) + "/" + std::to_string(t.S) + " " + std::to_string(t.X) + " " +
           std::to_string(t.Y) + " " + std::to_string(t.Z);
}

} // namespace

int main(int argc, char** argv) {
    for (const TaskValues& t : both) {
        benchmark::RegisterBenchmark(name_of("fast", t).c_str(), fast, t)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(name_of("exhaustive", t).c_str(), exhaustive, t)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    for (const TaskValues& t : hardest) {
        benchmark::RegisterBenchmark(name_of("fast", t).c_str(), fast, t)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
