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
//   --testlib=PATH, --kattis=PATH, --cms=PATH, --ejudge=PATH
//                      run this file as that front-end (such as a build of its single source)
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
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/files.hpp"

namespace fs = std::filesystem;
using dravochk::test::read_all;
using dravochk::test::write_all;

namespace {

struct Options {
    std::string checker = DRAVOCHK_CHECKER;
    std::string emulator;
    bool crlf = false;
    std::string frontends; // folder of the front-ends to run instead of the ones just built
    std::string suffix;    // of their file names, such as .exe
    std::map<std::string, std::string> frontend; // one front-end's file, by name
};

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

    std::string program;           // default: the checker
    bool program_as_given = false; // such as "./checker", found from the working folder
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
// line per front-end: its name, its exit status and what it reported where contestants may read:
//   testlib  the verdict words and the message, as on standard error without a report; a testlib
//            report holds that message alone
//   kattis   teammessage.txt without its line end (the answer comes on standard input there, so
//            a missing file is an empty one), and judgemessage.txt the same; for a judge error
//            (status 1) judgemessage.txt, and there is no teammessage.txt
//   cms      the first line of standard output, '|', the first line of standard error
//   ejudge   the message on standard error
// and, without a status:
//   judges   the judges' message, in judgemessage.txt and CMS's admin line, where it differs
//            from what contestants read
//   least    counts and the least remainder that do better than the answer, as the solver would
//            write them; every answer whose remainder is not the least has one, and no byte a
//            contestant may see carries them
struct Expectation {
    int status = -1;
    std::string message;
};

std::map<std::string, Expectation> frontend_expectations(const fs::path& file) {
    std::map<std::string, Expectation> expected;
    std::istringstream lines(read_all(file));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        Expectation expectation;
        fields >> name;
        if (name != "judges" && name != "least") {
            fields >> expectation.status;
        }
        fields.get();
        std::getline(fields, expectation.message);
        expected[name] = expectation;
    }
    return expected;
}

// The message of a testlib line, without the verdict words in front.
std::string message_of(const std::string& testlib_line) {
    for (const char* words : {"ok ", "wrong answer ", "wrong output format ", "FAIL "}) {
        if (testlib_line.rfind(words, 0) == 0) {
            return testlib_line.substr(std::strlen(words));
        }
    }
    ADD_FAILURE() << "no verdict words in " << testlib_line;
    return testlib_line;
}

// The integers in `text`, each with its sign, as written.
std::vector<std::string> integers_in(const std::string& text) {
    std::vector<std::string> found;
    std::size_t at = 0;
    while ((at = text.find_first_of("-0123456789", at)) != std::string::npos) {
        const std::size_t end = text.find_first_not_of("0123456789", at + 1);
        found.push_back(text.substr(at, end - at));
        at = end;
    }
    return found;
}

// What a contestant may read must not carry a better answer: neither the counts that do better
// (three integers in a row, as a message would write them) nor the least remainder.
void expect_no_better_answer(const std::string& seen, const std::string& least) {
    const std::vector<std::string> better = integers_in(least);
    ASSERT_EQ(better.size(), 4u) << "least: " << least;
    const std::vector<std::string> numbers = integers_in(seen);
    for (std::size_t n = 0; n + 3 <= numbers.size(); ++n) {
        EXPECT_FALSE(numbers[n] == better[0] && numbers[n + 1] == better[1] &&
                     numbers[n + 2] == better[2])
            << "better counts in " << seen;
    }
    for (const std::string& number : numbers) {
        EXPECT_NE(number, better[3]) << "the least remainder in " << seen;
    }
}

const std::set<std::string> frontend_names = {"testlib", "kattis", "cms", "ejudge"};

// The front-end `name`: the one just built, or the one given with --frontends or --<name>.
std::string frontend_path(const std::string& name) {
    if (options().frontend.count(name) == 1) {
        return options().frontend.at(name);
    }
    if (!options().frontends.empty()) {
        return options().frontends + "/dravochk-" + name + options().suffix;
    }
    const std::map<std::string, std::string> built = {{"testlib", DRAVOCHK_TESTLIB},
                                                      {"kattis", DRAVOCHK_KATTIS},
                                                      {"cms", DRAVOCHK_CMS},
                                                      {"ejudge", DRAVOCHK_EJUDGE}};
    return built.at(name);
}

