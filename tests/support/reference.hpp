#pragma once

// Independent ways to find the least remainder, for tests and benchmarks only.

#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

namespace dravochk::reference {

// Tries every pair (i, j) with i*X + j*Y <= S and takes as many of the third kind as fit,
// exactly as the task defines the least remainder. Exact in 64 bits; only for tasks it can finish.
inline std::int64_t exhaustive(std::int64_t S, std::int64_t X, std::int64_t Y, std::int64_t Z) {
    std::int64_t min = S;
    for (std::int64_t i = 0; i * X <= S; ++i) {
        for (std::int64_t j = 0; i * X + j * Y <= S; ++j) {
            const std::int64_t T = S - i * X - j * Y;
            const std::int64_t R = T - (T / Z) * Z;
            if (R < min) {
                min = R;
            }
        }
    }
    return min;
}

// Shortest paths over the residues modulo the price `a`: dist[r] is the least sum of items at
// `b` and `c` that is r modulo a. Then every reachable sum is dist[r] + t*a. Needs S >= 0 and
// a, b, c >= 1; costs O(a log a).
inline std::int64_t by_residues(std::int64_t S, std::int64_t a, std::int64_t b, std::int64_t c) {
    const auto n = static_cast<std::size_t>(a);
    std::vector<std::int64_t> dist(n, std::numeric_limits<std::int64_t>::max());
    using Entry = std::pair<std::int64_t, std::size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    dist[0] = 0;
    queue.emplace(0, 0);
    while (!queue.empty()) {
        const auto [d, r] = queue.top();
        queue.pop();
        if (d != dist[r]) {
            continue;
        }
        for (const std::int64_t step : {b, c}) {
            const auto next = static_cast<std::size_t>((static_cast<std::int64_t>(r) + step) % a);
            if (d + step < dist[next]) {
                dist[next] = d + step;
                queue.emplace(d + step, next);
            }
        }
    }
    std::int64_t best = 0;
    for (const std::int64_t d : dist) {
        if (d <= S) {
            const std::int64_t reach = d + (S - d) / a * a;
            best = reach > best ? reach : best;
        }
    }
    return S - best;
}

} // namespace dravochk::reference
