#pragma once
// The pure half of dravochk-stress: the tasks it tries, and how it makes a failing task plainer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "kit/generate.hpp"
#include "kit/validate.hpp"

namespace dravochk {

// Tasks within the constraints, each one the checker can judge: the generator's kinds of tests,
// draws placed against the task's structure and plain draws, in turn. The same seed gives the
// same tasks.
class StressTasks {
  public:
    StressTasks(std::uint64_t seed, const Constraints& constraints);
    // Nothing when the constraints seem to leave no task the checker can judge.
    std::optional<std::array<std::int32_t, 4>> next();

  private:
    Rng rng_;
    Constraints constraints_;
    std::size_t turn_ = 0;
};

// Whether `a` is plainer than `b`: fewer digits in all, then smaller values, then fewer signs.
bool plainer(const std::array<std::int32_t, 4>& a, const std::array<std::int32_t, 4>& b);

// Tasks plainer than `task`, within the constraints and judgeable, none twice: first, plainest
// first, one value changed (to each constant from -9 to 9, fewer digits, half, one less, its
// leading digits, rounded, its size without the sign, another value of the task) and all four
// divided by the same factor or rounded to one or two significant digits; then, plainest first,
// two values at constants from -5 to 5 together.
std::vector<std::array<std::int32_t, 4>> plainer_tasks(const std::array<std::int32_t, 4>& task,
                                                       const Constraints& constraints);

} // namespace dravochk
