/*
 * Parses the ranges a caller sets for S, X, Y and Z, and checks that a test input is one line of
 * four canonical integers that keeps to them. Bytes go through a state machine one at a time,
 * which stops at the first fault and records its offset and a reason. What depends on the whole
 * task, whether the search can handle it and whether it fits the ranges, waits until the input has
 * ended. validate_task runs the sequence for input already in memory: build a reader with the
 * constraints, feed it, then call finish once the bytes are all in.
 */
#include "kit/validate.hpp"

#include <utility>

#include "core/search.hpp"

namespace dravochk {
namespace {

constexpr std::array<char, 4> names = {'S', 'X', 'Y', 'Z'};
constexpr std::uint64_t max_magnitude = std::uint64_t{1} << 31U; // of -2^31

// The index must be 0 to 3, as nothing here checks it.
std::string name_of(int index) {
    std::string name;
    name.push_back(names[static_cast<std::size_t>(index)]);
    return name;
}

// A byte as a reader can see it: printable ASCII in quotes, anything else in hex.
std::string show_byte(unsigned char byte) {
    if (byte == '\n') {
        return "a line end";
    }
    if (byte == '\r') {
        return "a carriage return (byte 0x0d)";
    }
    if (byte >= 0x20 && byte < 0x7f) {
        return std::string("'") + static_cast<char>(byte) + "'";
    }
    static constexpr std::string_view hex = "0123456789abcdef";
    return std::string("byte 0x") + hex[byte >> 4U] + hex[byte & 0xfU];
}

// An argument as it may be shown in a message: printable ASCII only.
std::string shown(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        out += byte >= 0x20 && byte < 0x7f ? c : '?';
    }
    return out + "\"";
}

// A whole string as one canonical integer in the 32-bit range.
std::optional<std::int32_t> parse_canonical(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // Ten digits are enough for 2147483648, and the cap keeps the sum below far from 64-bit
    // overflow. The sign is already gone here, so a lone "-" counts as empty, and "-0" is refused
    // while "0" passes.
    if (text.empty() || text.size() > 10 ||
        (text.front() == '0' && (text.size() > 1 || negative))) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    if (magnitude > (negative ? max_magnitude : max_magnitude - 1)) {
        return std::nullopt;
    }
    // Negated in 64 bits, because 2147483648 does not fit in an int32_t before the sign is
    // applied.
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::string describe(const Range& range, int index) {
    return name_of(index) + "=" + std::to_string(range.lo) + ".." + std::to_string(range.hi);
}

} // namespace

// Looks at the ranges alone. A task can pass here and still be one the search cannot take, which
// is why usable() in stress.cpp also asks searchable().
bool Constraints::admits(const std::array<std::int32_t, 4>& task) const {
    for (std::size_t i = 0; i < task.size(); ++i) {
        if (!ranges[i].contains(task[i])) {
            return false;
        }
    }
    return true;
}

// Returns nothing on success and a message on failure. The constraints are written after the last
// check, so a refused argument leaves them as they were.
std::optional<std::string> add_constraint(Constraints& constraints, std::string_view argument) {
    const std::string arg = shown(argument);
    if (argument.size() < 2 || argument[1] != '=') {
        return "constraint " + arg + " is not of the form NAME=LO..HI (NAME one of S X Y Z)";
    }
    int index = -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (argument[0] == names[i]) {
            index = static_cast<int>(i);
        }
    }
    if (index < 0) {
        return "constraint " + arg + " names no task value: use S, X, Y or Z";
    }
    const std::string_view bounds = argument.substr(2);
    // Splits at the first "..", so "1...5" gives "1" and ".5", and the second is refused. A
    // missing bound, as in "5..", is an empty string and is refused too, so there are no
    // open-ended ranges.
    const std::size_t dots = bounds.find("..");
    if (dots == std::string_view::npos) {
        return "constraint " + arg + " is not of the form NAME=LO..HI";
    }
    const std::optional<std::int32_t> lo = parse_canonical(bounds.substr(0, dots));
    const std::optional<std::int32_t> hi = parse_canonical(bounds.substr(dots + 2));
    if (!lo || !hi) {
        return "constraint " + arg + ": LO and HI must be integers in the 32-bit range, " +
               "written without '+' or leading zeros";
    }
    // Equal bounds pass, which pins the value: "X=7..7".
    if (*lo > *hi) {
        return "constraint " + arg + " is empty: LO is above HI";
    }
    const auto axis = static_cast<std::size_t>(index);
    if (constraints.given[axis]) {
        // Which of two ranges was meant cannot be known: neither is chosen.
        return "constraint " + arg + " repeats " + name_of(index) + ", already limited to " +
               describe(constraints.ranges[axis], index) + ": give each value one range";
    }
    constraints.ranges[axis] = Range{*lo, *hi};
    constraints.given[axis] = true;
    return std::nullopt;
}

// Writes the form StrictTaskReader accepts: single spaces, no plus signs or leading zeros, one
// line end.
std::string canonical_line(const std::array<std::int32_t, 4>& task) {
    return std::to_string(task[0]) + " " + std::to_string(task[1]) + " " + std::to_string(task[2]) +
           " " + std::to_string(task[3]) + "\n";
}

// Values read before the fault stay in the result, so callers must look at valid before using
// them.
void StrictTaskReader::fail(std::uint64_t offset, std::string reason) {
    failed_ = true;
    state_ = State::failed;
    result_.valid = false;
    result_.offset = offset;
    result_.reason = std::move(reason);
}

