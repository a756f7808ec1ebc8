// Runs every program the way judges' sandboxes start checkers: inputs arriving through a pipe
// whose writer stays open, a file-size limit of zero, a stack of 16 KiB, too few descriptors or
// too little memory, and a device that fails.
//
// Options after the test framework's own:
//   --programs=DIR   run the programs found in DIR instead of the ones just built
//   --suffix=SUFFIX  their file names end in SUFFIX, such as .exe
//   --emulator=PROG  run them through PROG, such as wine

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/systems.hpp"
#include "support/files.hpp"
#include "support/process.hpp"
#include "support/scratch.hpp"

namespace fs = std::filesystem;
using dravochk::test::read_all;
using dravochk::test::write_all;

namespace {

struct Options {
    std::string programs; // folder of the programs to run instead of the ones just built
    std::string suffix;
    std::string emulator;
};

Options& options() {
    static Options instance;
    return instance;
}

using dravochk::test::Scratch;

// How each program is started on the task `dravo.inp` and the answer `dravo.out` in run/.
struct Program {
    std::string name;
    const dravochk::frontends::Frontend* descriptor; // nullptr for the checker
    int accepted;                                    // exit status on the typical task and answer
    int malformed;                                   // on a malformed answer
    int bad_task;                                    // on a malformed task
    int failed_write;                                // when what it writes cannot be written
    int judge_error; // when it cannot judge for want of its own resources
};

// A front-end as its descriptor has it: whatever keeps it from judging is its system's judge
// error.
Program frontend(const dravochk::frontends::Frontend& descriptor) {
    const dravochk::frontends::Statuses& status = descriptor.statuses;
    return {descriptor.system,  &descriptor,        status.accepted,   status.malformed_answer,
            status.judge_error, status.judge_error, status.judge_error};
}

// The checker, then every front-end.
std::vector<Program> all_programs() {
    // The checker's status is the length of its line, 255 when it has none.
    const auto length = [](dravochk::Verdict verdict) {
        return static_cast<int>(dravochk::verdict_line(verdict).size());
    };
    std::vector<Program> all = {{"dravochk", nullptr, length(dravochk::Verdict::accepted),
                                 length(dravochk::Verdict::wrong_sum),
                                 length(dravochk::Verdict::bad_task), 255, 255}};
    for (const dravochk::frontends::Frontend* descriptor : dravochk::frontends::all()) {
        all.push_back(frontend(*descriptor));
    }
    return all;
}

const std::vector<Program> programs = all_programs();

const Program& program_named(const std::string& name) {
    for (const Program& program : programs) {
        if (program.name == name) {
            return program;
        }
    }
    throw std::runtime_error("no program " + name);
}

std::string program_name(const testing::TestParamInfo<Program>& info) {
    return info.param.name;
}

void PrintTo(const Program& program, std::ostream* os) {
    *os << program.name;
}

std::string program_path(const Program& program) {
    const std::string file =
        program.descriptor == nullptr ? "dravochk" : "dravochk-" + program.name;
    if (options().programs.empty()) {
        // The front-ends are built beside the checker.
        return (fs::path(DRAVOCHK_CHECKER).parent_path() / file).string();
    }
    return fs::absolute(fs::path(options().programs) / (file + options().suffix)).string();
}

// As its system calls it: the task and the answer where its layout has them, its feedback
// folder, and /dev/null for the files it does not need.
std::vector<std::string> program_args(const Program& program, const Scratch& scratch) {
    if (program.descriptor == nullptr) {
        return {};
    }
    using dravochk::frontends::AnswerSource;
    const dravochk::frontends::Layout& layout = program.descriptor->layout;
    std::vector<std::string> args(layout.least, "/dev/null");
    args[layout.task] = "dravo.inp";
    if (layout.answer_from == AnswerSource::argument) {
        args[layout.answer] = "dravo.out";
    }
    if (layout.feedback != dravochk::frontends::Layout::none) {
        args[layout.feedback] = scratch.feedback_dir().string();
    }
    return args;
}

// The answer on standard input for a front-end that reads it there.
std::string program_stdin(const Program& program) {
    return program.descriptor != nullptr && program.descriptor->layout.answer_from ==
                                                dravochk::frontends::AnswerSource::standard_input
               ? "dravo.out"
               : "/dev/null";
}

struct Limit {
    int resource = -1; // none
    rlim_t bytes = 0;  // or descriptors
};

// Where standard input comes from: support/process.hpp's.
using Stdin = dravochk::test::Input;

struct Launch {
    std::string program;
    std::vector<std::string> args;
    std::string stdin_path = "/dev/null"; // relative to the run folder
    Stdin stdin_kind = Stdin::file;
    std::string stdin_bytes;
    Limit limit;
    bool empty_environment = false;
    std::string fifo;       // a FIFO in the run folder to write `fifo_bytes` into, if any
    std::string fifo_bytes; // after them the FIFO stays open until the program has ended
};

// What a run left: support/process.hpp's.
using dravochk::test::Ended;

// Far longer than any of these programs needs; they are killed only if they wait for a writer
// that never closes its end.
constexpr std::chrono::seconds patience{10};

Ended run(const Scratch& scratch, const Launch& launch) {
    dravochk::test::Process process;
    if (!options().emulator.empty()) {
        process.argv.push_back(options().emulator);
    }
    process.argv.push_back(launch.program);
    process.argv.insert(process.argv.end(), launch.args.begin(), launch.args.end());
    process.dir = scratch.run_dir();
    process.scratch = scratch.root();
    process.empty_environment = launch.empty_environment;
    process.input = launch.stdin_kind;
    process.stdin_path = launch.stdin_path;
    process.stdin_bytes = launch.stdin_bytes;
    if (launch.limit.resource >= 0) {
        process.limits.push_back({launch.limit.resource, launch.limit.bytes});
    }
    process.fifo = launch.fifo;
    process.fifo_bytes = launch.fifo_bytes;
    process.patience = patience;
    return dravochk::test::run_process(process);
}

Launch launch_of(const Program& program, const Scratch& scratch) {
    Launch launch;
    launch.program = program_path(program);
    launch.args = program_args(program, scratch);
    launch.stdin_path = program_stdin(program);
    return launch;
}

const std::string typical_task = "10 3 4 6\n";
const std::string typical_answer = "0 1 1 0\n";

// --- A pipe whose writer stays open ------------------------------------------------------------

struct PipeCase {
    const char* name;
    const char* fifo; // which file is the FIFO
    std::string bytes;
    int Program::*status;
};

const PipeCase pipe_cases[] = {
    {"answer", "dravo.out", typical_answer, &Program::accepted},
    // One byte is enough to tell that the answer is malformed.
    {"malformed_answer", "dravo.out", "x", &Program::malformed},
    {"task", "dravo.inp", typical_task, &Program::accepted},
    {"malformed_task", "dravo.inp", "x", &Program::bad_task},
    // 2^31 is out of range whatever follows, so its last digit decides: no end is needed.
    {"out_of_range_answer", "dravo.out", "0 1 1 2147483648", &Program::malformed},
    {"signed_out_of_range_answer", "dravo.out", "0 1 1 +2147483648", &Program::malformed},
    {"out_of_range_task", "dravo.inp", "10 3 4 2147483648", &Program::bad_task},
};

void PrintTo(const PipeCase& pipe, std::ostream* os) {
    *os << pipe.name;
}

class HeldOpenPipe : public testing::TestWithParam<std::tuple<Program, PipeCase>> {};

// The verdict must come when the bytes decide it, not when the writer closes its end: judges
// stream the solver's output, and a solver may keep its output open long after the answer.
TEST_P(HeldOpenPipe, VerdictComesWithTheDecidingBytes) {
    const auto& [program, pipe] = GetParam();
    Scratch scratch;
    write_all(scratch.run_dir() / "dravo.inp", typical_task);
    write_all(scratch.run_dir() / "dravo.out", typical_answer);
    const fs::path fifo = scratch.run_dir() / pipe.fifo;
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    Launch launch = launch_of(program, scratch);
    launch.fifo = pipe.fifo;
    launch.fifo_bytes = pipe.bytes;

    const Ended result = run(scratch, launch);
    EXPECT_FALSE(result.outlived) << "waited for the writer to close the pipe";
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, program.*pipe.status);
}

