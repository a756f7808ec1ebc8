#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/reader.hpp"

namespace dravochk {

// What one solution got on one test, as a setter's run matrix shows it.
enum class Cell : std::uint8_t {
    accepted,      // AC
    wrong_sum,     // WA: the counts do not leave the stated remainder, or no answer to read
    not_minimal,   // NM: consistent, but not the least remainder
    time_limit,    // TLE: over the CPU-time limit, or killed by the wall-clock limit
    memory_limit,  // MLE: needed more memory than the limit
    runtime_error, // RTE: a signal or a non-zero exit status
    output_limit,  // OLE: a file it wrote reached the output cap
    compile_error, // CE: the source did not compile; no test was run
    not_run,       // -: not run, since the solution had failed an earlier test
};

// The short code: AC, WA, NM, TLE, MLE, RTE, OLE, CE, -.
std::string_view cell_code(Cell cell);

// How a run ended, in terms that do not depend on the platform's signal numbers.
enum class Ending : std::uint8_t {
    exited,     // it returned or called exit; `code` is the status
    cpu_limit,  // killed for its CPU time (SIGXCPU, or SIGKILL at the hard limit)
    wall_limit, // killed by us, over the wall-clock limit
    file_limit, // killed for writing past the file-size limit (SIGXFSZ)
    memory,     // killed by us, its resident memory over the limit (or by its cgroup's)
    processes,  // killed by us, with more processes than the limit
    signal,     // any other signal; `code` is its number
    not_started // the program could not be started at all
};

struct RunFacts {
    Ending ending = Ending::exited;
    int code = 0;               // exit status, or signal number
    std::uint64_t cpu_us = 0;   // user + system CPU time
    std::uint64_t peak_kib = 0; // peak resident memory
    bool output_capped = false; // an output file reached the cap
};

struct RunLimits {
    std::uint64_t cpu_us = 0;     // the time limit
    std::uint64_t memory_kib = 0; // the memory limit
};

// The first look at a run. Either it decides the cell (TLE, OLE), or the output is to be judged
// (a clean exit), or the run ended abnormally and is to be run again without the address-space
// limit to tell running out of memory from a crash (`retry`).
struct FirstLook {
    std::optional<Cell> cell;
    bool retry = false;
};
FirstLook first_look(const RunFacts& run, const RunLimits& limits);

// An abnormal end, told apart by the second run, which had no address-space limit but was killed
// as soon as its resident memory went over the limit. MLE when the second run went over the
// limit or ended in any other way than the first; RTE when it ended the same way again within
// the limit: a crash that more memory does not change.
Cell after_retry(const RunFacts& first, const RunFacts& second, const RunLimits& limits);

// The answer judged by the checker's own core. A task the checker calls broken, or a file that
// could not be read for want of our own resources, gives nothing: that is the test's fault or
// ours, not the solution's.
std::optional<Cell> judge_answer(const ReadResult& task, const ReadResult& answer);

struct TestResult {
    Cell cell = Cell::accepted;
    std::uint64_t cpu_us = 0;
    std::uint64_t peak_kib = 0;
    std::string detail; // why, in a few words: "signal 11", "exit 3", the checker's message
};

// What a solution is meant to get: nothing at all, or to pass every test, or to fail first in a
// given way.
enum class Expect : std::uint8_t {
    nothing,       // no expectation: its cells are shown, and it cannot fail the run
    accepted,      // AC on every test
    wrong_answer,  // its first failure WA or NM
    time_limit,    // its first failure TLE
    runtime_error, // its first failure RTE
    memory_limit,  // its first failure MLE
};

// The expectation a folder's name states: problemtools' accepted, wrong_answer,
// time_limit_exceeded and run_time_error, and beside them memory_limit_exceeded. Any other
// folder states none.
Expect expect_of_folder(std::string_view folder);

// AC, WA, TLE, RTE or MLE, as --expect takes them; nothing for anything else.
std::optional<Expect> parse_expect(std::string_view code);

// The code of an expectation, as parse_expect takes it; "-" for none.
std::string_view expect_code(Expect expect);

struct SolutionColumn {
    std::string name;   // the column's heading
    std::string path;   // as given
    std::string folder; // the folder it stands in: accepted, wrong_answer, ... or anything
    Expect expect = Expect::nothing;
    bool compiled = true;
    std::string compile_log;         // the compiler's messages when it failed
    std::string compiler;            // the compiler that failed
    std::vector<TestResult> results; // one per test, in the tests' order; empty when not compiled
};

struct Matrix {
    std::vector<std::string> tests;
    std::vector<SolutionColumn> solutions;
    RunLimits limits;
    std::uint64_t wall_ms = 0;
    std::uint64_t output_cap = 0;                 // bytes
    std::optional<std::uint64_t> package_time_ms; // the time limit the package itself sets
    bool show_usage = true;  // each cell's CPU time and peak memory beside its code, in the text
    std::string layout;      // what the tests came from: a folder, or a package of a format
    std::string containment; // how each run's processes were held together
    std::uint64_t process_cap = 0; // processes a run may have at once
};

// Whether a solution did what is expected of it, in problemtools' terms: `accepted` passes every
// test; otherwise its first failing test (problemtools judges a submission by its first failure)
// fails the expected way (WA or NM for a wrong answer). A solution with no expectation always
// meets it; one that does not compile meets no other. `problem` says what went differently.
struct Expectation {
    bool met = false;
    std::string problem;
};
Expectation expectation(const SolutionColumn& solution);

// The slowest run of a solution, over all its tests.
std::uint64_t slowest_us(const SolutionColumn& solution);

// The index of the first test the solution fails: its verdict, as judges that stop there give
// it. Nothing when it fails none.
std::optional<std::size_t> first_failure(const SolutionColumn& solution);

// The tests that every compiled solution expected to fail passes: tests that catch none of the
// mistakes run. Nothing when that is not known: no such solution, or runs left out after first
// failures.
std::optional<std::vector<std::size_t>> tests_catching_nothing(const Matrix& matrix);

// problemtools' rule with its defaults for a problem.yaml like ours (no problem_format_version):
// five times the slowest run of the solutions expected to pass that passed every test, rounded
// up to a whole second, at least one second. Nothing when no such solution was run.
std::optional<std::uint64_t> suggested_time_limit_s(const Matrix& matrix);

// The matrix as text: a row per test, a column per solution, then each solution's slowest time
// and whether it did as expected, a legend, the suggested time limit and, for each
// solution that did not, why. With `colour`, cells carry ANSI colours.
std::string render_text(const Matrix& matrix, bool colour);

// The same as one JSON object.
std::string render_json(const Matrix& matrix);

// Whether every solution did as expected: the exit status of a run.
bool all_as_expected(const Matrix& matrix);

// Seconds with two decimals, "1.25", rounded to nearest.
std::string seconds_text(std::uint64_t microseconds);

} // namespace dravochk
