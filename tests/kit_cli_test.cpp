// The problem setter's programs, run as a judge runs them: dravochk-solve, dravochk-validate
// (also built from its single source, as a package carries it), dravochk-gen and
// dravochk-package.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/case_outcome.hpp"
#include "support/files.hpp"
#include "support/hostile.hpp"
#include "support/spawn.hpp"

namespace fs = std::filesystem;
using dravochk::test::Ended;
using dravochk::test::read_all;
using dravochk::test::write_all;

namespace {

// Runs the command-line programs as child processes and checks their exit status, standard output,
// standard error and the files they leave. The fixture gives each test a new temporary folder:
// SetUp creates it before the test body, the helpers keep their working files in it, and TearDown
// deletes it. Answers are not compared with stored ones but passed back to the checker through
// judged(), and written packages are read into a map of names and bytes by tree(). Free functions
// between the tests undo escaping and search PATH for those that need it.
class Kit : public ::testing::Test {
  protected:
    // mkdtemp replaces the six X's inside the buffer it is given, so the pattern is a modifiable
    // string and dir_ is set only after the call. A fatal failure in SetUp makes GoogleTest skip
    // the test body, so no test runs with an empty dir_.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "dravochk-kit-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // With an error_code remove_all reports a failure through it instead of throwing
        // filesystem_error, so a file that cannot be deleted does not turn a passed test into a
        // failed one.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // The shared way to start a program: dir_ is the scratch folder, `input` the text for the
    // child, and `file_size_limit` a limit in bytes that the tests set to 0, 200 or 16384 to make
    // writes fail. A status of -1 in the result stands for death by a signal.
    Ended run(const std::vector<std::string>& argv, const std::string& input = "",
              const fs::path& cwd = {}, rlim_t file_size_limit = RLIM_INFINITY) {
        return dravochk::test::spawn(argv, dir_, input, cwd, file_size_limit);
    }

    // The checker's verdict line on this task and answer.
    std::string judged(const std::string& task, const std::string& answer) {
        // The same folder serves every call in a test, and both files are overwritten each time,
        // so calls must follow one another and not overlap. The checker gets no arguments: it
        // finds the two files by their fixed names in its working folder.
        const fs::path folder = dir_ / ".judge";
        fs::create_directories(folder);
        write_all(folder / "dravo.inp", task);
        write_all(folder / "dravo.out", answer);
        // Only standard output is returned; callers compare it with "OK!!!\n", and the checker's
        // exit status and standard error are dropped.
        return run({DRAVOCHK_CHECKER}, "", folder).out;
    }

    // name -> content of every file under `folder`, recursively.
    static std::map<std::string, std::string> tree(const fs::path& folder) {
        // Keys are relative paths with forward slashes, such as "data/sample/1.in", so two trees
        // in different places compare equal when names and bytes agree. Empty folders and file
        // modes leave no trace in the map, which is why modes are tested apart, by executable().
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files[fs::relative(entry.path(), folder).generic_string()] = read_all(entry.path());
            }
        }
        return files;
    }

    // `argv` with PATH alone in its environment.
    Ended run_with_path(const std::string& path, const std::vector<std::string>& argv) {
        dravochk::test::Process process;
        process.argv = argv;
        process.scratch = dir_;
        // The child must not see the variables of the test process, above all its PATH: the
        // callers choose by this one variable whether a lualatex can be found and which.
        process.empty_environment = true;
        process.env = {"PATH=" + path};
        return dravochk::test::run_process(process);
    }

    // Whether lualatex is on PATH, as dravochk-package looks for it.
    static bool tex_installed();

    // The statement typeset by TeX at `pdf` where TeX is installed (CI installs it); otherwise
    // no PDF, and dravochk-package saying why.
    static void expect_typeset(const std::map<std::string, std::string>& files,
                               const std::string& pdf, const std::string& err) {
        // An ASSERT returns from this helper only, so the calling test goes on after a failure
        // here. It still has to come before files.at(), which throws when the PDF is absent. rfind
        // with position 0 can match only at the start, so it works as a "begins with" test.
        if (tex_installed()) {
            ASSERT_EQ(files.count(pdf), 1U) << err;
            EXPECT_EQ(files.at(pdf).rfind("%PDF-", 0), 0U);
        } else {
            EXPECT_EQ(files.count(pdf), 0U);
            EXPECT_NE(err.find("no PDF statement: lualatex was not found"), std::string::npos)
                << err;
        }
    }

    static bool executable(const fs::path& path) {
        // The mask keeps the nine permission bits: a regular file's 0100755 becomes 0755 and
        // matches. The comparison is exact, so 0700 or 0775 fails too, although the owner could
        // run such a file.
        struct stat info {};
        return stat(path.c_str(), &info) == 0 && (info.st_mode & 0777) == 0755;
    }

    fs::path dir_;
};

TEST_F(Kit, SolveWritesAnAcceptedAnswerFromAFileOrStandardInput) {
    // The solver reads its task leniently: leading spaces, a plus sign, CRLF, no final newline and
    // text after the fourth integer are accepted here, though the validator refuses such files.
    // Two rows reach the ends of the 32-bit range, 2147483647 and -2147483648.
    const std::vector<std::string> tasks = {"10 3 4 6\n",
                                            "  -7 0 0 0",
                                            "2147479939 1485082 1497456 1149007",
                                            "2147483647 2147483647 2147483647 -2147483648",
                                            "1000 1 1 -1\r\n",
                                            "+5 3 4 6 trailing text"};
    for (const std::string& task : tasks) {
        write_all(dir_ / "task", task);
        const Ended from_file = run({DRAVOCHK_SOLVE, (dir_ / "task").string()});
        const Ended from_stdin = run({DRAVOCHK_SOLVE}, task);
        EXPECT_EQ(from_file.status, 0) << task << from_file.err;
        EXPECT_EQ(from_file.err, "");
        // The answer must have the same bytes whichever way the task arrived, so judging the one
        // from the file covers both.
        EXPECT_EQ(from_stdin.out, from_file.out) << task;
        EXPECT_EQ(judged(task, from_file.out), "OK!!!\n") << task << " -> " << from_file.out;
        EXPECT_EQ(from_file.out.back(), '\n');
    }
}

TEST_F(Kit, SolveRefusesBrokenTasks) {
    // Each task is paired with a part of the expected message. 2147483648 is one above the largest
    // signed 32-bit value, 2147483647, while the first task test accepts 2147483647 itself. The
    // empty task counts as ending after 0 of 4 integers and has no message of its own.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"10 0 4 6", "has no least remainder"},
        {"10 3 4 0", "has no least remainder"},
        {"10 3 4", "ends after 3 of 4 integers"},
        {"10 3 4 2147483648", "out of the 32-bit range"},
        {"", "ends after 0 of 4"},
    };
    for (const auto& [task, reason] : cases) {
        const Ended r = run({DRAVOCHK_SOLVE}, task);
        EXPECT_EQ(r.status, 1) << task;
        // A refusal may put nothing on standard output, where a caller would take it for an
        // answer; the reason belongs on standard error.
        EXPECT_EQ(r.out, "") << task;
        EXPECT_NE(r.err.find(reason), std::string::npos) << task << ": " << r.err;
    }
    // The message is compared whole here: program name, path as given, and the system's text for
    // the error. The call with two arguments below must fail as well, since the solver takes one
    // path at most.
    const Ended missing = run({DRAVOCHK_SOLVE, (dir_ / "absent").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "dravochk-solve: cannot open " + (dir_ / "absent").string() +
                               ": No such file or directory\n");
    EXPECT_EQ(run({DRAVOCHK_SOLVE, "a", "b"}).status, 1);
}