INSTANTIATE_TEST_SUITE_P(Programs, HeldOpenPipe,
                         testing::Combine(testing::ValuesIn(programs),
                                          testing::ValuesIn(pipe_cases)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) + "_" +
                                    std::get<1>(test.param).name;
                         });

// The Kattis front-end's standard input as judges hand it over: a pipe, blocking or left
// non-blocking, whose writer stays open after the deciding bytes.
TEST(HeldOpenStandardInput, KattisVerdictComesWithTheDecidingBytes) {
    const struct {
        const char* bytes;
        int status;
    } cases[] = {{"0 1 1 0\n", 42}, {"x", 43}, {"0 1 1 2147483648", 43}, {"0 1 1 +2147483648", 43}};
    for (const Stdin kind : {Stdin::pipe, Stdin::nonblocking_pipe}) {
        for (const auto& c : cases) {
            Scratch scratch;
            write_all(scratch.run_dir() / "dravo.inp", typical_task);
            Launch launch = launch_of(program_named("kattis"), scratch);
            launch.stdin_kind = kind;
            launch.stdin_bytes = c.bytes;
            const Ended result = run(scratch, launch);
            const bool nonblocking = kind == Stdin::nonblocking_pipe;
            EXPECT_FALSE(result.outlived) << c.bytes << ", non-blocking: " << nonblocking;
            EXPECT_EQ(result.status, c.status) << c.bytes << ", non-blocking: " << nonblocking;
        }
    }
}

