#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/judge.hpp"
#include "kit/generate.hpp"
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
    {"10 3 4 6\n", {"Y=0..3", "Y=5..6"}, false, 5, "Y=5..6"}, // the later range holds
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

// The same tasks on every platform and standard library: a fingerprint of seed 1's whole set,
// which every build (64-bit, 32-bit, static, Windows) must reproduce. A deliberate change to
// the generator changes it; update it then.
TEST(Generate, SeedOneIsTheSameEverywhere) {
    std::uint64_t hash = 14695981039346656037U; // FNV-1a
    for (const GeneratedTest& test : generate_tests(1, Constraints{}).tests) {
        for (const char c :
             test.name + " " + canonical_line(test.task) + canonical_line(test.answer)) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211U;
        }
    }
    EXPECT_EQ(hash, 7592999153268009048U);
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
            EXPECT_EQ(set.tests.size() + set.skipped.size(), generate_tests(seed, {}).tests.size())
                << "every kind is either written or reported as skipped";
        }
    }
}

TEST(Generate, TestsHitWhatTheyTarget) {
    const TestSet set = generate_tests(1, Constraints{});
    EXPECT_TRUE(set.skipped.empty());
    for (const GeneratedTest& test : set.tests) {
        const auto& [S, X, Y, Z] = test.task;
        const std::string& name = test.name;
        if (name == "overflow-pair-sum") {
            EXPECT_GT(std::int64_t{X} + Y, INT32_MAX);
            EXPECT_LE(X, S);
            EXPECT_LE(Y, S);
        } else if (name == "overflow-twice-x") {
            EXPECT_GT(2 * std::int64_t{X}, INT32_MAX);
            EXPECT_LE(X, S);
        } else if (name == "z-is-min") {
            EXPECT_EQ(Z, INT32_MIN);
        } else if (name == "s-is-min") {
            EXPECT_EQ(S, INT32_MIN);
        } else if (name.rfind("negative-z", 0) == 0) {
            EXPECT_LT(Z, 0);
        } else if (name == "prices-above-s") {
            EXPECT_GT(std::min({X, Y, Z}), S);
        } else if (name == "common-divisor") {
            EXPECT_GT(test.answer[3], 0) << "the divisor leaves a remainder";
        } else if (name == "slow-exhaustive") {
            EXPECT_GT(test.answer[3], 0) << "an early stop at 0 must not save the loop";
            EXPECT_GE((std::int64_t{S} / X) * (S / Y), 10000000000);
        }
    }
}

} // namespace
} // namespace dravochk