// Sandboxes limit file sizes; what cannot be written must be a reported failure (or, for the
// validator, which writes only its reason, the same verdict), never a death by SIGXFSZ.
TEST_F(Kit, FileSizeLimitOfZeroIsAReportedFailure) {
    // The task is written by the test itself, outside the limited run, so the solver has a
    // complete file to read and fails only when it writes.
    write_all(dir_ / "task", "10 3 4 6\n");
    const struct {
        std::vector<std::string> argv;
        std::string input;
        // The solver and the generator report an ordinary failure, 1. The validator keeps its
        // verdicts, 42 for a valid file and 43 for an invalid one, even though the reason for 43
        // cannot be written.
        int status;
    } cases[] = {
        {{DRAVOCHK_SOLVE, (dir_ / "task").string()}, "", 1},
        {{DRAVOCHK_GEN, "--seed", "1", "--out", (dir_ / "set").string()}, "", 1},
        {{DRAVOCHK_VALIDATE}, "10 3 4 6\n", 42},
        {{DRAVOCHK_VALIDATE}, "10 3 4 06\n", 43},
    };
    for (const auto& c : cases) {
        // With a limit of 0 the first byte written to a regular file raises SIGXFSZ, whose default
        // action kills the process. A program that ignores the signal gets the error EFBIG from
        // the write instead and can still choose its exit status.
        const Ended result = run(c.argv, c.input, {}, 0);
        EXPECT_EQ(result.status, c.status) << c.argv[0] << " (-1: killed by a signal)";
        EXPECT_EQ(result.out, "") << c.argv[0];
    }
}

TEST_F(Kit, ValidatorStatusesAndMessages) {
    struct Case {
        std::string file;
        std::vector<std::string> args;
        // 42 means the file is valid and 43 that it is not; 1 means that the arguments themselves
        // are wrong and the file was not judged.
        int status;
        std::string err; // part of standard error; empty when it must be empty
    };
    // Bytes count from 0. In "10 3 4 6\n" S starts at 0, X at 3, Y at 5 and Z at 7, and the
    // newline is byte 8. So a Z out of range is reported at 7, while both an absent newline and a
    // carriage return in its place are reported at 8.
    const std::vector<Case> cases = {
        {"10 3 4 6\n", {}, 42, ""},
        {"10 3 4 6\n", {"S=0..1000000", "X=1..100", "Z=1..6"}, 42, ""},
        {"10 3 4 -6\n", {"S=0..1000000", "X=1..100", "Z=-1000..-1"}, 42, ""},
        {"10 3 4 6\n", {"Z=-1000..-1"}, 43, "invalid task at byte 7: Z = 6 is outside Z=-1000..-1"},
        {"10 3 4 6", {}, 43, "at byte 8"},
        {"10 3 4 6\r\n", {}, 43, "at byte 8"},
        {"10 03 4 6\n", {}, 43, "at byte 3: X has a leading zero"},
        {"10 0 4 6\n", {}, 43, "cannot judge"},
        {"", {}, 43, "at byte 0: the file is empty"},
        {"10 3 4 6\n", {"S=1..0"}, 1, "empty"},
        {"10 3 4 6\n", {"--flag"}, 1, "unknown option --flag"},
    };
    // Both builds of the validator go through the same table, so a difference between the ordinary
    // program and the one built from the single source shows up as a failed row.
    for (const char* program : {DRAVOCHK_VALIDATE, DRAVOCHK_VALIDATE_SINGLE}) {
        for (const Case& c : cases) {
            std::vector<std::string> argv = {program};
            argv.insert(argv.end(), c.args.begin(), c.args.end());
            const Ended r = run(argv, c.file);
            EXPECT_EQ(r.status, c.status) << program << " on \"" << c.file << "\": " << r.err;
            EXPECT_EQ(r.out, "");
            // An empty `err` has to be a case of its own: searching any text for an empty string
            // succeeds, so the other branch would accept whatever the validator printed.
            if (c.err.empty()) {
                EXPECT_EQ(r.err, "") << c.file;
            } else {
                EXPECT_NE(r.err.find(c.err), std::string::npos) << c.file << ": " << r.err;
            }
        }
    }
}

// A judge may stream the task into the validator; once a byte has made the file invalid the
// answer must come at once, even while the writer keeps its end of the pipe open.
TEST_F(Kit, ValidatorAnswersWithTheDecidingByteOnAPipeHeldOpen) {
    // The last byte sent is the one that decides. The tenth digit of 2147483648 takes S past
    // 2147483647, and no further digit could bring it back, so the validator need not wait for the
    // number to end. The message still names where the number starts: byte 0 for S, byte 3 for X.
    const struct {
        const char* bytes;
        const char* err;
    } cases[] = {{"x", "at byte 0"},
                 {"2147483648", "at byte 0: S is out of the 32-bit range"},
                 {"10 -2147483649", "at byte 3: X is out of the 32-bit range"},
                 {"10 3 4 6\n7", "at byte 9: nothing may follow"}};
    for (const char* program : {DRAVOCHK_VALIDATE, DRAVOCHK_VALIDATE_SINGLE}) {
        for (const auto& c : cases) {
            // The test forks by itself and does not use run(), because it must hold the writing
            // end of the pipe open while the validator runs.
            int ends[2] = {-1, -1};
            ASSERT_EQ(pipe(ends), 0);
            // Standard error goes to a file, so the message can be read after the child has ended,
            // without a second pipe to drain.
            const fs::path err = dir_ / ".stderr";
            const pid_t pid = fork();
            if (pid == 0) {
                const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                // The statuses 126 and 127 tell a failed setup or exec from the validator's own
                // 43. _exit ends the child without running the exit handlers or flushing the
                // buffers it copied from the test process, which would otherwise act twice.
                if (e < 0 || dup2(ends[0], 0) < 0 || dup2(e, 2) < 0) {
                    _exit(126);
                }
                // The child must drop its copy of the writing end. Otherwise the validator would
                // itself hold a writer of its own input open and would not see the end of file
                // even after the test closes its end.
                close(ends[1]);
                execl(program, program, static_cast<char*>(nullptr));
                _exit(127);
            }
            close(ends[0]);
            // At most 14 bytes are sent, far less than a pipe holds, so the write returns without
            // waiting for the validator to read.
            ASSERT_EQ(write(ends[1], c.bytes, std::strlen(c.bytes)),
                      static_cast<ssize_t>(std::strlen(c.bytes)));
            // Ten seconds at most with the writer open; the validator needs milliseconds.
            int status = 0;
            pid_t ended = 0;
            // waitpid with WNOHANG returns 0 while the child runs and its pid once it has ended.
            // 2000 rounds of 5 ms make the ten seconds; if they run out, `ended` is still 0, and
            // the check below depends on that.
            for (int wait = 0; wait < 2000 && (ended = waitpid(pid, &status, WNOHANG)) == 0;
                 ++wait) {
                usleep(5000);
            }
            // The writer is closed only after the polling. A validator still waiting for input now
            // gets the end of file and can finish, so the blocking waitpid that follows collects
            // it and no child is left over.
            close(ends[1]);
            if (ended == 0) {
                waitpid(pid, &status, 0);
            }
            // The status alone would not show a late answer: a validator that waited for the end
            // of file could still exit with 43. That `ended` was set while the pipe was open is
            // what proves the answer came in time.
            EXPECT_NE(ended, 0) << program << " on \"" << c.bytes << "\" waited for the writer";
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 43) << c.bytes;
            const std::string message = read_all(err);
            EXPECT_NE(message.find(c.err), std::string::npos) << c.bytes << ": " << message;
        }
    }
}