// Copies a case's file (or folder) under the name a judging system gives it, when it exists.
void place_as(const fs::path& case_dir, const char* name, const fs::path& to) {
    if (fs::exists(case_dir / name)) {
        fs::copy(case_dir / name, to, fs::copy_options::recursive);
    }
}

// What a judging system feeds on standard input: the file, or nothing when the case has none.
std::string stdin_from(const fs::path& path) {
    return fs::exists(path) ? path.string() : "/dev/null";
}

std::string xml_escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// testlib's XML report, which Polygon asks for with -appes.
std::string appes_report(int status, const std::string& message) {
    const char* outcomes[] = {"accepted", "wrong-answer", "presentation-error", "fail"};
    return std::string(R"(<?xml version="1.0" encoding="windows-1251"?><result outcome = ")") +
           outcomes[status] + "\">" + xml_escaped(message) + "</result>\n";
}

// The ways the judging systems start a checker, each exactly as that system does it.
struct Style {
    const char* name; // begins with the front-end's name, so that a filter can pick one
    const char* frontend;
};

void PrintTo(const Style& style, std::ostream* os) {
    *os << style.name;
}

const Style styles[] = {
    {"testlib", "testlib"},            // three arguments, message on standard error
    {"testlib_report", "testlib"},     // Polygon's --testset/--group among them, and a report
    {"testlib_appes", "testlib"},      // the XML report
    {"testlib_dmoj", "testlib"},       // DMOJ: the report on standard output, where it reads
    {"kattis_domjudge", "kattis"},     // DOMjudge's judgehost, in the test's folder
    {"kattis_problemtools", "kattis"}, // problemtools' verifyproblem
    {"cms", "cms"},                    // CMS's comparator step, in its sandbox
    {"ejudge", "ejudge"},              // ejudge's check_cmd with use_corr and use_info
};

class Frontends : public testing::TestWithParam<std::tuple<std::string, Style>> {};

