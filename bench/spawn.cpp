// Whole programs side by side: starts each program on its task in turn, round after round, each
// start in its own folder with dravo.inp and a correct dravo.out, and timed from before fork() to
// after waitpid(). Prints the median of each and its ratio to the first one's.
//
// Each program is started from a copy in one temporary folder, written in one piece. How a
// program's file was written changes its start: on one Linux 7.3 virtual machine the empty
// program started 13% slower from a copy written 4 KiB at a time (dd bs=4k) than from one cat
// wrote, and a checker as the linker wrote it 12% slower than its copy. The page cache holds a
// file written in large pieces in large pieces, and maps more of it per page fault.
//
// Usage: spawn RUNS PROGRAM "S X Y Z" [PROGRAM "S X Y Z"]...   (the first is the one for scale)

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

struct TaskValues {
    std::array<std::int32_t, 4> v{};
};

bool parse(const char* text, TaskValues& task) {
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
bool prepare(const std::string& dir, const TaskValues& t) {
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

// Copies the program at `from` to `to` in one write, runnable.
bool copy_program(const char* from, const std::string& to) {
    std::FILE* in = std::fopen(from, "rb");
    if (in == nullptr) {
        return false;
    }
    std::string bytes;
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        bytes.append(chunk, got);
    }
    const bool read = std::ferror(in) == 0;
    std::fclose(in);
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0755);
    if (!read || out < 0) {
        return false;
    }
    const bool written =
        write(out, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return close(out) == 0 && written;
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
    const long runs = argc >= 4 && argc % 2 == 0 ? std::strtol(argv[1], nullptr, 10) : 0;
    const int count = (argc - 2) / 2;
    std::vector<TaskValues> tasks(static_cast<std::size_t>(count > 0 ? count : 0));
    std::vector<char*> programs(tasks.size(), nullptr);
    bool usable = runs >= 1;
    for (std::size_t i = 0; usable && i < tasks.size(); ++i) {
        usable = parse(argv[3 + 2 * i], tasks[i]);
    }
    if (!usable) {
        std::fprintf(stderr, "usage: spawn RUNS PROGRAM \"S X Y Z\" [PROGRAM \"S X Y Z\"]...\n");
        return 2;
    }
    // Each start changes into its folder first: a relative path would no longer lead there.
    bool ready = true;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        programs[i] = realpath(argv[2 + 2 * i], nullptr);
        if (programs[i] == nullptr) {
            std::perror(argv[2 + 2 * i]);
            ready = false;
        }
    }
    char folder[] = "/tmp/dravochk-spawn-XXXXXX";
    if (ready && mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        ready = false;
    }
    const std::string base = folder;
    std::vector<std::string> dirs;
    for (std::size_t i = 0; ready && i < tasks.size(); ++i) {
        dirs.push_back(base + "/" + std::to_string(i));
        ready = mkdir(dirs[i].c_str(), 0700) == 0 && prepare(dirs[i], tasks[i]);
    }
    std::vector<std::string> copies;
    for (std::size_t i = 0; ready && i < tasks.size(); ++i) {
        copies.push_back(dirs[i] + "-program");
        ready = copy_program(programs[i], copies[i]);
    }
    std::vector<std::vector<double>> times(tasks.size());
    bool failed = !ready;
    for (long r = 0; r < runs + 20 && !failed; ++r) {
        for (std::size_t i = 0; i < tasks.size() && !failed; ++i) {
            const double us = run_once(copies[i].c_str(), dirs[i]);
            failed = us < 0;
            if (r >= 20) { // the first starts warm the caches
                times[i].push_back(us);
            }
        }
    }
    for (const std::string& copy : copies) {
        std::remove(copy.c_str());
    }
    for (const std::string& dir : dirs) {
        std::remove((dir + "/dravo.inp").c_str());
        std::remove((dir + "/dravo.out").c_str());
        rmdir(dir.c_str());
    }
    if (!dirs.empty() || ready) {
        rmdir(base.c_str());
    }
    for (char* program : programs) {
        std::free(program);
    }
    if (failed) {
        std::fprintf(stderr, "spawn: could not prepare or start every program\n");
        return 1;
    }
    const double scale = median(times[0]);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const double us = median(times[i]);
        std::printf("%s \"%s\": median %.1f us, ratio %.3f\n", argv[2 + 2 * i], argv[3 + 2 * i], us,
                    us / scale);
    }
    return 0;
}
