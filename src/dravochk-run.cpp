// dravochk-run [--time-limit SECONDS] [--memory MIB] [--jobs N] [--first-failure] [--json]
// TESTS_DIR [SOLUTION...]: runs each solution on each test under CPU-time, memory and wall-clock
// limits, judges every answer with the checker's core and prints the matrix. On a problem package
// the tests come from data/ and, when none are named, the solutions from submissions/. Exit status
// 0 when every solution did what its folder says, 1 when one did not, 2 when the run itself could
// not be done. The help, with every option, is cli::run_help().

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/console.hpp"
#include "cli/programs.hpp"
#include "core/explain.hpp"
#include "io/files.hpp"
#include "io/process.hpp"
#include "kit/limits.hpp"
#include "kit/matrix.hpp"
#include "run/sandbox.hpp"
#include "run/setup.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t mib = std::uint64_t{1024} * 1024;
constexpr std::uint64_t output_cap = 16 * mib;
constexpr std::uint64_t compile_wall_ms = 120000;

constexpr int status_failed = 2;

int usage(const std::string& problem) {
    return dravochk::cli::refuse(dravochk::cli::run_help(), problem, status_failed,
                                 "dravochk-run: ", "");
}

int fail(const std::string& problem) {
    (void)std::fprintf(stderr, "dravochk-run: %s\n", problem.c_str());
    return 2;
}

struct Options {
    std::uint64_t time_ms = 1000;
    std::uint64_t memory_mib = 256;
    bool time_given = false; // on the command line, which a package's own limits do not override
    bool memory_given = false;
    unsigned jobs = 0;
    bool json = false;
    std::string json_file; // with --json=FILE: the JSON there, the text on standard output
    bool first_failure = false;
    std::string tests;
    std::vector<std::string> solutions;
};

// One option that takes a value; the reason it is wrong, if it is.
std::optional<std::string> set_option(const std::string& arg, const std::string& value,
                                      Options& options) {
    if (arg == "--json") {
        if (value.empty()) {
            return std::string("--json= needs a file name");
        }
        options.json_file = value;
    } else if (arg == "--time-limit") {
        const auto ms = dravochk::parse_time_limit(value);
        if (!ms) {
            return dravochk::time_limit_fault(arg, value);
        }
        options.time_ms = *ms;
        options.time_given = true;
    } else if (arg == "--memory") {
        const auto value_mib = dravochk::parse_memory(value);
        if (!value_mib) {
            return dravochk::memory_fault(arg, value);
        }
        options.memory_mib = *value_mib;
        options.memory_given = true;
    } else if (arg == "--jobs") {
        const auto jobs = dravochk::run::parse_count(value);
        if (!jobs || *jobs < 1 || *jobs > 1024) {
            return "--jobs takes a count in [1, 1024], not " + value;
        }
        options.jobs = static_cast<unsigned>(*jobs);
    } else {
        return "unknown option " + arg;
    }
    return std::nullopt;
}

// The options, or the reason they are wrong.
std::optional<std::string> parse(const dravochk::cli::Parsed& parsed, Options& options) {
    for (const dravochk::cli::Parsed::Given& given : parsed.options) {
        if (given.name == "--json" && !given.valued) {
            options.json = true;
        } else if (given.name == "--first-failure") {
            options.first_failure = true;
        } else if (auto problem = set_option(given.name, given.value, options)) {
            return problem;
        }
    }
    if (parsed.operands.empty()) {
        return std::string("no TESTS_DIR");
    }
    options.tests = parsed.operands.front();
    options.solutions.assign(parsed.operands.begin() + 1, parsed.operands.end());
    return std::nullopt;
}