// --- The machine's own faults ------------------------------------------------------------------

// No descriptor, no memory, a failing device: none of that is the task's or the answer's fault,
// so no program may give a verdict on it. Each reports its system's judge error, with the reason
// where it has a place to put it.

class SystemFaults : public testing::TestWithParam<Program> {};

// What the program says about a judge error, wherever it puts it.
std::string judge_message(const Scratch& scratch, const Ended& result) {
    const fs::path file = scratch.feedback_dir() / "judgemessage.txt";
    return (fs::exists(file) ? read_all(file) : "") + result.out + result.err;
}

// What it writes to standard output when it judges the files in `scratch` with no limit.
std::string unlimited_output(const Program& program, const Scratch& scratch, Launch launch) {
    launch.limit = {};
    launch.empty_environment = false;
    const Ended result = run(scratch, launch);
    EXPECT_EQ(result.signal, 0) << program.name;
    return result.out;
}

// With only standard input, output and error open no file can be opened at all; with one more
// descriptor the checker, which holds both files open, cannot open the answer.
TEST_P(SystemFaults, NoDescriptorLeftIsAJudgeError) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "LeakSanitizer's check at exit needs descriptors of its own";
#endif
    const Program& program = GetParam();
    for (const rlim_t descriptors : {rlim_t{3}, rlim_t{4}}) {
        Scratch scratch;
        write_all(scratch.run_dir() / "dravo.inp", typical_task);
        write_all(scratch.run_dir() / "dravo.out", typical_answer);
        Launch launch = launch_of(program, scratch);
        launch.limit = {RLIMIT_NOFILE, descriptors};
        const Ended result = run(scratch, launch);
        if (result.status == 127 &&
            result.err.find("error while loading shared libraries") != std::string::npos) {
            // A dynamically linked build: the loader needs one more to open the libraries.
            continue;
        }
        ASSERT_EQ(result.signal, 0) << strsignal(result.signal);
        if (descriptors == 4 && program.descriptor != nullptr) {
            // The front-ends open one file at a time: enough to judge.
            EXPECT_EQ(result.status, program.accepted);
            continue;
        }
        EXPECT_EQ(result.status, program.judge_error) << descriptors << " descriptors";
        EXPECT_EQ(result.out, "") << descriptors << " descriptors";
        // The checker has no place for a reason; a front-end that cannot open its feedback
        // folder's file either says so on standard error.
        if (program.descriptor != nullptr) {
            const std::string message = judge_message(scratch, result);
            EXPECT_NE(message.find(std::strerror(EMFILE)), std::string::npos) << message;
        }
    }
}

// Reads that fail with EIO: the Kattis front-end's standard input on a terminal whose other
// side has gone. (The others open the answer by name, where no such device can be put.)
TEST(SystemFaults, FailingDeviceIsAJudgeError) {
    const Program& program = program_named("kattis");
    Scratch scratch;
    write_all(scratch.run_dir() / "dravo.inp", typical_task);
    Launch launch = launch_of(program, scratch);
    launch.stdin_kind = Stdin::failing_device;
    const Ended result = run(scratch, launch);
    EXPECT_EQ(result.signal, 0) << strsignal(result.signal);
    EXPECT_EQ(result.status, program.judge_error);
    const std::string message = judge_message(scratch, result);
    EXPECT_NE(message.find(std::strerror(EIO)), std::string::npos) << message;
}

