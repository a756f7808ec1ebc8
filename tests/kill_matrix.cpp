// The kill matrix: every solution in packaging/solutions/ on the tests the generator writes for
// a range of seeds, each run under a CPU limit as a judge would run it, each output judged by the
// real checker.
//
// kill_matrix <checker> <generator> <cpu-seconds> <first>..<last> full|first-failure
//             <name>=<kind>=<program>...
//   kind: accepted, wrong_answer or time_limit_exceeded
//
// full: every solution on every test of each seed; prints each seed's matrix (tests by
// solutions) and fails unless every test of the set fails some wrong solution: each kind of test
// is there to catch a mistake.
// first-failure: a solution's run on a seed stops at its first failing test, as a judge stops.
//
// Both then print the matrix of solutions by seeds and fail unless the accepted solutions pass
// every test of every seed and every other solution fails on every seed, its first failure of
// the kind its package folder promises (problemtools judges a submission by its first failing
// test).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Measures whether generated tests tell right solutions from wrong ones. The generator writes a
// folder of tests for each seed, and each pair of a solution and a seed becomes a lane whose tests
// run in order, one at a time. The main loop starts up to four programs at once, collects those
// that end, turns the way each ended or the checker's exit code into a verdict, and queues the
// lane again while it has tests to run. The matrices are made once all lanes are done. The exit
// code is 0 when every rule held, 1 when one was broken and 2 when the run itself could not go on.
struct Solution {
    std::string name;
    std::string kind;
    std::string program;
};

struct Seed {
    long number = 0;
    fs::path data;
    // Names from the first column of tests.tsv, without ".in". Their order is the running order,
    // so it decides which failure comes first.
    std::vector<std::string> tests;
};

// One solution on one seed's tests, in order.
struct Lane {
    std::size_t solution = 0;
    std::size_t seed = 0;
    // Equals verdicts.size() between runs. A lane is out of the queue while its program runs, so
    // it never has two at once.
    std::size_t next = 0;              // the next test to run
    std::vector<std::string> verdicts; // AC, WA (wrong sum), NM (not minimal), TLE, RTE
    bool failed = false;
};

struct Running {
    std::size_t lane = 0;
    std::chrono::steady_clock::time_point started;
    bool killed = false; // by the wall-clock limit
};

// Code 2 keeps a run that could not be carried out apart from code 1, a matrix that broke a rule.
[[noreturn]] void die(const std::string& why) {
    std::cerr << "kill_matrix: " << why << "\n";
    std::exit(2);
}

