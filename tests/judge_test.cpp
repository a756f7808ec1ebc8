#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "core/explain.hpp"
#include "core/judge.hpp"

namespace dravochk {
namespace {

struct JudgeCase {
    const char* task;
    const char* answer;
    Verdict verdict;
};

const JudgeCase judge_cases[] = {
    {"10 3 4 6", "0 1 1 0", Verdict::accepted},
    {"10 3 4 6", "2 1 0 0", Verdict::accepted},     // other counts, the same remainder
    {"10 3 4 6", "-2 4 0 0", Verdict::accepted},    // negative counts are not judged by sign
    {"10 3 4 6", "1 0 1 1", Verdict::not_minimal},  // consistent but not least
    {"10 3 4 6", "3 0 0 0", Verdict::wrong_sum},    // least remainder stated, counts leave 1
    {"10 3 4 6", "4 0 0 -2", Verdict::not_minimal}, // over-spending is consistent, below min
    {"10 3 4 6", "0 1 1 1", Verdict::wrong_sum},    // consistency is tested first
    {"2 3 4 6", "0 0 0 2", Verdict::accepted},
    {"2 3 4 6", "0 0 0 0", Verdict::wrong_sum},
    {"-5 3 4 6", "0 0 0 -5", Verdict::accepted},
    {"-5 0 0 0", "0 0 0 -5", Verdict::accepted}, // S < 0 needs no usable prices
    {"0 3 4 6", "0 0 0 0", Verdict::accepted},
    {"10 3 4 -6", "0 1 -1 0", Verdict::accepted},

    // Products that wrap around 32 bits must not make counts look consistent.
    {"0 2 3 5", "-2147483648 0 0 0", Verdict::wrong_sum},  // -2^31 * 2 wraps to 0
    {"10 3 4 6", "-1431655762 0 0 0", Verdict::wrong_sum}, // 3 * that wraps to 10
    {"2147483647 2147483647 2147483647 -2147483648", "-2147483648 -2147483648 2147483647 0",
     Verdict::wrong_sum}, // beyond 64 bits
    {"10 3 4 6", "2147483647 -2147483648 2147483647 -2147483648", Verdict::wrong_sum},

    // A broken answer is a wrong sum.
    {"10 3 4 6", "", Verdict::wrong_sum},
    {"10 3 4 6", "0 1 1", Verdict::wrong_sum},
    {"10 3 4 6", "0 1 1 x", Verdict::wrong_sum},
    {"10 3 4 6", "0 1 1 4294967296", Verdict::wrong_sum},

    // A broken task is the judges' fault, whatever the answer.
    {"", "0 1 1 0", Verdict::bad_task},
    {"10 3 4", "0 1 1 0", Verdict::bad_task},
    {"10 3 4 6x", "0 1 1 0", Verdict::accepted}, // text after the fourth integer is not read
    {"10 3 4 2147483648", "0 1 1 0", Verdict::bad_task},
    {"10 0 4 6", "0 1 1 0", Verdict::bad_task},
    {"10 3 -4 6", "", Verdict::bad_task},
    {"10 3 4 0", "0 0 0 10", Verdict::bad_task},
    {"0 3 4 0", "0 0 0 0", Verdict::bad_task},
};

TEST(Judge, VerdictTable) {
    for (const JudgeCase& c : judge_cases) {
        EXPECT_EQ(judge(read_quad(c.task), read_quad(c.answer)).verdict, c.verdict)
            << '"' << c.task << "\" / \"" << c.answer << '"';
    }
}

// The programs' decision agrees with the table, and never reads an answer it does not need.
TEST(Judge, DecideReadsTheAnswerOnlyForAGoodTask) {
    for (const JudgeCase& c : judge_cases) {
        int reads = 0;
        const std::optional<Verdict> verdict = decide(read_quad(c.task), [&] {
            ++reads;
            return read_quad(c.answer);
        });
        EXPECT_EQ(verdict, c.verdict) << '"' << c.task << "\" / \"" << c.answer << '"';
        EXPECT_EQ(reads, c.verdict == Verdict::bad_task ? 0 : 1) << '"' << c.task << '"';
    }
}

TEST(Judge, UnreadableFilesBlameTheirOwner) {
    const ReadResult task = read_quad("10 3 4 6");
    const ReadResult answer = read_quad("0 1 1 0");
    for (const ReadError error : {ReadError::cannot_open, ReadError::read_failed}) {
        EXPECT_EQ(judge(ReadResult::failure(error), answer).verdict, Verdict::bad_task);
        EXPECT_EQ(judge(task, ReadResult::failure(error)).verdict, Verdict::wrong_sum);
        EXPECT_EQ(judge(ReadResult::failure(error), ReadResult::failure(error)).verdict,
                  Verdict::bad_task);
    }
}

// A file that failed for want of the machine's resources gives no verdict at all, wherever it
// is met; a broken task is still reported first, and an answer never needed is never read.
TEST(Judge, SystemFaultGivesNoVerdict) {
    ReadResult fault = ReadResult::failure(ReadError::system_fault);
    fault.system_error = EMFILE;
    const ReadResult task = read_quad("10 3 4 6");
    const ReadResult answer = read_quad("0 1 1 0");
    const ReadResult broken = read_quad("10 0 4 6");
    const struct {
        const ReadResult& task;
        const ReadResult& answer;
        std::optional<Verdict> verdict;
        int reads;
        Outcome outcome;
    } cases[] = {
        {fault, answer, std::nullopt, 0, Outcome::system_fault},
        {task, fault, std::nullopt, 1, Outcome::system_fault},
        {broken, fault, Verdict::bad_task, 0, Outcome::bad_task},
        {fault, fault, std::nullopt, 0, Outcome::system_fault},
    };
    for (const auto& c : cases) {
        int reads = 0;
        EXPECT_EQ(decide(c.task,
                         [&] {
                             ++reads;
                             return c.answer;
                         }),
                  c.verdict);
        EXPECT_EQ(reads, c.reads);
        const Explanation explanation = explain(c.task, c.answer);
        EXPECT_EQ(explanation.outcome, c.outcome) << explanation.message;
        if (c.outcome == Outcome::system_fault) {
            EXPECT_NE(explanation.message.find(std::strerror(EMFILE)), std::string::npos)
                << explanation.message;
        }
    }
}

TEST(Judge, LinesAndTheirLengths) {
    EXPECT_EQ(verdict_line(Verdict::accepted), "OK!!!\n");
    EXPECT_EQ(verdict_line(Verdict::wrong_sum), "Error:Wrong remaining sum!\n");
    EXPECT_EQ(verdict_line(Verdict::not_minimal), "Error:Remaining sum not minimal!\n");
    EXPECT_EQ(verdict_line(Verdict::bad_task), "Error:Bad task file!\n");
    EXPECT_EQ(verdict_line(Verdict::accepted).size(), 6u);
    EXPECT_EQ(verdict_line(Verdict::wrong_sum).size(), 27u);
    EXPECT_EQ(verdict_line(Verdict::not_minimal).size(), 33u);
    EXPECT_EQ(verdict_line(Verdict::bad_task).size(), 21u);
}

TEST(Judge, RemainderLeftIsExact) {
    struct Case {
        std::array<std::int32_t, 4> task, answer;
        const char* left;
    };
    const std::int32_t mn = -2147483647 - 1;
    const std::int32_t mx = 2147483647;
    const Case cases[] = {
        {{10, 3, 4, 6}, {0, 1, 1, 0}, "0"},
        {{10, 3, 4, 6}, {3, 0, 0, 0}, "1"},
        {{0, 2, 3, 5}, {mn, 0, 0, 0}, "4294967296"},
        {{mx, mn, mn, mn}, {mn, mn, mn, 0}, "-13835058053134680065"}, // S - 3 * 2^62
        {{mn, mn, mn, mn}, {mx, mx, mx, 0}, "13835058046692229120"},  // -2^31 + 3(2^62 - 2^31)
        {{mn, mx, mx, mx}, {mx, mx, mx, 0}, "-13835058044544745475"},
        {{5, 1, 1, 1}, {5, 0, 0, 0}, "0"},
    };
    for (const Case& c : cases) {
        const Exact left = remainder_left(c.task, c.answer);
        EXPECT_EQ(to_string(left), c.left);
    }
    EXPECT_TRUE((Exact{false, 0} == 0));
    EXPECT_TRUE((Exact{true, 0} == 0));
    EXPECT_TRUE((Exact{true, 2147483648u} == mn));
    EXPECT_FALSE((Exact{false, 2147483648u} == mn));
    EXPECT_FALSE((Exact{false, 4294967296u} == 0));
}

// Contestants may read `message`: where the answer's remainder is not the least, only the
// judges' message names the least remainder and counts that leave it.
TEST(Explain, BetterAnswersOnlyForTheJudges) {
    struct Case {
        const char* task;
        const char* answer;
        const char* message;
        const char* judges; // null: the same as `message`
    };
    const Case cases[] = {
        {"10 3 4 6", "1 0 1 1", "remainder 1 is not the least: a smaller one is reachable",
         "remainder 1 is not the least: counts 2 1 0 leave 0"},
        {"10 3 4 6", "4 0 0 -2", "remainder -2 is below the least remainder",
         "remainder -2 is below the least remainder 0, which counts 2 1 0 leave"},
        {"-5 3 4 6", "-1 0 0 -2", "remainder -2 is not the least: a smaller one is reachable",
         "remainder -2 is not the least: counts 0 0 0 leave -5"},
        // The answer's own counts, and what they leave, are no one else's answer.
        {"10 3 4 6", "2 1 0 3", "counts 2 1 0 leave 0, not the stated 3", nullptr},
        {"10 3 4 6", "2 1 0 0", "counts 2 1 0 leave 0, the least remainder", nullptr},
        {"10 3 4 6", "0 1 x", "answer integer 3 (NZ) at byte 4 is not an integer: \"x\"", nullptr},
        {"10 0 4 6", "0 1 1 0",
         "task 10 0 4 6 has no least remainder: with S >= 0, X and Y must be positive and Z "
         "non-zero",
         nullptr},
    };
    for (const Case& c : cases) {
        const Explanation explanation = explain(read_quad(c.task), read_quad(c.answer));
        EXPECT_EQ(explanation.message, c.message) << c.task << " / " << c.answer;
        EXPECT_EQ(explanation.judges_message, c.judges != nullptr ? c.judges : c.message)
            << c.task << " / " << c.answer;
    }
}

} // namespace
} // namespace dravochk
