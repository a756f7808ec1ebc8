/*
 * Checks a reader that takes text in pieces and pulls the first four signed 32-bit integers out of
 * it, or reports why it could not. A table of texts with expected results is run through the
 * one-call read_quad, through a QuadReader fed byte by byte, and through one reader per white
 * space scan, all judged by the same comparison. Separate tests look at what the table cannot
 * show: the return value of feed, when done and decided turn true, and what read_failed gives. Two
 * wide sweeps finish the job, one placing byte values inside long white space and one comparing
 * generated texts with sscanf. A reader is fed first and then closed with finish or read_failed,
 * which returns the result.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "core/reader.hpp"

namespace dravochk {
namespace {

using namespace std::string_literals;

// One row of the table. On success only the values are compared; on failure they are ignored and
// integer, offset and excerpt count instead, so the unused side is just filled with zeros or left
// empty. The text is a std::string so that it can hold a NUL byte.
struct ReadCase {
    const char* name;
    std::string text;
    ReadError error;
    std::array<std::int32_t, 4> values; // when error == none
    int integer;                        // otherwise
    std::uint64_t offset;
    std::string excerpt;
};

// Written as a subtraction because 2147483648 does not fit a 32-bit int, so the minus sign would
// be applied to a literal of a wider type.
constexpr std::int32_t int_min = -2147483647 - 1;

// The rows pin down the error position. integer is the zero-based index of the one that failed.
// offset is the text length for end_of_input and otherwise where the bad integer starts, sign
// included: in "1 -2147483649 0 0" that is integer 1 at offset 2. An out_of_range excerpt holds
// only the number, while a no_digits excerpt runs on into the following text, as "x 4" does; both
// stop at 16 bytes. A row with a NUL byte needs the s suffix, or its string would end there.
const ReadCase read_cases[] = {
    {"plain", "10 3 4 6", ReadError::none, {10, 3, 4, 6}, 0, 0, ""},
    {"every_white_space", " \t\n\v\f\r10\t3\n4\r\n6\n", ReadError::none, {10, 3, 4, 6}, 0, 0, ""},
    {"crlf_lines", "0\r\n1\r\n1\r\n0\r\n", ReadError::none, {0, 1, 1, 0}, 0, 0, ""},
    {"signs", "+0 -0 +7 -7", ReadError::none, {0, 0, 7, -7}, 0, 0, ""},
    {"sign_right_after_integer", "1+2-3+4", ReadError::none, {1, 2, -3, 4}, 0, 0, ""},
    {"extremes",
     "-2147483648 2147483647 -2147483647 0",
     ReadError::none,
     {int_min, 2147483647, -2147483647, 0},
     0,
     0,
     ""},
    {"leading_zeros",
     "000000000000000000002147483647 -0000000000002147483648 007 -0",
     ReadError::none,
     {2147483647, int_min, 7, 0},
     0,
     0,
     ""},
    {"rest_is_ignored", "0 1 1 0 5 junk", ReadError::none, {0, 1, 1, 0}, 0, 0, ""},
    {"text_right_after_fourth", "0 1 1 0junk\xff", ReadError::none, {0, 1, 1, 0}, 0, 0, ""},
    {"huge_number_after_fourth",
     "0 1 1 0 99999999999999999999",
     ReadError::none,
     {0, 1, 1, 0},
     0,
     0,
     ""},

    {"empty", "", ReadError::end_of_input, {}, 0, 0, ""},
    {"only_white_space", " \r\n\t", ReadError::end_of_input, {}, 0, 4, ""},
    {"three_integers", "1 2 3", ReadError::end_of_input, {}, 3, 5, ""},
    {"three_and_space", "1 2 3\n", ReadError::end_of_input, {}, 3, 6, ""},

    {"above_max", "2147483648 0 0 0", ReadError::out_of_range, {}, 0, 0, "2147483648"},
    {"below_min", "1 -2147483649 0 0", ReadError::out_of_range, {}, 1, 2, "-2147483649"},
    {"wraps_to_zero", "4294967296 0 0 0", ReadError::out_of_range, {}, 0, 0, "4294967296"},
    {"wraps_to_min", "1 2 3 2147483648", ReadError::out_of_range, {}, 3, 6, "2147483648"},
    {"long_digits",
     "1 2 123456789012345678901234567890",
     ReadError::out_of_range,
     {},
     2,
     4,
     "1234567890123456..."},
    {"beyond_64_bits_cut",
     "9223372036854775808 0 0 0",
     ReadError::out_of_range,
     {},
     0,
     0,
     "9223372036854775..."},
    {"sixteen_digits_whole",
     "1234567890123456 0 0 0",
     ReadError::out_of_range,
     {},
     0,
     0,
     "1234567890123456"},
    {"sixteen_digits_at_end",
     "1 2 3 1234567890123456",
     ReadError::out_of_range,
     {},
     3,
     6,
     "1234567890123456"},
    {"out_of_range_at_end", "1 2 3 +2147483648", ReadError::out_of_range, {}, 3, 6, "+2147483648"},

    {"letter", "1 2 x 4", ReadError::no_digits, {}, 2, 4, "x 4"},
    {"comma", "1,2,3,4", ReadError::no_digits, {}, 1, 1, ",2,3,4"},
    {"lone_sign_at_end", "1 2 3 -", ReadError::no_digits, {}, 3, 6, "-"},
    {"sign_then_space", "1 2 3 - 4", ReadError::no_digits, {}, 3, 6, "- 4"},
    {"double_sign", "++1 2 3 4", ReadError::no_digits, {}, 0, 0, "++1 2 3 4"},
    {"byte_order_mark",
     "\xef\xbb\xbf"
     "1 2 3 4",
     ReadError::no_digits,
     {},
     0,
     0,
     "\xef\xbb\xbf"
     "1 2 3 4"},
    {"nul_byte", "1 2 3\0 4"s, ReadError::no_digits, {}, 3, 5, "\0 4"s},
    {"decimal_point", "1.5 2 3 4", ReadError::no_digits, {}, 1, 1, ".5 2 3 4"},
    {"hex_is_not_read", "0x10 2 3 4", ReadError::no_digits, {}, 1, 1, "x10 2 3 4"},
    {"excerpt_is_bounded",
     "1 2 3 abcdefghijklmnopqrstuvwxyz",
     ReadError::no_digits,
     {},
     3,
     6,
     "abcdefghijklmnop..."},
    {"excerpt_fills_exactly",
     "1 2 3 abcdefghijklmnop",
     ReadError::no_digits,
     {},
     3,
     6,
     "abcdefghijklmnop"},
};

void expect_case(const ReadCase& c, const ReadResult& got) {
    // ASSERT_EQ leaves only this function, so with a wrong error kind the remaining fields are not
    // compared, but the caller carries on.
    ASSERT_EQ(got.error, c.error);
    if (c.error == ReadError::none) {
        EXPECT_EQ(got.values, c.values);
    } else {
        EXPECT_EQ(got.integer, c.integer);
        EXPECT_EQ(got.offset, c.offset);
        // "..." ends the expected excerpt when the reader had to cut it.
        EXPECT_EQ(std::string(got.excerpt.view()) + (got.excerpt.cut ? "..." : ""), c.excerpt);
    }
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase. Failure messages then show the case name instead of a dump of the object.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReaderTable : public testing::TestWithParam<ReadCase> {};

TEST_P(ReaderTable, WholeInput) {
    expect_case(GetParam(), read_quad(GetParam().text));
}

// The outcome must not depend on how the bytes are split into pieces.
TEST_P(ReaderTable, OneByteAtATime) {
    QuadReader reader;
    for (const char c : GetParam().text) {
        // The view points at the loop variable, which is gone after this turn, so the reader has
        // to keep its own copy of bytes it needs later. Feeding also goes on after a failure: for
        // "1 2 x 4" the error is known at x, yet the excerpt must still gather " 4".
        reader.feed(std::string_view(&c, 1));
    }
    expect_case(GetParam(), reader.finish());
}

// Every scan this processor can run, whichever one a reader would choose, gives the same
// results.
TEST_P(ReaderTable, EveryScan) {
    for (const SpaceScan scan : {SpaceScan::words, SpaceScan::sse2, SpaceScan::avx2}) {
        // Running a scan whose instructions the processor lacks would kill the whole test program.
        if (!can_run(scan)) {
            continue;
        }
        QuadReader reader(scan);
        reader.feed(GetParam().text);
        // Adds the number of the scan to failure messages, since the case name alone does not tell
        // which turn of the loop failed.
        SCOPED_TRACE(static_cast<int>(scan));
        expect_case(GetParam(), reader.finish());
    }
}

// The row names become test names, so each must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, ReaderTable, testing::ValuesIn(read_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// The scans a build has: the word scan everywhere, the vector ones on x86. This processor may
// lack some of them (then they are skipped above and below), but the fastest it has is chosen.
TEST(Reader, FastestScanIsOneThatRuns) {
    EXPECT_TRUE(can_run(SpaceScan::words));
    EXPECT_TRUE(can_run(fastest_space_scan()));
#if defined(__x86_64__)
    EXPECT_TRUE(can_run(SpaceScan::sse2)); // every x86-64 processor has it
#endif
    if (can_run(SpaceScan::avx2)) {
        EXPECT_EQ(fastest_space_scan(), SpaceScan::avx2);
    }
}

TEST(Reader, StopsRightAfterTheFourthInteger) {
    QuadReader reader;
    // feed returns how many bytes it used. "1 2 3 45" is 8 bytes long; the space after it proves
    // that 45 has ended but is not counted as used.
    EXPECT_EQ(reader.feed("1 2 3 45 6 7"), 8u);
    EXPECT_TRUE(reader.done());
    // Once done, the reader takes nothing more, and the four values stay as they were.
    EXPECT_EQ(reader.feed("more"), 0u);
    EXPECT_EQ(reader.finish().values, (std::array<std::int32_t, 4>{1, 2, 3, 45}));
}

TEST(Reader, FourthIntegerNeedsItsEnd) {
    // "4" might go on as "42" in the next piece.
    QuadReader reader;
    reader.feed("1 2 3 4");
    EXPECT_FALSE(reader.done());
    reader.feed("2\n");
    EXPECT_TRUE(reader.done());
    EXPECT_EQ(reader.finish().values[3], 42);
}

// A reader of a pipe stops as soon as the bytes decide, so decided() must come with the first
// digit that puts an integer out of range for its sign, and never earlier: the next byte could
// still be a digit.
TEST(Reader, OutOfRangeIsDecidedByTheDigitThatPassesTheLimit) {
    // The limit depends on the sign: 2147483647 without a minus, 2147483648 with one. Leading
    // zeros do not count towards it. The texts with false sit exactly on the limit, where one more
    // digit would still push them over.
    const struct {
        const char* text;
        bool decided;
    } cases[] = {
        {"0 1 1 2147483648", true},  {"0 1 1 +2147483648", true},  {"0 1 1 0002147483648", true},
        {"0 1 1 -2147483649", true}, {"0 1 1 -2147483648", false}, {"0 1 1 2147483647", false},
        {"2147483648", true},        {"-2147483648", false},
    };
    for (const auto& c : cases) {
        QuadReader reader;
        reader.feed(c.text);
        EXPECT_EQ(reader.decided(), c.decided) << c.text;
    }
}

TEST(Reader, ReadErrorIsNotEndOfFile) {
    QuadReader reader;
    reader.feed("1 2 ");
    const ReadResult result = reader.read_failed();
    EXPECT_EQ(result.error, ReadError::read_failed);
    // Two integers are complete, so the one that could not be read has index 2, and offset 4 is
    // the count of all bytes fed, the trailing space included.
    EXPECT_EQ(result.integer, 2);
    EXPECT_EQ(result.offset, 4u);
}

TEST(Reader, ReadErrorAfterFailureKeepsTheFirstCause) {
    QuadReader reader;
    reader.feed("1 x");
    EXPECT_EQ(reader.read_failed().error, ReadError::no_digits);
}

TEST(Reader, WhiteSpaceAcrossManyPiecesCountsOffsets) {
    QuadReader reader;
    const std::string spaces(1 << 16, ' ');
    for (int n = 0; n < 64; ++n) {
        reader.feed(spaces);
    }
    reader.feed("1 2 3");
    const ReadResult result = reader.finish();
    EXPECT_EQ(result.error, ReadError::end_of_input);
    // 64 pieces of 65536 spaces make 4194304 bytes, and "1 2 3" adds 5. The offset must therefore
    // count from the start of the input, not of the current piece.
    EXPECT_EQ(result.offset, 64u * (1u << 16) + 5u);
}

// White space is skipped many bytes at a time; each byte value, at each place in a long run of
// white space, and with the run cut at any point between pieces, must be judged as one byte
// alone is: white space is skipped, a digit starts the first integer, anything else fails there.
// So with every scan this processor can run.
class EveryScan : public testing::TestWithParam<SpaceScan> {};

TEST_P(EveryScan, EveryByteInsideLongWhiteSpace) {
    const SpaceScan scan = GetParam();
    if (!can_run(scan)) {
        GTEST_SKIP() << "this processor cannot run it";
    }
    const std::string spaces = " \t\n\v\f\r";
    // 160 is five times the 32 bytes of an AVX2 register, so the tested byte lands on each
    // position of such a block, counted from the start of the text.
    for (std::size_t before = 0; before < 160; ++before) {
        std::string text;
        for (std::size_t n = 0; n < before; ++n) {
            text += spaces[n % spaces.size()];
        }
        const std::size_t at = text.size();
        text += '?';
        // The spaces keep a tested digit apart from the 7, and keep white space on both sides of
        // the byte. There is one number more than needed: a digit such as 5 gives 5 7 8 9, while
        // white space gives 7 8 9 10.
        text += std::string(100, ' ') + "7 8 9 10";
        for (int byte = 0; byte < 256; ++byte) {
            const auto c = static_cast<unsigned char>(byte);
            text[at] = static_cast<char>(c);
            const bool space = spaces.find(static_cast<char>(c)) != std::string::npos;
            const bool digit = c >= '0' && c <= '9';
            QuadReader whole(scan);
            whole.feed(text);
            QuadReader pieces(scan);
            // Moves the cut along by one for each byte value. With before 10 the text has 119
            // bytes, and byte 60 gives 130 % 119 = 11, a cut right after the tested byte at index
            // 10. A cut of 0 makes the first piece empty.
            const std::size_t cut = (before * 7 + static_cast<std::size_t>(byte)) % text.size();
            pieces.feed(std::string_view(text).substr(0, cut));
            pieces.feed(std::string_view(text).substr(cut));
            for (const ReadResult& got : {whole.finish(), pieces.finish()}) {
                if (space || digit) {
                    const std::array<std::int32_t, 4> expected =
                        space ? std::array<std::int32_t, 4>{7, 8, 9, 10}
                              : std::array<std::int32_t, 4>{c - '0', 7, 8, 9};
                    ASSERT_TRUE(got.ok()) << before << " " << byte;
                    ASSERT_EQ(got.values, expected) << before << " " << byte;
                } else {
                    // This covers '+' and '-' too: a space follows them here, so they are signs
                    // without digits and fail at their own offset.
                    ASSERT_EQ(got.error, ReadError::no_digits) << before << " " << byte;
                    ASSERT_EQ(got.integer, 0);
                    ASSERT_EQ(got.offset, at) << before << " " << byte;
                }
            }
        }
    }
}

// Names must differ within the suite, so a new scan needs its own case here.
std::string scan_name(const testing::TestParamInfo<SpaceScan>& info) {
    switch (info.param) {
    case SpaceScan::words:
        return "words";
    case SpaceScan::sse2:
        return "sse2";
    case SpaceScan::avx2:
        return "avx2";
    }
    return "unknown";
}

INSTANTIATE_TEST_SUITE_P(Scans, EveryScan,
                         testing::Values(SpaceScan::words, SpaceScan::sse2, SpaceScan::avx2),
                         scan_name);

// On texts whose integers all fit 32 bits, the reader must agree with the C library's "%d".
TEST(Reader, AgreesWithSscanfOnGeneratedTexts) {
    // The fixed seed, with plain remainders instead of a library distribution, gives the same
    // texts on each run and with each standard library.
    std::mt19937_64 rng(20261222);
    const auto pick = [&](std::uint64_t n) { return rng() % n; };
    const char* const spaces[] = {" ", "\t", "\n", "\r\n", "\v", "\f", "  \n "};
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int n = 0; n < 4; ++n) {
            // The first integer has nothing before it to be glued to. A glued one is forced to
            // carry a sign below, because 1 and 2 without one would merge into 12, while "1+2"
            // stays two integers.
            const bool glued = n > 0 && pick(5) == 0; // a sign right after the previous digits
            if (!glued) {
                for (std::uint64_t w = pick(3) + (n > 0 ? 1 : 0); w > 0; --w) {
                    text += spaces[static_cast<std::size_t>(pick(std::size(spaces)))];
                }
            }
            // 64 bits wide so that -2147483648 can be negated when its digits are printed. The
            // choices below are small values from -10 to 9, the top four and the bottom four of
            // the 32-bit range, and the whole range.
            std::int64_t value = 0;
            switch (pick(4)) {
            case 0:
                value = static_cast<std::int64_t>(pick(20)) - 10;
                break;
            case 1:
                value = static_cast<std::int64_t>(pick(4)) + 2147483644;
                break;
            case 2:
                value = -static_cast<std::int64_t>(pick(4)) - 2147483645;
                break;
            default:
                value = static_cast<std::int64_t>(pick(std::uint64_t{1} << 32)) - 2147483648;
            }
            std::string digits = std::to_string(value < 0 ? -value : value);
            // A quarter of the integers may get up to 11 leading zeros, so a number can have far
            // more than ten digits and still be in range.
            digits.insert(0, static_cast<std::size_t>(pick(4) == 0 ? pick(12) : 0), '0');
            const char* sign = value < 0 ? "-" : (glued || pick(3) == 0 ? "+" : "");
            text += sign + digits;
        }
        // No tail starts with a digit, so the fourth integer keeps its value; the empty one leaves
        // its end to be settled by the end of input.
        const char* const tails[] = {"", "\n", " 7", "x", "\r\n\x1a"};
        text += tails[static_cast<std::size_t>(pick(std::size(tails)))];

        std::array<int, 4> expected{};
        // A space in the format also matches no white space at all, so glued signs are accepted.
        // Asking for 4 conversions makes sure the generated text is well formed before the reader
        // is judged by it.
        ASSERT_EQ(std::sscanf(text.c_str(), "%d %d %d %d", &expected[0], &expected[1], &expected[2],
                              &expected[3]),
                  4)
            << text;
        const ReadResult got = read_quad(text);
        ASSERT_TRUE(got.ok()) << text;
        for (std::size_t n = 0; n < 4; ++n) {
            ASSERT_EQ(got.values[n], expected[n]) << text;
        }
    }
}

} // namespace
} // namespace dravochk
