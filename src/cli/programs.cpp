/*
 * Describes the programs as data: each help function fills a fresh Help, from which command_line
 * makes the help text, the manual page and the options that parse accepts. An entry in `options`
 * therefore changes what parse takes for that program, while arguments, statuses and paragraphs
 * are only words that the program's own code has to live up to. The constraint entries are shared
 * by the programs that take them, and the checker's statuses are worked out from its verdict
 * lines. all_helps gathers the whole set.
 */
#include "cli/programs.hpp"

#include <string>

#include "core/judge.hpp"

namespace dravochk::cli {
namespace {

// Neighbouring string literals join without a gap, here and in the texts below, so a piece that
// ends between two words has to bring the space itself.
const char* const constraint_text =
    "restricts S, X, Y or Z to the inclusive range LO..HI, both ends canonical integers; "
    "each value at most once";

// The whole form stands in the name and the value stays empty, because these are operands, which
// parse hands over unread. S=-5..9 needs no -- before it, as its first character is no dash. The
// entries for X, Y and Z say only "likewise", so the one for S has to stay first.
std::vector<Entry> constraints() {
    return {{"S=LO..HI", "", constraint_text},
            {"X=LO..HI", "", "likewise for X"},
            {"Y=LO..HI", "", "likewise for Y"},
            {"Z=LO..HI", "", "likewise for Z"}};
}

} // namespace

// Puts into words what sole_request and option_among_files do: --help with a second argument
// beside it is no request, and --sed in a file's place is picked out as an option. A change in
// either function has to be made here too.
const char* const sole_paragraph =
    "Judging systems start it with positional arguments only: --help and --version are "
    "recognised only as the sole argument, and an argument that begins with -- where a file "
    "belongs is taken for a mistyped option, never for a file.";

Help checker_help() {
    Help help;
    help.program = "dravochk";
    help.summary = "judge an answer to the least-remainder task";
    // One empty synopsis, not an empty list: usage_lines then gives "usage: dravochk", where no
    // synopsis at all would give nothing.
    help.synopses = {""};
    // A comma starts a new paragraph; if one were lost, two paragraphs would silently run
    // together. The verdict lines are spelled out by hand here, unlike in the statuses below, so
    // new wording in verdict_line has to be copied into this text.
    help.paragraphs = {
        "Judges the answer in dravo.out to the task in dravo.inp, both in the working folder, "
        "and writes one verdict line to standard output. The task is the four integers S X Y Z: "
        "the sum S is spent on whole items at the prices X, Y and Z so that as little as possible "
        "is left. The answer is the four integers NX NY NZ R: the count of each kind and the "
        "remainder they leave.",
        "Each file is read like scanf(\"%d %d %d %d\"): white space of any kind and amount before "
        "and between the integers, an optional sign, decimal digits, each value within the 32-bit "
        "range; whatever follows the fourth integer is ignored.",
        "The lines are OK!!! (accepted: the counts leave the stated remainder, and it is the "
        "least), Error:Wrong remaining sum! (the counts do not leave the stated remainder, or "
        "the answer is missing or malformed), Error:Remaining sum not minimal! (the remainder is "
        "not the least) and Error:Bad task file! (the task is missing, malformed or has no least "
        "remainder).",
        "It takes no arguments and no options: whatever it is given, and its environment, are "
        "ignored. It writes nothing to standard error and no file."};
    // Each line's length is its status.
    const auto status = [](Verdict verdict, const char* what) {
        // Status and text both come from verdict_line, so they follow a change in its wording. The
        // line's last character counts towards the status but is left out of the text.
        const std::string_view line = verdict_line(verdict);
        return Entry{std::to_string(line.size()), "",
                     std::string(line.substr(0, line.size() - 1)) + what};
    };
    help.statuses = {status(Verdict::accepted, ": the answer is accepted"),
                     status(Verdict::wrong_sum, ""),
                     status(Verdict::not_minimal, ""),
                     status(Verdict::bad_task, ""),
                     {"255", "", "the line could not be written to standard output"}};
    // With `options` empty as well, neither the help nor the manual page gets a section for
    // options.
    help.no_options = true;
    return help;
}

Help solve_help() {
    Help help;
    help.program = "dravochk-solve";
    help.summary = "write an accepted answer to a task";
    help.synopses = {"[TASK_FILE]"};
    help.paragraphs = {
        "Reads a task exactly as the checker reads it and writes an accepted answer, NX NY NZ R "
        "and a line end: the counts that leave the least remainder. This is the answer file a "
        "judge stores."};
    // The - can be offered because parse passes a lone dash on as an operand; the program itself
    // has to read it as standard input.
    help.arguments = {{"TASK_FILE", "", "the task; standard input when it is absent or -"}};
    help.statuses = {{"0", "", "the answer was written"},
                     {"1", "",
                      "the task is one the checker would call broken, wrong arguments, or a file "
                      "that could not be read or written"}};
    return help;
}

Help validate_help() {
    Help help;
    help.program = "dravochk-validate";
    help.summary = "validate a task file, as a Kattis and DOMjudge input validator";
    help.synopses = {"[CONSTRAINT...] < TASK_FILE"};
    help.paragraphs = {
        "Reads a task from standard input. A valid task is exactly one line of four canonical "
        "integers S X Y Z (an optional -, no +, no leading zeros, no -0), one space between them "
        "and one line end after them, that the checker can judge and that meets every "
        "constraint. The reason a task is invalid goes to standard error with its byte offset."};
    help.arguments = constraints();
    // 42 is the status by which a Kattis input validator accepts a file. 43 and 1 are kept apart
    // so that an invalid task can be told from a call that went wrong.
    help.statuses = {
        {"42", "", "the task is valid"},
        {"43", "", "the task is invalid"},
        {"1", "", "wrong arguments (a malformed constraint), or standard input could not be read"}};
    return help;
}

Help gen_help() {
    Help help;
    help.program = "dravochk-gen";
    help.summary = "write a test set aimed at the ways solutions go wrong";
    // Without brackets --seed and --out read as required, but parse gives no fault when one is
    // missing, nor does it check the seed's range: it returns strings, and both tests are left to
    // the program.
    help.synopses = {"--seed N --out DIR [S=LO..HI] [X=LO..HI] [Y=LO..HI] [Z=LO..HI]"};
    help.paragraphs = {
        "Writes DIR/NN-name.in (the task), DIR/NN-name.ans (an accepted answer) and "
        "DIR/tests.tsv (one line per test: its name, task, answer, features and what it targets). "
        "The same "
        "seed and constraints give the same files on every platform. Every test meets the "
        "constraints; kinds of test the constraints leave no room for are named on standard "
        "error and left out."};
    help.arguments = constraints();
    help.options = {{"--seed", "N", "the seed, a decimal integer in [0, 2^64 - 1]"},
                    {"--out", "DIR", "the folder to write into, which must be empty or absent"}};
    help.statuses = {{"0", "", "the test set was written"},
                     {"1", "",
                      "wrong arguments, constraints that leave no task, a folder that is not "
                      "empty, or a file that could not be written"}};
    return help;
}

Help package_help() {
    Help help;
    help.program = "dravochk-package";
    help.summary = "write a whole problem package for one judging system";
    help.synopses = {"kattis|cms|dmoj|hydro DIR [OPTION...] [CONSTRAINT...]",
                     "domjudge FILE.zip [OPTION...] [CONSTRAINT...]"};
    help.paragraphs = {
        "Writes a problem package: the generated tests with their answers, the checker as that "
        "system runs it, the statement and, for Kattis and DOMjudge, the validators and the "
        "solutions with the verdicts they must get. With constraints only the accepted solution "
        "is included: the wrong ones are proven wrong on the whole range only.",
        "A DIR must be empty or absent. The package is written beside it under another name and "
        "renamed into place once whole, so a failure leaves nothing behind.",
        "The built validators come from beside this program: dravochk-kattis becomes the Kattis "
        "output validator and dravochk-cms the CMS checker.",
        "The PDF statement (DOMjudge, CMS, DMOJ) is typeset by lualatex, found on PATH; where it "
        "is missing the HTML statement is written in its place, and a note says so."};
    // A name may hold a space here, since find_option searches options only. The longest,
    // "domjudge FILE.zip", has 17 characters, so the texts of this list start at column 2 + 17 + 2
    // = 21, those of the constraints added below too.
    help.arguments = {{"kattis DIR", "", "problemtools' verifyproblem, Kattis"},
                      {"domjudge FILE.zip", "", "a zip for DOMjudge's problem import"},
                      {"cms DIR", "", "the folder CMS's cmsImportTask reads"},
                      {"dmoj DIR", "", "a DMOJ judge-server problem folder"},
                      {"hydro DIR", "", "a folder for Hydro's problem import"}};
    for (const Entry& constraint : constraints()) {
        help.arguments.push_back(constraint);
    }
    // The defaults in parentheses are only words: for an option not given Parsed::value is empty,
    // and the program has to put in the same default itself. A value with a space, such as cc
    // by-sa, must reach parse as one argument. --force has no value, so --force=yes is a fault.
    help.options = {
        {"--seed", "N", "the generator's seed (1 when not given)"},
        {"--time-limit", "SECONDS", "the time limit, such as 1 or 2.5, up to three decimals (1)"},
        {"--memory", "MIB", "the memory limit in MiB, from 1 to 1048576 (256)"},
        {"--author", "TEXT", "the problem's author, one line of UTF-8"},
        {"--source", "TEXT", "where the problem comes from, one line of UTF-8"},
        {"--license", "L",
         "unknown, public domain, cc0, cc by, cc by-sa, educational or permission; any but the "
         "first two needs --author or --source"},
        {"--force", "", "replace a FILE.zip that is there already"}};
    help.statuses = {{"0", "", "the package was written"},
                     {"1", "",
                      "wrong arguments, constraints that leave no task, a folder that is not "
                      "empty, or a file that could not be read or written"}};
    return help;
}

Help run_help() {
    Help help;
    help.program = "dravochk-run";
    help.summary = "run solutions on a test set and print the matrix of verdicts";
    help.synopses = {"[OPTION...] TESTS_DIR [SOLUTION...]"};
    help.paragraphs = {
        "Runs each solution on each test under CPU-time, memory, wall-clock and process limits, "
        "every process a run starts ended with it, judges every answer as the checker does and "
        "prints the matrix. A package of any layout dravochk-package writes gives its tests, its "
        "limits unless given here, and, when no SOLUTION is named, its solutions, each expected "
        "to get the verdict its folder names. A SOLUTION named here is expected to get what its "
        "folder names (accepted, wrong_answer, time_limit_exceeded, run_time_error, "
        "memory_limit_exceeded), or what --expect says, or nothing."};
    help.arguments = {
        {"TESTS_DIR", "",
         "a folder of .in files (as dravochk-gen writes), or a package: a Kattis, CMS, DMOJ or "
         "Hydro folder, or a DOMjudge zip"},
        {"SOLUTION", "", "a C or C++ source (.c, .cpp, .cc, .cxx) or an executable file"}};
    // In `--json out.json tests` the file name is not the option's value but the first operand,
    // where TESTS_DIR belongs. --expect and its value take 26 characters, too many for the column
    // (2 + 26 + 2 = 30, over 24), so its text starts on the next line; "--time-limit SECONDS",
    // with 20, sets the column to 24.
    help.options = {
        {"--time-limit", "SECONDS", "CPU seconds per run, such as 2 or 0.5 (1)"},
        {"--memory", "MIB", "MiB of memory per run, all its processes together (256)"},
        {"--jobs", "N", "runs at once (the number of processors)"},
        {"--expect", "AC|WA|TLE|RTE|MLE",
         "what every SOLUTION named must get: pass every test, or fail first that way"},
        {"--first-failure", "",
         "run each solution only until its first failing test, as judges stop"},
        {"--no-usage", "", "each cell of the text shows its verdict only, not its time and memory"},
        {"--json", "[=FILE]",
         "the matrix as JSON; with FILE, the JSON into FILE and the text on standard output"}};
    // Here 1 is a result, a solution that missed its expectation, so wrong arguments get 2, where
    // solve, validate, gen and package give 1. 128+N is how shells report a signal: SIGINT, number
    // 2, gives 130.
    help.statuses = {
        {"0", "", "every solution did as expected"},
        {"1", "", "a solution did not"},
        {"2", "", "the run could not be done: wrong arguments, or a file that could not be read"},
        {"128+N", "", "stopped by signal N (SIGINT, SIGTERM, SIGHUP), every run killed"}};
    return help;
}

Help stress_help() {
    Help help;
    help.program = "dravochk-stress";
    help.summary = "look for a task on which a solution fails, and make it plain";
    help.synopses = {"SOLUTION [OPTION...] [S=LO..HI] [X=LO..HI] [Y=LO..HI] [Z=LO..HI]"};
    help.paragraphs = {
        "Runs the solution, under the limits dravochk-run sets, on tasks drawn from the "
        "generator's kinds of tests, from the model of the task's structure and at random, until "
        "one fails as the checker judges it or the time is up. Then makes that task plainer "
        "(smaller values, fewer digits) for as long as it still fails, and prints it on one line "
        "and its verdict on the next. Every task meets the constraints; the same seed tries the "
        "same tasks. Progress is shown on a terminal."};
    help.arguments = {
        {"SOLUTION", "", "a C or C++ source (.c, .cpp, .cc, .cxx) or an executable file"}};
    // Kept in a variable because insert needs both ends of one vector; two calls of constraints()
    // would give iterators into different ones.
    const std::vector<Entry> limits = constraints();
    help.arguments.insert(help.arguments.end(), limits.begin(), limits.end());
    // --time-limit, --memory and --jobs repeat options of run_help with the same defaults, so a
    // changed default has to be changed in both lists.
    help.options = {
        {"--seconds", "N",
         "how long to look, in seconds (10); making it plain takes as long "
         "again, 5 at least"},
        {"--seed", "N", "the seed, a decimal integer in [0, 2^64 - 1] (1)"},
        {"--add-to", "DIR",
         "also write the task into DIR as a test: NN-stress.in, NN-stress.ans and its line in "
         "DIR/tests.tsv"},
        {"--time-limit", "SECONDS", "CPU seconds per run, such as 2 or 0.5 (1)"},
        {"--memory", "MIB", "MiB of memory per run (256)"},
        {"--jobs", "N", "runs at once (the number of processors)"}};
    // 0 says only that nothing was found in the time, not that the solution is right. 1 is the
    // finding itself, so errors take 2, as in run_help.
    help.statuses = {{"0", "", "no task failed in the time"},
                     {"1", "", "a failing task was found and printed"},
                     {"2", "",
                      "wrong arguments, a source that does not compile, or runs that could not be "
                      "done"}};
    return help;
}

// Builds the helps anew at each call, the checker's first. The list is kept by hand: a new
// program's help has to be added here as well, or whatever is made from this list will lack it.
std::vector<Help> all_helps() {
    return {checker_help(), solve_help(), validate_help(), gen_help(),
            package_help(), run_help(),   stress_help()};
}

} // namespace dravochk::cli
