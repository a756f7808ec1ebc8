/*
 * Checks an answer against a task in exact integer arithmetic. make_task() works out the least
 * remainder once and stores it in the Task; judge() then compares the stated R with what
 * remainder_left() says the counts leave, and after that with the stored least.
 */
#include "core/judge.hpp"

namespace dravochk {

namespace {

std::uint64_t magnitude_of(std::int64_t value) {
    // Negating in unsigned arithmetic is defined for every value, INT64_MIN included.
    return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                     : static_cast<std::uint64_t>(value);
}

} // namespace

// Zero equals 0 whatever its sign flag. A magnitude above 2^63 matches no std::int64_t, so nothing
// has to be narrowed to compare.
bool Exact::operator==(std::int64_t value) const {
    if (magnitude == 0) {
        return value == 0;
    }
    return negative == (value < 0) && magnitude == magnitude_of(value);
}

Exact remainder_left(const std::array<std::int32_t, 4>& task,
                     const std::array<std::int32_t, 4>& answer) {
    // Positive and negative terms are summed apart. Each term is at most 2^62 in magnitude
    // (a product of two 32-bit values), so S plus three of them stays below 2^64 on either side.
    const std::int64_t S = task[0];
    const std::array<std::int64_t, 4> terms = {S, -(std::int64_t{answer[0]} * task[1]),
                                               -(std::int64_t{answer[1]} * task[2]),
                                               -(std::int64_t{answer[2]} * task[3])};
    std::uint64_t plus = 0;
    std::uint64_t minus = 0;
    for (const std::int64_t term : terms) {
        if (term < 0) {
            minus += magnitude_of(term);
        } else {
            plus += magnitude_of(term);
        }
    }
    // Taking the smaller side from the larger avoids wrapping: task 10 3 4 5 with counts 1 1 1 has
    // plus 10 and minus 12, giving {true, 2}, that is -2.
    return plus >= minus ? Exact{false, plus - minus} : Exact{true, minus - plus};
}

std::optional<Task> make_task(const ReadResult& task_file) {
    if (!task_file.ok()) {
        return std::nullopt;
    }
    const auto& v = task_file.values;
    const std::optional<LeastRemainder> least = least_remainder(v[0], v[1], v[2], v[3]);
    if (!least) {
        return std::nullopt;
    }
    return Task{v[0], v[1], v[2], v[3], *least};
}

Judgement judge(const Task& task, const ReadResult& answer_file) {
    Judgement judgement;
    if (!answer_file.ok()) {
        judgement.verdict = Verdict::wrong_sum;
        return judgement;
    }
    const std::int32_t R = answer_file.values[3];
    judgement.left = remainder_left({task.S, task.X, task.Y, task.Z}, answer_file.values);
    // A right R does not save wrong counts: for task 10 3 4 5, the counts of answer 1 1 0 0 leave
    // 3, so it is wrong_sum although 0 is the least.
    if (*judgement.left != R) {
        judgement.verdict = Verdict::wrong_sum;
    } else if (R != task.least.min) {
        judgement.verdict = Verdict::not_minimal;
    } else {
        judgement.verdict = Verdict::accepted;
    }
    return judgement;
}

// Unlike decide(), this has no separate result for a system fault: in the task it gives bad_task,
// in the answer wrong_sum.
Judgement judge(const ReadResult& task_file, const ReadResult& answer_file) {
    const std::optional<Task> task = make_task(task_file);
    if (!task) {
        return Judgement{Verdict::bad_task, std::nullopt};
    }
    return judge(*task, answer_file);
}

} // namespace dravochk
