/*
 * Fills a table of verdicts, one column a solution and one row a test. `load` reads the tests and
 * picks the solutions, `compile_all` builds the sources, and `run_everything` hands pairs of
 * solution and test to `run_some`, which launches them through `run_all` and judges what they
 * wrote. All work on one Session, where solutions, programs and columns share an index, as do
 * tests, tasks and a column's results. They must be called in that order, as each indexes what the
 * one before filled. A Stop with a status other than 0 ends the sequence.
 */
#include "run/session.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "core/explain.hpp"
#include "core/judge.hpp"
#include "io/files.hpp"
#include "run/answer.hpp"

namespace dravochk::run {
namespace {

namespace fs = std::filesystem;

Stop stop(const std::string& message) {
    return {2, message};
}

// At most the first `most` bytes of a file. The text is sized for the full amount, then cut to
// what `fread` delivered; a file that cannot be opened gives an empty text, not an error.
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

// A file that is missing or cannot be measured counts as 0 bytes, so a solution that never wrote
// dravo.out does not look as if it had reached the output cap.
std::uint64_t size_of(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

} // namespace

Stop load(const Problem& problem, const std::vector<std::string>& named, const std::string& where,
          Session& session, const std::function<void(const std::string&)>& skipped) {
    session.tests = problem.tests;
    session.tasks.clear();
    for (const TestFile& test : session.tests) {
        session.tasks.push_back(read_file(test.path.c_str()));
        if (!make_task(session.tasks.back())) {
            // There is no answer yet at this point, so `explain` gets an empty one beside the
            // task.
            const ReadResult nothing;
            return stop(test.path + " is not a task the checker can judge: " +
                        explain(session.tasks.back(), nothing).message);
        }
    }
    // Solutions named by the user are taken strictly: one that cannot be described stops the load.
    // With none named, the problem's own are tried, and the unsuitable ones are only reported
    // through `skipped`.
    const bool own = named.empty();
    for (const std::string& path : own ? problem.solutions : named) {
        std::string error;
        auto solution = describe_solution(path, error);
        if (!solution && own) {
            skipped(error); // a package may hold solutions in other languages, and notes
            continue;
        }
        if (!solution) {
            return stop(error);
        }
        // Shows a path inside the archive instead of the temporary one: with archive p.zip
        // unpacked in /tmp/x, /tmp/x/submissions/a.cpp is shown as p.zip!/submissions/a.cpp.
        if (own && !problem.unpacked.empty()) {
            solution->shown = problem.archive + "!/" +
                              fs::path(path).lexically_relative(problem.unpacked).generic_string();
        }
        session.solutions.push_back(*solution);
    }
    // Reached only when nothing was named, since each named path has by now either been added or
    // stopped the load.
    if (session.solutions.empty()) {
        return stop("no C or C++ source or executable in " + where + "/submissions/");
    }
    make_names_unique(session.solutions);
    return {};
}

// Compiles every source at once into the scratch folder. A source that does not compile gets
// its messages on standard error and a column of CE. 0, 2 when no compiler starts, or 128 + the
// signal of an interrupt.
Stop compile_all(const SignalGuard& guard, Session& session, const Compilers& compilers,
                 const Show& show) {
    std::vector<Launch> compiles;
    // The solution each compile belongs to. Executables need no compile, so the indexes drift
    // apart: for source, executable, source this holds 0 and 2, and `ended[1]` belongs to column
    // 2.
    std::vector<std::size_t> compiled;
    const std::string& c_compiler = compilers.c;
    const std::string& cpp_compiler = compilers.cpp;
    session.programs.resize(session.solutions.size());
    session.columns.resize(session.solutions.size());
    for (std::size_t s = 0; s < session.solutions.size(); ++s) {
        const SolutionFile& solution = session.solutions[s];
        SolutionColumn& column = session.columns[s];
        column.name = solution.name;
        column.path = solution.shown.empty() ? solution.path : solution.shown;
        column.folder = solution.folder;
        // An expectation from the settings overrides the folder's, unless it was found in the
        // package; then each solution is held to the folder it lies in.
        column.expect = session.settings.expect && !session.settings.found_in_package
                            ? *session.settings.expect
                            : expect_of_folder(solution.folder);
        std::error_code ignored;
        if (solution.language == Language::executable) {
            // Made absolute because the child changes to its working folder before exec, where a
            // relative path would no longer lead to the program.
            session.programs[s] = fs::absolute(solution.path, ignored).string();
            continue;
        }
        const std::string id = std::to_string(s);
        session.programs[s] = (session.root / ("solution-" + id)).string();
        Launch compile;
        compile.argv = compile_command(solution, session.programs[s], c_compiler, cpp_compiler);
        compile.search_path = true;
        compile.output = (session.root / ("compile-" + id + ".out")).string();
        compile.errors = (session.root / ("compile-" + id + ".err")).string();
        // The wall clock is the only limit on a compiler; the others stay 0, which means none.
        compile.limits.wall_ms = compile_wall_ms;
        compiles.push_back(compile);
        compiled.push_back(s);
    }
    if (compiles.empty()) {
        return {};
    }
    show("compiling " + std::to_string(compiles.size()) + " sources");
    std::vector<Ended> ended;
    if (const int sig =
            run_all(guard, *session.container, compiles, session.settings.jobs, ended, {})) {
        return {128 + sig, ""};
    }
    show("");
    for (std::size_t c = 0; c < compiles.size(); ++c) {
        const RunFacts& facts = ended[c].facts;
        // A compiler that cannot be started says nothing about the source, so it ends everything,
        // while a failed compile only marks its own column.
        if (facts.ending == Ending::not_started) {
            return stop("cannot run the compiler " + compiles[c].argv[0] + ": " + ended[c].error);
        }
        if (facts.ending == Ending::exited && facts.code == 0) {
            continue;
        }
        SolutionColumn& column = session.columns[compiled[c]];
        // Keeps `run_everything` from running this solution; its results stay empty.
        column.compiled = false;
        // Up to 16384 bytes from each stream, standard output first. A compiler that was killed
        // may have left no message, so the way it ended is added.
        column.compile_log = file_text(compiles[c].output, 16384) +
                             file_text(compiles[c].errors, 16384) +
                             (facts.ending == Ending::exited ? "" : detail_of(facts) + "\n");
        column.compiler = compiles[c].argv[0];
    }
    return {};
}

namespace {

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

