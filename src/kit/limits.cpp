/*
 * Turns limits and seeds typed as text into numbers, and words the refusal when a text is no good.
 * The parsers check each character themselves, so a sign, a blank or an exponent is refused, not
 * skipped. They return nothing on failure and leave the message to the matching fault function,
 * which takes the same text.
 */
#include "kit/limits.hpp"

namespace dravochk {

namespace {

// Up to `most` decimal digits, all of `text`, none left over; nothing for anything else.
std::optional<std::uint64_t> digits(std::string_view text, std::size_t most) {
    // The length bound is what keeps the sum below from overflowing: any 19 digits fit in 64 bits.
    if (text.empty() || text.size() > most) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

} // namespace

std::optional<std::uint32_t> parse_time_limit(std::string_view text) {
    // Without a point, find gives npos and substr then takes the whole text. Both "2." and ".5"
    // are refused, since digits takes no empty part.
    const std::size_t point = text.find('.');
    // Seven digits of seconds are more than an hour already, and cannot overflow below.
    const std::optional<std::uint64_t> whole = digits(text.substr(0, point), 7);
    if (!whole) {
        return std::nullopt;
    }
    std::uint64_t ms = *whole * 1000;
    if (point != std::string_view::npos) {
        const std::string_view fraction = text.substr(point + 1);
        const std::optional<std::uint64_t> thousandths = digits(fraction, 3);
        if (!thousandths) {
            return std::nullopt;
        }
        std::uint64_t scale = 1;
        // Missing decimals count as zeros: "2.05" reads as 5, is scaled by 10 to 50, and gives
        // 2050 ms.
        for (std::size_t i = fraction.size(); i < 3; ++i) {
            scale *= 10;
        }
        ms += *thousandths * scale;
    }
    if (ms == 0 || ms > max_time_limit_ms) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(ms);
}

std::optional<std::uint32_t> parse_memory(std::string_view text) {
    const std::optional<std::uint64_t> mib = digits(text, 7);
    // The test of text[0] relies on digits having refused an empty text first; it turns away both
    // "0" and "064".
    if (!mib || text[0] == '0' || *mib > max_memory_mib) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*mib);
}

std::optional<std::uint64_t> parse_seed(std::string_view text) {
    if (text.empty() || text.size() > 20) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, as the product could wrap. After 1844674407370955161 a final
        // 5 passes and gives 2^64 - 1, while a 6 is refused.
        if (value > (UINT64_MAX - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

std::string time_limit_fault(std::string_view option, std::string_view value) {
    // The bound is printed by whole division, 3600000 ms as 3600, so it has to stay a whole number
    // of seconds.
    return std::string(option) + " takes seconds, more than 0 and at most " +
           std::to_string(max_time_limit_ms / 1000) +
           " with at most three decimals, such as 2 or 0.5, not '" + std::string(value) + "'";
}

std::string memory_fault(std::string_view option, std::string_view value) {
    return std::string(option) + " takes MiB, a whole number from 1 to " +
           std::to_string(max_memory_mib) + ", not '" + std::string(value) + "'";
}

std::string seed_fault(std::string_view option, std::string_view value) {
    return std::string(option) + " takes a decimal integer from 0 to 2^64 - 1, not '" +
           std::string(value) + "'";
}

} // namespace dravochk
