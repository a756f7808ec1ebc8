// dravochk-stress SOLUTION [--seconds N] [--seed N] [--add-to DIR] [--time-limit SECONDS]
// [--memory MIB] [--jobs N] [CONSTRAINT...]: runs one solution, under the limits dravochk-run
// sets, on tasks drawn from the generator's kinds, from the model of the task's structure and at
// random, until one fails as the checker judges it or the time is up. It then makes the failing
// task as plain as it can while it still fails, prints it with its verdict and, with --add-to,
// writes it into that test set as a test of its own. The help is cli::stress_help().

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/console.hpp"
#include "cli/programs.hpp"
#include "core/explain.hpp"
#include "core/reader.hpp"
#include "io/files.hpp"
#include "io/process.hpp"
#include "kit/generate.hpp"
#include "kit/limits.hpp"
#include "kit/matrix.hpp"
#include "kit/stress.hpp"
#include "kit/structure.hpp"
#include "kit/validate.hpp"
#include "run/contain.hpp"
#include "run/progress.hpp"
#include "run/sandbox.hpp"
#include "run/session.hpp"
#include "run/setup.hpp"

namespace fs = std::filesystem;

namespace {

using TaskValues = std::array<std::int32_t, 4>;
using Clock = std::chrono::steady_clock;

constexpr int status_none = 0;  // no failure found in the time
constexpr int status_found = 1; // a failing task, printed
constexpr int status_fault = 2; // wrong arguments, or the runs could not be done
using dravochk::run::compile_wall_ms;
using dravochk::run::mib;
using dravochk::run::output_cap;

int usage(const std::string& problem) {
    return dravochk::cli::refuse(dravochk::cli::stress_help(), problem, status_fault,
                                 "dravochk-stress: ", "");
}

int fail(const std::string& problem) {
    (void)std::fprintf(stderr, "dravochk-stress: %s\n", problem.c_str());
    return status_fault;
}

std::string environment_or(const char* name, const char* fallback) {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): one thread, and nothing changes the environment
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

std::string numbers(const TaskValues& task) {
    std::string line = dravochk::canonical_line(task);
    line.pop_back();
    return line;
}

struct Options {
    std::string solution;
    std::uint64_t seconds = 10;
    std::uint64_t seed = 1;
    std::string add_to;
    std::uint64_t time_ms = 1000;
    std::uint64_t memory_mib = 256;
    unsigned jobs = 0;
    dravochk::Constraints constraints;
};

std::optional<std::string> read_options(const dravochk::cli::Parsed& parsed, Options& options) {
    for (const dravochk::cli::Parsed::Given& given : parsed.options) {
        const std::string& v = given.value;
        if (given.name == "--seconds" || given.name == "--jobs") {
            const std::optional<std::uint64_t> n = dravochk::run::parse_count(v);
            if (!n || *n == 0) {
                return given.name + " takes a whole number from 1 to 999999999, not \"" + v + "\"";
            }
            if (given.name == "--seconds") {
                options.seconds = *n;
            } else {
                options.jobs = static_cast<unsigned>(std::min<std::uint64_t>(*n, 1024));
            }
        } else if (given.name == "--seed") {
            const std::optional<std::uint64_t> seed = dravochk::parse_seed(v);
            if (!seed) {
                return dravochk::seed_fault(given.name, v);
            }
            options.seed = *seed;
        } else if (given.name == "--time-limit") {
            const std::optional<std::uint32_t> ms = dravochk::parse_time_limit(v);
            if (!ms) {
                return dravochk::time_limit_fault(given.name, v);
            }
            options.time_ms = *ms;
        } else if (given.name == "--memory") {
            const std::optional<std::uint32_t> m = dravochk::parse_memory(v);
            if (!m) {
                return dravochk::memory_fault(given.name, v);
            }
            options.memory_mib = *m;
        } else if (given.name == "--add-to") {
            if (v.empty()) {
                return std::string("--add-to needs a folder");
            }
            options.add_to = v;
        }
    }
    if (parsed.operands.empty()) {
        return std::string("no SOLUTION");
    }
    options.solution = parsed.operands.front();
    const std::vector<std::string> constraints(parsed.operands.begin() + 1, parsed.operands.end());
    return dravochk::add_constraints(options.constraints, constraints);
}

// How one run went: its cell and why.
struct Verdict {
    dravochk::Cell cell = dravochk::Cell::accepted;
    std::string detail;
};

std::uint64_t size_of(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? 0 : static_cast<std::uint64_t>(size);
}

dravochk::run::Limits first_run_limits(const Options& options) {
    dravochk::run::Settings settings;
    settings.time_ms = options.time_ms;
    settings.memory_mib = options.memory_mib;
    return dravochk::run::first_limits(settings);
}

// The limits of a run again after an abnormal end: no address-space limit, the memory limit on
// the resident size instead.
dravochk::run::Limits retry_limits(const dravochk::run::Limits& first, const Options& options) {
    dravochk::run::Limits retry = first;
    retry.address_space = 0;
    retry.resident = options.memory_mib * mib;
    return retry;
}

// Runs the solution as dravochk-run does: in a working folder that holds only dravo.inp, the
// task also on standard input, under CPU-time, memory, stack, output and wall-clock limits; an
// abnormal end runs again without the address-space limit, to tell memory from a crash.
class Runner {
  public:
    Runner(const dravochk::run::SignalGuard& guard, const dravochk::run::Container& container,
           const Options& options, fs::path root, std::string program)
        : guard_(guard), container_(container), options_(options), root_(std::move(root)),
          program_(std::move(program)), limits_(first_run_limits(options)),
          retry_(retry_limits(limits_, options)) {}

