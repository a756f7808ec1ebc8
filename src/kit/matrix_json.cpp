/*
 * Writes a Matrix as one JSON object by appending text to a string. render_json fixes the keys and
 * their order, and takes each judgement from the functions that the text report uses, so the two
 * agree. Names, logs and messages pass through json_string, which relies on utf8_sequence and
 * append_hex4 to keep the document valid. CPU times in microseconds pass through thousandths and
 * come out as milliseconds.
 */
#include "kit/matrix.hpp"

#include <array>
#include <string>
#include <string_view>

// The matrix as JSON.

namespace dravochk {
namespace {

// Thousandths, as "12.345".
std::string thousandths(std::uint64_t value) {
    // to_string drops the leading zeros of the remainder, so they are put back: 12045 gives "45",
    // then "045", and in the end "12.045". Integers keep the value exact.
    std::string fraction = std::to_string(value % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    return std::to_string(value / 1000) + "." + fraction;
}

void append_hex4(std::string& out, unsigned value) {
    constexpr std::string_view digits = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += digits[(value >> static_cast<unsigned>(shift)) & 0xFU];
    }
}

// The length of the valid UTF-8 sequence at the front of `bytes`, or 0.
std::size_t utf8_sequence(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // The first byte is read without a check, so bytes must not be empty.
    const unsigned lead = byte(0);
    std::size_t length = 0;
    // The range allowed for the second byte, which some lead bytes narrow. After E0 it starts at
    // A0, so E0 80 80, a longer spelling of a character that needs fewer bytes, is refused. Later
    // bytes have the full range.
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The length is tested first, so that a sequence cut short by the end of the text is refused
    // before byte(1) is read.
    if (bytes.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// A JSON string: quotes, backslashes and control characters escaped, valid UTF-8 kept, every
// other byte replaced by U+FFFD so that the document stays valid whatever a compiler printed.
std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            append_hex4(out, byte);
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else if (const std::size_t length = utf8_sequence(text.substr(i)); length > 0) {
            out.append(text.substr(i, length));
            // Moves past the whole sequence; continue then skips the ++i below, which would lose
            // the byte after it.
            i += length;
            continue;
        } else {
            append_hex4(out, 0xFFFD);
        }
        ++i;
    }
    out += '"';
    return out;
}

} // namespace

std::string render_json(const Matrix& matrix) {
    std::string out = "{\n";
    // The division by 1000 in thousandths also converts the unit: 2000000 us is written as
    // 2000.000 ms.
    out += "  \"time_limit_ms\": " + thousandths(matrix.limits.cpu_us) + ",\n";
    out += "  \"wall_limit_ms\": " + std::to_string(matrix.wall_ms) + ",\n";
    out += "  \"memory_limit_mib\": " + std::to_string(matrix.limits.memory_kib / 1024) + ",\n";
    out += "  \"output_limit_bytes\": " + std::to_string(matrix.output_cap) + ",\n";
    out += "  \"process_limit\": " + std::to_string(matrix.process_cap) + ",\n";
    out += "  \"layout\": " + json_string(matrix.layout) + ",\n";
    out += "  \"containment\": " + json_string(matrix.containment) + ",\n";
    out += "  \"tests\": [";
    for (std::size_t t = 0; t < matrix.tests.size(); ++t) {
        out += (t == 0 ? "" : ", ") + json_string(matrix.tests[t]);
    }
    out += "],\n  \"solutions\": [";
    for (std::size_t s = 0; s < matrix.solutions.size(); ++s) {
        const SolutionColumn& solution = matrix.solutions[s];
        const Expectation met = expectation(solution);
        out += s == 0 ? "\n" : ",\n";
        out += "    {\n      \"name\": " + json_string(solution.name) + ",\n";
        out += "      \"path\": " + json_string(solution.path) + ",\n";
        out += "      \"folder\": " + json_string(solution.folder) + ",\n";
        // A missing expectation becomes null, not the "-" that expect_code would give.
        out += "      \"expected\": " +
               (solution.expect == Expect::nothing ? std::string("null")
                                                   : json_string(expect_code(solution.expect))) +
               ",\n";
        out += "      \"compiled\": " + std::string(solution.compiled ? "true" : "false") + ",\n";
        if (!solution.compiled) {
            out += "      \"compile_log\": " + json_string(solution.compile_log) + ",\n";
        }
        // A solution without results gets 0.000 here, so a reader has to look at "compiled" to
        // tell it from a very fast one.
        out += "      \"slowest_ms\": " + thousandths(slowest_us(solution)) + ",\n";
        out += "      \"as_expected\": " + std::string(met.met ? "true" : "false") + ",\n";
        out += "      \"problem\": " + json_string(met.problem) + ",\n";
        if (const auto first = first_failure(solution)) {
            // The index found in results is used on tests as well, which holds because both keep
            // the same order.
            out += R"(      "first_failure": {"test": )" + json_string(matrix.tests[*first]) +
                   ", \"verdict\": " + json_string(cell_code(solution.results[*first].cell)) +
                   "},\n";
        } else {
            out += "      \"first_failure\": null,\n";
        }
        out += "      \"results\": [";
        for (std::size_t t = 0; t < solution.results.size(); ++t) {
            const TestResult& result = solution.results[t];
            out += t == 0 ? "\n" : ",\n";
            out += "        {\"test\": " + json_string(matrix.tests[t]) +
                   ", \"verdict\": " + json_string(cell_code(result.cell)) +
                   ", \"cpu_ms\": " + thousandths(result.cpu_us) +
                   ", \"peak_kib\": " + std::to_string(result.peak_kib) +
                   ", \"detail\": " + json_string(result.detail) + "}";
        }
        // Each result writes its separator in front of itself, so the line break before the
        // bracket is still owed, unless there were no results and the list closes as [].
        out += solution.results.empty() ? "]\n" : "\n      ]\n";
        out += "    }";
    }
    out += matrix.solutions.empty() ? "],\n" : "\n  ],\n";
    out += "  \"tests_catching_nothing\": ";
    // An empty list and null differ: [] says that each test catches something, null that this is
    // not known.
    if (const auto idle = tests_catching_nothing(matrix)) {
        out += "[";
        for (std::size_t i = 0; i < idle->size(); ++i) {
            out += (i == 0 ? "" : ", ") + json_string(matrix.tests[(*idle)[i]]);
        }
        out += "],\n";
    } else {
        out += "null,\n";
    }
    out += "  \"package_time_limit_ms\": " +
           (matrix.package_time_ms ? std::to_string(*matrix.package_time_ms) : "null") + ",\n";
    const auto limit = suggested_time_limit_s(matrix);
    out += "  \"suggested_time_limit_s\": " + (limit ? std::to_string(*limit) : "null") + ",\n";
    out += "  \"as_expected\": " + std::string(all_as_expected(matrix) ? "true" : "false") + "\n";
    out += "}\n";
    return out;
}

} // namespace dravochk
