// Runs the real checker in a fresh folder per case and looks at everything a judge can see:
// the bytes on standard output, the exit status, standard error, and the files afterwards.
//
// Each folder under cases/ is one case: `dravo.inp` and `dravo.out` (either may be missing, or
// be a folder), `expected.stdout` with the exact line and `expected.status` with the status.
//
// Options after the test framework's own:
//   --checker=PATH     the binary to run (default: the one just built)
//   --emulator=PROG    run it through PROG, such as wine
//   --frontends=DIR    run the judging-system front-ends found in DIR
//   --suffix=SUFFIX    their file names end in SUFFIX, such as .exe
//   --crlf             expect CR LF line ends, as text-mode output gives on Windows

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string checker = DRAVOCHK_CHECKER;
    std::string emulator;
    bool crlf = false;
    std::string frontends; // folder of the front-ends to run instead of the ones just built
    std::string suffix;    // of their file names, such as .exe
};

Options& options() {
    static Options instance;
    return instance;
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_all(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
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

// Every entry below `root`, with the bytes of each file: equal snapshots mean nothing was
// written, created or removed.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).generic_string();
        entries[name] = entry.is_directory() ? "<folder>" : read_all(entry.path());
    }
    return entries;
}

// A scratch folder that is removed with its contents at the end of the test.
class Scratch {
  public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "dravochk-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error(std::strerror(errno));
        }
        root_ = pattern;
        fs::create_directory(root_ / "run");
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    fs::path run_dir() const { return root_ / "run"; }
    fs::path root() const { return root_; }

  private:
    fs::path root_;
};

enum class Stdout { captured, closed, full, broken_pipe };

struct RunResult {
    std::string out;
    std::string err;
    int status = -1;
    int signal = 0;
};

// What to start, and how.
struct Launch {
    Launch() = default;
    Launch(std::string program_path, std::vector<std::string> arguments)
        : program(std::move(program_path)), args(std::move(arguments)) {}

    std::string program; // default: the checker
    std::vector<std::string> args;
    std::vector<std::string> env; // added to this process's environment
    std::string stdin_path = "/dev/null";
    Stdout mode = Stdout::captured;
};

// Starts a program in `dir`. `feed`, when given, runs in the parent while the child runs
// (to write into a FIFO the program reads).
template <typename Feed>
RunResult run_in(const fs::path& dir, const fs::path& scratch, const Launch& launch, Feed feed) {
    const Stdout mode = launch.mode;
    const fs::path out_path = scratch / "stdout";
    const fs::path err_path = scratch / "stderr";
    std::vector<std::string> argv_strings;
    if (!options().emulator.empty()) {
        argv_strings.push_back(options().emulator);
    }
    argv_strings.push_back(
        fs::absolute(launch.program.empty() ? options().checker : launch.program).string());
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
    feed();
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

RunResult run_checker(const fs::path& dir, const fs::path& scratch, Stdout mode = Stdout::captured,
                      const std::vector<std::string>& args = {},
                      const std::vector<std::string>& env = {}) {
    Launch launch("", args);
    launch.env = env;
    launch.mode = mode;
    return run_in(dir, scratch, launch, [] {});
}

void place(const fs::path& from_case, const fs::path& run_dir) {
    for (const char* name : {"dravo.inp", "dravo.out"}) {
        if (fs::exists(from_case / name)) {
            fs::copy(from_case / name, run_dir / name, fs::copy_options::recursive);
        }
    }
}

const fs::path cases_dir = DRAVOCHK_CASES_DIR;

std::vector<std::string> case_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(cases_dir)) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Fixture : public testing::TestWithParam<std::string> {};