    // Each task's verdict; nothing, with `problem` set, when the runs could not be done.
    std::optional<std::vector<Verdict>> run(const std::vector<TaskValues>& tasks,
                                            std::string& problem) {
        const dravochk::RunLimits limits{options_.time_ms * 1000, options_.memory_mib * 1024};
        std::vector<dravochk::run::Launch> launches;
        std::vector<fs::path> folders;
        for (const TaskValues& task : tasks) {
            const fs::path folder = root_ / ("run-" + std::to_string(next_++));
            std::error_code failed;
            fs::create_directory(folder, failed);
            std::ofstream(folder / "dravo.inp", std::ios::binary) << dravochk::canonical_line(task);
            std::ofstream(folder.string() + ".in", std::ios::binary)
                << dravochk::canonical_line(task);
            if (failed || !fs::exists(folder / "dravo.inp")) {
                problem = "cannot prepare a working folder in " + root_.string();
                return std::nullopt;
            }
            dravochk::run::Launch launch;
            launch.argv = {program_};
            launch.input = folder.string() + ".in";
            launch.output = folder.string() + ".stdout";
            launch.errors = folder.string() + ".stderr";
            launch.folder = folder.string();
            launch.limits = limits_;
            launches.push_back(launch);
            folders.push_back(folder);
        }
        std::vector<dravochk::run::Ended> ended;
        if (dravochk::run::run_all(guard_, container_, launches, options_.jobs, ended, {}) != 0) {
            problem = "interrupted; every run was stopped";
            return std::nullopt;
        }
        std::vector<Verdict> verdicts(tasks.size());
        std::vector<std::size_t> retried;
        std::vector<dravochk::run::Launch> again;
        for (std::size_t r = 0; r < tasks.size(); ++r) {
            dravochk::RunFacts facts = ended[r].facts;
            if (facts.ending == dravochk::Ending::not_started) {
                problem = "cannot run " + program_ + ": " + ended[r].error;
                return std::nullopt;
            }
            const fs::path written = folders[r] / "dravo.out";
            facts.output_capped =
                size_of(launches[r].output) >= output_cap || size_of(written) >= output_cap;
            verdicts[r].detail = dravochk::run::detail_of(facts);
            const dravochk::FirstLook look = dravochk::first_look(facts, limits);
            if (look.cell) {
                verdicts[r].cell = *look.cell;
            } else if (look.retry) {
                retried.push_back(r);
                again.push_back(launches[r]);
                again.back().limits = retry_;
            } else {
                std::error_code ignored;
                const std::string answer_path =
                    fs::exists(written, ignored) ? written.string() : launches[r].output;
                const dravochk::ReadResult task =
                    dravochk::read_quad(dravochk::canonical_line(tasks[r]));
                const dravochk::ReadResult answer = dravochk::read_file(answer_path.c_str());
                const std::optional<dravochk::Cell> cell = dravochk::judge_answer(task, answer);
                if (!cell) {
                    problem = "cannot judge the answer to " + numbers(tasks[r]);
                    return std::nullopt;
                }
                verdicts[r].cell = *cell;
                verdicts[r].detail = dravochk::explain(task, answer).message;
            }
        }
        if (!again.empty()) {
            std::vector<dravochk::run::Ended> ended_again;
            if (dravochk::run::run_all(guard_, container_, again, options_.jobs, ended_again, {}) !=
                0) {
                problem = "interrupted; every run was stopped";
                return std::nullopt;
            }
            for (std::size_t a = 0; a < retried.size(); ++a) {
                verdicts[retried[a]].cell =
                    dravochk::after_retry(ended[retried[a]].facts, ended_again[a].facts, limits);
            }
        }
        for (const fs::path& folder : folders) {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
        return verdicts;
    }

  private:
    const dravochk::run::SignalGuard& guard_;
    const dravochk::run::Container& container_;
    const Options& options_;
    fs::path root_;
    std::string program_;
    dravochk::run::Limits limits_;
    dravochk::run::Limits retry_;
    std::size_t next_ = 0;
};

// The program to run: the executable itself, or the source compiled into `root`.
std::optional<std::string> prepare(const dravochk::run::SignalGuard& guard,
                                   const dravochk::run::Container& container,
                                   const Options& options, const fs::path& root,
                                   std::string& problem) {
    const std::optional<dravochk::run::SolutionFile> solution =
        dravochk::run::describe_solution(options.solution, problem);
    if (!solution) {
        return std::nullopt;
    }
    std::error_code ignored;
    if (solution->language == dravochk::run::Language::executable) {
        return fs::absolute(solution->path, ignored).string();
    }
    const std::string binary = (root / "solution").string();
    dravochk::run::Launch compile;
    compile.argv = dravochk::run::compile_command(*solution, binary, environment_or("CC", "gcc"),
                                                  environment_or("CXX", "g++"));
    compile.search_path = true;
    compile.output = (root / "compile.out").string();
    compile.errors = (root / "compile.err").string();
    compile.limits.wall_ms = compile_wall_ms;
    std::vector<dravochk::run::Ended> ended;
    if (dravochk::run::run_all(guard, container, {compile}, 1, ended, {}) != 0) {
        problem = "interrupted while compiling";
        return std::nullopt;
    }
    if (ended[0].facts.ending != dravochk::Ending::exited || ended[0].facts.code != 0) {
        std::ifstream log(compile.errors);
        problem = options.solution + " does not compile (" + compile.argv[0] + ")";
        const std::string text((std::istreambuf_iterator<char>(log)),
                               std::istreambuf_iterator<char>());
        (void)std::fprintf(stderr, "%s", text.c_str());
        return std::nullopt;
    }
    return binary;
}

// The failing task written into DIR as a test of that set: the next number, its .in and .ans,
// and its line in tests.tsv (which is begun when there is none).
std::string add_test(const std::string& dir, const TaskValues& task, const Verdict& verdict,
                     const std::string& solution) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) {
        return "cannot make " + dir + ": " + error.message();
    }
    const auto count = static_cast<std::size_t>(std::count_if(
        fs::begin(fs::directory_iterator(dir, error)), fs::directory_iterator(),
        [](const fs::directory_entry& entry) { return entry.path().extension() == ".in"; }));
    std::string name;
    for (std::size_t n = count + 1;; ++n) {
        name = dravochk::numbered_name(n, n, "stress");
        if (!fs::exists(fs::path(dir) / (name + ".in"))) {
            break;
        }
    }
    const std::optional<TaskValues> answer = dravochk::reference_answer(task);
    const fs::path index = fs::path(dir) / "tests.tsv";
    const bool fresh = !fs::exists(index);
    std::ofstream(fs::path(dir) / (name + ".in"), std::ios::binary)
        << dravochk::canonical_line(task);
    std::ofstream(fs::path(dir) / (name + ".ans"), std::ios::binary)
        << dravochk::canonical_line(*answer);
    std::ofstream lines(index, std::ios::binary | std::ios::app);
    if (fresh) {
        lines << "test\ttask\tanswer\tfeatures\ttargets\n";
    }
    lines << name << '\t' << numbers(task) << '\t' << numbers(*answer) << '\t'
          << dravochk::describe(dravochk::task_features(task)) << '\t'
          << "found by dravochk-stress: " << fs::path(solution).filename().string() << " gets "
          << dravochk::cell_code(verdict.cell) << " on it\n";
    lines.flush();
    return lines ? "" : "cannot write " + index.string();
}