    // Nothing, or why the folder could not be made.
    std::optional<std::string> add(std::size_t s, std::size_t t, const std::string& tag,
                                   const Limits& limits) {
        // The tag keeps a second run apart from the first, whose files are still there: solution 2
        // on test 5 uses run-2-5, then again-2-5.
        const std::string id = tag + std::to_string(s) + "-" + std::to_string(t);
        const fs::path folder = session_.root / id;
        std::error_code failed;
        fs::create_directory(folder, failed);
        if (!failed) {
            // `copy_file` does not overwrite by default, so the same tag, solution and test can be
            // planned only once in a root.
            fs::copy_file(session_.tests[t].path, folder / "dravo.inp", failed);
        }
        if (failed) {
            return "cannot prepare the working folder " + folder.string() + ": " + failed.message();
        }
        Launch launch;
        launch.argv = {session_.programs[s]};
        launch.input = session_.tests[t].path;
        // Both streams go beside the working folder, not into it, so the program finds nothing
        // there but its input.
        launch.output = (session_.root / (id + ".stdout")).string();
        launch.errors = (session_.root / (id + ".stderr")).string();
        launch.folder = folder.string();
        launch.limits = limits;
        launches.push_back(launch);
        planned.push_back({s, t, folder, launch.output});
        return std::nullopt;
    }

    // Filled in step: `planned[r]` tells which solution and test `launches[r]` is, and `run_all`
    // reports its end at the same index.
    std::vector<Launch> launches;
    std::vector<Planned> planned;

