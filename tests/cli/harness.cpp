#include "cli/harness.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "support/files.hpp"

namespace dravochk::test {

Options& options() {
    static Options instance;
    return instance;
}

std::string expected_line(std::string line) {
    if (options().crlf) {
        for (std::size_t at = line.find('\n'); at != std::string::npos;
             at = line.find('\n', at + 2)) {
            line.insert(at, "\r");
        }
    }
    return line;
}

std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).generic_string();
        entries[name] = entry.is_directory() ? "<folder>" : read_all(entry.path());
    }
    return entries;
}

Scratch::Scratch() {
    std::string pattern = (fs::temp_directory_path() / "dravochk-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error(std::strerror(errno));
    }
    root_ = pattern;
    fs::create_directory(root_ / "run");
}

Scratch::~Scratch() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

RunResult run_in(const fs::path& dir, const fs::path& scratch, const Launch& launch,
                 const std::function<void()>& feed) {
    const Stdout mode = launch.mode;
    const fs::path out_path = scratch / "stdout";
    const fs::path err_path = scratch / "stderr";
    std::vector<std::string> argv_strings;
    if (!options().emulator.empty()) {
        argv_strings.push_back(options().emulator);
    }
    argv_strings.push_back(
        launch.program_as_given
            ? launch.program
            : fs::absolute(launch.program.empty() ? options().checker : launch.program).string());
    argv_strings.insert(argv_strings.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv;
    for (auto& a : argv_strings) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env_strings = launch.env;
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; ++e) {
        envp.push_back(*e);
    }
    for (auto& e : env_strings) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    int pipe_fds[2] = {-1, -1};
    if (mode == Stdout::broken_pipe) {
        if (::pipe(pipe_fds) != 0) {
            throw std::runtime_error("pipe");
        }
        ::close(pipe_fds[0]); // nobody will ever read: every write meets a broken pipe
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("fork");
    }
    if (pid == 0) {
        // In the child: only async-signal-safe calls until exec.
        if (::chdir(dir.c_str()) != 0) {
            ::_exit(127);
        }
        ::signal(SIGPIPE, SIG_DFL); // as a judge's shell would leave it
        // Opened files move onto 0, 1 and 2, so that the program sees no other descriptors.
        const auto onto = [](int fd, int target) {
            if (fd >= 0 && fd != target) {
                ::dup2(fd, target);
                ::close(fd);
            }
        };
        onto(::open(launch.stdin_path.c_str(), O_RDONLY), 0);
        onto(::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        switch (mode) {
        case Stdout::captured:
            onto(::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            break;
        case Stdout::closed:
            ::close(1);
            break;
        case Stdout::full:
            onto(::open("/dev/full", O_WRONLY), 1);
            break;
        case Stdout::broken_pipe:
            onto(pipe_fds[1], 1);
            break;
        }
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (pipe_fds[1] >= 0) {
        ::close(pipe_fds[1]);
    }
    if (feed) {
        feed();
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    RunResult run;
    if (WIFEXITED(wstatus)) {
        run.status = WEXITSTATUS(wstatus);
    } else if (WIFSIGNALED(wstatus)) {
        run.signal = WTERMSIG(wstatus);
    }
    if (mode == Stdout::captured) {
        run.out = read_all(out_path);
    }
    run.err = read_all(err_path);
    return run;
}

RunResult run_checker(const fs::path& dir, const fs::path& scratch, Stdout mode,
                      const std::vector<std::string>& args, const std::vector<std::string>& env) {
    Launch launch("", args);
    launch.env = env;
    launch.mode = mode;
    return run_in(dir, scratch, launch);
}

fs::path cases_dir() {
    return DRAVOCHK_CASES_DIR;
}

std::vector<std::string> case_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(cases_dir())) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string test_name(std::string name) {
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

void place(const fs::path& from_case, const fs::path& run_dir) {
    for (const char* name : {"dravo.inp", "dravo.out"}) {
        place_as(from_case, name, run_dir / name);
    }
}

void place_as(const fs::path& case_dir, const char* name, const fs::path& to) {
    if (fs::exists(case_dir / name)) {
        fs::copy(case_dir / name, to, fs::copy_options::recursive);
    }
}

void place_typical(const fs::path& run_dir) {
    write_all(run_dir / "dravo.inp", "10 3 4 6\n");
    write_all(run_dir / "dravo.out", "0 1 1 0\n");
}

} // namespace dravochk::test
