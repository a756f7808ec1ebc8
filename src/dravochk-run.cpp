// dravochk-run [OPTION...] TESTS_DIR [SOLUTION...]: runs each solution on each test under
// CPU-time, memory and wall-clock limits, each run's processes held together, judges every
// answer with the checker's core and prints the matrix. TESTS_DIR is a folder of tests or a
// package of any layout dravochk-package writes. Exit status 0 when every solution did as
// expected, 1 when one did not, 2 when the run itself could not be done. The help, with every
// option, is cli::run_help(); the work is src/run/'s.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cli/console.hpp"
#include "cli/programs.hpp"
#include "core/explain.hpp"
#include "io/files.hpp"
#include "io/process.hpp"
#include "kit/limits.hpp"
#include "kit/matrix.hpp"
#include "run/layout.hpp"
#include "run/progress.hpp"
#include "run/session.hpp"

namespace {

constexpr int status_failed = 2;

int usage(const std::string& problem) {
    return dravochk::cli::refuse(dravochk::cli::run_help(), problem, status_failed,
                                 "dravochk-run: ", "");
}

int fail(const std::string& problem) {
    (void)std::fprintf(stderr, "dravochk-run: %s\n", problem.c_str());
    return status_failed;
}

struct Options {
    dravochk::run::Settings run; // jobs 0: the number of processors
    bool time_given = false; // on the command line, which a package's own limits do not override
    bool memory_given = false;
    bool json = false;
    std::string json_file; // with --json=FILE: the JSON there, the text on standard output
    bool usage = true;     // times and memory in each cell of the text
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
        options.run.time_ms = *ms;
        options.time_given = true;
    } else if (arg == "--memory") {
        const auto value_mib = dravochk::parse_memory(value);
        if (!value_mib) {
            return dravochk::memory_fault(arg, value);
        }
        options.run.memory_mib = *value_mib;
        options.memory_given = true;
    } else if (arg == "--expect") {
        options.run.expect = dravochk::parse_expect(value);
        if (!options.run.expect) {
            return "--expect takes AC, WA, TLE, RTE or MLE, not " + value;
        }
    } else if (arg == "--jobs") {
        const auto jobs = dravochk::run::parse_count(value);
        if (!jobs || *jobs < 1 || *jobs > 1024) {
            return "--jobs takes a count in [1, 1024], not " + value;
        }
        options.run.jobs = static_cast<unsigned>(*jobs);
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
            options.run.first_failure = true;
        } else if (given.name == "--no-usage") {
            options.usage = false;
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
    Options options;
    options.run.jobs = 0;
    if (const auto problem = parse(parsed, options)) {
        return usage(*problem);
    }
    dravochk::run::Settings& settings = options.run;
    if (settings.jobs == 0) {
        const long processors = sysconf(_SC_NPROCESSORS_ONLN);
        settings.jobs = processors > 0 ? static_cast<unsigned>(std::min(processors, 1024L)) : 1;
    }
    const dravochk::run::Scratch scratch;
    if (scratch.path().empty()) {
        return fail("cannot make a temporary folder: " +
                    dravochk::error_text(errno, "unknown error"));
    }
    dravochk::run::Session session;
    session.root = scratch.path();
    std::string error;
    const auto problem = dravochk::run::read_problem(options.tests, session.root.string(), error);
    if (!problem) {
        return fail(error);
    }
    // A package's own limits, unless the command line gives others.
    if (problem->limits.time_ms && !options.time_given) {
        settings.time_ms = *problem->limits.time_ms;
    }
    if (problem->limits.memory_mib && !options.memory_given) {
        settings.memory_mib = *problem->limits.memory_mib;
    }
    settings.found_in_package = options.solutions.empty();
    if (settings.found_in_package && problem->solutions.empty()) {
        return usage("no SOLUTION named, and " + options.tests + " (" +
                     dravochk::run::layout_name(problem->layout) + ") has no submissions/");
    }
    const auto skipped = [](const std::string& why) {
        (void)std::fprintf(stderr, "dravochk-run: skipping: %s\n", why.c_str());
    };
    if (const dravochk::run::Stop stopped =
            dravochk::run::load(*problem, options.solutions, options.tests, session, skipped);
        stopped.status != 0) {
        return fail(stopped.message);
    }
    session.settings = settings;
    const dravochk::run::Container container;
    session.container = &container;
    dravochk::run::Progress progress("dravochk-run");
    const dravochk::run::Show show = [&](const std::string& text) {
        if (text.empty()) {
            progress.clear();
        } else {
            progress.show(text);
        }
    };
    const dravochk::run::Compilers compilers{environment_or("CC", "gcc"),
                                             environment_or("CXX", "g++")};
    dravochk::run::Stop stopped = dravochk::run::compile_all(guard, session, compilers, show);
    if (stopped.status == 0) {
        for (const dravochk::SolutionColumn& column : session.columns) {
            if (!column.compiled) {
                (void)std::fprintf(stderr, "dravochk-run: %s does not compile (%s):\n%s",
                                   column.path.c_str(), column.compiler.c_str(),
                                   column.compile_log.c_str());
            }
        }
        stopped = dravochk::run::run_everything(guard, session, show);
    }
    progress.clear();
    if (stopped.status != 0) {
        return stopped.status == status_failed ? fail(stopped.message)
                                               : interrupted(stopped.status - 128);
    }

    dravochk::Matrix matrix;
    for (const dravochk::run::TestFile& test : session.tests) {
        matrix.tests.push_back(test.name);
    }
    matrix.solutions = session.columns;
    matrix.limits = {settings.time_ms * 1000, settings.memory_mib * 1024};
    matrix.wall_ms = dravochk::run::wall_ms_of(settings.time_ms);
    matrix.output_cap = dravochk::run::output_cap;
    matrix.package_time_ms = problem->limits.time_ms;
    matrix.show_usage = options.usage;
    matrix.layout = dravochk::run::layout_name(problem->layout);
    matrix.containment = dravochk::run::mode_name(container.mode());
    matrix.process_cap = dravochk::run::process_cap;
    if (!options.json_file.empty() &&
        !dravochk::write_file(options.json_file, dravochk::render_json(matrix))) {
        return fail("cannot write " + options.json_file + ": " +
                    dravochk::error_text(errno, "unknown error"));
    }
    const std::string text = options.json ? dravochk::render_json(matrix)
                                          : dravochk::render_text(matrix, colour_wanted());
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        return fail("cannot write the matrix: " + dravochk::error_text(errno, "unknown error"));
    }
    return dravochk::all_as_expected(matrix) ? 0 : 1;
}
