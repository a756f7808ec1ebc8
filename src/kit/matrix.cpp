/*
 * Turns the raw facts of a run into a verdict cell, and a finished matrix of cells into a text
 * report. A run starts at first_look, which settles the cell, asks for a second run that
 * after_retry weighs, or leaves the output to judge_answer. The rest only reads a Matrix:
 * first_failure feeds expectation, which feeds all_as_expected and the report, while
 * suggested_time_limit_s and tests_catching_nothing compare solutions. No state is kept between
 * calls. The report relies on a compiled solution having one result per test, in the tests' order.
 */
#include "kit/matrix.hpp"

#include <algorithm>
#include <array>

#include "core/explain.hpp"

namespace dravochk {
namespace {

constexpr std::uint64_t us_per_s = 1000000;

// not_run counts as a failure too. By its definition it stands after an earlier failed test, so a
// search from the front still stops at the test that really failed.
bool is_failure(Cell cell) {
    return cell != Cell::accepted;
}

// What an expectation other than passing promises of the first failure, when `got` is not that.
std::optional<std::string_view> broken_promise(Expect expect, Cell got) {
    // The phrase returned goes after "not" in expectation's message; no value means that the
    // promise was kept. NM keeps the promise of a wrong answer just as WA does.
    switch (expect) {
    case Expect::wrong_answer:
        if (got != Cell::wrong_sum && got != Cell::not_minimal) {
            return "a wrong answer";
        }
        break;
    case Expect::time_limit:
        if (got != Cell::time_limit) {
            return "the time limit";
        }
        break;
    case Expect::runtime_error:
        if (got != Cell::runtime_error) {
            return "a run-time error";
        }
        break;
    case Expect::memory_limit:
        if (got != Cell::memory_limit) {
            return "the memory limit";
        }
        break;
    case Expect::nothing:
    case Expect::accepted:
        break;
    }
    return std::nullopt;
}

// Each expectation's code, as --expect takes it and the "expected" row shows it, and the
// folder that states it.
struct ExpectName {
    Expect expect;
    std::string_view code;
    std::string_view folder;
};
// Expect::nothing has no row, so a failed lookup supplies the fallback: Expect::nothing for a
// folder, "-" for a code to show, no value for a code to parse.
constexpr std::array<ExpectName, 5> expect_names{{
    {Expect::accepted, "AC", "accepted"},
    {Expect::wrong_answer, "WA", "wrong_answer"},
    {Expect::time_limit, "TLE", "time_limit_exceeded"},
    {Expect::runtime_error, "RTE", "run_time_error"},
    {Expect::memory_limit, "MLE", "memory_limit_exceeded"},
}};

bool expected_to_fail(const SolutionColumn& solution) {
    return solution.expect != Expect::nothing && solution.expect != Expect::accepted;
}

bool passes_as_expected(const SolutionColumn& solution) {
    // compiled has to be asked as well: a solution that did not compile has no results, and
    // first_failure finds no failure in an empty list.
    return solution.expect == Expect::accepted && solution.compiled && !first_failure(solution);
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
    // The width is measured on text, not on out, which may hold escape sequences that take no room
    // on the screen. Longer text is left whole.
    if (text.size() < width) {
        out.append(width - text.size(), ' ');
    }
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
    // An ending that names its own cause settles the cell at once. Only exited and signal go on,
    // since they do not say whether a limit was behind them.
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
    case Ending::processes:
        return {Cell::runtime_error, false};
    case Ending::exited:
    case Ending::signal:
        break;
    }
    // As problemtools: over the limit is a time-out, however the run ended.
    if (run.cpu_us > limits.cpu_us) {
        // The comparison is strict, so using exactly the limit is still in time. With a limit of
        // 2000000 us, a crash after 2100000 us gets TLE here and asks for no second run.
        return {Cell::time_limit, false};
    }
    // Asked before the exit status, because a program can reach the cap and still exit with 0, and
    // its output would then go on to be judged.
    if (run.output_capped) {
        return {Cell::output_limit, false};
    }
    if (run.ending == Ending::exited && run.code == 0) {
        return {std::nullopt, false};
    }
    // With a limit of 0 a second run could tell nothing: after_retry would find any peak above 0
    // over the limit and call every crash MLE.
    if (limits.memory_kib == 0) {
        return {Cell::runtime_error, false};
    }
    return {std::nullopt, true};
}

Cell after_retry(const RunFacts& first, const RunFacts& second, const RunLimits& limits) {
    // The limit is checked before the endings are compared, so a second run that goes over it and
    // then crashes in the same way is still MLE. Within the limit, signal 11 twice gives RTE,
    // while signal 11 and then a normal exit gives MLE.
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
    // A broken task or a system fault ends here, and the caller has to keep this empty result
    // apart from a pass.
    return std::nullopt;
}

Expect expect_of_folder(std::string_view folder) {
    const auto* const at =
        std::find_if(expect_names.begin(), expect_names.end(),
                     [&](const ExpectName& name) { return name.folder == folder; });
    return at == expect_names.end() ? Expect::nothing : at->expect;
}

std::string_view expect_code(Expect expect) {
    const auto* const at =
        std::find_if(expect_names.begin(), expect_names.end(),
                     [&](const ExpectName& name) { return name.expect == expect; });
    return at == expect_names.end() ? std::string_view("-") : at->code;
}

// Unlike expect_of_folder, this keeps an unknown code apart from Expect::nothing, so a caller can
// reject a mistyped one. The match is exact: "ac" and "-" both give no value.
std::optional<Expect> parse_expect(std::string_view code) {
    const auto* const at = std::find_if(expect_names.begin(), expect_names.end(),
                                        [&](const ExpectName& name) { return name.code == code; });
    if (at == expect_names.end()) {
        return std::nullopt;
    }
    return at->expect;
}

// The order of the checks matters. A missing expectation is met before compiled is looked at, and
// compiled is tested before the results, because an empty list of results would otherwise look
// like a full pass.
Expectation expectation(const SolutionColumn& solution) {
    if (solution.expect == Expect::nothing) {
        return {true, ""};
    }
    if (!solution.compiled) {
        return {false, "does not compile"};
    }
    const std::optional<std::size_t> first = first_failure(solution);
    const auto failures = static_cast<std::size_t>(
        std::count_if(solution.results.begin(), solution.results.end(),
                      [](const TestResult& result) { return is_failure(result.cell); }));
    if (solution.expect == Expect::accepted) {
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
    // Only the first failure is held against the promise. With cells AC, TLE, WA and a wrong
    // answer expected, the problem reads "fails first with TLE, not a wrong answer", although a WA
    // follows.
    if (const auto promised = broken_promise(solution.expect, got)) {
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
    // One flag per test, set once a solution that is expected to fail does fail it. Tests whose
    // flag stays false are the result.
    std::vector<bool> caught(matrix.tests.size(), false);
    bool any_wrong = false;
    for (const SolutionColumn& solution : matrix.solutions) {
        if (!expected_to_fail(solution) || !solution.compiled) {
            continue;
        }
        any_wrong = true;
        for (std::size_t t = 0; t < solution.results.size() && t < caught.size(); ++t) {
            if (solution.results[t].cell == Cell::not_run) {
                // One cell that was not run spoils the whole answer: the solution might have
                // failed that test, so the test could be listed wrongly. This gives up even if
                // another solution has already caught it.
                return std::nullopt;
            }
            caught[t] = caught[t] || is_failure(solution.results[t].cell);
        }
    }
    // Without this check, a matrix with no such solution would leave the flags false and list
    // every test.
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
        if (passes_as_expected(solution)) {
            // The first solution that qualifies gives the optional a value, even 0, which keeps a
            // measured 0 apart from nothing measured.
            slowest = std::max(slowest.value_or(0), slowest_us(solution));
        }
    }
    if (!slowest) {
        return std::nullopt;
    }
    // ceil(5 * slowest / 1 s), in integers: slowest is below a few hours.
    const std::uint64_t limit = (*slowest * 5 + us_per_s - 1) / us_per_s;
    // Adding us_per_s - 1 before dividing rounds up: a slowest run of 1250000 us gives 6250000,
    // then 7249999 / 1000000 = 7. A slowest run of 0 gives 0, which is lifted to 1 here.
    return std::max<std::uint64_t>(limit, 1);
}

// True for a matrix without solutions. A solution with no expectation cannot make it false, even
// when it did not compile.
bool all_as_expected(const Matrix& matrix) {
    return std::all_of(matrix.solutions.begin(), matrix.solutions.end(),
                       [](const SolutionColumn& solution) { return expectation(solution).met; });
}

// Rounding comes before the split, so a carry reaches the whole seconds: 1996000 us becomes 200
// hundredths, "2.00". A fraction below 10 needs its zero written out: 1050000 us becomes 105
// hundredths, "1.05".
std::string seconds_text(std::uint64_t microseconds) {
    const std::uint64_t hundredths = (microseconds + 5000) / 10000;
    const std::uint64_t fraction = hundredths % 100;
    return std::to_string(hundredths / 100) + (fraction < 10 ? ".0" : ".") +
           std::to_string(fraction);
}

namespace {

// The legend, for the codes that appear.
std::string legend(const Matrix& matrix) {
    // Indexed by the numeric value of Cell, as meanings is below. Both sizes and the order of the
    // texts must follow the enumerators: one added in the middle would shift the descriptions, and
    // one added at the end would index past both arrays.
    std::array<bool, 9> seen{};
    for (const SolutionColumn& solution : matrix.solutions) {
        if (!solution.compiled) {
            // CE has to be marked by hand, since a solution that did not compile has no result to
            // carry it.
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
    if (matrix.show_usage) {
        out += "each run's cell: its verdict, CPU seconds and peak memory in MiB\n";
    }
    if (!matrix.containment.empty()) {
        out += "each run's processes (at most " + std::to_string(matrix.process_cap) +
               ") share its memory limit and end with it: " + matrix.containment + "\n";
    }
    return out;
}

// The suggested time limit, and each solution that did not do as expected.
std::string verdicts(const Matrix& matrix) {
    std::string out;
    if (const auto limit = suggested_time_limit_s(matrix)) {
        // suggested_time_limit_s returns only the limit, so the time behind it is found again
        // here. Both loops must select solutions in the same way, or the sentence would contradict
        // its own number.
        std::uint64_t slowest_accepted = 0;
        for (const SolutionColumn& solution : matrix.solutions) {
            if (passes_as_expected(solution)) {
                slowest_accepted = std::max(slowest_accepted, slowest_us(solution));
            }
        }
        out += "suggested time limit: " + std::to_string(*limit) + " s (5 x the slowest run" +
               " of the solutions expected to pass, " + seconds_text(slowest_accepted) +
               " s, rounded up to a whole second, as problemtools computes it)\n";
    } else {
        const bool any_expected = std::any_of(
            matrix.solutions.begin(), matrix.solutions.end(),
            [](const SolutionColumn& solution) { return solution.expect == Expect::accepted; });
        out += any_expected
                   ? "no time limit to suggest: no solution expected to pass passed every test\n"
                   : "no time limit to suggest: no solution is expected to pass (put it under "
                     "accepted/, or give --expect AC)\n";
    }
    if (matrix.package_time_ms) {
        out += "the package sets " + seconds_text(*matrix.package_time_ms * 1000) + " s\n";
    }
    std::size_t failed = 0;
    for (const SolutionColumn& solution : matrix.solutions) {
        const Expectation met = expectation(solution);
        if (!met.met) {
            ++failed;
            out += "NOT AS EXPECTED: " + solution.name + " (expected " +
                   std::string(expect_code(solution.expect)) + "): " + met.problem + "\n";
        }
    }
    // No value (not known) and an empty list (each test catches something) both leave this line
    // out.
    if (const auto idle = tests_catching_nothing(matrix); idle && !idle->empty()) {
        out += "tests that every solution expected to fail passes:";
        for (const std::size_t t : *idle) {
            out += " " + matrix.tests[t];
        }
        out += "\n";
    }
    if (failed == 0) {
        out += "every solution did as expected\n";
    } else {
        out += std::to_string(failed) + " of " + std::to_string(matrix.solutions.size()) +
               " solutions did not do as expected\n";
    }
    return out;
}

} // namespace

// A peak of 1536 KiB gives (15360 + 512) / 1024 = 15 tenths, so with 250000 us of CPU time the
// text is "0.25s 1.5M".
std::string usage_text(const TestResult& result) {
    // MiB with one decimal, rounded to nearest.
    const std::uint64_t tenths = (result.peak_kib * 10 + 512) / 1024;
    return seconds_text(result.cpu_us) + "s " + std::to_string(tenths / 10) + "." +
           std::to_string(tenths % 10) + "M";
}

// Works in two passes: the first finds each column's width, the second writes the rows. Both take
// a test's cell from cell_at, so what is measured is what is written.
std::string render_text(const Matrix& matrix, bool colour) {
    const std::string slowest_label = "slowest (s)";
    const std::string expected_label = "expected";
    const std::string met_label = "as expected";
    std::size_t first_width = std::max({slowest_label.size(), met_label.size()});
    for (const std::string& test : matrix.tests) {
        first_width = std::max(first_width, test.size());
    }
    // What each row shows: the text, coloured with `tint`, then `plain`.
    struct Shown {
        std::string text;
        std::string_view tint;
        std::string plain;
    };
    const auto cell_at = [&](const SolutionColumn& solution, std::size_t t) {
        // A solution that did not compile has no results to index, so CE is made up for each test.
        // A compiled one must have a result at t.
        const Cell cell = solution.compiled ? solution.results[t].cell : Cell::compile_error;
        const bool ran = cell != Cell::compile_error && cell != Cell::not_run;
        return Shown{std::string(cell_code(cell)), colour ? colour_of(cell) : std::string_view{},
                     matrix.show_usage && ran ? " " + usage_text(solution.results[t]) : ""};
    };
    std::vector<std::string> slowest;
    std::vector<Expectation> met;
    std::vector<std::size_t> widths;
    for (const SolutionColumn& solution : matrix.solutions) {
        const bool timed_out =
            std::any_of(solution.results.begin(), solution.results.end(),
                        [](const TestResult& result) { return result.cell == Cell::time_limit; });
        // A run stopped at the limit does not show how long it would have taken, so one TLE cell
        // turns the figure into a lower bound, such as ">2.00" for a limit of 2000000 us.
        slowest.push_back(!solution.compiled ? "-"
                          : timed_out        ? ">" + seconds_text(matrix.limits.cpu_us)
                                             : seconds_text(slowest_us(solution)));
        met.push_back(expectation(solution));
        // The "expected" and "as expected" rows are not measured, because their texts have at most
        // three characters and fit the minimum of 4.
        std::size_t width = std::max({solution.name.size(), slowest.back().size(), std::size_t{4}});
        for (std::size_t t = 0; t < matrix.tests.size(); ++t) {
            const Shown shown = cell_at(solution, t);
            width = std::max(width, shown.text.size() + shown.plain.size());
        }
        widths.push_back(width);
    }

    std::string out;
    const auto row = [&](std::string_view label, const auto& cell_of) {
        out += padded(label, first_width);
        for (std::size_t s = 0; s < matrix.solutions.size(); ++s) {
            out += "  ";
            const Shown shown = cell_of(s);
            // Width 0 switches off the filling in padded, because the plain part must follow the
            // coloured text directly. The blanks are added below, counted without the escape
            // sequences.
            out += padded(shown.text, 0, shown.tint) + shown.plain;
            // The last column is not padded: no blanks at the ends of lines.
            const std::size_t used = shown.text.size() + shown.plain.size();
            if (s + 1 < matrix.solutions.size() && used < widths[s]) {
                out.append(widths[s] - used, ' ');
            }
        }
        out += '\n';
    };
    row("test", [&](std::size_t s) { return Shown{matrix.solutions[s].name, {}, ""}; });
    row(expected_label, [&](std::size_t s) {
        return Shown{std::string(expect_code(matrix.solutions[s].expect)), {}, ""};
    });
    for (std::size_t t = 0; t < matrix.tests.size(); ++t) {
        row(matrix.tests[t], [&](std::size_t s) { return cell_at(matrix.solutions[s], t); });
    }
    row(slowest_label, [&](std::size_t s) { return Shown{slowest[s], {}, ""}; });
    row(met_label, [&](std::size_t s) {
        const Expectation& seen = met[s];
        // expectation reports met for a solution with no expectation, so it is singled out here to
        // show "-" instead of "yes".
        const bool none = matrix.solutions[s].expect == Expect::nothing;
        return Shown{none       ? "-"
                     : seen.met ? "yes"
                                : "NO",
                     colour && !none ? (seen.met ? "\033[32m" : "\033[1;31m") : std::string_view{},
                     ""};
    });

    out += "\n" + legend(matrix) + "\n" + verdicts(matrix);
    return out;
}

} // namespace dravochk