// Tasks go in rounds of a fixed size, whatever the number of runs at once, so that the same
// seed finds the same task on every machine.
constexpr unsigned batch = 8;

// The search for a failing task, then the shrinking of it; a status to end with when the runs
// cannot go on.
class Hunt {
  public:
    explicit Hunt(Runner& runner) : runner_(runner) {}

    // Rounds of tasks from the stream until one fails or the deadline passes.
    std::optional<int> search(dravochk::StressTasks& stream, Clock::time_point deadline) {
        while (!failing && Clock::now() < deadline) {
            std::vector<TaskValues> tasks;
            while (tasks.size() < batch) {
                const std::optional<TaskValues> task = stream.next();
                if (!task) {
                    return usage("the constraints leave no task the checker can judge");
                }
                tasks.push_back(*task);
            }
            const std::optional<std::vector<Verdict>> verdicts = runner_.run(tasks, problem_);
            if (!verdicts) {
                return fail(problem_);
            }
            tried += tasks.size();
            // A wrong answer says more than a run out of time: it goes first.
            for (const bool slow : {false, true}) {
                pick(tasks, *verdicts, slow);
            }
            progress_.show(std::to_string(tried) + " tasks tried");
        }
        progress_.clear();
        return std::nullopt;
    }

    // Plainer and plainer while it still fails: each round runs the plainer tasks in their
    // order, and keeps the first that fails (a wrong answer stays one).
    std::optional<int> shrink(const dravochk::Constraints& constraints,
                              Clock::time_point deadline) {
        for (bool plainer = true; plainer && Clock::now() < deadline;) {
            plainer = false;
            const std::vector<TaskValues> candidates =
                dravochk::plainer_tasks(failing->first, constraints);
            for (std::size_t from = 0; from < candidates.size() && !plainer; from += batch) {
                const std::vector<TaskValues> some(
                    candidates.begin() + static_cast<std::ptrdiff_t>(from),
                    candidates.begin() +
                        static_cast<std::ptrdiff_t>(std::min(candidates.size(), from + batch)));
                const std::optional<std::vector<Verdict>> verdicts = runner_.run(some, problem_);
                if (!verdicts) {
                    return fail(problem_);
                }
                shrink_runs += some.size();
                for (std::size_t i = 0; i < some.size() && !plainer; ++i) {
                    // A wrong answer is not traded for a run out of time, which says less.
                    const dravochk::Cell cell = (*verdicts)[i].cell;
                    if (cell != dravochk::Cell::accepted &&
                        (cell != dravochk::Cell::time_limit ||
                         failing->second.cell == dravochk::Cell::time_limit) &&
                        confirmed(some[i])) {
                        failing = std::make_pair(some[i], (*verdicts)[i]);
                        plainer = true;
                    }
                }
                progress_.show("making " + numbers(failing->first) + " plainer");
                if (Clock::now() >= deadline) {
                    break;
                }
            }
        }
        progress_.clear();
        return std::nullopt;
    }

