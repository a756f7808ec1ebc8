// The whole program on two tasks, side by side: starts the checker on one task, then on the
// other, and so on, each start in its own folder with dravo.inp and a correct dravo.out, and
// timed from before fork() to after waitpid(). Prints the median of each task and their ratio.
//
// Usage: spawn CHECKER RUNS "S X Y Z" "S X Y Z"   (the second task is the one for scale)

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/search.hpp"

namespace {

struct Task {
    std::array<std::int32_t, 4> v{};
};

bool parse(const char* text, Task& task) {
    long long a = 0;
    long long b = 0;
    long long c = 0;
    long long d = 0;
    if (std::sscanf(text, "%lld %lld %lld %lld", &a, &b, &c, &d) != 4) {
        return false;
    }
    for (const long long x : {a, b, c, d}) {
        if (x < -2147483648LL || x > 2147483647LL) {
            return false;
        }
    }
    task.v = {static_cast<std::int32_t>(a), static_cast<std::int32_t>(b),
              static_cast<std::int32_t>(c), static_cast<std::int32_t>(d)};
    return true;
}

bool write_file(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

// A folder holding the task and its correct answer, made from the search's own witness.
bool prepare(const std::string& dir, const Task& t) {
    const auto least = dravochk::least_remainder(t.v[0], t.v[1], t.v[2], t.v[3]);
    if (!least || !least->witness) {
        return false;
    }
    const dravochk::Counts w = *least->witness;
    return write_file(dir + "/dravo.inp", std::to_string(t.v[0]) + " " + std::to_string(t.v[1]) +
                                              " " + std::to_string(t.v[2]) + " " +
                                              std::to_string(t.v[3]) + "\n") &&
           write_file(dir + "/dravo.out", std::to_string(w.i) + " " + std::to_string(w.j) + " " +
                                              std::to_string(w.k) + " " +
                                              std::to_string(least->min) + "\n");
}

// One start of the checker in `dir`, in microseconds; negative if it could not be started.
double run_once(const char* checker, const std::string& dir) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        // The verdict lines would only slow the runs down on a terminal.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0 && dup2(quiet, 1) >= 0 && chdir(dir.c_str()) == 0) {
            execl(checker, checker, static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 127) {
        return -1;
    }
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    Task tasks[2];
    const long runs = argc == 5 ? std::strtol(argv[2], nullptr, 10) : 0;
    if (argc != 5 || runs < 1 || !parse(argv[3], tasks[0]) || !parse(argv[4], tasks[1])) {
        std::fprintf(stderr, "usage: spawn CHECKER RUNS \"S X Y Z\" \"S X Y Z\"\n");
        return 2;
    }
    // Each start changes into its folder first: a relative path would no longer lead there.
    char* checker = realpath(argv[1], nullptr);
    if (checker == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    char folder[] = "/tmp/dravochk-spawn-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        std::free(checker);
        return 1;
    }
    const std::string base = folder;
    const std::string dirs[2] = {base + "/first", base + "/second"};
    bool ready = true;
    for (int i = 0; i < 2; ++i) {
        ready = ready && mkdir(dirs[i].c_str(), 0700) == 0 && prepare(dirs[i], tasks[i]);
    }
    std::vector<double> times[2];
    bool failed = !ready;
    for (long r = 0; r < runs + 20 && !failed; ++r) {
        for (int i = 0; i < 2; ++i) {
            const double us = run_once(checker, dirs[i]);
            failed = failed || us < 0;
            if (r >= 20) { // the first starts warm the caches
                times[i].push_back(us);
            }
        }
    }
    for (const std::string& dir : dirs) {
        std::remove((dir + "/dravo.inp").c_str());
        std::remove((dir + "/dravo.out").c_str());
        rmdir(dir.c_str());
    }
    rmdir(base.c_str());
    std::free(checker);
    if (failed) {
        std::fprintf(stderr, "spawn: could not prepare or start %s\n", argv[1]);
        return 1;
    }
    const double first = median(times[0]);
    const double second = median(times[1]);
    std::printf("%s: median %.1f us\n%s: median %.1f us\nratio %.3f\n", argv[3], first, argv[4],
                second, first / second);
    return 0;
}
