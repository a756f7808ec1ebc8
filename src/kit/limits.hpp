#pragma once
// The limits and the seed that the kit's programs take on their command lines, and that the
// packages they write and read carry: one reader and one message each, so that dravochk-package,
// dravochk-gen, dravochk-run and dravochk-stress agree on what a value means.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dravochk {

// The bounds, written here alone.
inline constexpr std::uint32_t max_time_limit_ms = 3600000; // an hour
inline constexpr std::uint32_t max_memory_mib = 1048576;    // a TiB

// SECONDS: a decimal with at most three decimals, more than 0 and at most an hour, such as 2,
// 0.5 or 2.500; in milliseconds. No sign, no exponent, no blank.
std::optional<std::uint32_t> parse_time_limit(std::string_view text);

// MIB: a whole number of MiB from 1 to max_memory_mib, without leading zeros or sign.
std::optional<std::uint32_t> parse_memory(std::string_view text);

// N: a seed, a decimal integer from 0 to 2^64 - 1, digits only.
std::optional<std::uint64_t> parse_seed(std::string_view text);

// What is wrong with `value` given to `option` when the reader above refuses it.
std::string time_limit_fault(std::string_view option, std::string_view value);
std::string memory_fault(std::string_view option, std::string_view value);
std::string seed_fault(std::string_view option, std::string_view value);

} // namespace dravochk