    std::size_t tried = 0;
    std::size_t shrink_runs = 0;
    std::optional<std::pair<TaskValues, Verdict>> failing;
    // Why a run alone to confirm a failure could not be done.
    std::optional<std::string> fault;

  private:
    // The first task of the round that failed, among the slow ones or the others.
    void pick(const std::vector<TaskValues>& tasks, const std::vector<Verdict>& verdicts,
              bool slow) {
        for (std::size_t i = 0; i < tasks.size() && !failing; ++i) {
            const dravochk::Cell cell = verdicts[i].cell;
            if (cell != dravochk::Cell::accepted && (cell == dravochk::Cell::time_limit) == slow &&
                confirmed(tasks[i])) {
                failing = std::make_pair(tasks[i], verdicts[i]);
            }
        }
    }

    // A failure counts only when it comes again with the task run alone: a run over the time
    // limit among others at once may be one that is only close to it.
    bool confirmed(const TaskValues& task) {
        const std::optional<std::vector<Verdict>> alone = runner_.run({task}, problem_);
        if (!alone) {
            fault = problem_;
            return false;
        }
        return (*alone)[0].cell != dravochk::Cell::accepted;
    }

    Runner& runner_;
    dravochk::run::Progress progress_{"dravochk-stress"};
    std::string problem_;
};

} // namespace