TEST_P(Frontends, StatusAndMessage) {
    const auto& [case_name, style] = GetParam();
    const std::string name = style.name;
    const fs::path case_dir = cases_dir / case_name;
    const auto expectations = frontend_expectations(case_dir / "expected.frontends");
    for (const char* needed : {"testlib", style.frontend}) {
        ASSERT_EQ(expectations.count(needed), 1u) << "no expectation for " << needed;
    }
    const auto [status, message] = expectations.at(style.frontend);
    const std::string contestant = message_of(expectations.at("testlib").message);
    const std::string judges =
        expectations.count("judges") == 1 ? expectations.at("judges").message : contestant;
    const bool not_least =
        read_all(case_dir / "expected.stdout") == "Error:Remaining sum not minimal!\n";
    ASSERT_EQ(expectations.count("least"), not_least ? 1u : 0u)
        << "a `least` line belongs to each answer whose remainder is not the least, alone";
    if (not_least) {
        ASSERT_NE(judges, contestant) << "the judges are told the counts that do better";
    }
    Scratch scratch;
    const fs::path dir = scratch.run_dir();
    // Files the front-end must write, with their bytes; nothing else may change under `dir`.
    std::map<std::string, std::string> written;
    RunResult run;
    // Everything the front-end wrote where the system may show it to the contestant.
    const auto contestant_reads = [&](const std::string& seen) {
        if (not_least) {
            expect_no_better_answer(seen, expectations.at("least").message);
        }
    };

    if (name.rfind("testlib", 0) == 0) {
        place(case_dir, dir);
        const auto before = snapshot(dir);
        std::vector<std::string> args = {"dravo.inp", "dravo.out", "jury.ans"};
        if (name == "testlib_report") {
            args = {"--testset", "tests",     "dravo.inp", "--group",
                    "samples",   "dravo.out", "jury.ans",  "report.txt"};
            written["report.txt"] = contestant;
        } else if (name == "testlib_appes") {
            args = {"dravo.inp", "dravo.out", "jury.ans", "report.txt", "-APPES", "--group", "1"};
            written["report.txt"] = appes_report(status, contestant);
        } else if (name == "testlib_dmoj") {
            // args_format_string `{input_file} {output_file} {answer_file} /dev/stdout`.
            args = {"dravo.inp", "dravo.out", "jury.ans", "/dev/stdout"};
        }
        run = run_in(dir, scratch.root(), Launch{frontend_path("testlib"), args}, [] {});
        EXPECT_EQ(run.status, status);
        const bool reported = args.size() > 3;
        EXPECT_EQ(run.err,
                  expected_line(reported ? "\nSee file to check exit message\n" : message + "\n"));
        EXPECT_EQ(run.out, name == "testlib_dmoj" ? contestant : "");
        auto after = before;
        after.insert(written.begin(), written.end());
        EXPECT_EQ(snapshot(dir), after);
        // testlib has no place that contestants cannot read. The XML declaration's version
        // number is no message.
        std::string report = fs::exists(dir / "report.txt") ? read_all(dir / "report.txt") : "";
        if (name == "testlib_appes") {
            report.erase(0, report.find("?>"));
        }
        contestant_reads(run.err + run.out + report);
        return;
    }

    if (name.rfind("kattis", 0) == 0) {
        Launch launch;
        launch.program = frontend_path("kattis");
        fs::path feedback;
        fs::path work = dir;
        if (name == "kattis_domjudge") {
            // testcase_run.sh: `run testdata.in testdata.out feedback/ <compare args> <
            // program.out`, in the test's own folder, every path relative.
            place_as(case_dir, "dravo.inp", dir / "testdata.in");
            place_as(case_dir, "dravo.out", dir / "program.out");
            write_all(dir / "testdata.out", "0 1 1 0\n");
            fs::create_directory(dir / "feedback");
            feedback = dir / "feedback";
            launch.args = {"testdata.in", "testdata.out", "feedback/", "case_sensitive"};
            launch.stdin_path = stdin_from(dir / "program.out");
        } else {
            // problemtools: absolute paths, the folder ending in a separator, the problem's
            // validator flags appended; started from a folder of its own.
            fs::create_directories(dir / "data" / "secret");
            place_as(case_dir, "dravo.inp", dir / "data" / "secret" / "1.in");
            place_as(case_dir, "dravo.out", dir / "team.out");
            write_all(dir / "data" / "secret" / "1.ans", "0 1 1 0\n");
            fs::create_directory(dir / "feedback");
            feedback = dir / "feedback";
            launch.args = {(dir / "data" / "secret" / "1.in").string(),
                           (dir / "data" / "secret" / "1.ans").string(),
                           (dir / "feedback").string() + "/",
                           "case_sensitive",
                           "space_change_sensitive",
                           "float_tolerance",
                           "1e-6"};
            launch.stdin_path = stdin_from(dir / "team.out");
            work = scratch.root();
        }
        const auto before = snapshot(dir);
        run = run_in(work, scratch.root(), launch, [] {});
        EXPECT_EQ(run.status, status);
        written["feedback/judgemessage.txt"] =
            (expectations.count("judges") == 1 ? judges : message) + "\n";
        if (status != 1) {
            written["feedback/teammessage.txt"] = message + "\n";
        }
        // Nothing on standard error: DOMjudge appends it to judgemessage.txt.
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "");
        auto after = before;
        after.insert(written.begin(), written.end());
        EXPECT_EQ(snapshot(dir), after);
        // DOMjudge may show teams teammessage.txt; Hydro shows it, or judgemessage.txt when
        // it is missing or empty, except for a judge error.
        const fs::path team = feedback / "teammessage.txt";
        std::string seen = fs::exists(team) ? read_all(team) : "";
        if (seen.empty() && run.status != 1 && fs::exists(feedback / "judgemessage.txt")) {
            seen = read_all(feedback / "judgemessage.txt");
        }
        contestant_reads(seen);
        return;
    }

    if (name == "cms") {
        // The comparator step: `./checker input.txt correct_output.txt user_output.txt` in the
        // sandbox, with the manager copied in under its name.
        const std::string checker = "checker" + options().suffix;
        fs::copy_file(frontend_path("cms"), dir / checker);
        fs::permissions(dir / checker, fs::perms::owner_all);
        place_as(case_dir, "dravo.inp", dir / "input.txt");
        place_as(case_dir, "dravo.out", dir / "user_output.txt");
        write_all(dir / "correct_output.txt", "0 1 1 0\n");
        const auto before = snapshot(dir);
        Launch launch{"./" + checker, {"input.txt", "correct_output.txt", "user_output.txt"}};
        launch.program_as_given = true;
        run = run_in(dir, scratch.root(), launch, [] {});
        const std::size_t bar = message.find('|');
        ASSERT_NE(bar, std::string::npos);
        const std::string score = message.substr(0, bar);
        EXPECT_EQ(run.status, status);
        EXPECT_EQ(run.out, score.empty() ? "" : expected_line(score + "\n"));
        // The contestant's line first; then the judges' message, which only admins see.
        const std::string admin = score.empty() ? "" : "ADMIN_MESSAGE: " + judges + "\n";
        EXPECT_EQ(run.err, expected_line(message.substr(bar + 1) + "\n" + admin));
        EXPECT_EQ(snapshot(dir), before);
        // CMS shows the contestant the first line of standard error (and the score, checked
        // above); the admin line is for admins.
        contestant_reads(run.err.substr(0, run.err.find('\n')));
        return;
    }

    // ejudge: the test, the program's output and the jury's answer, then the test's info file
    // (use_info), as full paths, from a working folder of the checker's own.
    ASSERT_EQ(name, "ejudge");
    const fs::path tests = dir / "tests";
    fs::create_directories(tests);
    fs::create_directory(dir / "check");
    place_as(case_dir, "dravo.inp", tests / "001.dat");
    place_as(case_dir, "dravo.out", dir / "output");
    write_all(tests / "001.ans", "0 1 1 0\n");
    write_all(tests / "001.inf", "params = --seed 1\ncomment = \"first\"\n");
    const auto before = snapshot(dir);
    run = run_in(dir / "check", scratch.root(),
                 Launch{frontend_path("ejudge"),
                        {(tests / "001.dat").string(), (dir / "output").string(),
                         (tests / "001.ans").string(), (tests / "001.inf").string()}},
                 [] {});
    EXPECT_EQ(run.status, status);
    EXPECT_EQ(run.err, expected_line(message + "\n"));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(snapshot(dir), before); // the .inf file above all
    // ejudge keeps the checker's output as the comment it may show the contestant.
    contestant_reads(run.err + run.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, Frontends,
                         testing::Combine(testing::ValuesIn(case_names()),
                                          testing::ValuesIn(styles)),
                         [](const auto& test) {
                             std::string name = std::string(std::get<1>(test.param).name) + "_" +
                                                std::get<0>(test.param);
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

// Wrong arguments are the judges' error, and nothing is written: no report under an option's
// name, no judgemessage.txt in the working folder.
TEST_P(FrontendUsage, WrongArgumentsAreTheJudgesError) {
    Scratch scratch;
    place_typical(scratch.run_dir());
    const auto before = snapshot(scratch.run_dir());
    const RunResult run =
        run_in(scratch.run_dir(), scratch.root(),
               Launch{frontend_path(GetParam().frontend), GetParam().args}, [] {});
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.err, expected_line(GetParam().err));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(snapshot(scratch.run_dir()), before);
}

const std::string testlib_usage = "FAIL usage: dravochk-testlib [--testset X] [--group X] <input> "
                                  "<output> <answer> [<report> [-appes]]\n";
const std::string kattis_usage =
    "usage: dravochk-kattis <input_file> <answer_file> <feedback_dir> < team_output\n";
const std::string cms_usage = "usage: dravochk-cms <input> <correct_output> <contestant_output>\n";
const std::string ejudge_usage = "usage: dravochk-ejudge <input> <output> [<answer>] [<info>] "
                                 "[<tgz_dir> <working_dir>]\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, FrontendUsage,
    testing::Values(
        UsageCase{"testlib_none", "testlib", {}, 3, testlib_usage},
        UsageCase{"testlib_two", "testlib", {"dravo.inp", "dravo.out"}, 3, testlib_usage},
        UsageCase{"testlib_two_and_options",
                  "testlib",
                  {"--testset", "tests", "dravo.inp", "--group", "1", "dravo.out"},
                  3,
                  testlib_usage},
        UsageCase{"testlib_fifth_not_appes",
                  "testlib",
                  {"dravo.inp", "dravo.out", "a", "r", "x"},
                  3,
                  testlib_usage},
        UsageCase{"testlib_six",
                  "testlib",
                  {"dravo.inp", "dravo.out", "a", "r", "-appes", "x"},
                  3,
                  testlib_usage},
        UsageCase{"testlib_option_as_report",
                  "testlib",
                  {"dravo.inp", "dravo.out", "a", "--report"},
                  3,
                  testlib_usage},
        UsageCase{"testlib_option_as_appes_report",
                  "testlib",
                  {"dravo.inp", "dravo.out", "a", "--verbose", "-appes"},
                  3,
                  testlib_usage},
        UsageCase{"testlib_testset_without_value",
                  "testlib",
                  {"dravo.inp", "dravo.out", "a", "--testset"},
                  3,
                  "FAIL --testset needs a value\n"},
        UsageCase{"testlib_testset_empty",
                  "testlib",
                  {"--testset", "", "dravo.inp", "dravo.out", "a"},
                  3,
                  "FAIL --testset needs a value\n"},
        UsageCase{"testlib_group_without_value",
                  "testlib",
                  {"dravo.inp", "dravo.out", "a", "--group"},
                  3,
                  "FAIL --group needs a value\n"},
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
        UsageCase{"kattis_feedback_empty",
                  "kattis",
                  {"dravo.inp", "x", ""},
                  1,
                  "the feedback folder argument is empty\n"},
        UsageCase{"cms_two", "cms", {"dravo.inp", "dravo.out"}, 1, cms_usage},
        UsageCase{"cms_four", "cms", {"dravo.inp", "x", "dravo.out", "y"}, 1, cms_usage},
        UsageCase{"ejudge_one", "ejudge", {"dravo.inp"}, 6, ejudge_usage},
        UsageCase{"ejudge_seven",
                  "ejudge",
                  {"dravo.inp", "dravo.out", "a", "i", "t", "w", "x"},
                  6,
                  ejudge_usage}),
    [](const auto& test) { return std::string(test.param.name); });

