#include "kit/matrix.hpp"

#include <algorithm>
#include <array>

#include "core/explain.hpp"

namespace dravochk {
namespace {

constexpr std::uint64_t us_per_s = 1000000;

bool is_failure(Cell cell) {
    return cell != Cell::accepted;
}

// When the folder's name promises how the first failure fails and `got` is not that: what it
// promises, for the message.
std::optional<std::string_view> broken_promise(std::string_view folder, Cell got) {
    if (folder == "wrong_answer" && got != Cell::wrong_sum && got != Cell::not_minimal) {
        return "a wrong answer";
    }
    if (folder == "time_limit_exceeded" && got != Cell::time_limit) {
        return "the time limit";
    }
    if (folder == "run_time_error" && got != Cell::runtime_error) {
        return "a run-time error";
    }
    return std::nullopt;
}

// The tag of the "expected" row: what the folder's name asks for.
std::string_view expected_tag(std::string_view folder) {
    if (folder == "accepted") {
        return "AC";
    }
    if (folder == "wrong_answer") {
        return "WA";
    }
    if (folder == "time_limit_exceeded") {
        return "TLE";
    }
    if (folder == "run_time_error") {
        return "RTE";
    }
    return "fail";
}

std::string_view colour_of(Cell cell) {
    switch (cell) {
    case Cell::accepted:
        return "\033[32m";
    case Cell::wrong_sum:
    case Cell::not_minimal:
        return "\033[31m";
    case Cell::time_limit:
    case Cell::memory_limit:
    case Cell::output_limit:
        return "\033[33m";
    case Cell::runtime_error:
        return "\033[35m";
    case Cell::compile_error:
        return "\033[1;31m";
    case Cell::not_run:
        break;
    }
    return "";
}

constexpr std::string_view colour_off = "\033[0m";

// Text padded on the right to `width` visible characters, in colour when `colour` is not empty.
std::string padded(std::string_view text, std::size_t width, std::string_view colour = {}) {
    std::string out;
    if (!colour.empty()) {
        out += colour;
    }
    out += text;
    if (!colour.empty()) {
        out += colour_off;
    }
    if (text.size() < width) {
        out.append(width - text.size(), ' ');
    }
    return out;
}

// Thousandths, as "12.345".
std::string thousandths(std::uint64_t value) {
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
    const unsigned lead = byte(0);
    std::size_t length = 0;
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

std::string_view cell_code(Cell cell) {
    switch (cell) {
    case Cell::accepted:
        return "AC";
    case Cell::wrong_sum:
        return "WA";
    case Cell::not_minimal:
        return "NM";
    case Cell::time_limit:
        return "TLE";
    case Cell::memory_limit:
        return "MLE";
    case Cell::runtime_error:
        return "RTE";
    case Cell::output_limit:
        return "OLE";
    case Cell::compile_error:
        return "CE";
    case Cell::not_run:
        return "-";
    }
    return "?";
}

FirstLook first_look(const RunFacts& run, const RunLimits& limits) {
    switch (run.ending) {
    case Ending::not_started:
        return {Cell::runtime_error, false};
    case Ending::cpu_limit:
    case Ending::wall_limit:
        return {Cell::time_limit, false};
    case Ending::memory:
        return {Cell::memory_limit, false};
    case Ending::file_limit:
        return {Cell::output_limit, false};
    case Ending::exited:
    case Ending::signal:
        break;
    }
    // As problemtools: over the limit is a time-out, however the run ended.
    if (run.cpu_us > limits.cpu_us) {
        return {Cell::time_limit, false};
    }
    if (run.output_capped) {
        return {Cell::output_limit, false};
    }
    if (run.ending == Ending::exited && run.code == 0) {
        return {std::nullopt, false};
    }
    if (limits.memory_kib == 0) {
        return {Cell::runtime_error, false};
    }
    return {std::nullopt, true};
}

Cell after_retry(const RunFacts& first, const RunFacts& second, const RunLimits& limits) {
    if (second.ending == Ending::memory || second.peak_kib > limits.memory_kib) {
        return Cell::memory_limit;
    }
    if (second.ending == first.ending && second.code == first.code) {
        return Cell::runtime_error;
    }
    return Cell::memory_limit;
}

std::optional<Cell> judge_answer(const ReadResult& task, const ReadResult& answer) {
    const Explanation explained = explain(task, answer);
    switch (explained.outcome) {
    case Outcome::accepted:
        return Cell::accepted;
    case Outcome::malformed_answer:
        return Cell::wrong_sum;
    case Outcome::wrong_answer:
        return explained.verdict == Verdict::not_minimal ? Cell::not_minimal : Cell::wrong_sum;
    case Outcome::bad_task:
    case Outcome::system_fault:
        break;
    }
    return std::nullopt;
}

Expectation expectation(const SolutionColumn& solution) {
    if (!solution.compiled) {
        return {false, "does not compile"};
    }
    const std::optional<std::size_t> first = first_failure(solution);
    const auto failures = static_cast<std::size_t>(
        std::count_if(solution.results.begin(), solution.results.end(),
                      [](const TestResult& result) { return is_failure(result.cell); }));
    if (solution.folder == "accepted") {
        if (!first) {
            return {true, ""};
        }
        return {false, "fails " + std::to_string(failures) + " of " +
                           std::to_string(solution.results.size()) + " tests, the first with " +
                           std::string(cell_code(solution.results[*first].cell))};
    }
    if (!first) {
        return {false, "passes every test"};
    }
    const Cell got = solution.results[*first].cell;
    if (const auto promised = broken_promise(solution.folder, got)) {
        return {false, "fails first with " + std::string(cell_code(got)) + ", not " +
                           std::string(*promised)};
    }
    return {true, ""};
}

std::optional<std::size_t> first_failure(const SolutionColumn& solution) {
    for (std::size_t i = 0; i < solution.results.size(); ++i) {
        if (is_failure(solution.results[i].cell)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::size_t>> tests_catching_nothing(const Matrix& matrix) {
    std::vector<bool> caught(matrix.tests.size(), false);
    bool any_wrong = false;
    for (const SolutionColumn& solution : matrix.solutions) {
        if (solution.folder == "accepted" || !solution.compiled) {
            continue;
        }
        any_wrong = true;
        for (std::size_t t = 0; t < solution.results.size() && t < caught.size(); ++t) {
            if (solution.results[t].cell == Cell::not_run) {
                return std::nullopt;
            }
            caught[t] = caught[t] || is_failure(solution.results[t].cell);
        }
    }
    if (!any_wrong) {
        return std::nullopt;
    }
    std::vector<std::size_t> idle;
    for (std::size_t t = 0; t < caught.size(); ++t) {
        if (!caught[t]) {
            idle.push_back(t);
        }
    }
    return idle;
}

std::uint64_t slowest_us(const SolutionColumn& solution) {
    std::uint64_t slowest = 0;
    for (const TestResult& result : solution.results) {
        slowest = std::max(slowest, result.cpu_us);
    }
    return slowest;
}

std::optional<std::uint64_t> suggested_time_limit_s(const Matrix& matrix) {
    std::optional<std::uint64_t> slowest;
    for (const SolutionColumn& solution : matrix.solutions) {
        if (solution.folder == "accepted" && solution.compiled && !first_failure(solution)) {
            slowest = std::max(slowest.value_or(0), slowest_us(solution));
        }
    }
    if (!slowest) {
        return std::nullopt;
    }
    // ceil(5 * slowest / 1 s), in integers: slowest is below a few hours.
    const std::uint64_t limit = (*slowest * 5 + us_per_s - 1) / us_per_s;
    return std::max<std::uint64_t>(limit, 1);
}

bool all_as_expected(const Matrix& matrix) {
    return std::all_of(matrix.solutions.begin(), matrix.solutions.end(),
                       [](const SolutionColumn& solution) { return expectation(solution).met; });
}

std::string seconds_text(std::uint64_t microseconds) {
    const std::uint64_t hundredths = (microseconds + 5000) / 10000;
    const std::uint64_t fraction = hundredths % 100;
    return std::to_string(hundredths / 100) + (fraction < 10 ? ".0" : ".") +
           std::to_string(fraction);
}

namespace {

// The legend, for the codes that appear.
std::string legend(const Matrix& matrix) {
    std::array<bool, 9> seen{};
    for (const SolutionColumn& solution : matrix.solutions) {
        if (!solution.compiled) {
            seen[static_cast<std::size_t>(Cell::compile_error)] = true;
        }
        for (const TestResult& result : solution.results) {
            seen[static_cast<std::size_t>(result.cell)] = true;
        }
    }
    const std::array<std::string, 9> meanings{
        "accepted",
        "wrong remaining sum (or no answer)",
        "remainder not minimal",
        "over " + seconds_text(matrix.limits.cpu_us) + " s of CPU time or " +
            std::to_string(matrix.wall_ms / 1000) + " s of wall-clock time",
        "over " + std::to_string(matrix.limits.memory_kib / 1024) + " MiB of memory",
        "run-time error",
        "an output file of " + std::to_string(matrix.output_cap / (std::uint64_t{1024} * 1024)) +
            " MiB",
        "compilation error",
        "not run: the solution had failed an earlier test",
    };
    std::string out;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i]) {
            out += padded(cell_code(static_cast<Cell>(i)), 4) + meanings[i] + "\n";
        }
    }
    return out;
}

// The suggested time limit, and each solution that did not do what its folder says.
std::string verdicts(const Matrix& matrix) {
    std::string out;
    if (const auto limit = suggested_time_limit_s(matrix)) {
        std::uint64_t slowest_accepted = 0;
        for (const SolutionColumn& solution : matrix.solutions) {
            if (solution.folder == "accepted" && solution.compiled && !first_failure(solution)) {
                slowest_accepted = std::max(slowest_accepted, slowest_us(solution));
            }
        }
        out += "suggested time limit: " + std::to_string(*limit) + " s (5 x the slowest accepted" +
               " run, " + seconds_text(slowest_accepted) +
               " s, rounded up to a whole second, as problemtools computes it)\n";
    } else {
        out += "no time limit to suggest: no solution under accepted/ passed every test\n";
    }
    std::size_t failed = 0;
    for (const SolutionColumn& solution : matrix.solutions) {
        const Expectation met = expectation(solution);
        if (!met.met) {
            ++failed;
            out += "NOT AS EXPECTED: " + solution.name + " (" +
                   (solution.folder.empty() ? std::string("no folder") : solution.folder) +
                   "): " + met.problem + "\n";
        }
    }
    if (const auto idle = tests_catching_nothing(matrix); idle && !idle->empty()) {
        out += "tests that every solution outside accepted/ passes:";
        for (const std::size_t t : *idle) {
            out += " " + matrix.tests[t];
        }
        out += "\n";
    }
    if (failed == 0) {
        out += "every solution did what its folder says\n";
    } else {
        out += std::to_string(failed) + " of " + std::to_string(matrix.solutions.size()) +
               " solutions did not do what their folder says\n";
    }
    return out;
}

} // namespace

std::string render_text(const Matrix& matrix, bool colour) {
    const std::string slowest_label = "slowest (s)";
    const std::string expected_label = "expected";
    const std::string met_label = "as expected";
    std::size_t first_width = std::max({slowest_label.size(), met_label.size()});
    for (const std::string& test : matrix.tests) {
        first_width = std::max(first_width, test.size());
    }
    std::vector<std::string> slowest;
    std::vector<Expectation> met;
    std::vector<std::size_t> widths;
    for (const SolutionColumn& solution : matrix.solutions) {
        const bool timed_out =
            std::any_of(solution.results.begin(), solution.results.end(),
                        [](const TestResult& result) { return result.cell == Cell::time_limit; });
        slowest.push_back(!solution.compiled ? "-"
                          : timed_out        ? ">" + seconds_text(matrix.limits.cpu_us)
                                             : seconds_text(slowest_us(solution)));
        met.push_back(expectation(solution));
        widths.push_back(std::max({solution.name.size(), slowest.back().size(), std::size_t{4}}));
    }

    std::string out;
    const auto row = [&](std::string_view label, const auto& cell_of) {
        out += padded(label, first_width);
        for (std::size_t s = 0; s < matrix.solutions.size(); ++s) {
            out += "  ";
            const auto [text, tint] = cell_of(s);
            // The last column is not padded: no blanks at the ends of lines.
            out += s + 1 < matrix.solutions.size() ? padded(text, widths[s], tint)
                                                   : padded(text, 0, tint);
        }
        out += '\n';
    };
    using Shown = std::pair<std::string, std::string_view>;
    row("test", [&](std::size_t s) { return Shown{matrix.solutions[s].name, {}}; });
    row(expected_label, [&](std::size_t s) {
        return Shown{std::string(expected_tag(matrix.solutions[s].folder)), {}};
    });
    for (std::size_t t = 0; t < matrix.tests.size(); ++t) {
        row(matrix.tests[t], [&](std::size_t s) {
            const SolutionColumn& solution = matrix.solutions[s];
            const Cell cell = solution.compiled ? solution.results[t].cell : Cell::compile_error;
            return Shown{std::string(cell_code(cell)),
                         colour ? colour_of(cell) : std::string_view{}};
        });
    }
    row(slowest_label, [&](std::size_t s) { return Shown{slowest[s], {}}; });
    row(met_label, [&](std::size_t s) {
        return Shown{met[s].met ? "yes" : "NO",
                     colour ? (met[s].met ? "\033[32m" : "\033[1;31m") : std::string_view{}};
    });

    out += "\n" + legend(matrix) + "\n" + verdicts(matrix);
    return out;
}

std::string render_json(const Matrix& matrix) {
    std::string out = "{\n";
    out += "  \"time_limit_ms\": " + thousandths(matrix.limits.cpu_us) + ",\n";
    out += "  \"wall_limit_ms\": " + std::to_string(matrix.wall_ms) + ",\n";
    out += "  \"memory_limit_mib\": " + std::to_string(matrix.limits.memory_kib / 1024) + ",\n";
    out += "  \"output_limit_bytes\": " + std::to_string(matrix.output_cap) + ",\n";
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
        out += "      \"compiled\": " + std::string(solution.compiled ? "true" : "false") + ",\n";
        if (!solution.compiled) {
            out += "      \"compile_log\": " + json_string(solution.compile_log) + ",\n";
        }
        out += "      \"slowest_ms\": " + thousandths(slowest_us(solution)) + ",\n";
        out += "      \"as_expected\": " + std::string(met.met ? "true" : "false") + ",\n";
        out += "      \"problem\": " + json_string(met.problem) + ",\n";
        if (const auto first = first_failure(solution)) {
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
        out += solution.results.empty() ? "]\n" : "\n      ]\n";
        out += "    }";
    }
    out += matrix.solutions.empty() ? "],\n" : "\n  ],\n";
    out += "  \"tests_catching_nothing\": ";
    if (const auto idle = tests_catching_nothing(matrix)) {
        out += "[";
        for (std::size_t i = 0; i < idle->size(); ++i) {
            out += (i == 0 ? "" : ", ") + json_string(matrix.tests[(*idle)[i]]);
        }
        out += "],\n";
    } else {
        out += "null,\n";
    }
    const auto limit = suggested_time_limit_s(matrix);
    out += "  \"suggested_time_limit_s\": " + (limit ? std::to_string(*limit) : "null") + ",\n";
    out += "  \"as_expected\": " + std::string(all_as_expected(matrix) ? "true" : "false") + "\n";
    out += "}\n";
    return out;
}

} // namespace dravochk
