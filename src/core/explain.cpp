/*
 * Puts a judgement into words: from the results of reading the task and answer files it builds a
 * verdict, an outcome and the messages that go with them. explain_plainly() returns at the first
 * obstacle (task unread, task unusable, answer lost to a system fault) and otherwise calls judge()
 * and phrases what it found. Read failures of both files go through describe_failure(), so they
 * are worded alike.
 */
#include "core/explain.hpp"

#include <array>
#include <cstring>
#include <optional>

namespace dravochk {

// Digits come out lowest first, so each goes in at the front: 120 grows as 0, 20, 120. The body
// runs once even for 0, and a zero marked negative prints without a sign.
std::string to_string(const Exact& value) {
    std::string digits;
    std::uint64_t rest = value.magnitude;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + rest % 10));
        rest /= 10;
    } while (rest != 0);
    if (value.negative && value.magnitude != 0) {
        digits.insert(digits.begin(), '-');
    }
    return digits;
}

std::string quoted(std::string_view bytes) {
    static constexpr std::string_view hex = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : bytes) {
        // Plain char may be signed: 0xff would then be -1, and the shift below would give a
        // negative index into hex.
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += c;
            break;
        default:
            if (byte >= 0x20 && byte < 0x7f) {
                out += c;
            } else {
                out += "\\x";
                out += hex[byte >> 4U];
                out += hex[byte & 0xfU];
            }
        }
    }
    return out + "\"";
}