// Every argument list ejudge builds, by the problem's use_corr, use_info and use_tgz: only the
// first two are read, and none of the others is opened, let alone written.
TEST(Frontends, EjudgeTakesEachArgumentListItBuilds) {
    const std::vector<std::vector<std::string>> tails = {
        {},                                                    // neither answer nor info
        {"dravo.ans"},                                         // use_corr
        {"dravo.inf"},                                         // use_info alone
        {"dravo.ans", "dravo.inf"},                            // both
        {"dravo.ans", "dravo.inf", "tgz", "work"},             // and use_tgz
        {"missing.ans", "missing.inf", "missing", "missing"}}; // none of them there
    for (const auto& tail : tails) {
        Scratch scratch;
        const fs::path dir = scratch.run_dir();
        write_all(dir / "dravo.inp", "10 3 4 6\n");
        write_all(dir / "dravo.out", "1 0 1 1\n");
        write_all(dir / "dravo.ans", "0 1 1 0\n");
        write_all(dir / "dravo.inf", "params = 1\n");
        fs::create_directory(dir / "tgz");
        fs::create_directory(dir / "work");
        const auto before = snapshot(dir);
        std::vector<std::string> args = {"dravo.inp", "dravo.out"};
        args.insert(args.end(), tail.begin(), tail.end());
        const RunResult run =
            run_in(dir, scratch.root(), Launch{frontend_path("ejudge"), args}, [] {});
        EXPECT_EQ(run.status, 5) << tail.size() << " more arguments";
        EXPECT_EQ(run.err,
                  expected_line("remainder 1 is not the least: a smaller one is reachable\n"));
        EXPECT_EQ(snapshot(dir), before);
    }
}

