// Reads tasks "S X Y Z", one a line, and writes each as "S X Y Z R" with R its least remainder,
// from the checker's own search: the expected results tools/mutants.py compares solutions with.
// Exit status 1 at the first task that is not one of 32-bit values the search can judge.
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "core/search.hpp"

int main() {
    std::array<long long, 4> v{};
    while (std::scanf("%lld %lld %lld %lld", &v[0], &v[1], &v[2], &v[3]) == 4) {
        std::array<std::int32_t, 4> task{};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v[i] < std::numeric_limits<std::int32_t>::min() ||
                v[i] > std::numeric_limits<std::int32_t>::max()) {
                return 1;
            }
            task[i] = static_cast<std::int32_t>(v[i]);
        }
        const auto least = dravochk::least_remainder(task[0], task[1], task[2], task[3]);
        if (!least) {
            return 1;
        }
        std::printf("%lld %lld %lld %lld %lld\n", v[0], v[1], v[2], v[3],
                    static_cast<long long>(least->min));
    }
    return 0;
}
