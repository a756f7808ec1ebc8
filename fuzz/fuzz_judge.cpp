// Any pair of files, given as one input split at the first '|': the judgement must not crash,
// and every verdict must follow from an independent recomputation: exact remainders in 128 bits,
// and the least remainder by exhaustive search or shortest paths where those are affordable.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/explain.hpp"
#include "core/judge.hpp"
#include "support/reference.hpp"

namespace {

// Wide enough for S - NX*X - NY*Y - NZ*Z without any care; an extension, hence the marker.
__extension__ typedef __int128 wide;

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "disagreement: %s\n", what);
        std::abort();
    }
}

// The least remainder when an independent method can afford it.
std::optional<std::int64_t> independent_min(std::int64_t S, std::int64_t X, std::int64_t Y,
                                            std::int64_t Z) {
    if (S < 0) {
        return S;
    }
    const std::int64_t zabs = Z < 0 ? -Z : Z;
    if ((S / X + 1) * (S / Y + 1) <= 200000) {
        return dravochk::reference::exhaustive(S, X, Y, Z);
    }
    std::array<std::int64_t, 3> p{X, Y, zabs};
    std::sort(p.begin(), p.end());
    if (p[0] <= 20000) {
        return dravochk::reference::by_residues(S, p[0], p[1], p[2]);
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t bar = input.find('|');
    const std::string_view task_text = input.substr(0, bar);
    const std::string_view answer_text =
        bar == std::string_view::npos ? std::string_view() : input.substr(bar + 1);

    const dravochk::ReadResult task = dravochk::read_quad(task_text);
    const dravochk::ReadResult answer = dravochk::read_quad(answer_text);
    const dravochk::Judgement judgement = dravochk::judge(task, answer);
    const std::string_view line = dravochk::verdict_line(judgement.verdict);
    check(line == "OK!!!\n" || line == "Error:Wrong remaining sum!\n" ||
              line == "Error:Remaining sum not minimal!\n" || line == "Error:Bad task file!\n",
          "not one of the four lines");

    // The front-ends' explanation must tell the same story, in one line.
    const dravochk::Explanation explanation = dravochk::explain(task, answer);
    check(explanation.verdict == judgement.verdict, "explanation and verdict differ");
    check(!explanation.message.empty() &&
              explanation.message.find_first_of("\r\n") == std::string::npos &&
              !explanation.judges_message.empty() &&
              explanation.judges_message.find_first_of("\r\n") == std::string::npos,
          "explanation is not one line");
    if (judgement.verdict == dravochk::Verdict::not_minimal) {
        // What contestants read names the stated remainder and no other number.
        std::string rest = explanation.message;
        const std::string stated = std::to_string(answer.values[3]);
        const std::size_t at = rest.find(stated);
        check(at != std::string::npos, "a contestant's message without the stated remainder");
        rest.erase(at, stated.size());
        check(rest.find_first_of("0123456789") == std::string::npos,
              "a contestant's message names more than the stated remainder");
    } else {
        check(explanation.message == explanation.judges_message,
              "the judges told more than the contestant without a better answer to hide");
    }

    using dravochk::Verdict;
    if (!task.ok()) {
        check(judgement.verdict == Verdict::bad_task, "unreadable task not blamed on the task");
        return 0;
    }
    const std::int64_t S = task.values[0];
    const std::int64_t X = task.values[1];
    const std::int64_t Y = task.values[2];
    const std::int64_t Z = task.values[3];
    if (S >= 0 && (X <= 0 || Y <= 0 || Z == 0)) {
        check(judgement.verdict == Verdict::bad_task, "unsearchable task not blamed on the task");
        return 0;
    }
    check(judgement.verdict != Verdict::bad_task, "a valid task blamed");
    if (!answer.ok()) {
        check(judgement.verdict == Verdict::wrong_sum, "malformed answer not a wrong sum");
        return 0;
    }
    const wide left = wide{S} - wide{answer.values[0]} * X - wide{answer.values[1]} * Y -
                      wide{answer.values[2]} * Z;
    const std::int64_t R = answer.values[3];
    if (left != R) {
        check(judgement.verdict == Verdict::wrong_sum, "inconsistent counts not a wrong sum");
        return 0;
    }
    check(judgement.verdict != Verdict::wrong_sum, "consistent counts called a wrong sum");
    const std::optional<std::int64_t> min = independent_min(S, X, Y, Z);
    if (min) {
        check((judgement.verdict == Verdict::accepted) == (R == *min),
              "acceptance differs from the independent least remainder");
    } else if (judgement.verdict == Verdict::accepted) {
        check(R >= 0 && R <= S, "accepted a remainder that no choice can leave");
    }
    return 0;
}