// The XML report with each character testlib escapes, requested in lower case.
TEST(Frontends, TestlibAppesReportEscapesMarkup) {
    Scratch scratch;
    const fs::path dir = scratch.run_dir();
    write_all(dir / "dravo.inp", "10 3 4 6\n");
    write_all(dir / "dravo.out", "0 1 1 <&>\"x\n");
    const RunResult run =
        run_in(dir, scratch.root(),
               Launch{frontend_path("testlib"),
                      {"dravo.inp", "dravo.out", "jury.ans", "report.xml", "-appes"}},
               [] {});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(read_all(dir / "report.xml"),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = "
              "\"presentation-error\">answer integer 4 (R) at byte 6 is not an integer: "
              "&quot;&lt;&amp;&gt;\\&quot;x\\n&quot;</result>\n");
    EXPECT_EQ(run.err, expected_line("\nSee file to check exit message\n"));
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
        } else if (const std::size_t eq = arg.find('=');
                   arg.rfind("--", 0) == 0 && eq != std::string::npos &&
                   frontend_names.count(arg.substr(2, eq - 2)) == 1) {
            options().frontend[arg.substr(2, eq - 2)] = arg.substr(eq + 1);
        } else if (arg == "--crlf") {
            options().crlf = true;
        } else {
            std::fprintf(stderr, "unknown option: %s\n", arg.c_str());
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
