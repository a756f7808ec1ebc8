#include "core/reader.hpp"

#include <cstring>

// The vector scans exist for x86 with a hosted compiler that can build a function for a
// processor the rest of the program does not assume (GCC and clang). They are chosen at run
// time, after asking the processor; the DOS build, freestanding, has none.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && __STDC_HOSTED__
#define DRAVOCHK_X86_SCANS
#include <immintrin.h>
// The GNU C library has asked the processor already, as it started, and keeps the answer where
// the program can read it for nothing. libgcc's __builtin_cpu_supports asks again, with CPUID
// instructions that a virtual machine may trap at several microseconds each: a tenth of a
// checker's whole start.
// (clang's C++ front end does not take that header's _Bool: clang builds ask libgcc.)
#if __has_include(<sys/platform/x86.h>) && !defined(__clang__)
#include <sys/platform/x86.h>
#define DRAVOCHK_LIBC_CPU_FEATURES
#endif
#endif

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

// The largest magnitude a 32-bit integer of each sign has: 2^31 for -2^31, 2^31 - 1 for
// 2^31 - 1. Digits only ever make a magnitude larger, so one above its sign's limit can never
// come back into range: the integer fails at once, without waiting for the bytes after it.
constexpr std::uint64_t magnitude_limit(bool negative) {
    return negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
}

// Each scan moves `pos` over whole blocks of white space and leaves the block that holds
// anything else, and the last bytes too few for a block, to the byte loop.

// A machine word of bytes at once, in plain integer arithmetic (no vector unit needed).
using Word = std::size_t;
constexpr Word ones = ~Word{0} / 0xFF; // 0x01 in every byte
constexpr Word high_bits = ones * 0x80;
constexpr Word low_bits = ones * 0x7F;

// Copied, so defined for any alignment; compilers make it one load.
inline Word load_word(const unsigned char* at) {
    Word word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The high bit of each byte of `word` that is white space. The tests run on the low seven bits
// of each byte, where adding at most 0x80 cannot carry into the next byte, and leave their
// answer in each byte's high bit; a byte whose own high bit is set is never white space.
constexpr Word space_bits(Word word) {
    const Word low = word & low_bits;
    const Word not_blank = ((low ^ (ones * ' ')) + low_bits) & high_bits;
    const Word from_tab = (low + ones * (0x80 - '\t')) & high_bits;
    const Word past_cr = (low + ones * (0x80 - '\r' - 1)) & high_bits;
    return (~not_blank | (from_tab & ~past_cr)) & ~word & high_bits;
}

std::size_t skip_words(const unsigned char* data, std::size_t pos, std::size_t size) {
    // Four independent words a round keep the processor's units busy.
    constexpr std::size_t round = 4 * sizeof(Word);
    while (size - pos >= round &&
           (space_bits(load_word(data + pos)) & space_bits(load_word(data + pos + sizeof(Word))) &
            space_bits(load_word(data + pos + 2 * sizeof(Word))) &
            space_bits(load_word(data + pos + 3 * sizeof(Word)))) == high_bits) {
        pos += round;
    }
    while (size - pos >= sizeof(Word) && space_bits(load_word(data + pos)) == high_bits) {
        pos += sizeof(Word);
    }
    return pos;
}

#ifdef DRAVOCHK_X86_SCANS

// 16 bytes at once: each lane all ones where the byte is white space. Adding 128 - '\t' moves
// '\t'..'\r' to the five smallest signed bytes, so one signed comparison tests that range.
__attribute__((target("sse2"))) inline __m128i space_lanes(const unsigned char* at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i controls = _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(128 - '\t')),
                                            _mm_set1_epi8(-128 + ('\r' - '\t' + 1)));
    return _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), controls);
}

__attribute__((target("sse2"))) std::size_t skip_sse2(const unsigned char* data, std::size_t pos,
                                                      std::size_t size) {
    constexpr int all_lanes = 0xFFFF;
    // Four blocks a round keep the loads ahead of the one branch.
    while (size - pos >= 64) {
        const __m128i lanes = _mm_and_si128(
            _mm_and_si128(space_lanes(data + pos), space_lanes(data + pos + 16)),
            _mm_and_si128(space_lanes(data + pos + 32), space_lanes(data + pos + 48)));
        if (_mm_movemask_epi8(lanes) != all_lanes) {
            break;
        }
        pos += 64;
    }
    while (size - pos >= 16 && _mm_movemask_epi8(space_lanes(data + pos)) == all_lanes) {
        pos += 16;
    }
    return pos;
}

