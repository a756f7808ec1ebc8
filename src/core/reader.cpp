#include "core/reader.hpp"

namespace dravochk {
namespace {

// Bytes are compared as unsigned values on purpose: <cctype> is undefined on negative chars and
// follows the locale, and the grammar is fixed ASCII.
constexpr bool is_space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool is_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// The largest magnitude any 32-bit integer has (that of -2^31). A magnitude above it can never
// come back into range, so the integer fails at once instead of after all its digits.
constexpr std::uint64_t magnitude_limit = std::uint64_t{1} << 31;

} // namespace

void QuadReader::start_token(std::uint64_t offset) {
    token_start_ = offset;
    token_.size = 0;
    token_.cut = false;
    negative_ = false;
    magnitude_ = 0;
}

void QuadReader::keep(unsigned char byte) {
    if (token_.size < Excerpt::capacity) {
        token_.bytes[token_.size++] = byte;
    } else {
        token_.cut = true;
    }
}

void QuadReader::fail(ReadError error) {
    result_ = ReadResult::failure(error, count_, token_start_);
    // A full excerpt still takes one more byte, to tell whether it was cut.
    state_ = token_.cut ? State::failed : State::capturing;
}

void QuadReader::end_integer() {
    const std::uint64_t limit = negative_ ? magnitude_limit : magnitude_limit - 1;
    if (magnitude_ > limit) {
        fail(ReadError::out_of_range);
        state_ = State::failed; // the whole number is in the excerpt already
        return;
    }
    // In range, so the negation is exact in 64 bits and the result fits.
    const std::int64_t value =
        negative_ ? -static_cast<std::int64_t>(magnitude_) : static_cast<std::int64_t>(magnitude_);
    result_.values[static_cast<std::size_t>(count_)] = static_cast<std::int32_t>(value);
    ++count_;
    state_ = count_ == 4 ? State::complete : State::space;
}

std::size_t QuadReader::feed(const unsigned char* data, std::size_t size) {
    std::size_t pos = 0;
    while (pos < size && !done()) {
        const unsigned char c = data[pos];
        switch (state_) {
        case State::space:
            if (is_space(c)) {
                // Inputs may hold gigabytes of white space: skip it in a tight loop.
                do {
                    ++pos;
                } while (pos < size && is_space(data[pos]));
                continue;
            }
            start_token(offset_ + pos);
            keep(c);
            if (c == '+' || c == '-') {
                negative_ = c == '-';
                state_ = State::sign;
            } else if (is_digit(c)) {
                magnitude_ = static_cast<std::uint64_t>(c - '0');
                state_ = State::digits;
            } else {
                fail(ReadError::no_digits);
            }
            break;
        case State::sign:
            keep(c);
            if (is_digit(c)) {
                magnitude_ = static_cast<std::uint64_t>(c - '0');
                state_ = State::digits;
            } else {
                fail(ReadError::no_digits);
            }
            break;
        case State::digits:
            if (!is_digit(c)) {
                // This byte belongs to whatever follows the integer, so it is looked at again in
                // the next state (and not at all after the fourth integer).
                end_integer();
                continue;
            }
            keep(c);
            magnitude_ = magnitude_ * 10 + static_cast<std::uint64_t>(c - '0');
            if (magnitude_ > magnitude_limit) {
                fail(ReadError::out_of_range);
            }
            break;
        case State::capturing:
            // The excerpt of a number too large is that number; of anything else, what follows.
            if (result_.error == ReadError::out_of_range && !is_digit(c)) {
                state_ = State::failed;
                continue;
            }
            keep(c);
            break;
        case State::complete:
        case State::failed:
            break;
        }
        if (state_ == State::capturing && token_.cut) {
            state_ = State::failed;
        }
        ++pos;
    }
    offset_ += pos;
    return pos;
}

ReadResult QuadReader::finish() {
    switch (state_) {
    case State::space:
        result_ = ReadResult::failure(ReadError::end_of_input, count_, offset_);
        break;
    case State::sign:
        fail(ReadError::no_digits);
        break;
    case State::digits:
        end_integer();
        if (state_ == State::space) {
            result_ = ReadResult::failure(ReadError::end_of_input, count_, offset_);
        }
        break;
    case State::capturing:
    case State::complete:
    case State::failed:
        break;
    }
    if (state_ != State::complete) {
        state_ = State::failed;
        result_.excerpt = token_;
        if (result_.error == ReadError::end_of_input) {
            result_.excerpt.size = 0;
            result_.excerpt.cut = false;
        }
    }
    return result_;
}

ReadResult QuadReader::read_failed() {
    if (state_ == State::complete) {
        return result_;
    }
    if (state_ != State::capturing && state_ != State::failed) {
        result_ = ReadResult::failure(ReadError::read_failed, count_, offset_);
        token_.size = 0;
        token_.cut = false;
    }
    state_ = State::failed;
    result_.excerpt = token_;
    return result_;
}

ReadResult read_quad(std::string_view bytes) {
    QuadReader reader;
    reader.feed(bytes);
    return reader.finish();
}

} // namespace dravochk
