#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravochk {

// An inclusive range of one task value.
struct Range {
    std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    std::int32_t hi = std::numeric_limits<std::int32_t>::max();

    [[nodiscard]] bool contains(std::int64_t value) const { return lo <= value && value <= hi; }
};

// Limits on S, X, Y and Z, in that order; unrestricted by default.
struct Constraints {
    std::array<Range, 4> ranges{};
    std::array<bool, 4> given{}; // which values a constraint has limited

    [[nodiscard]] bool admits(const std::array<std::int32_t, 4>& task) const;
};

// Adds one argument such as "S=0..1000000" or "Z=-1000..-1" (both ends canonical integers,
// lo <= hi; each value limited at most once). The reason when it is not one, naming the value a
// repeated constraint limits again; a refused argument changes nothing.
std::optional<std::string> add_constraint(Constraints& constraints, std::string_view argument);

// Adds each of `arguments` in turn; the reason the first that is not a constraint is not one.
std::optional<std::string> add_constraints(Constraints& constraints,
                                           const std::vector<std::string>& arguments);

// The task's values written the one way the validator accepts: "S X Y Z\n".
std::string canonical_line(const std::array<std::int32_t, 4>& task);

struct Validation {
    bool valid = false;
    std::array<std::int32_t, 4> values{}; // meaningful when the line itself was read
    std::uint64_t offset = 0;             // where the first fault stands
    std::string reason;                   // empty when valid
};

// An input validator's reading of a task file, much stricter than the checker's: exactly
//
//     line    := integer ' ' integer ' ' integer ' ' integer '\n'       and nothing after it
//     integer := '-'? ('0' | [1-9][0-9]*)        in [-2^31, 2^31 - 1], and never "-0"
//
// and then the task must be one the checker can judge and lie within the constraints. Bytes
// may come in any pieces; it stops at the first fault, so memory and time stay bounded.
class StrictTaskReader {
  public:
    explicit StrictTaskReader(const Constraints& constraints) : constraints_(constraints) {}

    // Consumes bytes and returns how many it used: none once done().
    std::size_t feed(const unsigned char* data, std::size_t size);
    std::size_t feed(std::string_view data) {
        return feed(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    }
    [[nodiscard]] bool done() const { return failed_; }

    // The input has ended.
    Validation finish();

  private:
    enum class State : std::uint8_t { start, after_sign, zero, digits, line_end, failed };

    void fail(std::uint64_t offset, std::string reason);
    void step(unsigned char byte);
    void end_integer(unsigned char byte);

    Constraints constraints_;
    State state_ = State::start;
    bool failed_ = false;
    Validation result_;
    int count_ = 0; // integers complete so far
    bool negative_ = false;
    std::uint64_t magnitude_ = 0;
    std::uint64_t offset_ = 0; // of the next byte
    std::array<std::uint64_t, 4> starts_{};
};

// The whole file at once.
Validation validate_task(std::string_view bytes, const Constraints& constraints);

} // namespace dravochk