int main(int argc, char** argv) {
    dravochk::prepare_process();
    namespace cli = dravochk::cli;
    const cli::Help help = cli::stress_help();
    const cli::Parsed parsed = cli::parse(help, cli::arguments(argc, argv));
    if (parsed.request == cli::Parsed::Request::fault) {
        return usage(parsed.fault);
    }
    if (parsed.request != cli::Parsed::Request::run) {
        return cli::answer(help, parsed.request, status_fault);
    }
    Options options;
    if (const std::optional<std::string> problem = read_options(parsed, options)) {
        return usage(*problem);
    }
    const dravochk::run::SignalGuard guard;
    const dravochk::run::Container container;
    const dravochk::run::Scratch scratch;
    if (scratch.path().empty()) {
        return fail("cannot make a scratch folder");
    }
    std::string problem;
    const std::optional<std::string> program =
        prepare(guard, container, options, scratch.path(), problem);
    if (!program) {
        return fail(problem);
    }
    Runner runner(guard, container, options, scratch.path(), *program);
    Hunt hunt(runner);
    dravochk::StressTasks stream(options.seed, options.constraints);
    const auto start = Clock::now();
    if (const std::optional<int> status =
            hunt.search(stream, start + std::chrono::seconds(options.seconds))) {
        return *status;
    }
    if (hunt.fault) {
        return fail(*hunt.fault);
    }
    if (!hunt.failing) {
        (void)std::printf("no failure in %zu tasks\n", hunt.tried);
        return status_none;
    }
    const double found_after = std::chrono::duration<double>(Clock::now() - start).count();
    // Shrinking gets as long again as the search, 5 s at least.
    if (const std::optional<int> status = hunt.shrink(
            options.constraints,
            Clock::now() + std::chrono::seconds(std::max<std::uint64_t>(options.seconds, 5)))) {
        return *status;
    }
    if (hunt.fault) {
        return fail(*hunt.fault);
    }
    const std::size_t tried = hunt.tried;
    const std::size_t shrink_runs = hunt.shrink_runs;
    const auto& [task, verdict] = *hunt.failing;
    (void)std::fprintf(stderr,
                       "dravochk-stress: failed on task %zu, after %.2f s; made plainer in %zu "
                       "runs\n",
                       tried, found_after, shrink_runs);
    (void)std::printf("%s\n%s%s%s\n", numbers(task).c_str(),
                      std::string(dravochk::cell_code(verdict.cell)).c_str(),
                      verdict.detail.empty() ? "" : ": ", verdict.detail.c_str());
    (void)std::fflush(stdout);
    if (!options.add_to.empty()) {
        const std::string written = add_test(options.add_to, task, verdict, options.solution);
        if (!written.empty()) {
            return fail(written);
        }
    }
    return status_found;
}