// 32 bytes at once, each lane zero exactly where the byte is white space. The six white-space
// bytes have six different low halves (' ' 0, '\t'..'\r' 9..13), so a table indexed by a byte's
// low half names the one white-space byte it could be, and the byte is white space when it is
// that one. Where no white-space byte has that low half the table holds 0, which no byte with
// that low half is; ' ' stands at 0, which 0x00 is not; and bytes with the high bit set look up
// 0, which they are not either.
__attribute__((target("avx2"))) inline __m256i non_space_lanes(const unsigned char* at) {
    const __m256i table =
        _mm256_setr_epi8(' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', '\v', '\f', '\r', 0, 0, //
                         ' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', '\v', '\f', '\r', 0, 0);
    __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    // The bytes are used twice. Left alone, compilers load them twice too, as a memory operand
    // of each instruction, and the loads then bound the speed (a fifth slower); an empty
    // statement that claims to change the register makes them load once. It emits nothing.
    __asm__("" : "+x"(bytes));
    return _mm256_xor_si256(_mm256_shuffle_epi8(table, bytes), bytes);
}

__attribute__((target("avx2"))) std::size_t skip_avx2(const unsigned char* data, std::size_t pos,
                                                      std::size_t size) {
    // Four blocks a round, joined so that one test answers for 128 bytes.
    while (size - pos >= 128) {
        const __m256i lanes = _mm256_or_si256(
            _mm256_or_si256(non_space_lanes(data + pos), non_space_lanes(data + pos + 32)),
            _mm256_or_si256(non_space_lanes(data + pos + 64), non_space_lanes(data + pos + 96)));
        if (_mm256_testz_si256(lanes, lanes) == 0) {
            break;
        }
        pos += 128;
    }
    while (size - pos >= 32) {
        const __m256i lanes = non_space_lanes(data + pos);
        if (_mm256_testz_si256(lanes, lanes) == 0) {
            break;
        }
        pos += 32;
    }
    return pos;
}

#endif

std::size_t skip_space_blocks(SpaceScan scan, const unsigned char* data, std::size_t pos,
                              std::size_t size) {
    switch (scan) {
#ifdef DRAVOCHK_X86_SCANS
    case SpaceScan::avx2:
        return skip_avx2(data, pos, size);
    case SpaceScan::sse2:
        return skip_sse2(data, pos, size);
#endif
    default:
        return skip_words(data, pos, size);
    }
}

// The index of the first byte from `pos` on that is not white space, or `size`.
std::size_t skip_space(SpaceScan scan, const unsigned char* data, std::size_t pos,
                       std::size_t size) {
    pos = skip_space_blocks(scan, data, pos, size);
    while (pos < size && is_space(data[pos])) {
        ++pos;
    }
    return pos;
}

} // namespace

bool can_run(SpaceScan scan) {
    switch (scan) {
#if defined(DRAVOCHK_X86_SCANS) && defined(__SSE2__)
    case SpaceScan::sse2: // every x86-64 processor has it, and a build for SSE2 assumes it
#endif
    case SpaceScan::words:
        return true;
#if !(defined(DRAVOCHK_X86_SCANS) && defined(__SSE2__))
    case SpaceScan::sse2:
#if defined(DRAVOCHK_LIBC_CPU_FEATURES)
        return CPU_FEATURE_ACTIVE(SSE2);
#elif defined(DRAVOCHK_X86_SCANS)
        return static_cast<bool>(__builtin_cpu_supports("sse2"));
#else
        return false;
#endif
#endif
    case SpaceScan::avx2:
        // Active means that the system saves the registers too, not only that the processor
        // has them.
#if defined(DRAVOCHK_LIBC_CPU_FEATURES)
        return CPU_FEATURE_ACTIVE(AVX2);
#elif defined(DRAVOCHK_X86_SCANS)
        return static_cast<bool>(__builtin_cpu_supports("avx2"));
#else
        return false;
#endif
    }
    return false;
}

SpaceScan fastest_space_scan() {
    if (can_run(SpaceScan::avx2)) {
        return SpaceScan::avx2;
    }
    return can_run(SpaceScan::sse2) ? SpaceScan::sse2 : SpaceScan::words;
}

QuadReader::QuadReader(SpaceScan scan) : scan_(can_run(scan) ? scan : SpaceScan::words) {}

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
    // In range, as every digit was checked on arrival, so the negation is exact in 64 bits and
    // the result fits.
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
                // Inputs may hold gigabytes of white space: skip it many bytes at a time.
                pos = skip_space(scan_, data, pos + 1, size);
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
            if (magnitude_ > magnitude_limit(negative_)) {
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

ReadResult QuadReader::finish_early() {
    const bool taking_excerpt = state_ == State::capturing;
    ReadResult result = finish();
    if (taking_excerpt) {
        result.excerpt.cut = true;
    }
    return result;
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
