#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dravochk {

// Why a file did not give its four integers.
enum class ReadError : std::uint8_t {
    none,
    cannot_open, // reported by the caller: the file could not be opened
    read_failed, // reported by the caller: a read failed, which is not end of file
    // Reported by the caller: opening or reading failed for want of the checker's own
    // resources (no descriptor or memory left, an I/O error of the device). Neither party's file
    // is to blame, so this gives no verdict at all.
    system_fault,
    end_of_input, // the bytes ended before the fourth integer was complete
    no_digits,    // something other than an integer stands where one should start
    out_of_range, // an integer outside [-2^31, 2^31 - 1]
};

// The first bytes of the integer that failed, for messages. Fixed size: a reader never holds
// more than this of what it reads.
struct Excerpt {
    static constexpr std::size_t capacity = 16;
    std::array<unsigned char, capacity> bytes{};
    std::size_t size = 0;
    bool cut = false; // more bytes belonged to it than it holds: a message must not show it whole

    [[nodiscard]] std::string_view view() const {
        return {reinterpret_cast<const char*>(bytes.data()), size};
    }
};

struct ReadResult {
    ReadError error = ReadError::none;
    std::array<std::int32_t, 4> values{}; // meaningful only when ok()
    int integer = 0;                      // 0-based index of the integer that failed
    std::uint64_t offset = 0;             // byte offset at which that integer (or the end) stood
    Excerpt excerpt;                      // bytes from that offset on
    int system_error = 0; // the system's error number behind cannot_open, read_failed and
                          // system_fault, where known (0 otherwise)

    [[nodiscard]] bool ok() const { return error == ReadError::none; }

    static ReadResult failure(ReadError error, int integer = 0, std::uint64_t offset = 0) {
        ReadResult result;
        result.error = error;
        result.integer = integer;
        result.offset = offset;
        return result;
    }
};

// How a reader skips runs of white space many bytes at a time. Every scan gives the same
// results; they differ in speed, and in what the processor must have.
enum class SpaceScan : std::uint8_t {
    words, // a machine word at a time, in plain integer arithmetic: any processor
    sse2,  // 16 bytes at a time (x86 with SSE2)
    avx2,  // 32 bytes at a time, by table lookup (x86 with AVX2)
};

// Whether this build has the scan and this processor can run it. Asks the processor; has no
// other effect.
bool can_run(SpaceScan scan);

// The fastest scan that can run here.
SpaceScan fastest_space_scan();

// Reads four integers the way `"%d %d %d %d"` reads them, from bytes pushed in any pieces.
//
// Grammar of what is read (anything after the fourth integer is never looked at):
//
//     file    := ws* integer ws* integer ws* integer ws* integer
//     integer := ('+' | '-')? digit+          digits are taken greedily
//     ws      := ' ' | '\t' | '\n' | '\v' | '\f' | '\r'
//
// Each integer's value must lie in [-2^31, 2^31 - 1]; leading zeros are allowed and do not count
// against that range. Anything else where an integer should start, or an input that ends early,
// is an error. Memory use is constant whatever the input holds.
class QuadReader {
  public:
    QuadReader() : QuadReader(fastest_space_scan()) {}
    // With the given scan, or the word scan where that one cannot run.
    explicit QuadReader(SpaceScan scan);

    // Consumes bytes from the front of `data` and returns how many it used. It uses none once
    // done(): the input then need not be read any further.
    std::size_t feed(const unsigned char* data, std::size_t size);
    std::size_t feed(std::string_view data) {
        return feed(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    }

    [[nodiscard]] bool done() const { return state_ == State::complete || state_ == State::failed; }

    // The outcome is known, though not done(): further bytes would only lengthen the excerpt of
    // a failure. A caller that would have to wait for them may finish_early() instead.
    [[nodiscard]] bool decided() const { return done() || state_ == State::capturing; }

    // The input has ended (or, for read_failed(), broke off); these give the outcome.
    ReadResult finish();
    ReadResult read_failed();
    // As finish(), for an input not read to its end once decided(): an excerpt still being taken
    // may have gone on, so it is marked cut.
    ReadResult finish_early();

    [[nodiscard]] std::uint64_t bytes_used() const { return offset_; }

  private:
    enum class State : std::uint8_t { space, sign, digits, capturing, complete, failed };

    void start_token(std::uint64_t offset);
    void keep(unsigned char byte);
    void fail(ReadError error);
    void end_integer();

    SpaceScan scan_;
    State state_ = State::space;
    ReadResult result_;
    int count_ = 0;               // integers complete so far
    bool negative_ = false;       // of the integer being read
    std::uint64_t magnitude_ = 0; // of the integer being read, within its sign's limit
    std::uint64_t offset_ = 0;    // bytes used by earlier calls to feed()
    std::uint64_t token_start_ = 0;
    Excerpt token_; // first bytes of the integer being read
};

// Reads a whole input that is already in memory.
ReadResult read_quad(std::string_view bytes);

} // namespace dravochk