// A standard input the judge left closed or opened for writing only: the team's output never
// reached the validator, so that is the judge's error, told to the judges alone, never a wrong
// answer told to the team.
TEST(SystemFaults, UnreadableStandardInputIsAJudgeError) {
    const Program& program = program_named("kattis");
    for (const Stdin kind : {Stdin::closed, Stdin::write_only}) {
        Scratch scratch;
        write_all(scratch.run_dir() / "dravo.inp", typical_task);
        write_all(scratch.run_dir() / "dravo.out", typical_answer);
        Launch launch = launch_of(program, scratch);
        launch.stdin_kind = kind;
        const Ended result = run(scratch, launch);
        const bool closed = kind == Stdin::closed;
        EXPECT_EQ(result.signal, 0) << strsignal(result.signal);
        EXPECT_EQ(result.status, program.judge_error) << "closed: " << closed;
        EXPECT_EQ(result.err, "") << "closed: " << closed;
        EXPECT_FALSE(fs::exists(scratch.feedback_dir() / "teammessage.txt"))
            << "closed: " << closed;
        const std::string message = read_all(scratch.feedback_dir() / "judgemessage.txt");
        EXPECT_NE(message.find(std::strerror(EBADF)), std::string::npos) << message;
    }
}

// Whether the ELF file at `path` names a dynamic loader (a PT_INTERP program header).
bool dynamically_linked(const std::string& path) {
    const std::string file = read_all(path);
    const auto number = [&](std::size_t at, std::size_t size) {
        std::uint64_t value = 0;
        for (std::size_t n = size; n-- > 0 && at + n < file.size();) {
            value = value << 8U | static_cast<unsigned char>(file[at + n]);
        }
        return value;
    };
    if (file.size() < 64 || file.compare(0, 4, "\177ELF") != 0) {
        return false;
    }
    const bool wide = file[4] == 2; // ELFCLASS64
    const std::uint64_t table = wide ? number(32, 8) : number(28, 4);
    const std::uint64_t entry = wide ? number(54, 2) : number(42, 2);
    const std::uint64_t count = wide ? number(56, 2) : number(44, 2);
    for (std::uint64_t n = 0; n < count; ++n) {
        if (number(static_cast<std::size_t>(table + n * entry), 4) == 3) { // PT_INTERP
            return true;
        }
    }
    return false;
}

// Under every limit on the address space, from one too small to load the program to one large
// enough, each run either judges rightly or reports a judge error: never a verdict that blames a
// file, never a death by signal. Where exactly memory runs out (loading, the C library's
// buffers, the reading buffer, the messages) depends on the build, so the limits are swept in
// small steps across the whole range where something fails. (Dynamically linked builds only:
// see below.)
TEST_P(SystemFaults, TooLittleMemoryIsAJudgeErrorOrNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's run-time reserves more address space than any such limit";
#endif
    if (!options().emulator.empty()) {
        GTEST_SKIP() << "the limit would fall on the emulator";
    }
    const Program& program = GetParam();
    if (!dynamically_linked(program_path(program))) {
        // Its C library's start-up, which runs before any of the program's code, dies by
        // SIGSEGV when its first allocation fails: the sweep could not tell that from a fault.
        GTEST_SKIP() << "a static program's C library start-up crashes without memory";
    }
    Scratch scratch;
    write_all(scratch.run_dir() / "dravo.inp", typical_task);
    write_all(scratch.run_dir() / "dravo.out", typical_answer);
    Launch launch = launch_of(program, scratch);
    const std::string accepted_output = unlimited_output(program, scratch, launch);
    const auto run_with = [&](rlim_t bytes) {
        launch.limit = {RLIMIT_AS, bytes};
        return run(scratch, launch);
    };
    const auto judged_rightly = [&](const Ended& result) {
        return result.signal == 0 && result.status == program.accepted &&
               result.out == accepted_output;
    };
    // The least limit, in steps of 64 KiB, from which on the program judges rightly.
    constexpr rlim_t step = 64 * 1024;
    rlim_t low = 0;
    rlim_t high = 256 * 1024 * 1024 / step;
    ASSERT_TRUE(judged_rightly(run_with(high * step))) << "not even with 256 MiB";
    while (high - low > 1) {
        const rlim_t middle = (low + high) / 2;
        (judged_rightly(run_with(middle * step)) ? high : low) = middle;
    }
    // Below it, down to where the program no longer starts (exec or the loader fails: 127).
    int faults = 0;
    int not_started = 0;
    for (rlim_t bytes = high * step; bytes > step && not_started < 8; bytes -= 4096) {
        const Ended result = run_with(bytes);
        if (result.status == 127) {
            ++not_started;
            continue;
        }
        ASSERT_EQ(result.signal, 0) << strsignal(result.signal) << " at " << bytes << " bytes";
        if (judged_rightly(result)) {
            continue;
        }
        ++faults;
        ASSERT_EQ(result.status, program.judge_error)
            << "at " << bytes << " bytes: " << result.out << result.err;
        ASSERT_EQ(result.out, "") << "at " << bytes << " bytes";
    }
    RecordProperty("faults", faults);
    std::printf("%d limits gave a judge error\n", faults);
}