TEST_F(Kit, GeneratorIsDeterministicAndEveryTestValidAndAnswered) {
    // The whole sequence runs once without constraints and once with S, X and Z limited, the
    // second time with only negative Z.
    const std::vector<std::vector<std::string>> constraint_sets = {
        {}, {"S=0..1000000", "X=1..100", "Z=-1000..-1"}};
    int set = 0;
    for (const auto& constraints : constraint_sets) {
        // Folders named 1 and 2 keep the files of the two rounds apart, as the generator refuses a
        // folder that already holds files.
        const fs::path root = dir_ / std::to_string(++set);
        const auto generate = [&](const std::string& seed, const fs::path& out) {
            std::vector<std::string> argv = {DRAVOCHK_GEN, "--seed", seed, "--out", out.string()};
            argv.insert(argv.end(), constraints.begin(), constraints.end());
            return run(argv);
        };
        ASSERT_EQ(generate("5", root / "a").status, 0);
        ASSERT_EQ(generate("5", root / "b").status, 0);
        ASSERT_EQ(generate("6", root / "c").status, 0);
        // This copy is taken before the refused rerun into the same folder, and the checks further
        // down use the copy, not the disk.
        const auto a = tree(root / "a");
        EXPECT_EQ(a, tree(root / "b")) << "the same seed gives the same files";
        EXPECT_NE(a, tree(root / "c")) << "another seed gives other tests";
        const Ended again = generate("5", root / "a");
        EXPECT_EQ(again.status, 1) << "a folder that holds files is refused";
        EXPECT_NE(again.err.find("not an empty folder"), std::string::npos) << again.err;

        std::istringstream index(a.at("tests.tsv"));
        std::string line;
        std::getline(index, line);
        EXPECT_EQ(line, "test\ttask\tanswer\tfeatures\ttargets");
        std::set<std::string> listed;
        while (std::getline(index, line)) {
            // The first column of a row is the test's name without extension, the same form as the
            // names cut from the .in files below.
            listed.insert(line.substr(0, line.find('\t')));
        }
        std::set<std::string> inputs;
        for (const auto& [name, bytes] : a) {
            // The length is checked first because substr throws when its start lies past the end,
            // as size() - 3 would for a name shorter than three characters.
            if (name.size() > 3 && name.substr(name.size() - 3) == ".in") {
                const std::string base = name.substr(0, name.size() - 3);
                inputs.insert(base);
                std::vector<std::string> argv = {DRAVOCHK_VALIDATE};
                // The validator gets the constraints the generator was given, so status 42 shows
                // both that the form is right and that every value lies inside the requested
                // ranges.
                argv.insert(argv.end(), constraints.begin(), constraints.end());
                const Ended v = run(argv, bytes);
                EXPECT_EQ(v.status, 42) << name << ": " << v.err;
                // at() throws if a test has no .ans file, and that fails the test as well. The
                // answer is judged by the checker, so it need not equal any particular accepted
                // answer.
                EXPECT_EQ(judged(bytes, a.at(base + ".ans")), "OK!!!\n") << name;
            }
        }
        // Comparing the sets works both ways: no row of the index without its input file, and no
        // input file without a row.
        EXPECT_EQ(inputs, listed);
        EXPECT_GE(inputs.size(), 10U);
        // Two files for each test and tests.tsv: 10 tests give 21 files. Anything else left in the
        // folder breaks the sum.
        EXPECT_EQ(a.size(), 2 * inputs.size() + 1);
    }
    // No seed, a seed that is not a number, a constraint on an unknown name, and one name limited
    // twice: all must be refused. They share the target "d", so the single check after them shows
    // that none of the refusals created it.
    EXPECT_EQ(run({DRAVOCHK_GEN, "--out", (dir_ / "d").string()}).status, 1);
    EXPECT_EQ(run({DRAVOCHK_GEN, "--seed", "x1", "--out", (dir_ / "d").string()}).status, 1);
    EXPECT_EQ(run({DRAVOCHK_GEN, "--seed", "1", "--out", (dir_ / "d").string(), "Q=1..2"}).status,
              1);
    const Ended twice = run({DRAVOCHK_GEN, "--seed", "1", "--out", (dir_ / "d").string(), "Z=1..9",
                             "S=0..9", "Z=2..3"});
    EXPECT_EQ(twice.status, 1);
    // A repeated constraint is an error; it neither replaces the first nor narrows it. The message
    // quotes both, so Z=1..9 must still be known when Z=2..3 is refused.
    EXPECT_NE(twice.err.find("\"Z=2..3\" repeats Z, already limited to Z=1..9"), std::string::npos)
        << twice.err;
    EXPECT_FALSE(fs::exists(dir_ / "d"));
}

// Under constraints that leave some kinds no room: those tests are plain draws, named and
// labelled so in tests.tsv and on standard error, and no task is written twice.
TEST_F(Kit, GeneratorUnderConstraintsSaysWhatItDrewPlainly) {
    const fs::path out = dir_ / "tight";
    // X, Y and Z have three values each and S has 21, so a kind of test that needs larger numbers
    // cannot be built. The run must still succeed and say so, and not fail or leave the ranges.
    const Ended r = run({DRAVOCHK_GEN, "--seed", "3", "--out", out.string(), "S=0..20", "X=1..3",
                         "Y=1..3", "Z=1..3"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("no room within the constraints for late-x"), std::string::npos) << r.err;
    const auto files = tree(out);
    std::istringstream index(files.at("tests.tsv"));
    std::string line;
    std::getline(index, line);
    std::set<std::string> tasks;
    bool plain = false;
    while (std::getline(index, line)) {
        std::vector<std::string> fields;
        // Splitting with getline drops an empty last column, as nothing is left to read after the
        // final tab. Five fields therefore also mean that the targets column is filled.
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) {
            fields.push_back(cell);
        }
        ASSERT_EQ(fields.size(), 5U) << line;
        EXPECT_NE(fields[3].find("least="), std::string::npos) << "its features: " << line;
        // insert returns false in `second` when the task is already in the set, so this finds a
        // repeated task and also collects the tasks to be counted at the end.
        EXPECT_TRUE(tasks.insert(fields[1]).second) << fields[1] << " is written twice";
        const bool named_plain = fields[0].find("-plain-") != std::string::npos;
        const bool said_plain = fields[4].rfind("a plain draw", 0) == 0;
        // A plain draw is marked in two places, the test's name and its targets column; either
        // mark without the other is an error.
        EXPECT_EQ(named_plain, said_plain) << line;
        plain = plain || named_plain;
        if (fields[0].find("late-x") != std::string::npos) {
            EXPECT_TRUE(said_plain) << "S <= 20 leaves no late least remainder: " << line;
        }
    }
    // Without at least one plain draw the comparisons above would hold with nothing plain to
    // compare, and the test would say little.
    EXPECT_TRUE(plain);
    // Each test's pair of files, and the index.
    EXPECT_EQ(files.size(), 2 * tasks.size() + 1);
}

