#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/reader.hpp"
#include "core/search.hpp"

namespace dravochk {

enum class Verdict : std::uint8_t {
    accepted,    // the counts leave the stated remainder, and it is the least
    wrong_sum,   // the counts do not leave the stated remainder, or the answer is unusable
    not_minimal, // consistent, but the stated remainder is not the least
    bad_task,    // the task file is broken: the judges' fault, never the solver's
};

// The verdict line, "\n" included; its length is the exit status.
constexpr std::string_view verdict_line(Verdict verdict) {
    switch (verdict) {
    case Verdict::accepted:
        return "OK!!!\n";
    case Verdict::wrong_sum:
        return "Error:Wrong remaining sum!\n";
    case Verdict::not_minimal:
        return "Error:Remaining sum not minimal!\n";
    case Verdict::bad_task:
        break;
    }
    return "Error:Bad task file!\n";
}

// An integer that needs more than 64 bits: S - NX*X - NY*Y - NZ*Z reaches about +-3 * 2^62.
// Kept as sign and magnitude, which is exact up to +-(2^64 - 1).
struct Exact {
    bool negative = false;
    std::uint64_t magnitude = 0;

    bool operator==(std::int64_t value) const;
    bool operator!=(std::int64_t value) const { return !(*this == value); }
};

// S - NX*X - NY*Y - NZ*Z, exactly.
Exact remainder_left(const std::array<std::int32_t, 4>& task,
                     const std::array<std::int32_t, 4>& answer);

struct Task {
    std::int32_t S = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Z = 0;
    LeastRemainder least;
};

// The task to judge against, or nothing when the task file is broken: unreadable, fewer than
// four integers, or values the least remainder is not defined for.
std::optional<Task> make_task(const ReadResult& task_file);

struct Judgement {
    Verdict verdict = Verdict::wrong_sum;
    std::optional<Exact> left; // what the answer's counts really leave, when the answer was read
};

// Consistency is tested before minimality; an answer file that does not give four integers
// shows no consistent counts and remainder, so it is a wrong sum.
Judgement judge(const Task& task, const ReadResult& answer_file);

// Both steps at once, for callers that hold both files' results.
Judgement judge(const ReadResult& task_file, const ReadResult& answer_file);

// The checker's decision. A broken task is reported before anything about the answer, so
// `read_answer()`, which gives the answer file's result, is called only when there is a task to
// judge it against: an answer that is never needed is never read. Nothing when either file
// failed for want of the checker's own resources (ReadError::system_fault): that is the
// judging machine's fault, and no verdict may blame a file for it.
template <typename ReadAnswer>
std::optional<Verdict> decide(const ReadResult& task_file, const ReadAnswer& read_answer) {
    if (task_file.error == ReadError::system_fault) {
        return std::nullopt;
    }
    const std::optional<Task> task = make_task(task_file);
    if (!task) {
        return Verdict::bad_task;
    }
    const ReadResult answer_file = read_answer();
    if (answer_file.error == ReadError::system_fault) {
        return std::nullopt;
    }
    return judge(*task, answer_file).verdict;
}

} // namespace dravochk
