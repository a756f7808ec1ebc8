#pragma once
// Solutions on tests, as dravochk-run runs them: compiled once, each run in a working folder of
// its own under the limits, abnormal ends run again to tell running out of memory from a crash,
// every answer judged by the checker's core. dravochk-run's main is a thin layer over this, and
// run_one gives other tools one solution on one test the same way.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/reader.hpp"
#include "kit/matrix.hpp"
#include "run/contain.hpp"
#include "run/layout.hpp"
#include "run/sandbox.hpp"
#include "run/setup.hpp"

namespace dravochk::run {

inline constexpr std::uint64_t mib = std::uint64_t{1024} * 1024;
// What a run may write to a file, standard output included.
inline constexpr std::uint64_t output_cap = 16 * mib;
// Processes (and threads, in a cgroup) a run may have at once.
inline constexpr std::uint64_t process_cap = 64;
inline constexpr std::uint64_t compile_wall_ms = 120000;

// The wall-clock limit that goes with a CPU-time limit: 3 x it + 1 s.
std::uint64_t wall_ms_of(std::uint64_t time_ms);

struct Settings {
    std::uint64_t time_ms = 1000;
    std::uint64_t memory_mib = 256;
    unsigned jobs = 1;             // runs at once
    bool first_failure = false;    // each solution only until it fails a test
    std::optional<Expect> expect;  // for every solution named on the command line
    bool found_in_package = false; // the solutions are a package's own: their folders say
};

// The limits of a first run under `settings`.
Limits first_limits(const Settings& settings);

// Where a step stopped: status 0 to go on; 2 with `message` when the run cannot be done; 128 +
// the signal of an interrupt, after which every run has been killed.
struct Stop {
    int status = 0;
    std::string message;
};

// Progress, in a few words; empty when there is none to show any more.
using Show = std::function<void(const std::string&)>;

struct Compilers {
    std::string c = "gcc";
    std::string cpp = "g++";
};

struct Session {
    Settings settings;
    std::vector<TestFile> tests;
    std::vector<ReadResult> tasks; // each test as the checker reads dravo.inp
    std::vector<SolutionFile> solutions;
    std::vector<std::string> programs; // what to start for each solution
    std::vector<SolutionColumn> columns;
    std::filesystem::path root; // the scratch folder
    const Container* container = nullptr;
};

// Reads the tests of `problem` into the session, each as the checker reads dravo.inp (a test the
// checker would call broken stops here), and the solutions: those `named`, or else the
// package's own, whose files that are no solution are passed to `skipped` with the reason.
// `where` names the tests' folder in messages.
Stop load(const Problem& problem, const std::vector<std::string>& named, const std::string& where,
          Session& session, const std::function<void(const std::string&)>& skipped);

// Compiles every source at once into the scratch folder. A source that does not compile gets a
// column of CE, with the compiler's messages in it.
Stop compile_all(const SignalGuard& guard, Session& session, const Compilers& compilers,
                 const Show& show);

// Every compiled solution on every test; with first_failure, test by test, each solution only
// until it fails one, as judges stop.
Stop run_everything(const SignalGuard& guard, Session& session, const Show& show);

// One built program on one test, under `settings`, as run_everything runs it: the cell, its
// time, memory and detail in `result`. `task` is the test as the checker reads it (make_task
// done); `folder` an empty folder of the caller's, for the run's files.
// As with run_all, with the subreaper the caller has no other children meanwhile.
Stop run_one(const SignalGuard& guard, const Container& container, const std::string& program,
             const TestFile& test, const ReadResult& task, const std::string& folder,
             const Settings& settings, TestResult& result);

// How a run ended, in a few words.
std::string detail_of(const RunFacts& facts);

// A folder of our own in the temporary folder, removed with everything in it at the end.
class Scratch {
  public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    Scratch(Scratch&&) = delete;
    Scratch& operator=(Scratch&&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace dravochk::run