TEST_F(Kit, KattisPackage) {
    const fs::path package = dir_ / "kattis";
    const Ended r = run({DRAVOCHK_PACKAGE, "kattis", package.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto files = tree(package);
    for (const char* name :
         {"problem.yaml", "problem_statement/problem.en.tex",
          "input_validators/dravochk-validate.cpp", "output_validators/dravochk/build",
          "output_validators/dravochk/run", "output_validators/dravochk/dravochk-kattis.cpp",
          "submissions/accepted/accepted.cpp", "submissions/wrong_answer/greedy.cpp",
          "submissions/time_limit_exceeded/exhaustive.cpp"}) {
        EXPECT_EQ(files.count(name), 1U) << name;
    }
    EXPECT_NE(files.at("problem.yaml").find("validation: custom\n"), std::string::npos);
    EXPECT_NE(files.at("problem.yaml").find("\nlimits:\n  memory: 256\n"), std::string::npos);
    EXPECT_EQ(files.at(".timelimit"), "1\n");
    // The license line appears only when the option is given; the package below that passes
    // --license has it.
    EXPECT_EQ(files.at("problem.yaml").find("license"), std::string::npos) << "none was given";
    EXPECT_TRUE(executable(package / "output_validators/dravochk/build"));
    EXPECT_TRUE(executable(package / "output_validators/dravochk/run"));
    // The packaged run file has the same bytes as the built output validator, so what a judge
    // executes is the program built here and not a variant of it.
    EXPECT_EQ(files.at("output_validators/dravochk/run"), read_all(DRAVOCHK_KATTIS));
    EXPECT_EQ(files.at("input_validators/dravochk-validate.cpp"),
              read_all(DRAVOCHK_VALIDATE_SOURCE));
    int samples = 0;
    int secrets = 0;
    for (const auto& [name, bytes] : files) {
        // Names are full paths within the package, so the prefix picks the data folder and the
        // suffix its inputs. Those under data/sample/ are counted as samples and the others as
        // secret tests.
        if (name.rfind("data/", 0) == 0 && name.substr(name.size() - 3) == ".in") {
            (name.rfind("data/sample/", 0) == 0 ? samples : secrets) += 1;
            const std::string answer = files.at(name.substr(0, name.size() - 3) + ".ans");
            EXPECT_EQ(judged(bytes, answer), "OK!!!\n") << name;
            // No constraints are passed, as the package was made without any. That is also why
            // data/testdata.yaml, which carries the validator's flags, must be absent below.
            EXPECT_EQ(run({DRAVOCHK_VALIDATE}, bytes).status, 42) << name;
        }
    }
    EXPECT_GE(samples, 1);
    EXPECT_GE(secrets, 10);
    EXPECT_EQ(files.count("data/testdata.yaml"), 0U);

    // Constraints reach the input validator through the test data's flags.
    const fs::path limited = dir_ / "limited";
    ASSERT_EQ(
        run({DRAVOCHK_PACKAGE, "kattis", limited.string(), "--seed", "3", "S=0..1000", "Z=-9..-1"})
            .status,
        0);
    // The constraints are written in the order and form of the command line, so the validator
    // receives the same words as its arguments. The seed is not among them, as it concerns the
    // generator alone.
    EXPECT_EQ(read_all(limited / "data/testdata.yaml"),
              "input_validator_flags: S=0..1000 Z=-9..-1\n");
    EXPECT_NE(read_all(limited / "problem.yaml"), files.at("problem.yaml")) << "its own uuid";
    EXPECT_TRUE(fs::exists(limited / "submissions/accepted/accepted.cpp"));
    EXPECT_FALSE(fs::exists(limited / "submissions/wrong_answer"))
        << "within narrower limits the wrong solutions are not proven wrong";

    // The refusal must also leave the existing package as it was, so the folder is read again and
    // compared with the map taken after the first run.
    EXPECT_EQ(run({DRAVOCHK_PACKAGE, "kattis", package.string()}).status, 1) << "not empty";
    EXPECT_EQ(tree(package), files);
    EXPECT_EQ(run({DRAVOCHK_PACKAGE, "polygon", (dir_ / "x").string()}).status, 1);
    EXPECT_EQ(run({DRAVOCHK_PACKAGE, "kattis"}).status, 1);
}

// What problemtools reads from problem.yaml (its metadata.py): author, source and license at
// the top, the memory limit under limits; the fixed time limit in .timelimit at the root.
TEST_F(Kit, PackageOptionsGoWhereEachSystemReadsThem) {
    // One set of options goes through three formats, to show how each writes the same values: 2.5
    // seconds is "2.5" for Kattis, "2500ms" for Hydro and "2.5 s" for DMOJ.
    const std::vector<std::string> options = {"--time-limit", "2.5",
                                              "--memory",     "512",
                                              "--author",     "Ada \"Countess\" Lovelace",
                                              "--source",     "Dravochk Open 2026",
                                              "--license",    "cc by-sa"};
    const auto package = [&](const std::string& format, const fs::path& out) {
        std::vector<std::string> argv = {DRAVOCHK_PACKAGE, format, out.string()};
        argv.insert(argv.end(), options.begin(), options.end());
        const Ended r = run(argv);
        EXPECT_EQ(r.status, 0) << format << ": " << r.err;
    };
    package("kattis", dir_ / "kattis");
    // The expected line is 25 characters long with its newline, so cutting at 25 requires the name
    // to be the very first line of the file.
    EXPECT_EQ(read_all(dir_ / "kattis/problem.yaml").substr(0, 25), "name: \"Spending the sum\"\n");
    const std::string yaml = read_all(dir_ / "kattis/problem.yaml");
    // Each string begins and ends with a newline, so it matches only complete lines: a longer
    // value, or the same key indented under another one, would not fit. The quotes inside the
    // author's name must come out with backslashes.
    for (const char* line :
         {"\nauthor: \"Ada \\\"Countess\\\" Lovelace\"\n", "\nsource: \"Dravochk Open 2026\"\n",
          "\nlicense: cc by-sa\n", "\nlimits:\n  memory: 512\n"}) {
        EXPECT_NE(yaml.find(line), std::string::npos) << line << " in\n" << yaml;
    }
    EXPECT_EQ(read_all(dir_ / "kattis/.timelimit"), "2.5\n");

    package("hydro", dir_ / "hydro");
    // The time is converted to milliseconds, 2.5 × 1000 = 2500, so no fraction is left in this
    // file.
    const std::string config = read_all(dir_ / "hydro/testdata/config.yaml");
    EXPECT_EQ(config.rfind("type: default\ntime: 2500ms\nmemory: 512m\nchecker_type: testlib\n", 0),
              0U)
        << config;
    // The statement's own prose is Markdown as written; only the credits are escaped.
    EXPECT_NE(read_all(dir_ / "hydro/problem.md")
                  .find("\nOther counts that leave the same remainder are accepted as well.\n"),
              std::string::npos);
    // Markdown takes the credit's punctuation as character references, never as markup.
    EXPECT_NE(read_all(dir_ / "hydro/problem.md").find("Author: Ada &#34;Countess&#34; Lovelace"),
              std::string::npos);

    package("dmoj", dir_ / "dmoj");
    EXPECT_NE(read_all(dir_ / "dmoj/init.yml").find("2.5 s and 512 MiB"), std::string::npos);
    EXPECT_NE(read_all(dir_ / "dmoj/statement.html").find("Source: Dravochk Open 2026"),
              std::string::npos);

    // Refused: each names what is wrong, and nothing is written.
    const std::vector<std::vector<std::string>> refused = {
        {"--time-limit", "0"},  {"--time-limit", "1.0005"},
        {"--time-limit", "2s"}, {"--memory", "0"},
        {"--memory", "1.5"},    {"--license", "mit"},
        {"--license", "cc by"}, {"--author", "two\nlines"},
        {"--author", ""},       {"--time-limit"},
        {"--seed", "-1"}};
    // Each entry is one option added to an otherwise good command, so its refusal can come only
    // from that option. The last but one gives --time-limit without a value, and "2s" shows that a
    // unit is not accepted.
    for (const auto& extra : refused) {
        std::vector<std::string> argv = {DRAVOCHK_PACKAGE, "kattis", (dir_ / "x").string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        const Ended r = run(argv);
        EXPECT_EQ(r.status, 1) << extra[0];
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir_ / "x"));

    // A credit that is not one line of UTF-8 is refused, naming the option and what is wrong.
    const std::vector<std::vector<std::string>> credits = {
        {"--author", "two\nlines", "--author holds the control character U+000A at byte 4"},
        {"--source",
         "Bj\xf6"
         "rk",
         "--source is not UTF-8 at byte 3"},
        {"--source",
         "a\xc2\x85"
         "b",
         "--source holds the control character U+0085"},
        {"--author", "\xe2\x80\xa8", "--author holds the control character U+2028"}};
    // Positions in these messages count from 1, unlike the validator's: in "two\nlines" the
    // newline is the 4th byte, and in the name \xf6 is the 3rd. C2 85 encodes U+0085 and E2 80 A8
    // encodes U+2028, valid UTF-8 but still refused. One literal is split because b is a hex digit
    // and would otherwise join the escape \x85.
    for (const auto& credit : credits) {
        const Ended r =
            run({DRAVOCHK_PACKAGE, "kattis", (dir_ / "x").string(), credit[0], credit[1]});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(credit[2]), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir_ / "x"));

    // Hydro's judge refuses more memory than its memoryMax: written, with a warning that names
    // the default.
    const Ended hydro =
        run({DRAVOCHK_PACKAGE, "hydro", (dir_ / "hydro-1g").string(), "--memory", "1024"});
    // 1024 MiB is above the default of 512 MiB, yet a judge may be configured with more, so the
    // package is written with status 0 and the excess is only a warning.
    EXPECT_EQ(hydro.status, 0) << hydro.err;
    EXPECT_NE(hydro.err.find("warning: Hydro's judge refuses a memory limit above its memoryMax, "
                             "512 MiB by default: 1024 MiB"),
              std::string::npos)
        << hydro.err;
}

// The Kattis package, zipped at its root as DOMjudge's problem import wants it, with what that
// import reads besides (ImportProblemService.php): problem_statement/problem.pdf first, then
// .html; the time limit from .timelimit; the memory limit from problem.yaml's limits.memory.
TEST_F(Kit, DomjudgeZip) {
    const fs::path zip = dir_ / "dravo.zip";
    const Ended r = run({DRAVOCHK_PACKAGE, "domjudge", zip.string(), "--time-limit", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path unpacked = dir_ / "unpacked";
    fs::create_directories(unpacked);
    // CMake's own tar command unpacks the zip, so the test needs no separate unzip program. It
    // extracts into the working folder, which therefore has to exist before the call.
    ASSERT_EQ(run({DRAVOCHK_CMAKE, "-E", "tar", "xf", zip.string()}, "", unpacked).status, 0);
    // Not const, because two entries are erased further down before the comparison.
    auto files = tree(unpacked);
    expect_typeset(files, "problem_statement/problem.pdf", r.err);
    EXPECT_NE(files.at("problem_statement/problem.html").find("<var>S</var>"), std::string::npos);
    EXPECT_EQ(files.at(".timelimit"), "3\n");
    // Here the modes have passed through the archive: the zip has to record 0755 for these files,
    // or they would come out of it without the right to run.
    EXPECT_TRUE(executable(unpacked / "output_validators/dravochk/run"));
    EXPECT_TRUE(executable(unpacked / "output_validators/dravochk/build"));

    // Apart from the statement's two renderings, the files of the Kattis package.
    ASSERT_EQ(
        run({DRAVOCHK_PACKAGE, "kattis", (dir_ / "kattis").string(), "--time-limit", "3"}).status,
        0);
    // erase by key does nothing when the key is absent, so the same line serves machines with and
    // without TeX.
    files.erase("problem_statement/problem.pdf"); // when TeX made it
    files.erase("problem_statement/problem.html");
    // Equal maps also mean that problem.yaml is the same in both, its uuid included: the same
    // options give the same uuid in either format, while other constraints change it.
    EXPECT_EQ(files, tree(dir_ / "kattis"));

    // The zip's name is DOMjudge's short name: a note when problemtools would refuse it.
    const Ended named = run({DRAVOCHK_PACKAGE, "domjudge", (dir_ / "Dravo-1.zip").string()});
    // An unsuitable name earns only a note on standard error; the zip is still written and the
    // status is 0.
    EXPECT_EQ(named.status, 0);
    EXPECT_NE(named.err.find("short name \"Dravo-1\""), std::string::npos) << named.err;
    // A zip is replaced whole, when asked to.
    EXPECT_EQ(run({DRAVOCHK_PACKAGE, "domjudge", zip.string(), "--force"}).status, 0);
    // The new zip is built under a hidden name beside the target; once the replacement has
    // succeeded, that name must be gone.
    EXPECT_EQ(tree(dir_).count(".dravo.zip.partial-0"), 0U);
}

// One row of the case table as a testlib checker should report it. `folder` holds the two files
// handed to the checker, `status` is the expected exit code, and `message` has no newline at its
// end.
struct TableCase {
    std::string name;
    fs::path folder;
    int status = -1;
    std::string message; // testlib's line: the verdict words and the message
};

// The shared case table as testlib checkers see it: every case with both files (DMOJ and Hydro
// always hand the checker a file of the output), with its expected testlib line.
std::vector<TableCase> testlib_table() {
    std::vector<TableCase> table;
    // directory_iterator gives no fixed order, which does no harm because the cases are judged
    // independently and failures are reported by name.
    for (const auto& entry : fs::directory_iterator(DRAVOCHK_CASES)) {
        const fs::path folder = entry.path();
        if (!fs::is_regular_file(folder / "dravo.inp") ||
            !fs::is_regular_file(folder / "dravo.out")) {
            // Some cases lack one of the two files. A checker called by these judges does not meet
            // that situation, so such cases are left out of the table.
            continue;
        }
        // The expected status and line are derived from the outcome recorded with the case, so
        // this table needs no expectations of its own for testlib.
        const dravochk::test::TestlibReport report =
            dravochk::test::testlib_report(dravochk::test::read_case_outcome(folder));
        TableCase c;
        c.name = folder.filename().string();
        c.folder = folder;
        c.status = report.status;
        c.message = report.line;
        table.push_back(c);
    }
    return table;
}

// DMOJ builds its bridged checker from init.yml's files (dmoj/checkers/bridged.py) as its CPP17
// executor compiles any source, calls it with init.yml's args_format_string, and reads its
// feedback from standard output; Hydro builds the config's checker with the language its name
// ends with and reads testlib's standard error. Both packages' checkers, built and called so, on
// the whole case table.
TEST_F(Kit, DmojAndHydroCheckersJudgeTheCaseTableAsTheyRunThem) {
    ASSERT_EQ(run({DRAVOCHK_PACKAGE, "dmoj", (dir_ / "dmoj").string()}).status, 0);
    ASSERT_EQ(run({DRAVOCHK_PACKAGE, "hydro", (dir_ / "hydro").string()}).status, 0);
    const std::string init = read_all(dir_ / "dmoj/init.yml");
    EXPECT_NE(init.find("checker:\n  name: bridged\n  args:\n    files: dravochk-testlib.cpp\n    "
                        "lang: CPP17\n    type: testlib\n    args_format_string: '{input_file} "
                        "{output_file} {answer_file} /dev/stdout'\n"),
              std::string::npos)
        << init;
    const std::string config = read_all(dir_ / "hydro/testdata/config.yaml");
    EXPECT_NE(config.find("\nchecker: dravochk-testlib.cc.cc17o2\n"), std::string::npos) << config;
    EXPECT_EQ(read_all(dir_ / "hydro/problem.yaml"), "title: \"Spending the sum\"\ntag: []\n");

    // Every test each lists is there, with points adding up to 100.
    int dmoj_points = 0;
    int hydro_points = 0;
    std::size_t dmoj_tests = 0;
    std::size_t hydro_tests = 0;
    // "- {in: A, out: B, points: N}" lines of init.yml, "  - {input: A, output: B, score: N}"
    // lines of config.yaml.
    const auto entries = [](const std::string& yaml, const std::string& lead) {
        // Each entry becomes three strings in file order: input, output and points. The order is
        // taken for granted and the keys are not checked, so a reordered entry would give wrong
        // file names and fail the existence checks.
        std::vector<std::array<std::string, 3>> out;
        std::istringstream lines(yaml);
        std::string line;
        while (std::getline(lines, line)) {
            // An empty line fails the first test, since `lead` is not empty, so back() is not
            // called on an empty string.
            if (line.rfind(lead, 0) != 0 || line.back() != '}') {
                continue;
            }
            std::array<std::string, 3> fields;
            // Cuts off `lead` and the closing brace. "- {in: A, out: B, points: 10}" leaves "in:
            // A, out: B, points: 10"; split at the commas and cut after ": ", it gives "A", "B"
            // and "10".
            std::istringstream parts(line.substr(lead.size(), line.size() - lead.size() - 1));
            for (std::string& field : fields) {
                std::getline(parts, field, ',');
                field = field.substr(field.find(": ") + 2);
            }
            out.push_back(fields);
        }
        return out;
    };
    for (const auto& [in, out, points] : entries(init, "- {")) {
        EXPECT_TRUE(fs::exists(dir_ / "dmoj" / in)) << in;
        EXPECT_TRUE(fs::exists(dir_ / "dmoj" / out)) << out;
        dmoj_points += std::stoi(points);
        ++dmoj_tests;
    }
    for (const auto& [in, out, score] : entries(config, "  - {")) {
        EXPECT_TRUE(fs::exists(dir_ / "hydro/testdata" / in)) << in;
        EXPECT_TRUE(fs::exists(dir_ / "hydro/testdata" / out)) << out;
        hydro_points += std::stoi(score);
        ++hydro_tests;
    }
    EXPECT_EQ(dmoj_points, 100);
    EXPECT_EQ(hydro_points, 100);
    EXPECT_GE(dmoj_tests, 10U);
    // Both packages come from commands without a seed or constraints, so they must list the same
    // number of tests.
    EXPECT_EQ(hydro_tests, dmoj_tests);

    // Built as each system builds it.
    const fs::path build = dir_ / "build";
    fs::create_directories(build);
    fs::copy_file(dir_ / "dmoj/dravochk-testlib.cpp", build / "dravochk-testlib.cpp");
    // The compiler chooses the language by the last extension, and .cc17o2 is not one it knows as
    // C++; under the name foo.cc the same bytes are compiled as C++.
    fs::copy_file(dir_ / "hydro/testdata/dravochk-testlib.cc.cc17o2", build / "foo.cc");
    const Ended dmoj_build = run({DRAVOCHK_CXX, "-Wall", "dravochk-testlib.cpp", "-DONLINE_JUDGE",
                                  "-O2", "-lm", "-std=c++17", "-s", "-o", "dmoj-checker"},
                                 "", build);
    ASSERT_EQ(dmoj_build.status, 0) << dmoj_build.err;
    const Ended hydro_build =
        run({DRAVOCHK_CXX, "-Wall", "-std=c++17", "-o", "foo", "foo.cc", "-lm", "-O2"}, "", build);
    ASSERT_EQ(hydro_build.status, 0) << hydro_build.err;

    const std::vector<TableCase> table = testlib_table();
    // The loop below would pass on an empty or badly shortened table, for instance with a wrong
    // folder, so a lower bound on the cases comes first.
    ASSERT_GE(table.size(), 30U);
    for (const TableCase& c : table) {
        // testlib's order is input, output, answer. The output file fills the answer's place too,
        // so the expected verdicts must follow from the task and the output alone.
        const std::vector<std::string> files = {(c.folder / "dravo.inp").string(),
                                                (c.folder / "dravo.out").string(),
                                                (c.folder / "dravo.out").string()};
        std::vector<std::string> dmoj = {(build / "dmoj-checker").string()};
        dmoj.insert(dmoj.end(), files.begin(), files.end());
        // The fourth argument is testlib's report file. Given as /dev/stdout it puts the message
        // on standard output, and standard error carries only the notice checked below.
        dmoj.emplace_back("/dev/stdout");
        const Ended d = run(dmoj);
        EXPECT_EQ(d.status, c.status) << c.name;
        // The report: the message alone, without the verdict words, which DMOJ gives itself.
        std::string message = c.message;
        // Only the first matching prefix is removed, and the break keeps the message itself whole:
        // "wrong answer ok then" becomes "ok then" and not "then".
        for (const char* words : {"ok ", "wrong answer ", "wrong output format ", "FAIL "}) {
            if (message.rfind(words, 0) == 0) {
                message = message.substr(std::string(words).size());
                break;
            }
        }
        EXPECT_EQ(d.out, message) << c.name << ": DMOJ's feedback";
        EXPECT_EQ(d.err, "\nSee file to check exit message\n") << c.name;
        std::vector<std::string> hydro = {(build / "foo").string()};
        hydro.insert(hydro.end(), files.begin(), files.end());
        const Ended h = run(hydro);
        EXPECT_EQ(h.status, c.status) << c.name;
        // Without a fourth argument the whole line, verdict words included, goes to standard error
        // with a newline added, and standard output stays empty.
        EXPECT_EQ(h.err, c.message + "\n") << c.name << ": Hydro's message";
        EXPECT_EQ(h.out, "") << c.name;
    }
}

// A write that fails part way (here a file-size limit smaller than the output validator's
// program, or a test set's index) leaves neither the target nor anything beside it, and the
// same command then works.
TEST_F(Kit, FailedWriteLeavesNothingAndARerunWorks) {
    // A folder that holds nothing but the target. The test's own scratch files lie in dir_ outside
    // it, so an empty `parent` proves that no partial file or temporary folder was left.
    const fs::path parent = dir_ / "out";
    fs::create_directories(parent);
    const struct {
        std::vector<std::string> argv;
        // In bytes, and for each file rather than for the total: files below the limit are written
        // before the one that exceeds it, so the failure comes with part of the work done.
        rlim_t limit;
    } cases[] = {
        {{DRAVOCHK_PACKAGE, "kattis", (parent / "kattis").string()}, 16384},
        {{DRAVOCHK_PACKAGE, "cms", (parent / "cms").string()}, 16384},
        {{DRAVOCHK_PACKAGE, "dmoj", (parent / "dmoj").string()}, 16384},
        {{DRAVOCHK_PACKAGE, "hydro", (parent / "hydro").string()}, 16384},
        {{DRAVOCHK_PACKAGE, "domjudge", (parent / "dravo.zip").string()}, 16384},
        {{DRAVOCHK_GEN, "--seed", "1", "--out", (parent / "set").string()}, 200},
    };
    for (const auto& c : cases) {
        const Ended failed = run(c.argv, "", {}, c.limit);
        EXPECT_EQ(failed.status, 1) << c.argv[2] << " (-1: killed by a signal)";
        EXPECT_NE(failed.err.find("cannot write"), std::string::npos) << failed.err;
        EXPECT_TRUE(fs::is_empty(parent)) << c.argv[2] << ": something was left behind";
        // The same arguments without the limit. This would fail with "not an empty folder" if the
        // first attempt had left part of its output at the target.
        const Ended again = run(c.argv);
        EXPECT_EQ(again.status, 0) << c.argv[2] << ": " << again.err;
        // The next case needs an empty `parent` again, or its check for leftovers would find this
        // package.
        fs::remove_all(parent);
        fs::create_directories(parent);
    }
    // An empty folder where the package goes is taken; one with files in it is refused as before.
    fs::create_directories(parent / "empty");
    EXPECT_EQ(run({DRAVOCHK_PACKAGE, "cms", (parent / "empty").string()}).status, 0);
    EXPECT_TRUE(fs::exists(parent / "empty/task.yaml"));
    const Ended full = run({DRAVOCHK_PACKAGE, "cms", (parent / "empty").string()});
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("not an empty folder"), std::string::npos) << full.err;
    // The working folder itself, empty, is filled in place.
    fs::create_directories(parent / "here");
    // The target is given as "." and the program is started inside the folder, so the relative
    // path has to be resolved against the child's working folder.
    EXPECT_EQ(run({DRAVOCHK_GEN, "--seed", "2", "--out", "."}, "", parent / "here").status, 0);
    EXPECT_TRUE(fs::exists(parent / "here/tests.tsv"));
    EXPECT_EQ(run({DRAVOCHK_PACKAGE, "dmoj", "."}, "", parent / "here").status, 1) << "not empty";
}

TEST_F(Kit, CmsPackage) {
    const fs::path package = dir_ / "cms";
    const Ended r = run({DRAVOCHK_PACKAGE, "cms", package.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto files = tree(package);
    EXPECT_EQ(files.at("check/checker"), read_all(DRAVOCHK_CMS));
    EXPECT_TRUE(executable(package / "check/checker"));
    expect_typeset(files, "statement/statement.pdf", r.err);
    std::size_t n = 0;
    // Counts upwards from 0 and stops at the first number without an input, so `n` is the length
    // of the unbroken run input0, input1 and so on. A file numbered after a gap would be caught by
    // the total at the end.
    while (files.count("input/input" + std::to_string(n) + ".txt") != 0) {
        const std::string number = std::to_string(n);
        EXPECT_EQ(judged(files.at("input/input" + number + ".txt"),
                         files.at("output/output" + number + ".txt")),
                  "OK!!!\n")
            << number;
        ++n;
    }
    EXPECT_GE(n, 10U);
    const std::string& yaml = files.at("task.yaml");
    // The count in task.yaml has to agree with the files found; the newlines on both sides keep a
    // count of 1 from matching 10.
    EXPECT_NE(yaml.find("\nn_input: " + std::to_string(n) + "\n"), std::string::npos) << yaml;
    EXPECT_NE(yaml.find("\ninfile: \"\"\noutfile: \"\"\n"), std::string::npos) << yaml;
    // The keys of CMS's italy_yaml loader: no tokens (the old token keys log a deprecation on
    // every import), the best submission's score, and whole points adding up to 100.
    EXPECT_NE(yaml.find("\ntoken_mode: disabled\n"), std::string::npos) << yaml;
    EXPECT_NE(yaml.find("\nscore_mode: max\n"), std::string::npos) << yaml;
    EXPECT_NE(yaml.find("\ntime_limit: 1\nmemory_limit: 256\n"), std::string::npos) << yaml;
    EXPECT_NE(yaml.find("\nscore_type: GroupMin\n"), std::string::npos) << yaml;
    const std::string key = "\nscore_type_parameters: [";
    const std::size_t at = yaml.find(key);
    // Must stop the test here: with npos the start passed to substr would be meaningless.
    ASSERT_NE(at, std::string::npos) << yaml;
    std::istringstream groups(yaml.substr(at + key.size(), yaml.find('\n', at + 1) - at));
    long points = 0;
    std::size_t tests = 0;
    char c = 0;
    long p = 0;
    std::size_t size = 0;
    // `key` already contains the outer bracket. For "[[40, 3], [60, 4]]" the first round reads
    // '[', 40, ',', 3 and ']', then the ',' after the group; the second reads 60 and 4, then the
    // outer ']'. The next character is not '[', so the loop ends with 100 points and 7 tests.
    while (groups >> c && c == '[' && groups >> p >> c >> size >> c) {
        points += p;
        tests += size;
        groups >> c; // ',' or the closing ']'
    }
    EXPECT_EQ(points, 100);
    // The group sizes must add up to the number of tests, so none is left without a group.
    EXPECT_EQ(tests, n);
    // An input and an output for each test, and three more: the checker, task.yaml and one
    // statement, as PDF or as HTML. 10 tests give 23 files.
    EXPECT_EQ(files.size(), 2 * n + 3);

    const fs::path limited = dir_ / "cms-limited";
    ASSERT_EQ(
        run({DRAVOCHK_PACKAGE, "cms", limited.string(), "--time-limit", "2.5", "--memory", "512"})
            .status,
        0);
    EXPECT_NE(read_all(limited / "task.yaml").find("\ntime_limit: 2.5\nmemory_limit: 512\n"),
              std::string::npos);
}

// Whether `program` is on PATH.
bool on_path(const std::string& program) {
    // getenv returns null when PATH is unset, and building a stream from null is not allowed; an
    // empty text gives no folders and the answer false.
    const char* path = std::getenv("PATH");
    std::stringstream folders(path == nullptr ? "" : path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // Empty entries in PATH are skipped and do not count as the current folder. X_OK asks for
        // the right to execute, so a lualatex that cannot be run does not count as installed.
        if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// Defined here because on_path() comes after the class. It searches the PATH of the test process,
// not one passed to run_with_path().
bool Kit::tex_installed() {
    return on_path("lualatex");
}

// Character references back to characters: &amp; &lt; &gt; &quot; and &#NN; (ASCII).
std::string decoded(const std::string& text) {
    // A single pass that does not look again at what it has written: "&amp;lt;" gives "&lt;" and
    // not "<". Text that was escaped twice therefore does not compare equal to the original.
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t end = text.find(';', at);
        // An ampersand with no semicolon anywhere after it is kept as an ordinary character.
        if (text[at] != '&' || end == std::string::npos) {
            out += text[at];
            continue;
        }
        // In "&#34;" the name is "#34"; none of the four words matches, so the part after its
        // first character, "34", is converted to the character 34, a double quote. An unknown word
        // makes stoi throw, which fails the test.
        const std::string name = text.substr(at + 1, end - at - 1);
        out += name == "amp"    ? '&'
               : name == "lt"   ? '<'
               : name == "gt"   ? '>'
               : name == "quot" ? '"'
                                : static_cast<char>(std::stoi(name.substr(1)));
        // Moves to the semicolon; the loop's own step then goes past it.
        at = end;
    }
    return out;
}

// The text after `label` up to the line's end (or `end`).
std::string after(const std::string& text, const std::string& label, const std::string& end) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) {
        // A visible text in place of an empty one: the comparison fails and the output shows which
        // label was not found.
        return "(no " + label + ")";
    }
    const std::size_t from = at + label.size();
    // If `end` does not occur, find returns npos; npos - from is still more than the rest of the
    // text, so substr returns everything up to its end.
    return text.substr(from, text.find(end, from) - from);
}

// Words as a reader sees them: runs of white space, line breaks included, as one space.
std::string words(const std::string& text) {
    // A space is added only after something that is not a space: " a \n\tb" becomes "a b". White
    // space at the start disappears and a run at the end leaves one space. The form feed is
    // included because pdftotext puts one between pages.
    std::string out;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\f';
        if (!space || (!out.empty() && out.back() != ' ')) {
            out += space ? ' ' : c;
        }
    }
    return out;
}

// The hostile credits through every format: in YAML read back the same by a YAML reader; in
// HTML and in Hydro's Markdown as character references, never markup; in the PDF as printed
// text. A lone `$` once sent the statement's text splitting back to its start for ever, so each
// package is written within two minutes or fails.
TEST_F(Kit, HostileCreditsComeOutAsTheSameTextInEveryFormat) {
    const auto& table = dravochk::test::hostile_credits();
    std::string author;
    std::string source;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The first half of the table is joined with spaces into the author and the rest into the
        // source, so one run per format carries every entry. With 7 entries the author would get 3
        // and the source 4.
        std::string& credit = i < table.size() / 2 ? author : source;
        credit += (credit.empty() ? "" : " ") + table[i];
    }
    const bool tex = on_path("lualatex");
    const bool pdftotext = on_path("pdftotext");
    // A Python with the module, on PATH or Debian's: the command that starts it, or nothing.
    const auto python_with = [&](const std::string& module) -> std::vector<std::string> {
        for (const std::vector<std::string>& python :
             {std::vector<std::string>{"python3"}, {"/usr/bin/python3"}}) {
            std::vector<std::string> probe = python;
            probe.insert(probe.end(), {"-c", "import " + module});
            // Importing the module in a short run is the test: status 0 means that both the
            // interpreter and the module are there. If neither command passes, the empty vector
            // tells the callers to leave out the part that needs it.
            if (run(probe).status == 0) {
                return python;
            }
        }
        return {};
    };
    const std::vector<std::string> yaml_python = python_with("yaml");
    const bool yaml_reader = !yaml_python.empty();
    // Markdown rendered as Hydro renders it, by markdown-it with raw HTML allowed; the credits'
    // paragraph.
    const std::vector<std::string> markdown_python = python_with("markdown_it");
    // Raw HTML is allowed on purpose: markup that escaped into the credits then appears as real
    // tags in the output, where the checks below look for it. If there is no author paragraph,
    // index raises an error and the run fails.
    const std::string render_markdown =
        "import sys\n"
        "from markdown_it import MarkdownIt\n"
        "out = MarkdownIt('commonmark', {'html': True}).render(open(sys.argv[1], "
        "encoding='utf-8').read())\n"
        "at = out.index('<p>Author: ')\n"
        "print(out[at:out.index('</p>', at) + 4])\n";
    // Every YAML file of a package, read by PyYAML: its author and source, if any, in hex.
    const std::string read_yaml = "import sys, yaml\n"
                                  "for name in sys.argv[1:]:\n"
                                  "    data = yaml.safe_load(open(name, encoding='utf-8'))\n"
                                  "    for key in ('author', 'source'):\n"
                                  "        if isinstance(data, dict) and key in data:\n"
                                  "            print(key, data[key].encode('utf-8').hex())\n";
    const auto hex = [](const std::string& text) {
        std::string out;
        for (const char c : text) {
            static constexpr const char* digits = "0123456789abcdef";
            // char may be signed; without the cast a byte such as 0xC3 would be negative and give
            // an index outside the digits. It becomes "c3", in small letters as Python's hex()
            // writes them.
            out += digits[static_cast<unsigned char>(c) >> 4U];
            out += digits[static_cast<unsigned char>(c) & 0xfU];
        }
        return out;
    };
    for (const std::string format : {"kattis", "domjudge", "cms", "dmoj", "hydro"}) {
        const fs::path out = dir_ / (format == "domjudge" ? "dravo.zip" : format);
        dravochk::test::Process package;
        package.argv = {DRAVOCHK_PACKAGE, format,     out.string(), "--author",
                        author,           "--source", source};
        package.scratch = dir_;
        package.patience = std::chrono::minutes(2);
        const Ended r = dravochk::test::run_process(package);
        // Checked before the status, so that a run cut off by the time limit is reported as such
        // and not as an ordinary failure.
        ASSERT_FALSE(r.outlived) << format << " still writing after two minutes";
        ASSERT_EQ(r.status, 0) << format << ": " << r.err;
        fs::path root = out;
        if (format == "domjudge") {
            root = dir_ / "unpacked";
            fs::create_directories(root);
            ASSERT_EQ(run({DRAVOCHK_CMAKE, "-E", "tar", "xf", out.string()}, "", root).status, 0);
        }
        const auto files = tree(root);
        // The first word holds the place of the interpreter; it is replaced below by the command
        // that was found to have the yaml module.
        std::vector<std::string> yaml_files = {"python3", "-c", read_yaml};
        for (const auto& [name, bytes] : files) {
            const std::string ext = fs::path(name).extension().string();
            if (ext == ".yaml" || ext == ".yml") {
                yaml_files.push_back((root / name).string());
            }
            if (ext == ".html") {
                // The comparison is with the whole original credit, so a character lost, added or
                // escaped twice on the way through HTML fails the check.
                EXPECT_EQ(decoded(after(bytes, "Author: ", "<br>")), author) << name;
                EXPECT_EQ(decoded(after(bytes, "Source: ", "</p>")), source) << name;
                EXPECT_EQ(bytes.find("<script>"), std::string::npos) << name;
            }
            if (ext == ".md") {
                const std::string line = after(bytes, "Author: ", "\n");
                // Characters with a meaning in Markdown or HTML may not stand there as themselves.
                // Ampersand, number sign and semicolon are not on the list, because the character
                // references are made of them.
                EXPECT_EQ(line.find_first_of("<>[]()`*$\\_"), std::string::npos) << line;
                // Two spaces at the end of a line are Markdown's hard line break. They follow the
                // credit as layout, and the rendered form below has "<br />" in their place.
                EXPECT_EQ(decoded(line), author + "  ");
                EXPECT_EQ(decoded(after(bytes, "Source: ", "\n")), source + "  ");
                if (!markdown_python.empty()) {
                    std::vector<std::string> render = markdown_python;
                    render.insert(render.end(), {"-c", render_markdown, (root / name).string()});
                    const Ended html = run(render);
                    ASSERT_EQ(html.status, 0) << html.err;
                    // Each tag is what some unescaped markup would turn into: a link, raw HTML,
                    // code, emphasis, strong text or an image.
                    for (const char* tag : {"<a", "<script", "<code", "<em", "<strong", "<img"}) {
                        EXPECT_EQ(html.out.find(tag), std::string::npos) << tag << html.out;
                    }
                    EXPECT_EQ(decoded(after(html.out, "<p>Author: ", "<br />")), author);
                    EXPECT_EQ(decoded(after(html.out, "Source: ", "</p>")), source);
                }
            }
            if (ext == ".pdf" && pdftotext) {
                // `bytes` came out of tree() and, for one format, out of a zip, so the PDF is
                // written to one fixed place for the external tools. Each format overwrites the
                // file of the one before.
                write_all(dir_ / "statement.pdf", bytes);
                const Ended text =
                    run({"pdftotext", "-enc", "UTF-8", (dir_ / "statement.pdf").string(), "-"});
                // Line breaks in the PDF depend on the layout, so both texts are compared after
                // words() has reduced them to single spaces.
                EXPECT_NE(words(text.out).find("Time limit: 1 second Memory limit: 256 MiB"),
                          std::string::npos)
                    << name;
                EXPECT_NE(words(text.out).find("Author: " + author + " Source: " + source),
                          std::string::npos)
                    << name << ":\n"
                    << text.out;
                // Every font is embedded.
                const Ended fonts = run({"pdffonts", (dir_ / "statement.pdf").string()});
                std::stringstream lines(fonts.out);
                std::string font;
                int listed = 0;
                while (std::getline(lines, font)) {
                    // pdffonts prints two heading lines before its rows, so the check starts with
                    // the third line. The count after the loop makes sure that at least one font
                    // was listed.
                    if (++listed > 2) {
                        EXPECT_NE(font.find(" yes "), std::string::npos) << font;
                    }
                }
                EXPECT_GT(listed, 2) << fonts.out;
            }
        }
        if (yaml_reader) {
            // Removes the placeholder and puts the found command in front, which may be the full
            // path to Debian's Python and not the first python3 on PATH.
            yaml_files.erase(yaml_files.begin());
            yaml_files.insert(yaml_files.begin(), yaml_python.begin(), yaml_python.end());
            const Ended read = run(yaml_files);
            EXPECT_EQ(read.status, 0) << read.err;
            // Only these two formats keep author and source in their YAML. The YAML files of the
            // others must still parse, with status 0, but have to print nothing.
            const bool credited = format == "kattis" || format == "domjudge";
            EXPECT_EQ(read.out,
                      credited ? "author " + hex(author) + "\nsource " + hex(source) + "\n" : "")
                << format;
        }
    }
    // The skips come last, after every check that was possible on this machine has run. GTEST_SKIP
    // returns from the test, so only the first tool found absent is reported.
    if (!tex || !pdftotext) {
        GTEST_SKIP() << "PDF statements not read: needs lualatex (texlive-luatex, "
                        "texlive-latex-recommended, fonts-lmodern) and pdftotext (poppler-utils)";
    }
    if (!yaml_reader) {
        GTEST_SKIP() << "YAML not read back: needs python3 with yaml (python3-yaml)";
    }
    if (markdown_python.empty()) {
        GTEST_SKIP() << "Markdown not rendered: needs python3 with markdown_it "
                        "(python3-markdown-it)";
    }
}

// Without TeX the statement is still there, as HTML where the PDF would be, and the program
// says why there is no PDF.
TEST_F(Kit, WithoutTexTheHtmlStatementStandsIn) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"cms", "statement/statement.html", "CMS reads only statement/statement.pdf"},
        {"dmoj", "statement.html", ""},
        {"domjudge", "problem_statement/problem.html", ""}};
    for (const auto& [format, html, note] : cases) {
        const fs::path out = dir_ / (format == "domjudge" ? "dravo.zip" : format);
        // The folder "no-tex" is not created, so a search of this PATH finds no lualatex even on a
        // machine that has one.
        const Ended r = run_with_path(dir_ / "no-tex", {DRAVOCHK_PACKAGE, format, out.string()});
        ASSERT_EQ(r.status, 0) << format << ": " << r.err;
        EXPECT_NE(r.err.find("no PDF statement: lualatex was not found"), std::string::npos)
            << r.err;
        // Both sides must agree: a format with a note says "reads only" and one without does not.
        // The next check alone would not show this, as an empty note is found in any text.
        EXPECT_EQ(note.empty(), r.err.find("reads only") == std::string::npos) << r.err;
        EXPECT_NE(r.err.find(note), std::string::npos) << r.err;
        fs::path root = out;
        if (format == "domjudge") {
            root = dir_ / "unpacked";
            fs::create_directories(root);
            ASSERT_EQ(run({DRAVOCHK_CMAKE, "-E", "tar", "xf", out.string()}, "", root).status, 0);
        }
        const auto files = tree(root);
        ASSERT_EQ(files.count(html), 1U) << format;
        EXPECT_NE(files.at(html).find("Memory limit: 256 MiB"), std::string::npos);
        for (const auto& [name, bytes] : files) {
            EXPECT_NE(fs::path(name).extension(), ".pdf") << name;
        }
    }
}

