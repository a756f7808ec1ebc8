// Any bytes: the reader must not crash, must not depend on how the bytes arrive or on which scan
// skips white space, and must agree with the C library's "%d" wherever "%d" is defined (every
// value in 32 bits).

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/reader.hpp"

namespace {

// Skips what isspace() calls white space, then reads the text of one integer by the grammar,
// independently of the reader under test. Returns false unless it is well formed and in range.
bool next_in_range(const std::uint8_t* data, std::size_t size, std::size_t& pos) {
    while (pos < size && std::isspace(data[pos]) != 0) {
        ++pos;
    }
    bool negative = false;
    if (pos < size && (data[pos] == '+' || data[pos] == '-')) {
        negative = data[pos] == '-';
        ++pos;
    }
    while (pos < size && data[pos] == '0' && pos + 1 < size && std::isdigit(data[pos + 1]) != 0) {
        ++pos;
    }
    std::string digits;
    while (pos < size && std::isdigit(data[pos]) != 0) {
        digits += static_cast<char>(data[pos++]);
    }
    if (digits.empty() || digits.size() > 10) {
        return false;
    }
    // Same length, so comparing the strings compares the numbers.
    const std::string limit = negative ? "2147483648" : "2147483647";
    return digits.size() < 10 || digits <= limit;
}

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "disagreement: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const dravochk::ReadResult whole = dravochk::read_quad(bytes);

    dravochk::QuadReader pieces;
    for (std::size_t pos = 0; pos < size;) {
        const std::size_t step = 1 + data[pos] % 7;
        const std::size_t len = step < size - pos ? step : size - pos;
        pieces.feed(data + pos, len);
        pos += len;
    }
    const dravochk::ReadResult split = pieces.finish();
    check(split.error == whole.error && split.integer == whole.integer &&
              split.offset == whole.offset && split.excerpt.view() == whole.excerpt.view() &&
              split.excerpt.cut == whole.excerpt.cut &&
              (!whole.ok() || split.values == whole.values),
          "result depends on how the bytes are split");
    check(whole.excerpt.size <= dravochk::Excerpt::capacity, "excerpt too long");
    for (const dravochk::SpaceScan scan :
         {dravochk::SpaceScan::words, dravochk::SpaceScan::sse2, dravochk::SpaceScan::avx2}) {
        if (!dravochk::can_run(scan)) {
            continue;
        }
        dravochk::QuadReader reader(scan);
        reader.feed(data, size);
        const dravochk::ReadResult other = reader.finish();
        check(other.error == whole.error && other.integer == whole.integer &&
                  other.offset == whole.offset && other.excerpt.view() == whole.excerpt.view() &&
                  other.excerpt.cut == whole.excerpt.cut &&
                  (!whole.ok() || other.values == whole.values),
              "result depends on how white space is scanned");
    }

    std::size_t pos = 0;
    bool in_range = true;
    for (int n = 0; n < 4 && in_range; ++n) {
        in_range = next_in_range(data, size, pos);
    }
    check(in_range == whole.ok(), "well-formedness differs from the independent reading");
    if (!in_range) {
        return 0;
    }

    // Everything up to the end of the fourth integer is free of NUL, so the C string that
    // sscanf sees holds the same four integers.
    const std::string text(bytes);
    int values[4] = {0, 0, 0, 0};
    int used = -1;
    const int got = std::sscanf(text.c_str(), "%d %d %d %d%n", &values[0], &values[1], &values[2],
                                &values[3], &used);
    check(got == 4, "sscanf did not read four integers");
    for (std::size_t n = 0; n < 4; ++n) {
        check(values[n] == whole.values[n], "a value differs from sscanf");
    }
    // The reader stops right after the fourth integer, where "%n" counts; only an integer that
    // runs to the end of the input leaves it waiting for more.
    dravochk::QuadReader reader;
    const std::size_t consumed = reader.feed(bytes);
    check(reader.done() ? consumed == static_cast<std::size_t>(used)
                        : static_cast<std::size_t>(used) == size,
          "reader and sscanf stop at different bytes");
    return 0;
}
