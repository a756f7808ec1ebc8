// dravochk-gen --seed N --out DIR [CONSTRAINT...]: writes a test set aimed at the ways solutions
// go wrong: DIR/NN-name.in (the task), DIR/NN-name.ans (an accepted answer) and DIR/tests.tsv
// (one line per test: its name, task, answer and what it targets; a test named plain-KIND was
// drawn from the allowed ranges alone, no task within them hitting that kind's target). No task
// is written twice. The same seed and constraints give the same files on every platform.
// Constraints are the validator's: S=LO..HI and so on, each value at most once. DIR must be
// empty or absent; it is written whole or not at all. The help is cli::gen_help().

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "cli/console.hpp"
#include "cli/programs.hpp"
#include "io/files.hpp"
#include "io/process.hpp"
#include "kit/generate.hpp"
#include "kit/limits.hpp"
#include "write/folder.hpp"

namespace {

constexpr int status_fault = 1;

int usage(const std::string& problem) {
    return dravochk::cli::refuse(dravochk::cli::gen_help(), problem, status_fault,
                                 "dravochk-gen: ", "");
}

std::string numbers(const std::array<std::int32_t, 4>& v) {
    std::string line = dravochk::canonical_line(v);
    line.pop_back();
    return line;
}

} // namespace

int main(int argc, char** argv) {
    dravochk::prepare_process(); // what cannot be written is reported, never a death by signal
    namespace cli = dravochk::cli;
    const cli::Help help = cli::gen_help();
    const cli::Parsed parsed = cli::parse(help, cli::arguments(argc, argv));
    if (parsed.request == cli::Parsed::Request::fault) {
        return usage(parsed.fault);
    }
    if (parsed.request != cli::Parsed::Request::run) {
        return cli::answer(help, parsed.request, status_fault);
    }
    const std::string out = parsed.value("--out");
    if (!parsed.has("--seed") || out.empty()) {
        return usage("--seed and --out are both needed");
    }
    const std::optional<std::uint64_t> seed = dravochk::parse_seed(parsed.value("--seed"));
    if (!seed) {
        return usage(dravochk::seed_fault("--seed", parsed.value("--seed")));
    }
    dravochk::Constraints constraints;
    if (const auto problem = dravochk::add_constraints(constraints, parsed.operands)) {
        return usage(*problem);
    }

    const dravochk::TestSet set = dravochk::generate_tests(*seed, constraints);
    if (set.tests.empty()) {
        return usage("the constraints leave no task the checker can judge");
    }
    // Into an empty folder only: tests left from an earlier set would mix with the new ones.
    std::vector<dravochk::PackageFile> files;
    std::string index = "test\ttask\tanswer\tfeatures\ttargets\n";
    int number = 0;
    for (const dravochk::GeneratedTest& test : set.tests) {
        ++number;
        const std::string name =
            dravochk::numbered_name(static_cast<std::size_t>(number), set.tests.size(), test.name);
        files.push_back({name + ".in", dravochk::canonical_line(test.task), false});
        files.push_back({name + ".ans", dravochk::canonical_line(test.answer), false});
        index += name + "\t" + numbers(test.task) + "\t" + numbers(test.answer) + "\t" +
                 test.features + "\t" + test.target + "\n";
    }
    files.push_back({"tests.tsv", index, false});
    // Written beside DIR and renamed into place whole: a failure leaves nothing to clear away.
    const std::string problem = dravochk::write_folder(out, files);
    if (!problem.empty()) {
        (void)std::fprintf(stderr, "dravochk-gen: %s\n", problem.c_str());
        return status_fault;
    }
    for (const dravochk::GeneratedTest& test : set.tests) {
        if (test.plain) {
            (void)std::fprintf(stderr,
                               "dravochk-gen: no room within the constraints for %s: a plain "
                               "draw instead\n",
                               test.name.c_str() + std::string_view("plain-").size());
        }
    }
    for (const std::string& kind : set.dropped) {
        (void)std::fprintf(stderr,
                           "dravochk-gen: no room within the constraints for %s, and a plain "
                           "draw instead would add no pair of features the other tests lack: "
                           "left out\n",
                           kind.c_str());
    }
    for (const std::string& kind : set.skipped) {
        (void)std::fprintf(stderr,
                           "dravochk-gen: no room within the constraints for %s, and no task "
                           "left that is not already in the set: left out\n",
                           kind.c_str());
    }
    for (const std::string& what : set.uncovered) {
        (void)std::fprintf(stderr,
                           "dravochk-gen: no test has %s: covering tests left out to stay within "
                           "%zu tests\n",
                           what.c_str(), dravochk::most_tests);
    }
    return 0;
}
