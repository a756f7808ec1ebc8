#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/validate.hpp"

namespace dravochk {

// An accepted answer, NX NY NZ R, for a task the checker can judge: the search's witness of the
// least remainder, or buying nothing when S < 0. Nothing when the task cannot be judged.
std::optional<std::array<std::int32_t, 4>>
reference_answer(const std::array<std::int32_t, 4>& task);

// splitmix64: small, fast and the same on every platform and standard library, which the
// standard distributions are not.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform in [lo, hi], lo <= hi.
    std::int64_t between(std::int64_t lo, std::int64_t hi);

  private:
    std::uint64_t state_;
};

struct GeneratedTest {
    std::string name;   // such as "greedy-large", unique in its set
    std::string target; // the mistake it is aimed at, or what it is when it is a plain draw
    std::array<std::int32_t, 4> task{};
    std::array<std::int32_t, 4> answer{};
    bool sample = false; // small enough to show contestants
    // Drawn from the allowed ranges alone, because no task within the constraints hits the
    // kind's target; its name is then "plain-" and the kind's, and it aims at no mistake.
    bool plain = false;
    // The task's value of each feature of the structure model, such as "s=large x=root ...".
    std::string features;
};

// A set has at most this many tests: Hydro, the strictest judging system here, takes no more.
constexpr std::size_t most_tests = 100;

// The file name, without extension, of the number-th of `count` tests (from 1) named `name`:
// the number padded with zeros to the digits of `count`, two at least, so that the names sort in
// the set's order, as judging systems sort them ("100-slow-exhaustive" would sort before
// "11-..." beside two-digit numbers).
std::string numbered_name(std::size_t number, std::size_t count, const std::string& name);

struct TestSet {
    std::vector<GeneratedTest> tests;
    // Kinds left out: the constraints leave no task for them that is not already in the set.
    std::vector<std::string> skipped;
    // Kinds whose plain draw had no pair of feature values that other tests lack: left out.
    std::vector<std::string> dropped;
    // Kinds left out because another test, named second, meets their target too, and theirs
    // had nothing that the others lack.
    std::vector<std::pair<std::string, std::string>> met;
    // Pairs of feature values and combinations of corner classes that no test has, since covering
    // tests went to keep the set within `most_tests` when the covering could not (no seed of 1 to
    // 40 needs it).
    std::vector<std::string> uncovered;
};

// The same set for the same seed and constraints on every platform. Every task is one the
// checker can judge, lies within the constraints and stands in the set once.
TestSet generate_tests(std::uint64_t seed, const Constraints& constraints);

} // namespace dravochk
