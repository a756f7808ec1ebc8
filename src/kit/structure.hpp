#pragma once
// A model of the task's structure: the features of a task that change how solutions behave, and
// the pairs of their values that a test set must cover. Each feature is computed from the task
// alone, so anything can compute it from a written .in: the generator, its tests, the stress
// finder.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dravochk {

struct FeatureInfo {
    const char* name;
    const char* about; // what it is, in a phrase
};

// The features, in a fixed order.
const std::vector<FeatureInfo>& features();

// The value of each feature of a task the checker can judge, in the order of features(): a short
// word such as "root" or "fails"; "-" where the feature means nothing for the task (a price's
// size against S when S < 0).
std::vector<std::string> task_features(const std::array<std::int32_t, 4>& task);

// Two features' values together, feature `first` < `second`.
struct FeaturePair {
    std::size_t first;
    std::string first_value;
    std::size_t second;
    std::string second_value;

    bool operator<(const FeaturePair& other) const;
    bool operator==(const FeaturePair& other) const;
};

// Every pair of feature values the task has, "-" left out.
std::vector<FeaturePair> feature_pairs(const std::vector<std::string>& values);

// "s=large & x=root".
std::string describe(const FeaturePair& pair);

// "s=large x=root ...": every feature's value, "-" ones left out.
std::string describe(const std::vector<std::string>& values);

// The corners of the 32-bit range where something is bought: tasks whose every value is an
// extreme, S one of 0, 1, 2^31 - 2, 2^31 - 1 and each price of size 1, 2, 3, 46341 (its square
// passes 2^31), 2^22 + 1 or 2^30 + 1 (a few hundred or two of it pass 2^31), 2^31 - 2, 2^31 - 1 or
// 2^31 (Z = -2^31). Such a task has a class on each of four corner factors: S (low, top), the
// cheapest and the dearest price's size (tiny, big, max, min) and the sign of Z.
// Its 3-way combinations of those classes, such as "s=top & cheapest=tiny & dearest=max"; none
// when some value is not at a corner.
std::vector<std::string> corner_triples(const std::array<std::int32_t, 4>& task);

} // namespace dravochk