// Called with the byte after the integer, which has to be its separator: a space after S, X and Y,
// a line end after Z. The count goes up before that check, hence count_ - 1 in the message.
void StrictTaskReader::end_integer(unsigned char byte) {
    const auto index = static_cast<std::size_t>(count_);
    // In range: every digit was checked as it came.
    const auto value = static_cast<std::int64_t>(magnitude_);
    result_.values[index] = static_cast<std::int32_t>(negative_ ? -value : value);
    ++count_;
    const bool last = count_ == 4;
    if (byte != static_cast<unsigned char>(last ? '\n' : ' ')) {
        fail(offset_, last ? R"(expected the line end "\n" after Z, found )" + show_byte(byte)
                           : "expected one space after " + name_of(count_ - 1) + ", found " +
                                 show_byte(byte));
        // Leaving here keeps the failed state from being overwritten below.
        return;
    }
    state_ = last ? State::line_end : State::start;
}

void StrictTaskReader::step(unsigned char byte) {
    const bool digit = byte >= '0' && byte <= '9';
    switch (state_) {
    case State::start:
        // Kept so that faults found later, such as a value outside its range, can point at the
        // integer's first byte.
        starts_[static_cast<std::size_t>(count_)] = offset_;
        negative_ = false;
        magnitude_ = 0;
        if (byte == '-') {
            negative_ = true;
            state_ = State::after_sign;
        } else if (digit) {
            magnitude_ = static_cast<std::uint64_t>(byte - '0');
            state_ = byte == '0' ? State::zero : State::digits;
        } else {
            fail(offset_,
                 "expected " + name_of(count_) + " (a digit or '-'), found " + show_byte(byte));
        }
        return;
    case State::after_sign:
        // One test covers both "-0" and "-05", since neither can become canonical.
        if (byte == '0') {
            fail(offset_, name_of(count_) + " is written \"-0\" or with a leading zero");
        } else if (digit) {
            magnitude_ = static_cast<std::uint64_t>(byte - '0');
            state_ = State::digits;
        } else {
            fail(offset_,
                 "expected a digit after '-' in " + name_of(count_) + ", found " + show_byte(byte));
        }
        return;
    // A single 0 has been read, so the integer must end now: "0 " goes on to the next value, "07"
    // fails at the 0.
    case State::zero:
        if (digit) {
            fail(starts_[static_cast<std::size_t>(count_)],
                 name_of(count_) + " has a leading zero");
        } else {
            end_integer(byte);
        }
        return;
    case State::digits:
        if (digit) {
            // Past its sign's limit the value is out of range whatever follows: say so at once,
            // without waiting for the bytes after it.
            magnitude_ = magnitude_ * 10 + static_cast<std::uint64_t>(byte - '0');
            // Checking after each digit also bounds the next multiplication: the magnitude is at
            // most 2^31 before it is multiplied by ten, so 64 bits suffice however long the run of
            // digits.
            if (magnitude_ > (negative_ ? max_magnitude : max_magnitude - 1)) {
                fail(starts_[static_cast<std::size_t>(count_)],
                     name_of(count_) + " is out of the 32-bit range");
            }
        } else {
            end_integer(byte);
        }
        return;
    case State::line_end:
        fail(offset_, "nothing may follow the line end, found " + show_byte(byte));
        return;
    case State::failed:
        return;
    }
}

// Input may come in pieces, even split inside an integer, because the state and offset carry over
// between calls. The count returned includes the byte that failed; once failed, further calls use
// none.
std::size_t StrictTaskReader::feed(const unsigned char* data, std::size_t size) {
    std::size_t used = 0;
    while (used < size && !failed_) {
        step(data[used]);
        ++used;
        ++offset_;
    }
    return used;
}

Validation StrictTaskReader::finish() {
    if (failed_) {
        return result_;
    }
    // Short of the line end, count_ is below 4 and so names a value. For "5 7" it is 1, and the
    // message says "in or after X".
    if (state_ != State::line_end) {
        fail(offset_, count_ == 0 && offset_ == 0
                          ? std::string("the file is empty")
                          : "the file ends before the line end, in or after " + name_of(count_));
        return result_;
    }
    const auto& v = result_.values;
    // Comes before the ranges, so X = 0 with S = 10 is reported as a task that cannot be judged
    // even if X's range excludes 0 as well.
    if (!searchable(v[0], v[1], v[2], v[3])) {
        // Point at the first value that makes the task unsearchable.
        int index = 3;
        if (v[1] <= 0) {
            index = 1;
        } else if (v[2] <= 0) {
            index = 2;
        }
        fail(starts_[static_cast<std::size_t>(index)],
             "the checker cannot judge this task: with S >= 0, X and Y must be positive and Z "
             "non-zero");
        return result_;
    }
    // Goes in the order S, X, Y, Z and reports the first value outside its range.
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!constraints_.ranges[i].contains(v[i])) {
            fail(starts_[i], name_of(static_cast<int>(i)) + " = " + std::to_string(v[i]) +
                                 " is outside " +
                                 describe(constraints_.ranges[i], static_cast<int>(i)));
            return result_;
        }
    }
    result_.valid = true;
    return result_;
}

Validation validate_task(std::string_view bytes, const Constraints& constraints) {
    StrictTaskReader reader(constraints);
    reader.feed(bytes);
    return reader.finish();
}

} // namespace dravochk