  private:
    // Only a reference, so the session must outlive the plan.
    const Session& session_;
};

// The answer a run gave: dravo.out when the solution wrote it, else its standard output.
Answer answer_of(const Planned& run) {
    return read_answer(run.folder.string(), run.output.string());
}

// The given runs (solution, test), into the columns' results. Abnormal ends run again, without
// the address-space limit but watched: running out of memory changes how a program ends, a crash
// does not. 0, 2, or 128 + the signal of an interrupt.
Stop run_some(const SignalGuard& guard, Session& session, const Show& show,
              const std::vector<std::pair<std::size_t, std::size_t>>& runs,
              const std::string& stage) {
    const Settings& options = session.settings;
    const std::uint64_t memory = options.memory_mib * mib;
    // In the units of RunFacts, microseconds and KiB: 2000 ms and 256 MiB become 2000000 and
    // 262144.
    const RunLimits limits{options.time_ms * 1000, options.memory_mib * 1024};
    const Limits first_run_limits = first_limits(options);
    Limits retry_limits = first_run_limits;
    // Zero lifts the limit, so allocations no longer fail at it; `run_all` polls the resident
    // memory instead and kills the run once it is over. The other limits stay as in the first run.
    retry_limits.address_space = 0;
    retry_limits.resident = memory;

    Plan first(session);
    for (const auto& [s, t] : runs) {
        if (auto failed = first.add(s, t, "run-", first_run_limits)) {
            return stop(*failed);
        }
    }
    const std::size_t total = first.launches.size();
    const auto show_runs = [&](std::size_t done) {
        show(stage + std::to_string(done) + "/" + std::to_string(total) + " runs");
    };
    show_runs(0);
    std::vector<Ended> ended;
    if (const int sig =
            run_all(guard, *session.container, first.launches, options.jobs, ended, show_runs)) {
        return {128 + sig, ""};
    }

    Plan again(session);
    // For each first run, its index in `again`, or SIZE_MAX when it does not run again.
    std::vector<std::size_t> retried(first.planned.size(), SIZE_MAX);
    for (std::size_t r = 0; r < first.planned.size(); ++r) {
        const Planned& run = first.planned[r];
        RunFacts facts = ended[r].facts;
        // `run_all` does not report this. The file-size limit stops a file at the cap exactly,
        // hence >=, and a program that survives the failed write can still exit normally, so the
        // ending alone would not show it.
        facts.output_capped =
            size_of(run.output) >= output_cap || size_of(run.folder / "dravo.out") >= output_cap;
        TestResult& result = session.columns[run.solution].results[run.test];
        result.cpu_us = facts.cpu_us;
        result.peak_kib = facts.peak_kib;
        result.detail = ended[r].error.empty() ? detail_of(facts) : ended[r].error;
        // Three outcomes: a cell already settled, a second run, or neither, which leaves the
        // answer to be judged.
        const FirstLook look = first_look(facts, limits);
        if (look.cell) {
            result.cell = *look.cell;
        } else if (look.retry) {
            retried[r] = again.planned.size();
            if (auto failed = again.add(run.solution, run.test, "again-", retry_limits)) {
                return stop(*failed);
            }
        } else {
            const Answer given = answer_of(run);
            // An answer that was refused is not judged at all; the reason becomes the detail.
            if (!given.refused.empty()) {
                result.cell = Cell::wrong_sum;
                result.detail = given.refused;
                continue;
            }
            const ReadResult& answer = given.read;
            const auto cell = judge_answer(session.tasks[run.test], answer);
            result.detail = explain(session.tasks[run.test], answer).message;
            // No verdict is an error of the whole run, not a failed test, so it stops here with
            // the explanation just stored.
            if (!cell) {
                return stop("cannot judge " + session.columns[run.solution].path + " on " +
                            session.tests[run.test].path + ": " + result.detail);
            }
            result.cell = *cell;
        }
    }
    if (again.launches.empty()) {
        return {};
    }
    show("running " + std::to_string(again.launches.size()) +
         " abnormal ends again without the address-space limit");
    std::vector<Ended> ended_again;
    if (const int sig =
            run_all(guard, *session.container, again.launches, options.jobs, ended_again, {})) {
        return {128 + sig, ""};
    }
    for (std::size_t r = 0; r < first.planned.size(); ++r) {
        if (retried[r] == SIZE_MAX) {
            continue;
        }
        const Planned& run = first.planned[r];
        TestResult& result = session.columns[run.solution].results[run.test];
        const RunFacts& second = ended_again[retried[r]].facts;
        // Weighs both runs. Only the cell and perhaps the detail change: the CPU time and peak in
        // the table remain those of the first run.
        result.cell = after_retry(ended[r].facts, second, limits);
        if (result.cell == Cell::memory_limit) {
            // `detail_of` gives an empty text for a clean exit, so that case is spelled out here.
            const bool clean = second.ending == Ending::exited && second.code == 0;
            result.detail += "; with no address-space limit: " +
                             (clean ? std::string("exit status 0") : detail_of(second)) +
                             ", peak " + std::to_string(second.peak_kib) + " KiB";
        }
    }
    return {};
}

} // namespace

// Every compiled solution on every test; with --first-failure, test by test, each solution
// only until it fails one, as judges stop. 0, 2, or 128 + the signal of an interrupt.
Stop run_everything(const SignalGuard& guard, Session& session, const Show& show) {
    // The solutions still in play: at first those that compiled, and with first_failure fewer
    // after each test.
    std::vector<std::size_t> running;
    for (std::size_t s = 0; s < session.solutions.size(); ++s) {
        if (session.columns[s].compiled) {
            session.columns[s].results.resize(session.tests.size());
            running.push_back(s);
        }
    }
    const std::size_t tests = session.tests.size();
    if (!session.settings.first_failure) {
        std::vector<std::pair<std::size_t, std::size_t>> runs;
        for (const std::size_t s : running) {
            for (std::size_t t = 0; t < tests; ++t) {
                runs.emplace_back(s, t);
            }
        }
        return run_some(guard, session, show, runs, "");
    }
    // One batch a test, because who runs on the next one depends on these verdicts. Ends early
    // once no solution is left.
    for (std::size_t t = 0; t < tests && !running.empty(); ++t) {
        std::vector<std::pair<std::size_t, std::size_t>> runs(running.size());
        std::transform(running.begin(), running.end(), runs.begin(), [t](std::size_t s) {
            return std::pair{s, t};
        });
        const std::string stage =
            "test " + std::to_string(t + 1) + " of " + std::to_string(tests) + ": ";
        if (Stop stopped = run_some(guard, session, show, runs, stage); stopped.status != 0) {
            return stopped;
        }
        std::vector<std::size_t> still;
        for (const std::size_t s : running) {
            if (session.columns[s].results[t].cell == Cell::accepted) {
                still.push_back(s);
            } else {
                // With 5 tests, a solution failing at t = 1 gets results 2, 3 and 4 marked as not
                // run.
                for (std::size_t later = t + 1; later < tests; ++later) {
                    session.columns[s].results[later].cell = Cell::not_run;
                }
            }
        }
        running = still;
    }
    return {};
}

// Empty for a clean exit, so callers can append it or store it as it is. `code` is an exit status
// or a signal number, depending on the ending.
std::string detail_of(const RunFacts& facts) {
    switch (facts.ending) {
    case Ending::exited:
        return facts.code == 0 ? "" : "exit status " + std::to_string(facts.code);
    case Ending::cpu_limit:
        return "killed at the CPU-time limit";
    case Ending::wall_limit:
        return "killed at the wall-clock limit";
    case Ending::file_limit:
        return "killed at the output limit";
    case Ending::memory:
        return "killed over the memory limit";
    case Ending::processes:
        return "killed over the process limit";
    case Ending::signal:
        // NOLINTNEXTLINE(concurrency-mt-unsafe): one thread
        return "signal " + std::to_string(facts.code) + " (" + strsignal(facts.code) + ")";
    case Ending::not_started:
        break;
    }
    return "could not be started";
}

// Leaves room for a busy machine, yet ends a program that sleeps and so never reaches its CPU
// limit: 2000 ms gives 7000 ms.
std::uint64_t wall_ms_of(std::uint64_t time_ms) {
    return time_ms * 3 + 1000;
}

Limits first_limits(const Settings& settings) {
    const std::uint64_t memory = settings.memory_mib * mib;
    Limits limits;
    // Rounded up, as RLIMIT_CPU counts whole seconds: 1500 ms gives 2, 2000 ms also 2. The exact
    // time goes to `first_look` in RunLimits. A time of 0 gives 0, no CPU limit.
    limits.cpu_seconds = (settings.time_ms + 999) / 1000;
    limits.address_space = memory;
    // As large as the whole memory, so deep recursion is not cut short by a smaller default stack.
    limits.stack = memory;
    limits.file_size = output_cap;
    limits.wall_ms = wall_ms_of(settings.time_ms);
    limits.memory_total = memory;
    limits.processes = process_cap;
    return limits;
}

// Wraps a single program and test in a session of its own, so that it goes through the same
// limits, second run and judging as a full table. `folder` must exist and hold no run-0-0 from an
// earlier call.
Stop run_one(const SignalGuard& guard, const Container& container, const std::string& program,
             const TestFile& test, const ReadResult& task, const std::string& folder,
             const Settings& settings, TestResult& result) {
    Session session;
    session.settings = settings;
    session.settings.jobs = 1;
    session.tests = {test};
    session.tasks = {task};
    session.programs = {program};
    session.columns.resize(1);
    session.columns[0].path = program;
    session.columns[0].results.resize(1);
    session.root = folder;
    session.container = &container;
    Stop stopped = run_some(
        guard, session, [](const std::string&) {}, {{0, 0}}, "");
    // Copied even when the run was stopped, so `result` may then be only partly filled; check the
    // Stop first.
    result = session.columns[0].results[0];
    return stopped;
}

Scratch::Scratch() {
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "dravochk-run-XXXXXX").string();
    // `mkdtemp` writes the real name over the X's in `pattern`. On failure `path_` stays empty,
    // and the destructor then removes nothing.
    if (!error && mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

Scratch::~Scratch() {
    if (!path_.empty()) {
        // The overload with an error code, so that a folder that cannot be removed does not throw
        // out of the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
}

} // namespace dravochk::run
