// The kill matrix: every solution in packaging/solutions/ on every test the generator writes, each
// run under a CPU limit as a judge would run it, each output judged by the real checker. Prints
// the matrix and fails unless the accepted solution passes every test and every wrong one fails
// at least one, its first failure of the kind its package folder promises (problemtools judges a
// submission by its first failing test).
//
// kill_matrix <checker> <generator> <cpu-seconds> <name>=<kind>=<program>...
//   kind: accepted, wrong_answer or time_limit_exceeded

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

struct Solution {
    std::string name;
    std::string kind;
    std::string program;
};

struct Job {
    std::size_t solution = 0;
    std::size_t test = 0;
    pid_t pid = -1;
    std::chrono::steady_clock::time_point started;
    std::string verdict; // AC, WA (wrong sum), NM (not minimal), TLE, RTE
};

[[noreturn]] void die(const std::string& why) {
    std::cerr << "kill_matrix: " << why << "\n";
    std::exit(2);
}

// Starts `argv` with the given standard input and output, in `dir` when not empty.
pid_t start(const std::vector<std::string>& argv, const std::string& in, const std::string& out,
            const std::string& dir, long cpu_seconds) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        die("fork failed");
    }
    if (pid == 0) {
        const int input = open(in.empty() ? "/dev/null" : in.c_str(), O_RDONLY);
        const int output =
            open(out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        if (input < 0 || output < 0 || null < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0 ||
            dup2(null, 2) < 0 || (!dir.empty() && chdir(dir.c_str()) != 0)) {
            _exit(126);
        }
        if (cpu_seconds > 0) {
            // The soft limit sends SIGXCPU; the hard one, a second later, kills for certain.
            const rlimit cpu{static_cast<rlim_t>(cpu_seconds),
                             static_cast<rlim_t>(cpu_seconds + 1)};
            setrlimit(RLIMIT_CPU, &cpu);
        }
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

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
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        die("usage: kill_matrix <checker> <generator> <cpu-seconds> <name>=<kind>=<program>...");
    }
    const std::string checker = argv[1];
    const std::string generator = argv[2];
    const long cpu_seconds = std::strtol(argv[3], nullptr, 10);
    std::vector<Solution> solutions;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto first = arg.find('=');
        const auto second = arg.find('=', first + 1);
        if (first == std::string::npos || second == std::string::npos) {
            die("bad solution argument " + arg);
        }
        solutions.push_back({arg.substr(0, first), arg.substr(first + 1, second - first - 1),
                             arg.substr(second + 1)});
    }

    std::string pattern = (fs::temp_directory_path() / "dravochk-kill-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        die("cannot make a temporary folder");
    }
    const fs::path root = pattern;
    const fs::path data = root / "tests";
    if (run_and_wait({generator, "--seed", "1", "--out", data.string()}, "", "", "") != 0) {
        die("the generator failed");
    }
    std::vector<std::string> tests;
    {
        std::ifstream index(data / "tests.tsv");
        std::string line;
        std::getline(index, line); // the header
        while (std::getline(index, line)) {
            tests.push_back(line.substr(0, line.find('\t')));
        }
    }
    if (tests.empty()) {
        die("the generator wrote no tests");
    }

    // Runs, a few at a time: each has its own CPU limit, so sharing the machine changes no
    // verdict; a wall-clock limit catches a program that waits instead of computing.
    std::vector<Job> jobs;
    for (std::size_t s = 0; s < solutions.size(); ++s) {
        for (std::size_t t = 0; t < tests.size(); ++t) {
            jobs.push_back({s, t, -1, {}, ""});
        }
    }
    const auto output_of = [&](const Job& job) {
        return (root / (solutions[job.solution].name + "-" + tests[job.test] + ".out")).string();
    };
    const std::size_t parallel =
        std::max<std::size_t>(1, std::min<std::size_t>(4, std::thread::hardware_concurrency()));
    const auto wall_limit = std::chrono::seconds(cpu_seconds * 10 + 5);
    std::size_t next = 0;
    std::map<pid_t, std::size_t> running;
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && running.size() < parallel) {
            Job& job = jobs[next];
            job.started = std::chrono::steady_clock::now();
            job.pid =
                start({solutions[job.solution].program},
                      (data / (tests[job.test] + ".in")).string(), output_of(job), "", cpu_seconds);
            running[job.pid] = next++;
        }
        int status = 0;
        rusage usage{};
        const pid_t pid = wait4(-1, &status, WNOHANG, &usage);
        if (pid > 0) {
            Job& job = jobs[running.at(pid)];
            running.erase(pid);
            const double cpu =
                static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            if (!job.verdict.empty()) {
                continue; // killed by the wall-clock limit
            }
            if (WIFSIGNALED(status) &&
                (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL ||
                 cpu >= static_cast<double>(cpu_seconds))) {
                job.verdict = "TLE";
            } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                job.verdict = "RTE";
            }
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        for (const auto& [child, index] : running) {
            Job& job = jobs[index];
            if (job.verdict.empty() && now - job.started > wall_limit) {
                job.verdict = "TLE";
                kill(child, SIGKILL);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    // Judging: the checker in a fresh folder per run, as a judge starts it.
    const fs::path folder = root / "judge";
    fs::create_directory(folder);
    for (Job& job : jobs) {
        if (!job.verdict.empty()) {
            continue;
        }
        copy_over(data / (tests[job.test] + ".in"), folder / "dravo.inp");
        copy_over(output_of(job), folder / "dravo.out");
        switch (run_and_wait({checker}, "", "", folder.string())) {
        case 6:
            job.verdict = "AC";
            break;
        case 27:
            job.verdict = "WA";
            break;
        case 33:
            job.verdict = "NM";
            break;
        default:
            die("the checker calls the task of " + tests[job.test] + " broken");
        }
    }

    std::size_t width = 4;
    for (const std::string& t : tests) {
        width = std::max(width, t.size());
    }
    std::ostringstream table;
    table << "verdicts: AC accepted, WA wrong remaining sum, NM remainder not minimal, TLE over "
          << cpu_seconds << " s of CPU, RTE run-time error\n\n";
    std::vector<std::size_t> columns;
    for (const Solution& s : solutions) {
        columns.push_back(std::max<std::size_t>(s.name.size(), 9));
    }
    const auto cell = [&](const std::string& text, std::size_t s) {
        return "  " + text + std::string(columns[s] - std::min(columns[s], text.size()), ' ');
    };
    table << std::string(width, ' ');
    for (std::size_t s = 0; s < solutions.size(); ++s) {
        table << cell(solutions[s].name, s);
    }
    table << "\n";
    std::vector<std::string> first_failure(solutions.size());
    std::vector<int> failures(solutions.size(), 0);
    for (std::size_t t = 0; t < tests.size(); ++t) {
        table << tests[t] << std::string(width - tests[t].size(), ' ');
        for (std::size_t s = 0; s < solutions.size(); ++s) {
            const std::string& verdict = jobs[s * tests.size() + t].verdict;
            table << cell(verdict, s);
            if (verdict != "AC") {
                ++failures[s];
                if (first_failure[s].empty()) {
                    first_failure[s] = verdict;
                }
            }
        }
        table << "\n";
    }
    table << std::string(width, ' ');
    for (std::size_t s = 0; s < solutions.size(); ++s) {
        table << cell(std::to_string(failures[s]) + " failed", s);
    }
    table << "\n";
    std::cout << table.str() << "\n";

    bool ok = true;
    for (std::size_t s = 0; s < solutions.size(); ++s) {
        const Solution& solution = solutions[s];
        std::string problem;
        if (solution.kind == "accepted") {
            if (failures[s] != 0) {
                problem = "fails " + std::to_string(failures[s]) + " tests";
            }
        } else if (failures[s] == 0) {
            problem = "passes every test";
        } else if (solution.kind == "wrong_answer" && first_failure[s] != "WA" &&
                   first_failure[s] != "NM") {
            problem = "fails first with " + first_failure[s] + ", not a wrong answer";
        } else if (solution.kind == "time_limit_exceeded" && first_failure[s] != "TLE") {
            problem = "fails first with " + first_failure[s] + ", not the time limit";
        }
        if (!problem.empty()) {
            std::cout << "FAIL: " << solution.name << " (" << solution.kind << ") " << problem
                      << "\n";
            ok = false;
        }
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    if (ok) {
        std::cout << "every wrong solution is caught; the accepted one passes every test\n";
    }
    return ok ? 0 : 1;
}