// Starts `argv` with the given standard input and output, in `dir` when not empty.
pid_t start(const std::vector<std::string>& argv, const std::string& in, const std::string& out,
            const std::string& dir, long cpu_seconds) {
    // The pointers refer to the strings in argv, which outlive the call. The cast is needed
    // because execv() takes pointers to non-const characters, though it does not change them.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    // execv() finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        die("fork failed");
    }
    if (pid == 0) {
        // The files are opened before chdir(), so relative names still refer to the caller's
        // folder. The program is started after it, so a relative program path is looked up from
        // `dir`.
        const int input = open(in.empty() ? "/dev/null" : in.c_str(), O_RDONLY);
        const int output =
            open(out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        if (input < 0 || output < 0 || null < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0 ||
            dup2(null, 2) < 0 || (!dir.empty() && chdir(dir.c_str()) != 0)) {
            // _exit() leaves out the exit handlers and stream buffers inherited from the parent,
            // which exit() would run and flush a second time. A solution that ends with 126 or 127
            // is counted as a run-time error.
            _exit(126);
        }
        if (cpu_seconds > 0) {
            // The soft limit sends SIGXCPU; the hard one, a second later, kills for certain.
            const rlimit cpu{static_cast<rlim_t>(cpu_seconds),
                             static_cast<rlim_t>(cpu_seconds + 1)};
            // The limits are kept across execv(), so they bind the program started below.
            setrlimit(RLIMIT_CPU, &cpu);
        }
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// Gives the exit code, or -1 if a signal ended the program, so callers that look for certain codes
// see a signal as a failure. There is no CPU limit here. It waits for its own child by pid and so
// cannot take the end of a solution that the main loop is waiting for.
int run_and_wait(const std::vector<std::string>& argv, const std::string& in,
                 const std::string& out, const std::string& dir) {
    const pid_t pid = start(argv, in, out, dir, 0);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        die("waitpid failed");
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void copy_over(const fs::path& from, const fs::path& to) {
    // The judge's folder is used again for each verdict, and without this option copying onto an
    // existing file is an error.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

long number(const std::string& text) {
    char* end = nullptr;
    // strtol() sets errno on overflow but never clears it, so an older error would otherwise be
    // taken for one of this call.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Empty text needs its own test: strtol() then stops at once on the closing null, which looks
    // like a complete number. "12x" fails on the character left over, "-1" on its sign.
    if (text.empty() || *end != '\0' || errno != 0 || value < 0) {
        die("not a number: " + text);
    }
    return value;
}

std::string padded(const std::string& text, std::size_t width) {
    // The min() keeps the unsigned subtraction from wrapping round when the text is wider than the
    // column; such text is returned unchanged.
    return text + std::string(width - std::min(width, text.size()), ' ');
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        die("usage: kill_matrix <checker> <generator> <cpu-seconds> <first>..<last> "
            "full|first-failure <name>=<kind>=<program>...");
    }
    const std::string checker = argv[1];
    const std::string generator = argv[2];
    const long cpu_seconds = number(argv[3]);
    const std::string range = argv[4];
    const auto dots = range.find("..");
    if (dots == std::string::npos) {
        die("bad seed range " + range);
    }
    const long first_seed = number(range.substr(0, dots));
    const long last_seed = number(range.substr(dots + 2));
    const std::string mode = argv[5];
    if (mode != "full" && mode != "first-failure") {
        die("bad mode " + mode);
    }
    const bool full = mode == "full";
    std::vector<Solution> solutions;
    for (int i = 6; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto first = arg.find('=');
        // Only the first two '=' split the argument, so a program path may contain more. If there
        // is no first one, npos + 1 wraps to 0 and this search finds nothing either, which the
        // test below catches.
        const auto second = arg.find('=', first + 1);
        if (first == std::string::npos || second == std::string::npos) {
            die("bad solution argument " + arg);
        }
        solutions.push_back({arg.substr(0, first), arg.substr(first + 1, second - first - 1),
                             arg.substr(second + 1)});
    }

    std::string pattern = (fs::temp_directory_path() / "dravochk-kill-XXXXXX").string();
    // mkdtemp() writes the chosen name over the X's, so it needs a writable buffer, and `pattern`
    // holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        die("cannot make a temporary folder");
    }
    const fs::path root = pattern;
    std::vector<Seed> seeds;
    for (long n = first_seed; n <= last_seed; ++n) {
        Seed seed;
        seed.number = n;
        seed.data = root / ("seed-" + std::to_string(n));
        if (run_and_wait({generator, "--seed", std::to_string(n), "--out", seed.data.string()}, "",
                         "", "") != 0) {
            die("the generator failed on seed " + std::to_string(n));
        }
        std::ifstream index(seed.data / "tests.tsv");
        std::string line;
        std::getline(index, line); // the header
        while (std::getline(index, line)) {
            seed.tests.push_back(line.substr(0, line.find('\t')));
        }
        // An index that could not be opened gives no lines and ends here as well.
        if (seed.tests.empty()) {
            die("the generator wrote no tests for seed " + std::to_string(n));
        }
        seeds.push_back(seed);
    }

    std::vector<Lane> lanes;
    for (std::size_t s = 0; s < solutions.size(); ++s) {
        for (std::size_t n = 0; n < seeds.size(); ++n) {
            // The seeds of one solution stand together: with 3 seeds, solution 2 on seed index 1
            // is lane 2 * 3 + 1 = 7. lane_of() below relies on this order.
            lanes.push_back({s, n, 0, {}, false});
        }
    }
    const auto output_of = [&](std::size_t lane) {
        // One file for each lane is enough, as its next test starts only after the last output has
        // been judged.
        return (root / ("lane-" + std::to_string(lane) + ".out")).string();
    };
    const fs::path folder = root / "judge";
    fs::create_directory(folder);
    // The checker in its own folder, as a judge starts it.
    const auto judge = [&](const Lane& lane) {
        const Seed& seed = seeds[lane.seed];
        // The index comes from the element's address, so the caller must pass a reference into
        // `lanes`, not a copy.
        const std::size_t index = static_cast<std::size_t>(&lane - lanes.data());
        copy_over(seed.data / (seed.tests[lane.next] + ".in"), folder / "dravo.inp");
        copy_over(output_of(index), folder / "dravo.out");
        // The codes match the lengths of the verdict lines: 6 for "OK!!!" and its newline, 27 for
        // a wrong sum, 33 for a sum that is not minimal. Any other code, or -1 for a signal, ends
        // the whole run, as it says nothing about the solution.
        switch (run_and_wait({checker}, "", "", folder.string())) {
        case 6:
            return std::string("AC");
        case 27:
            return std::string("WA");
        case 33:
            return std::string("NM");
        default:
            die("the checker calls the task of " + seed.tests[lane.next] + " broken");
        }
    };

    // Runs, a few at a time: each has its own CPU limit, so sharing the machine changes no
    // verdict; a wall-clock limit catches a program that waits instead of computing.
    const std::size_t parallel =
        std::max<std::size_t>(1, std::min<std::size_t>(4, std::thread::hardware_concurrency()));
    // A CPU limit of 2 s gives 25 s, which leaves a computing program ample time to meet its CPU
    // limit first.
    const auto wall_limit = std::chrono::seconds(cpu_seconds * 10 + 5);
    std::deque<std::size_t> ready;
    for (std::size_t l = 0; l < lanes.size(); ++l) {
        ready.push_back(l);
    }
    std::map<pid_t, Running> running;
    // An empty queue is not the end, because a running lane may come back to it.
    while (!ready.empty() || !running.empty()) {
        // `parallel` is at least 1 even where hardware_concurrency() returns 0, so this loop can
        // always start something.
        while (!ready.empty() && running.size() < parallel) {
            const std::size_t l = ready.front();
            ready.pop_front();
            const Lane& lane = lanes[l];
            const Seed& seed = seeds[lane.seed];
            const pid_t pid = start({solutions[lane.solution].program},
                                    (seed.data / (seed.tests[lane.next] + ".in")).string(),
                                    output_of(l), "", cpu_seconds);
            running[pid] = {l, std::chrono::steady_clock::now(), false};
        }
        int status = 0;
        rusage usage{};
        // WNOHANG returns at once when no child has ended, so the wall-clock check below gets its
        // turn. Taking any child is right here, since the generator and checker runs have already
        // been waited for.
        const pid_t pid = wait4(-1, &status, WNOHANG, &usage);
        if (pid > 0) {
            // A copy, because the erase on the next line destroys the entry.
            const Running done = running.at(pid);
            running.erase(pid);
            Lane& lane = lanes[done.lane];
            const double cpu =
                static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            std::string verdict;
            // Any signal counts as the time limit once the CPU time is used up. With a limit of 2
            // s, a crash after 0.1 s is RTE, while an abort after 2.1 s is TLE.
            if (done.killed || (WIFSIGNALED(status) &&
                                (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL ||
                                 cpu >= static_cast<double>(cpu_seconds)))) {
                verdict = "TLE";
            } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                verdict = "RTE";
            } else {
                // Must run before `next` moves on, since judge() takes the test's input by that
                // index. Only a program that exited with 0 gets this far.
                verdict = judge(lane);
            }
            lane.verdicts.push_back(verdict);
            lane.failed = lane.failed || verdict != "AC";
            ++lane.next;
            if (lane.next < seeds[lane.seed].tests.size() && (full || !lane.failed)) {
                // Going to the front lets a lane that has begun finish before new ones start.
                ready.push_front(done.lane);
            }
            // Skips the sleep, so the free place is filled at once.
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        for (auto& [child, run] : running) {
            if (!run.killed && now - run.started > wall_limit) {
                // The entry stays in the map until wait4() collects the child. The flag prevents a
                // second kill and makes the verdict TLE.
                run.killed = true;
                kill(child, SIGKILL);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    bool ok = true;
    const auto lane_of = [&](std::size_t s, std::size_t n) -> const Lane& {
        return lanes[s * seeds.size() + n];
    };
    std::cout
        << "verdicts: AC accepted, WA wrong remaining sum, NM remainder not minimal, TLE over "
        << cpu_seconds << " s of CPU, RTE run-time error\n\n";
    // Only a full run has a verdict for each test in each lane, which the indexing by test below
    // needs.
    if (full) {
        for (std::size_t n = 0; n < seeds.size(); ++n) {
            const Seed& seed = seeds[n];
            std::size_t width = 4;
            for (const std::string& t : seed.tests) {
                width = std::max(width, t.size());
            }
            std::vector<std::size_t> columns;
            for (const Solution& s : solutions) {
                // Three is the width of the longest verdicts, TLE and RTE.
                columns.push_back(std::max<std::size_t>(s.name.size(), 3));
            }
            std::ostringstream table;
            table << "seed " << seed.number << "\n" << std::string(width, ' ');
            for (std::size_t s = 0; s < solutions.size(); ++s) {
                table << "  " << padded(solutions[s].name, columns[s]);
            }
            table << "\n";
            for (std::size_t t = 0; t < seed.tests.size(); ++t) {
                table << padded(seed.tests[t], width);
                bool catches = false;
                for (std::size_t s = 0; s < solutions.size(); ++s) {
                    const std::string& verdict = lane_of(s, n).verdicts[t];
                    table << "  " << padded(verdict, columns[s]);
                    // A failure of an accepted solution does not count as a catch; the second
                    // matrix reports it.
                    catches = catches || (solutions[s].kind != "accepted" && verdict != "AC");
                }
                table << "\n";
                if (!catches) {
                    // Printed directly while the table is still being gathered, so the failures of
                    // a seed appear above its table.
                    std::cout << "FAIL: seed " << seed.number << ": " << seed.tests[t]
                              << " fails no wrong solution\n";
                    ok = false;
                }
            }
            std::cout << table.str() << "\n";
        }
    }

    // Solutions by seeds: "." passes every test, otherwise the first failure's verdict.
    std::size_t width = 4;
    for (const Solution& s : solutions) {
        // The 3 is for the space and the two parentheses around the kind.
        width = std::max(width, s.name.size() + s.kind.size() + 3);
    }
    std::ostringstream matrix;
    matrix << "first failure by seed (. = passes every test)\n" << std::string(width, ' ');
    for (const Seed& seed : seeds) {
        matrix << " " << padded(std::to_string(seed.number), 3);
    }
    matrix << "  killed\n";
    for (std::size_t s = 0; s < solutions.size(); ++s) {
        const Solution& solution = solutions[s];
        matrix << padded(solution.name + " (" + solution.kind + ")", width);
        int killed = 0;
        for (std::size_t n = 0; n < seeds.size(); ++n) {
            const Lane& lane = lane_of(s, n);
            std::string first = ".";
            for (const std::string& verdict : lane.verdicts) {
                if (verdict != "AC") {
                    first = verdict;
                    break;
                }
            }
            matrix << " " << padded(first, 3);
            killed += first != "." ? 1 : 0;
            std::string problem;
            // An accepted solution may not fail at all; any other must fail on each seed. Only
            // wrong_answer and time_limit_exceeded also fix the first verdict, and for
            // wrong_answer either WA or NM will do.
            if (solution.kind == "accepted") {
                if (first != ".") {
                    problem = "fails with " + first;
                }
            } else if (first == ".") {
                problem = "passes every test";
            } else if (solution.kind == "wrong_answer" && first != "WA" && first != "NM") {
                problem = "fails first with " + first + ", not a wrong answer";
            } else if (solution.kind == "time_limit_exceeded" && first != "TLE") {
                problem = "fails first with " + first + ", not the time limit";
            }
            if (!problem.empty()) {
                std::cout << "FAIL: " << solution.name << " (" << solution.kind << ") on seed "
                          << seeds[n].number << " " << problem << "\n";
                ok = false;
            }
        }
        matrix << "  " << killed << "/" << seeds.size() << "\n";
    }
    std::cout << matrix.str() << "\n";

    std::error_code ignored;
    // With an error code given, a failed removal does not throw, so it cannot change the result of
    // the run.
    fs::remove_all(root, ignored);
    if (ok) {
        std::cout << "every wrong solution is caught on every seed; the accepted ones pass every "
                     "test\n";
    }
    return ok ? 0 : 1;
}