INSTANTIATE_TEST_SUITE_P(Programs, SystemFaults, testing::ValuesIn(programs), program_name);

// --- Sandbox limits ----------------------------------------------------------------------------

class Limits : public testing::TestWithParam<Program> {};

// A file-size limit makes every write to a file fail (and, unless ignored, raise SIGXFSZ): the
// program must say so by its status, never die by the signal.
TEST_P(Limits, FileSizeLimitOfZeroIsAFailedWrite) {
    const Program& program = GetParam();
    Scratch scratch;
    write_all(scratch.run_dir() / "dravo.inp", typical_task);
    write_all(scratch.run_dir() / "dravo.out", typical_answer);
    Launch launch = launch_of(program, scratch);
    launch.limit = {RLIMIT_FSIZE, 0};

    const Ended result = run(scratch, launch);
    EXPECT_EQ(result.signal, 0) << strsignal(result.signal);
    EXPECT_EQ(result.status, program.failed_write);
    EXPECT_EQ(result.out, "");
}

// The same for testlib's report file, its other place to write.
TEST(Limits, FileSizeLimitOfZeroFailsTheTestlibReport) {
    Scratch scratch;
    write_all(scratch.run_dir() / "dravo.inp", typical_task);
    write_all(scratch.run_dir() / "dravo.out", typical_answer);
    Launch launch = launch_of(program_named("testlib"), scratch);
    launch.args.push_back((scratch.root() / "report.txt").string());
    launch.limit = {RLIMIT_FSIZE, 0};

    const Ended result = run(scratch, launch);
    EXPECT_EQ(result.signal, 0) << strsignal(result.signal);
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(read_all(scratch.root() / "report.txt"), "");
}

// Sandboxes limit the stack too (ejudge's among them); a plain C++ program runs in 16 KiB. The
// room left depends on where the system randomly puts the stack, so each run is repeated; the
// broken task also has the programs write their messages to standard error.
TEST_P(Limits, RunsIn16KiBOfStack) {
#if defined(__SANITIZE_ADDRESS__)
    // Still run in the release, 32-bit and static builds.
    GTEST_SKIP() << "AddressSanitizer's run-time does not start in 16 KiB of stack (it hangs)";
#endif
    const Program& program = GetParam();
    for (const bool broken_task : {false, true}) {
        Scratch scratch;
        write_all(scratch.run_dir() / "dravo.inp", broken_task ? "10 0 4 6\n" : typical_task);
        write_all(scratch.run_dir() / "dravo.out", typical_answer);
        Launch launch = launch_of(program, scratch);
        const std::string out = program.descriptor != nullptr
                                    ? unlimited_output(program, scratch, launch)
                                : broken_task ? "Error:Bad task file!\n"
                                              : "OK!!!\n";
        launch.limit = {RLIMIT_STACK, 16 * 1024};
        launch.empty_environment = true; // the environment is copied onto the stack
        for (int run_number = 0; run_number < 10; ++run_number) {
            const Ended result = run(scratch, launch);
            ASSERT_EQ(result.signal, 0)
                << strsignal(result.signal) << ", task broken: " << broken_task;
            ASSERT_EQ(result.status, broken_task ? program.bad_task : program.accepted);
            ASSERT_EQ(result.out, out);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, Limits, testing::ValuesIn(programs), program_name);

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int n = 1; n < argc; ++n) {
        const std::string arg = argv[n];
        if (arg.rfind("--programs=", 0) == 0) {
            options().programs = arg.substr(11);
        } else if (arg.rfind("--suffix=", 0) == 0) {
            options().suffix = arg.substr(9);
        } else if (arg.rfind("--emulator=", 0) == 0) {
            options().emulator = arg.substr(11);
        } else {
            std::fprintf(stderr, "unknown option: %s\n", arg.c_str());
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