// A folder of our own in the temporary folder, removed with everything in it at the end.
class Scratch {
  public:
    Scratch() {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "dravochk-run-XXXXXX").string();
        if (!error && mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~Scratch() {
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    Scratch(Scratch&&) = delete;
    Scratch& operator=(Scratch&&) = delete;
    [[nodiscard]] const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// The progress line, on a terminal only.
class Progress {
  public:
    Progress() : shown_(isatty(STDERR_FILENO) == 1) {}
    ~Progress() { clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    Progress(Progress&&) = delete;
    Progress& operator=(Progress&&) = delete;

    void show(const std::string& text) {
        if (shown_) {
            (void)std::fprintf(stderr, "\r\033[Kdravochk-run: %s", text.c_str());
            (void)std::fflush(stderr);
            dirty_ = true;
        }
    }
    void clear() {
        if (dirty_) {
            (void)std::fputs("\r\033[K", stderr);
            (void)std::fflush(stderr);
            dirty_ = false;
        }
    }

  private:
    bool shown_;
    bool dirty_ = false;
};

// After an interrupt, with every run killed: the shell's status for a death by that signal.
int interrupted(int sig) {
    (void)std::fprintf(stderr, "\ndravochk-run: interrupted; every run was stopped\n");
    return 128 + sig;
}

// An environment variable, or `fallback` when it is unset or empty.
std::string environment_or(const char* name, const char* fallback) {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): one thread, and nothing changes the environment
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

bool colour_wanted() {
    return isatty(STDOUT_FILENO) == 1 && environment_or("NO_COLOR", "").empty() &&
           environment_or("TERM", "") != "dumb";
}

std::string file_text(const fs::path& path, std::size_t most) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return text;
    }
    text.resize(most);
    text.resize(std::fread(text.data(), 1, most, file));
    (void)std::fclose(file);
    return text;
}

std::uint64_t size_of(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

std::string detail_of(const dravochk::RunFacts& facts) {
    switch (facts.ending) {
    case dravochk::Ending::exited:
        return facts.code == 0 ? "" : "exit status " + std::to_string(facts.code);
    case dravochk::Ending::cpu_limit:
        return "killed at the CPU-time limit";
    case dravochk::Ending::wall_limit:
        return "killed at the wall-clock limit";
    case dravochk::Ending::file_limit:
        return "killed at the output limit";
    case dravochk::Ending::memory:
        return "killed over the memory limit";
    case dravochk::Ending::signal:
        // NOLINTNEXTLINE(concurrency-mt-unsafe): one thread
        return "signal " + std::to_string(facts.code) + " (" + strsignal(facts.code) + ")";
    case dravochk::Ending::not_started:
        break;
    }
    return "could not be started";
}

// The tests, each read as the checker reads dravo.inp; 0, or 2 when there are none or one is
// broken.
int load_tests(const Options& options, std::vector<dravochk::run::TestFile>& tests,
               std::vector<dravochk::ReadResult>& tasks) {
    std::string error;
    tests = dravochk::run::find_tests(options.tests, error);
    if (tests.empty()) {
        return fail(error);
    }
    for (const dravochk::run::TestFile& test : tests) {
        tasks.push_back(dravochk::read_file(test.path.c_str()));
        if (!dravochk::make_task(tasks.back())) {
            const dravochk::ReadResult nothing;
            return fail(test.path + " is not a task the checker can judge: " +
                        dravochk::explain(tasks.back(), nothing).message);
        }
    }
    return 0;
}

// The solutions named, or a package's; 0, or 2 when one is neither a source nor an executable.
int load_solutions(const Options& options, std::vector<dravochk::run::SolutionFile>& solutions) {
    std::vector<std::string> paths = options.solutions;
    const bool found_in_package = paths.empty();
    if (found_in_package) {
        paths = dravochk::run::find_package_solutions(options.tests);
        if (paths.empty()) {
            return usage("no SOLUTION named, and " + options.tests + " has no submissions/");
        }
    }
    for (const std::string& path : paths) {
        std::string error;
        auto solution = dravochk::run::describe_solution(path, error);
        if (!solution && found_in_package) {
            // A package may hold solutions in other languages, and notes.
            (void)std::fprintf(stderr, "dravochk-run: skipping: %s\n", error.c_str());
            continue;
        }
        if (!solution) {
            return fail(error);
        }
        solutions.push_back(*solution);
    }
    if (solutions.empty()) {
        return fail("no C or C++ source or executable in " + options.tests + "/submissions/");
    }
    dravochk::run::make_names_unique(solutions);
    return 0;
}

// What a run of dravochk-run works on, from the compiling to the matrix.
struct Session {
    Options options;
    std::vector<dravochk::run::TestFile> tests;
    std::vector<dravochk::ReadResult> tasks;
    std::vector<dravochk::run::SolutionFile> solutions;
    std::vector<std::string> programs; // what to start for each solution
    std::vector<dravochk::SolutionColumn> columns;
    fs::path root;
};

// Compiles every source at once into the scratch folder. A source that does not compile gets
// its messages on standard error and a column of CE. 0, 2 when no compiler starts, or 128 + the
// signal of an interrupt.
int compile_all(const dravochk::run::SignalGuard& guard, Progress& progress, Session& session) {
    std::vector<dravochk::run::Launch> compiles;
    std::vector<std::size_t> compiled;
    const std::string c_compiler = environment_or("CC", "gcc");
    const std::string cpp_compiler = environment_or("CXX", "g++");
    session.programs.resize(session.solutions.size());
    session.columns.resize(session.solutions.size());
    for (std::size_t s = 0; s < session.solutions.size(); ++s) {
        const dravochk::run::SolutionFile& solution = session.solutions[s];
        dravochk::SolutionColumn& column = session.columns[s];
        column.name = solution.name;
        column.path = solution.path;
        column.folder = solution.folder;
        std::error_code ignored;
        if (solution.language == dravochk::run::Language::executable) {
            session.programs[s] = fs::absolute(solution.path, ignored).string();
            continue;
        }
        const std::string id = std::to_string(s);
        session.programs[s] = (session.root / ("solution-" + id)).string();
        dravochk::run::Launch compile;
        compile.argv =
            dravochk::run::compile_command(solution, session.programs[s], c_compiler, cpp_compiler);
        compile.search_path = true;
        compile.output = (session.root / ("compile-" + id + ".out")).string();
        compile.errors = (session.root / ("compile-" + id + ".err")).string();
        compile.limits.wall_ms = compile_wall_ms;
        compiles.push_back(compile);
        compiled.push_back(s);
    }
    if (compiles.empty()) {
        return 0;
    }
    progress.show("compiling " + std::to_string(compiles.size()) + " sources");
    std::vector<dravochk::run::Ended> ended;
    if (const int sig = dravochk::run::run_all(guard, compiles, session.options.jobs, ended, {})) {
        return interrupted(sig);
    }
    progress.clear();
    for (std::size_t c = 0; c < compiles.size(); ++c) {
        const dravochk::RunFacts& facts = ended[c].facts;
        if (facts.ending == dravochk::Ending::not_started) {
            return fail("cannot run the compiler " + compiles[c].argv[0] + ": " + ended[c].error);
        }
        if (facts.ending == dravochk::Ending::exited && facts.code == 0) {
            continue;
        }
        dravochk::SolutionColumn& column = session.columns[compiled[c]];
        column.compiled = false;
        column.compile_log =
            file_text(compiles[c].output, 16384) + file_text(compiles[c].errors, 16384) +
            (facts.ending == dravochk::Ending::exited ? "" : detail_of(facts) + "\n");
        (void)std::fprintf(stderr, "dravochk-run: %s does not compile (%s):\n%s",
                           column.path.c_str(), compiles[c].argv[0].c_str(),
                           column.compile_log.c_str());
    }
    return 0;
}

// One planned run: a solution on a test, in its own working folder.
struct Planned {
    std::size_t solution = 0;
    std::size_t test = 0;
    fs::path folder;
    fs::path output;
};

// Runs, each in a working folder of its own that holds only dravo.inp; the task also comes on
// standard input.
class Plan {
  public:
    explicit Plan(const Session& session) : session_(session) {}

    bool add(std::size_t s, std::size_t t, const std::string& tag,
             const dravochk::run::Limits& limits) {
        const std::string id = tag + std::to_string(s) + "-" + std::to_string(t);
        const fs::path folder = session_.root / id;
        std::error_code failed;
        fs::create_directory(folder, failed);
        if (!failed) {
            fs::copy_file(session_.tests[t].path, folder / "dravo.inp", failed);
        }
        if (failed) {
            return false;
        }
        dravochk::run::Launch launch;
        launch.argv = {session_.programs[s]};
        launch.input = session_.tests[t].path;
        launch.output = (session_.root / (id + ".stdout")).string();
        launch.errors = (session_.root / (id + ".stderr")).string();
        launch.folder = folder.string();
        launch.limits = limits;
        launches.push_back(launch);
        planned.push_back({s, t, folder, launch.output});
        return true;
    }

    std::vector<dravochk::run::Launch> launches;
    std::vector<Planned> planned;

  private:
    const Session& session_;
};

std::uint64_t wall_ms_of(const Options& options) {
    return options.time_ms * 3 + 1000;
}

// The answer a run gave: dravo.out when the solution wrote it, else its standard output.
dravochk::ReadResult answer_of(const Planned& run) {
    const fs::path written = run.folder / "dravo.out";
    std::error_code ignored;
    const fs::path answer = fs::exists(written, ignored) ? written : run.output;
    return dravochk::read_file(answer.c_str());
}

// The given runs (solution, test), into the columns' results. Abnormal ends run again, without
// the address-space limit but watched: running out of memory changes how a program ends, a crash
// does not. 0, 2, or 128 + the signal of an interrupt.
int run_some(const dravochk::run::SignalGuard& guard, Progress& progress, Session& session,
             const std::vector<std::pair<std::size_t, std::size_t>>& runs,
             const std::string& stage) {
    const Options& options = session.options;
    const std::uint64_t memory = options.memory_mib * mib;
    const dravochk::RunLimits limits{options.time_ms * 1000, options.memory_mib * 1024};
    dravochk::run::Limits first_limits;
    first_limits.cpu_seconds = (options.time_ms + 999) / 1000;
    first_limits.address_space = memory;
    first_limits.stack = memory;
    first_limits.file_size = output_cap;
    first_limits.wall_ms = wall_ms_of(options);
    dravochk::run::Limits retry_limits = first_limits;
    retry_limits.address_space = 0;
    retry_limits.resident = memory;

    Plan first(session);
    for (const auto& [s, t] : runs) {
        if (!first.add(s, t, "run-", first_limits)) {
            return fail("cannot prepare a working folder in " + session.root.string());
        }
    }
    const std::size_t total = first.launches.size();
    const auto show_runs = [&](std::size_t done) {
        progress.show(stage + std::to_string(done) + "/" + std::to_string(total) + " runs");
    };
    show_runs(0);
    std::vector<dravochk::run::Ended> ended;
    if (const int sig =
            dravochk::run::run_all(guard, first.launches, options.jobs, ended, show_runs)) {
        return interrupted(sig);
    }

    Plan again(session);
    std::vector<std::size_t> retried(first.planned.size(), SIZE_MAX);
    for (std::size_t r = 0; r < first.planned.size(); ++r) {
        const Planned& run = first.planned[r];
        dravochk::RunFacts facts = ended[r].facts;
        facts.output_capped =
            size_of(run.output) >= output_cap || size_of(run.folder / "dravo.out") >= output_cap;
        dravochk::TestResult& result = session.columns[run.solution].results[run.test];
        result.cpu_us = facts.cpu_us;
        result.peak_kib = facts.peak_kib;
        result.detail = ended[r].error.empty() ? detail_of(facts) : ended[r].error;
        const dravochk::FirstLook look = dravochk::first_look(facts, limits);
        if (look.cell) {
            result.cell = *look.cell;
        } else if (look.retry) {
            retried[r] = again.planned.size();
            if (!again.add(run.solution, run.test, "again-", retry_limits)) {
                return fail("cannot prepare a working folder in " + session.root.string());
            }
        } else {
            const dravochk::ReadResult answer = answer_of(run);
            const auto cell = dravochk::judge_answer(session.tasks[run.test], answer);
            result.detail = dravochk::explain(session.tasks[run.test], answer).message;
            if (!cell) {
                return fail("cannot judge " + session.solutions[run.solution].path + " on " +
                            session.tests[run.test].path + ": " + result.detail);
            }
            result.cell = *cell;
        }
    }
    if (again.launches.empty()) {
        return 0;
    }
    progress.show("running " + std::to_string(again.launches.size()) +
                  " abnormal ends again without the address-space limit");
    std::vector<dravochk::run::Ended> ended_again;
    if (const int sig =
            dravochk::run::run_all(guard, again.launches, options.jobs, ended_again, {})) {
        return interrupted(sig);
    }
    for (std::size_t r = 0; r < first.planned.size(); ++r) {
        if (retried[r] == SIZE_MAX) {
            continue;
        }
        const Planned& run = first.planned[r];
        dravochk::TestResult& result = session.columns[run.solution].results[run.test];
        const dravochk::RunFacts& second = ended_again[retried[r]].facts;
        result.cell = dravochk::after_retry(ended[r].facts, second, limits);
        if (result.cell == dravochk::Cell::memory_limit) {
            const bool clean = second.ending == dravochk::Ending::exited && second.code == 0;
            result.detail += "; with no address-space limit: " +
                             (clean ? std::string("exit status 0") : detail_of(second)) +
                             ", peak " + std::to_string(second.peak_kib) + " KiB";
        }
    }
    return 0;
}

// Every compiled solution on every test; with --first-failure, test by test, each solution
// only until it fails one, as judges stop. 0, 2, or 128 + the signal of an interrupt.
int run_everything(const dravochk::run::SignalGuard& guard, Progress& progress, Session& session) {
    std::vector<std::size_t> running;
    for (std::size_t s = 0; s < session.solutions.size(); ++s) {
        if (session.columns[s].compiled) {
            session.columns[s].results.resize(session.tests.size());
            running.push_back(s);
        }
    }
    const std::size_t tests = session.tests.size();
    if (!session.options.first_failure) {
        std::vector<std::pair<std::size_t, std::size_t>> runs;
        for (const std::size_t s : running) {
            for (std::size_t t = 0; t < tests; ++t) {
                runs.emplace_back(s, t);
            }
        }
        return run_some(guard, progress, session, runs, "");
    }
    for (std::size_t t = 0; t < tests && !running.empty(); ++t) {
        std::vector<std::pair<std::size_t, std::size_t>> runs(running.size());
        std::transform(running.begin(), running.end(), runs.begin(), [t](std::size_t s) {
            return std::pair{s, t};
        });
        const std::string stage =
            "test " + std::to_string(t + 1) + " of " + std::to_string(tests) + ": ";
        if (const int status = run_some(guard, progress, session, runs, stage)) {
            return status;
        }
        std::vector<std::size_t> still;
        for (const std::size_t s : running) {
            if (session.columns[s].results[t].cell == dravochk::Cell::accepted) {
                still.push_back(s);
            } else {
                for (std::size_t later = t + 1; later < tests; ++later) {
                    session.columns[s].results[later].cell = dravochk::Cell::not_run;
                }
            }
        }
        running = still;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    dravochk::prepare_process(); // a closed pipe on our output is a reported failure
    const dravochk::run::SignalGuard guard;

    namespace cli = dravochk::cli;
    const cli::Help help = cli::run_help();
    const cli::Parsed parsed = cli::parse(help, cli::arguments(argc, argv));
    if (parsed.request == cli::Parsed::Request::fault) {
        return usage(parsed.fault);
    }
    if (parsed.request != cli::Parsed::Request::run) {
        return cli::answer(help, parsed.request, status_failed);
    }
    Session session;
    if (const auto problem = parse(parsed, session.options)) {
        return usage(*problem);
    }
    Options& options = session.options;
    if (options.jobs == 0) {
        const long processors = sysconf(_SC_NPROCESSORS_ONLN);
        options.jobs = processors > 0 ? static_cast<unsigned>(std::min(processors, 1024L)) : 1;
    }
    // A package's own limits, unless the command line gives others.
    const dravochk::run::PackageLimits own = dravochk::run::read_package_limits(options.tests);
    if (own.time_ms && !options.time_given) {
        options.time_ms = *own.time_ms;
    }
    if (own.memory_mib && !options.memory_given) {
        options.memory_mib = *own.memory_mib;
    }
    if (const int status = load_tests(options, session.tests, session.tasks)) {
        return status;
    }
    if (const int status = load_solutions(options, session.solutions)) {
        return status;
    }
    const Scratch scratch;
    if (scratch.path().empty()) {
        return fail("cannot make a temporary folder");
    }
    session.root = scratch.path();
    Progress progress;
    if (const int status = compile_all(guard, progress, session)) {
        return status;
    }
    if (const int status = run_everything(guard, progress, session)) {
        return status;
    }
    progress.clear();

    dravochk::Matrix matrix;
    for (const dravochk::run::TestFile& test : session.tests) {
        matrix.tests.push_back(test.name);
    }
    matrix.solutions = session.columns;
    matrix.limits = {options.time_ms * 1000, options.memory_mib * 1024};
    matrix.wall_ms = wall_ms_of(options);
    matrix.output_cap = output_cap;
    if (!options.json_file.empty() &&
        !dravochk::write_file(options.json_file, dravochk::render_json(matrix))) {
        return fail("cannot write " + options.json_file);
    }
    const std::string text = options.json ? dravochk::render_json(matrix)
                                          : dravochk::render_text(matrix, colour_wanted());
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        return fail("cannot write the matrix");
    }
    return dravochk::all_as_expected(matrix) ? 0 : 1;
}