namespace {

// Both in file order, since ReadResult::integer is the index into them.
constexpr std::array<std::string_view, 4> task_names = {"S", "X", "Y", "Z"};
constexpr std::array<std::string_view, 4> answer_names = {"NX", "NY", "NZ", "R"};

// The system's own words for an error number. Every program has one thread, so the buffer that
// strerror() may share between calls is safe.
std::string system_reason(int error) {
    return error != 0 ? std::strerror(error) // NOLINT(concurrency-mt-unsafe)
                      : "unknown error";
}

// Quoted, and marked when it is only the start of what stood there.
std::string excerpt(const Excerpt& bytes) {
    // The dots stand outside the closing quote, so they cannot be taken for bytes of the file.
    return quoted(bytes.view()) + (bytes.cut ? "..." : "");
}

std::string describe_failure(const ReadResult& read, std::string_view file,
                             const std::array<std::string_view, 4>& names) {
    const std::string at = " at byte " + std::to_string(read.offset);
    // Built before the switch, so read.integer must be 0 to 3 even for errors that do not use it.
    // It counts from 0 and the text from 1: task "5 7 x" fails with integer 2 at offset 4, which
    // reads as task integer 3 (Y) at byte 4.
    const std::string which = std::string(file) + " integer " + std::to_string(read.integer + 1) +
                              " (" + std::string(names[static_cast<std::size_t>(read.integer)]) +
                              ")" + at;
    switch (read.error) {
    case ReadError::none:
        break;
    case ReadError::cannot_open:
        return std::string(file) + " file cannot be opened";
    case ReadError::read_failed:
        return std::string(file) + " file: read error" + at;
    case ReadError::system_fault:
        return std::string(file) + " file cannot be read" + (read.offset != 0 ? at : "") + ": " +
               system_reason(read.system_error) + " (the judging machine's fault, not the file's)";
    case ReadError::end_of_input:
        // Here read.integer is how many were completed, so nothing is added: "5 7" ends after 2 of
        // 4 integers at byte 3.
        return std::string(file) + " ends after " + std::to_string(read.integer) +
               " of 4 integers" + at;
    case ReadError::no_digits:
        return which + " is not an integer: " + excerpt(read.excerpt);
    case ReadError::out_of_range:
        return which + " is out of the 32-bit range: " + excerpt(read.excerpt);
    }
    return std::string(file) + " is malformed";
}

std::string counts(std::int32_t i, std::int32_t j, std::int32_t k) {
    return "counts " + std::to_string(i) + " " + std::to_string(j) + " " + std::to_string(k);
}

std::string numbers(const std::array<std::int32_t, 4>& v) {
    return std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + " " +
           std::to_string(v[3]);
}

// Sets `judges_message` only where it says more than `message`.
Explanation explain_plainly(const ReadResult& task_file, const ReadResult& answer_file) {
    // Starts as bad_task in both verdict and outcome, so the returns for a broken task set just
    // the message, and a system fault there changes the outcome but not the verdict.
    Explanation out;
    // In the order the checker meets them: the task's faults before anything about the answer.
    if (!task_file.ok()) {
        if (task_file.error == ReadError::system_fault) {
            out.outcome = Outcome::system_fault;
        }
        out.message = describe_failure(task_file, "task", task_names);
        return out;
    }
    const std::optional<Task> task = make_task(task_file);
    // The read succeeded, so make_task() can fail here only because least_remainder() gives
    // nothing for these values.
    if (!task) {
        out.message = "task " + numbers(task_file.values) +
                      " has no least remainder: with S >= 0, X and Y must be positive and Z "
                      "non-zero";
        return out;
    }
    // Has to precede judge(), which turns any unread answer into wrong_sum and would blame the
    // contestant for the machine's fault.
    if (answer_file.error == ReadError::system_fault) {
        out.outcome = Outcome::system_fault;
        out.message = describe_failure(answer_file, "answer", answer_names);
        return out;
    }
    const Judgement judgement = judge(*task, answer_file);
    out.verdict = judgement.verdict;
    if (!answer_file.ok()) {
        out.outcome = Outcome::malformed_answer;
        out.message = describe_failure(answer_file, "answer", answer_names);
        return out;
    }

    const auto& a = answer_file.values;
    const std::int32_t R = a[3];
    const std::int32_t min = task->least.min;
    const std::string theirs = counts(a[0], a[1], a[2]);
    // S < 0 has no witness: nothing can be bought, and the least remainder is S with no counts.
    const std::string best =
        task->least.witness
            ? counts(task->least.witness->i, task->least.witness->j, task->least.witness->k)
            : "counts 0 0 0";
    switch (judgement.verdict) {
    case Verdict::accepted:
        out.outcome = Outcome::accepted;
        out.message = theirs + " leave " + std::to_string(R) + ", the least remainder";
        break;
    case Verdict::wrong_sum:
        out.outcome = Outcome::wrong_answer;
        // An answer that was read has left set, so the default is not used. With task 10 3 4 5,
        // answer 1 1 0 2 gives "counts 1 1 0 leave 3, not the stated 2".
        out.message = theirs + " leave " + to_string(judgement.left.value_or(Exact{})) +
                      ", not the stated " + std::to_string(R);
        break;
    case Verdict::not_minimal:
        out.outcome = Outcome::wrong_answer;
        // The answer's counts do leave R: only the judges learn which counts do better.
        if (R > min) {
            out.message =
                "remainder " + std::to_string(R) + " is not the least: a smaller one is reachable";
            out.judges_message = "remainder " + std::to_string(R) + " is not the least: " + best +
                                 " leave " + std::to_string(min);
        } else {
            // Counts that overspend land here: for task 10 3 4 5, counts 1 1 1 leave -2, which
            // agrees with a stated -2 yet is below the least, 0.
            out.message = "remainder " + std::to_string(R) + " is below the least remainder";
            out.judges_message = "remainder " + std::to_string(R) +
                                 " is below the least remainder " + std::to_string(min) +
                                 ", which " + best + " leave";
        }
        break;
    case Verdict::bad_task:
        break;
    }
    return out;
}

} // namespace

Explanation explain(const ReadResult& task_file, const ReadResult& answer_file) {
    Explanation out = explain_plainly(task_file, answer_file);
    // Empty means explain_plainly() had nothing to add for the judges, so both get the same line.
    if (out.judges_message.empty()) {
        out.judges_message = out.message;
    }
    return out;
}

} // namespace dravochk
