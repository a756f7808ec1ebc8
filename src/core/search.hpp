#pragma once

#include <cstdint>
#include <optional>

namespace dravochk {

// Counts that leave the least remainder, in the task's own order: `i` items at `X`, `j` at `Y`,
// and `k` = T / Z (truncated, so negative when `Z` < 0), where T = S - i*X - j*Y.
struct Counts {
    std::int32_t i = 0;
    std::int32_t j = 0;
    std::int32_t k = 0;
};

struct LeastRemainder {
    // The least of T - (T / Z) * Z over all i, j >= 0 with T = S - i*X - j*Y >= 0; `S` itself
    // when no such pair exists (S < 0).
    std::int32_t min = 0;
    std::optional<Counts> witness; // absent exactly when S < 0
};

// Whether the least remainder is defined: any S < 0, or S >= 0 with X > 0, Y > 0 and Z != 0.
bool searchable(std::int32_t S, std::int32_t X, std::int32_t Y, std::int32_t Z);

// Exact for every searchable task in the 32-bit range, in constant memory and a few thousand
// steps at worst. Nothing when the task is not searchable.
std::optional<LeastRemainder> least_remainder(std::int32_t S, std::int32_t X, std::int32_t Y,
                                              std::int32_t Z);

// The work a search did: lines scanned, rounds of the recursion along them, and values tried one
// by one. For finding the hardest tasks (bench/) and for showing which way a test goes; the
// result is the same as without it.
struct SearchWork {
    std::int64_t lines = 0;
    std::int64_t rounds = 0;
    std::int64_t values = 0;
};
std::optional<LeastRemainder> least_remainder(std::int32_t S, std::int32_t X, std::int32_t Y,
                                              std::int32_t Z, SearchWork& work);

} // namespace dravochk