// A letter that no font of the machine has is named, and the PDF is made without it.
TEST_F(Kit, LetterNoFontHasIsNamed) {
    if (!tex_installed()) {
        GTEST_SKIP() << "needs lualatex (texlive-luatex, texlive-latex-recommended, fonts-lmodern)";
    }
    // U+E000, of the private use area, is in no font.
    const Ended r =
        run({DRAVOCHK_PACKAGE, "dmoj", (dir_ / "dmoj").string(), "--author", "Ada \xee\x80\x80"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("warning: no font on this machine has \xee\x80\x80 (U+E000)"),
              std::string::npos)
        << r.err;
    // The letter without a font is only a warning: the statement is still typeset, and a real PDF
    // must be in the package.
    EXPECT_EQ(read_all(dir_ / "dmoj/statement.pdf").rfind("%PDF-", 0), 0U);
}

// A TeX that fails (here one without fontspec, as a bare TeX installation is) is named with its
// first error, and the HTML statement stands in.
TEST_F(Kit, TexThatFailsIsNamedWithItsError) {
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    // A small shell script takes the place of lualatex. The empty loop leaves the last argument in
    // $last, the log is written under that name with .log in place of .tex, and the script fails
    // with 1. It uses only shell built-ins. The doubled backslashes are reduced twice, by C++ and
    // by printf, so the log reads \RequirePackage.
    write_all(bin / "lualatex",
              "#!/bin/sh\n"
              "for last; do :; done\n"
              "printf 'This is LuaHBTeX\\n! LaTeX Error: File `fontspec.sty'\"'\"' not found.\\n"
              "\\nl.7 \\\\RequirePackage\\n' > \"${last%.tex}.log\"\n"
              "exit 1\n");
    // write_all leaves an ordinary file; without the right to execute it would not be taken for a
    // program on PATH.
    fs::permissions(bin / "lualatex", fs::perms::owner_all);
    // The script's folder comes first, so it is found before any lualatex installed in /usr/bin.
    const Ended r = run_with_path(bin.string() + ":/usr/bin:/bin",
                                  {DRAVOCHK_PACKAGE, "dmoj", (dir_ / "dmoj").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The message is put together from two lines of the log: the one starting with "! ", without
    // that mark, and the one with the place, "l.7", in brackets after it. The run as a whole still
    // succeeds.
    EXPECT_NE(r.err.find("no PDF statement: lualatex failed: LaTeX Error: File `fontspec.sty' "
                         "not found. (l.7 \\RequirePackage)"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "dmoj/statement.pdf"));
    EXPECT_TRUE(fs::exists(dir_ / "dmoj/statement.html"));
}

} // namespace
