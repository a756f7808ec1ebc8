// 64-bit division, which the 386 does not have and which the compiler calls under libgcc's
// names. The core divides 64-bit values with 32-bit divisors almost always; those take two of
// the 386's 64-by-32-bit divisions. Wider divisors leave quotients of at most 32 bits, found by
// long division over just those bits.

#include <cstdint>

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;
using i64 = std::int64_t;

// (high * 2^32 + low) / divisor and its remainder, for high < divisor: then the quotient fits 32
// bits and the instruction cannot fault.
u32 divide_wide(u32 high, u32 low, u32 divisor, u32& remainder) {
    u32 quotient = 0;
    __asm__("divl %[divisor]"
            : "=a"(quotient), "=d"(remainder)
            : "a"(low), "d"(high), [divisor] "rm"(divisor)
            : "cc");
    return quotient;
}

u64 divide(u64 n, u64 d, u64* remainder) {
    u64 quotient = 0;
    const u32 d_high = static_cast<u32>(d >> 32U);
    if (d == 0) {
        // Never asked for by the core; a CPU fault would end the program without a word.
        n = 0;
    } else if (d_high == 0) {
        const u32 d_low = static_cast<u32>(d);
        const u32 n_high = static_cast<u32>(n >> 32U);
        u32 rest = 0;
        const u32 q_low = divide_wide(n_high % d_low, static_cast<u32>(n), d_low, rest);
        quotient = (u64{n_high / d_low} << 32U) | q_low;
        n = rest;
    } else if (n >= d) {
        // n >= d >= 2^32, so both high halves are non-zero.
        const int shift = __builtin_clz(d_high) - __builtin_clz(static_cast<u32>(n >> 32U));
        u64 step = d << static_cast<unsigned>(shift);
        for (int bit = shift; bit >= 0; --bit) {
            quotient <<= 1U;
            if (n >= step) {
                n -= step;
                quotient |= 1U;
            }
            step >>= 1U;
        }
    }
    if (remainder != nullptr) {
        *remainder = n;
    }
    return quotient;
}

u64 magnitude(i64 value) {
    return value < 0 ? u64{0} - static_cast<u64>(value) : static_cast<u64>(value);
}

// The two's complement value of `bits`, negated when `negative`.
i64 with_sign(u64 bits, bool negative) {
    return static_cast<i64>(negative ? u64{0} - bits : bits);
}

} // namespace

// The names are libgcc's, reserved for the implementation, which here we are.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" {

u64 __udivmoddi4(u64 n, u64 d, u64* remainder) {
    return divide(n, d, remainder);
}

u64 __udivdi3(u64 n, u64 d) {
    return divide(n, d, nullptr);
}

u64 __umoddi3(u64 n, u64 d) {
    u64 remainder = 0;
    divide(n, d, &remainder);
    return remainder;
}

// Truncating, as C++ divides: the quotient is negative when the signs differ, the remainder has
// the sign of the dividend.
i64 __divmoddi4(i64 n, i64 d, i64* remainder) {
    u64 rest = 0;
    const u64 quotient = divide(magnitude(n), magnitude(d), &rest);
    if (remainder != nullptr) {
        *remainder = with_sign(rest, n < 0);
    }
    return with_sign(quotient, (n < 0) != (d < 0));
}

i64 __divdi3(i64 n, i64 d) {
    return __divmoddi4(n, d, nullptr);
}

i64 __moddi3(i64 n, i64 d) {
    i64 remainder = 0;
    __divmoddi4(n, d, &remainder);
    return remainder;
}

// Trailing zero bits of a non-zero value.
int __ctzdi2(u64 value) {
    const u32 low = static_cast<u32>(value);
    return low != 0 ? __builtin_ctz(low) : 32 + __builtin_ctz(static_cast<u32>(value >> 32U));
}

} // extern "C"
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