TEST_P(Fixture, LineStatusAndFiles) {
    const fs::path case_dir = cases_dir / GetParam();
    Scratch scratch;
    place(case_dir, scratch.run_dir());
    const auto before = snapshot(scratch.run_dir());

    const RunResult run = run_checker(scratch.run_dir(), scratch.root());

    EXPECT_EQ(run.out, expected_line(read_all(case_dir / "expected.stdout")));
    EXPECT_EQ(run.status, std::stoi(read_all(case_dir / "expected.status")));
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(snapshot(scratch.run_dir()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, Fixture, testing::ValuesIn(case_names()), [](const auto& test) {
    std::string name = test.param;
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
});

void place_typical(const fs::path& run_dir) {
    write_all(run_dir / "dravo.inp", "10 3 4 6\n");
    write_all(run_dir / "dravo.out", "0 1 1 0\n");
}

TEST(Cli, ArgumentsAndEnvironmentAreIgnored) {
    Scratch scratch;
    place_typical(scratch.run_dir());
    const RunResult run = run_checker(scratch.run_dir(), scratch.root(), Stdout::captured,
                                      {"--help", "-v", "dravo.out", "/nonexistent"},
                                      {"DRAVOCHK=1", "LC_ALL=tr_TR.UTF-8", "POSIXLY_CORRECT=1"});
    EXPECT_EQ(run.out, expected_line("OK!!!\n"));
    EXPECT_EQ(run.status, 6);
    EXPECT_EQ(run.err, "");
}

struct FailedWrite {
    const char* name;
    Stdout mode;
};

void PrintTo(const FailedWrite& write, std::ostream* os) {
    *os << write.name;
}

class StdoutFailure : public testing::TestWithParam<FailedWrite> {};

// A line that cannot be written must not pass for one that was: 255, and never a signal.
TEST_P(StdoutFailure, ExitsWith255) {
    Scratch scratch;
    place_typical(scratch.run_dir());
    const RunResult run = run_checker(scratch.run_dir(), scratch.root(), GetParam().mode);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Modes, StdoutFailure,
                         testing::Values(FailedWrite{"closed", Stdout::closed},
                                         FailedWrite{"disk_full", Stdout::full},
                                         FailedWrite{"broken_pipe", Stdout::broken_pipe}),
                         [](const auto& test) { return std::string(test.param.name); });

// More white space than fits in memory, or in a 32-bit offset, streamed through a FIFO so that
// nothing of it lands on disk.
TEST(Cli, GigabytesOfWhiteSpaceBeforeTheAnswer) {
    Scratch scratch;
    write_all(scratch.run_dir() / "dravo.inp", "10 3 4 6\n");
    const fs::path fifo = scratch.run_dir() / "dravo.out";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ::signal(SIGPIPE, SIG_IGN); // should the checker stop early, the write below just fails
    const std::uint64_t total = (std::uint64_t{1} << 31) + (std::uint64_t{1} << 20);
    std::uint64_t sent = 0;
    const RunResult run = run_in(scratch.run_dir(), scratch.root(), Launch{}, [&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        std::string block(1 << 20, ' ');
        for (std::size_t n = 0; n < block.size(); n += 64) {
            block[n] = '\n';
        }
        while (sent < total) {
            const ssize_t wrote = ::write(fd, block.data(), block.size());
            if (wrote <= 0) {
                break;
            }
            sent += static_cast<std::uint64_t>(wrote);
        }
        const std::string answer = "0 1 1 0\n";
        if (::write(fd, answer.data(), answer.size()) > 0) {
            sent += answer.size();
        }
        ::close(fd);
    });
    EXPECT_EQ(sent, total + 8);
    EXPECT_EQ(run.out, expected_line("OK!!!\n"));
    EXPECT_EQ(run.status, 6);
    EXPECT_EQ(run.err, "");
}

// A real file of 100 MB of white space before the answer, read through the ordinary path.
TEST(Cli, HundredMegabytesOfWhiteSpaceInAFile) {
    Scratch scratch;
    write_all(scratch.run_dir() / "dravo.inp", "10 3 4 6\n");
    {
        std::ofstream out(scratch.run_dir() / "dravo.out", std::ios::binary);
        const std::string block(1 << 20, '\t');
        for (int n = 0; n < 100; ++n) {
            out << block;
        }
        out << "\r\n0 1 1 1\n";
    }
    const RunResult run = run_checker(scratch.run_dir(), scratch.root());
    EXPECT_EQ(run.out, expected_line("Error:Wrong remaining sum!\n"));
    EXPECT_EQ(run.status, 27);
    EXPECT_EQ(run.err, "");
}

// The front-ends for judging systems, on the same cases. Each case's `expected.frontends` has a
// line per front-end: its name, its exit status and what it reported:
//   testlib  the message on standard error
//   kattis   the contents of judgemessage.txt
//   cms      the first line of standard output, '|', the first line of standard error
std::map<std::string, std::pair<int, std::string>> frontend_expectations(const fs::path& file) {
    std::map<std::string, std::pair<int, std::string>> expected;
    std::istringstream lines(read_all(file));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        int status = -1;
        fields >> name >> status;
        fields.get();
        std::string message;
        std::getline(fields, message);
        expected[name] = {status, message};
    }
    return expected;
}

// The front-end `name`: the one just built, or the one given with --frontends.
std::string frontend_path(const std::string& name) {
    if (!options().frontends.empty()) {
        return options().frontends + "/dravochk-" + name + options().suffix;
    }
    return name == "testlib" ? DRAVOCHK_TESTLIB : name == "kattis" ? DRAVOCHK_KATTIS : DRAVOCHK_CMS;
}

class Frontends : public testing::TestWithParam<std::tuple<std::string, std::string>> {};

TEST_P(Frontends, StatusAndMessage) {
    const auto& [case_name, frontend] = GetParam();
    const fs::path case_dir = cases_dir / case_name;
    const auto expectations = frontend_expectations(case_dir / "expected.frontends");
    ASSERT_EQ(expectations.count(frontend), 1u) << "no expectation for " << frontend;
    const auto& [status, message] = expectations.at(frontend);
    Scratch scratch;
    const fs::path dir = scratch.run_dir();
    place(case_dir, dir);
    const auto before = snapshot(dir);

    if (frontend == "testlib") {
        const RunResult run =
            run_in(dir, scratch.root(),
                   Launch{frontend_path(frontend), {"dravo.inp", "dravo.out", "jury.ans"}}, [] {});
        EXPECT_EQ(run.status, status);
        EXPECT_EQ(run.err, expected_line(message + "\n"));
        EXPECT_EQ(run.out, "");
    } else if (frontend == "kattis") {
        const fs::path feedback = scratch.root() / "feedback";
        fs::create_directory(feedback);
        Launch launch{frontend_path(frontend), {"dravo.inp", "/dev/null", feedback.string()}};
        launch.stdin_path =
            fs::exists(dir / "dravo.out") ? (dir / "dravo.out").string() : "/dev/null";
        const RunResult run = run_in(dir, scratch.root(), launch, [] {});
        EXPECT_EQ(run.status, status);
        EXPECT_EQ(read_all(feedback / "judgemessage.txt"), message + "\n");
        // Nothing for the team; standard error only for the judges' own errors.
        EXPECT_FALSE(fs::exists(feedback / "teammessage.txt"));
        EXPECT_EQ(run.err, status == 1 ? expected_line(message + "\n") : "");
        EXPECT_EQ(run.out, "");
    } else {
        const RunResult run =
            run_in(dir, scratch.root(),
                   Launch{frontend_path(frontend), {"dravo.inp", "/dev/null", "dravo.out"}}, [] {});
        const std::size_t bar = message.find('|');
        ASSERT_NE(bar, std::string::npos);
        const std::string score = message.substr(0, bar);
        EXPECT_EQ(run.status, status);
        EXPECT_EQ(run.out, score.empty() ? "" : expected_line(score + "\n"));
        EXPECT_EQ(run.err, expected_line(message.substr(bar + 1) + "\n"));
    }
    EXPECT_EQ(snapshot(dir), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, Frontends,
                         testing::Combine(testing::ValuesIn(case_names()),
                                          testing::Values("testlib", "kattis", "cms")),
                         [](const auto& test) {
                             std::string name =
                                 std::get<1>(test.param) + "_" + std::get<0>(test.param);
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             }
                             return name;
                         });

struct UsageCase {
    const char* name;
    const char* frontend;
    std::vector<std::string> args;
    int status;
    std::string err;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class FrontendUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(FrontendUsage, WrongArgumentsAreTheJudgesError) {
    Scratch scratch;
    place_typical(scratch.run_dir());
    const RunResult run =
        run_in(scratch.run_dir(), scratch.root(),
               Launch{frontend_path(GetParam().frontend), GetParam().args}, [] {});
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.err, expected_line(GetParam().err));
    EXPECT_EQ(run.out, "");
}

const std::string testlib_usage =
    "FAIL usage: dravochk-testlib <input> <output> <answer> [<report>]\n";
const std::string kattis_usage =
    "usage: dravochk-kattis <input_file> <answer_file> <feedback_dir> < team_output\n";
const std::string cms_usage = "usage: dravochk-cms <input> <correct_output> <contestant_output>\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, FrontendUsage,
    testing::Values(
        UsageCase{"testlib_none", "testlib", {}, 3, testlib_usage},
        UsageCase{"testlib_two", "testlib", {"dravo.inp", "dravo.out"}, 3, testlib_usage},
        UsageCase{
            "testlib_five", "testlib", {"dravo.inp", "dravo.out", "a", "r", "x"}, 3, testlib_usage},
        UsageCase{"testlib_report_unwritable",
                  "testlib",
                  {"dravo.inp", "dravo.out", "a", "no/such/folder/report"},
                  3,
                  "FAIL cannot write the report to no/such/folder/report\n"},
        UsageCase{"kattis_two", "kattis", {"dravo.inp", "x"}, 1, kattis_usage},
        UsageCase{"kattis_feedback_missing",
                  "kattis",
                  {"dravo.inp", "x", "no/such/folder"},
                  1,
                  "cannot write no/such/folder/judgemessage.txt\n"},
        UsageCase{"cms_two", "cms", {"dravo.inp", "dravo.out"}, 1, cms_usage},
        UsageCase{"cms_four", "cms", {"dravo.inp", "x", "dravo.out", "y"}, 1, cms_usage}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Frontends, TestlibReportFileTakesTheMessage) {
    Scratch scratch;
    place_typical(scratch.run_dir());
    const fs::path report = scratch.root() / "report.txt";
    const RunResult run = run_in(scratch.run_dir(), scratch.root(),
                                 Launch{frontend_path("testlib"),
                                        {"dravo.inp", "dravo.out", "missing.ans", report.string()}},
                                 [] {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read_all(report), "ok counts 0 1 1 leave 0, the least remainder\n");
}

TEST(Frontends, KattisIgnoresExtraArguments) {
    Scratch scratch;
    place_typical(scratch.run_dir());
    fs::create_directory(scratch.root() / "feedback");
    Launch launch{frontend_path("kattis"),
                  {"dravo.inp", "/dev/null", (scratch.root() / "feedback").string(),
                   "case_sensitive", "space_change_sensitive"}};
    launch.stdin_path = (scratch.run_dir() / "dravo.out").string();
    const RunResult run = run_in(scratch.run_dir(), scratch.root(), launch, [] {});
    EXPECT_EQ(run.status, 42);
    EXPECT_EQ(read_all(scratch.root() / "feedback" / "judgemessage.txt"),
              "counts 0 1 1 leave 0, the least remainder\n");
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int n = 1; n < argc; ++n) {
        const std::string arg = argv[n];
        if (arg.rfind("--checker=", 0) == 0) {
            options().checker = arg.substr(10);
        } else if (arg.rfind("--emulator=", 0) == 0) {
            options().emulator = arg.substr(11);
        } else if (arg.rfind("--frontends=", 0) == 0) {
            options().frontends = arg.substr(12);
        } else if (arg.rfind("--suffix=", 0) == 0) {
            options().suffix = arg.substr(9);
        } else if (arg == "--crlf") {
            options().crlf = true;
        } else {
            std::fprintf(stderr, "unknown option: %s\n", arg.c_str());
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
