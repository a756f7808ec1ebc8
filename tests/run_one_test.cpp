// One program on one test through the library, as other tools of the kit call it.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/judge.hpp"
#include "core/reader.hpp"
#include "io/files.hpp"
#include "run/session.hpp"
#include "support/files.hpp"

namespace dravochk::run {
namespace {

namespace fs = std::filesystem;

TEST(RunOne, GivesTheCellAsTheRunnerDoes) {
    const Scratch scratch;
    ASSERT_FALSE(scratch.path().empty());
    const fs::path test = scratch.path() / "1.in";
    test::write_all(test, "10 3 4 6\n");
    const ReadResult task = read_file(test.c_str());
    ASSERT_TRUE(make_task(task).has_value());
    struct Case {
        std::string script;
        Cell cell;
        std::string detail;
    };
    const std::vector<Case> cases{
        {"echo 2 1 0 0", Cell::accepted, "leave 0, the least remainder"},
        {"echo 0 0 0 10", Cell::not_minimal, ""},
        {"echo 1 1 1 1", Cell::wrong_sum, ""},
        {"echo 2 1 0 0 > dravo.out", Cell::accepted, ""},
        {"exec sleep 5", Cell::time_limit, "wall-clock"},
        {"exit 3", Cell::runtime_error, "exit status 3"},
    };
    const SignalGuard guard;
    const Container container;
    Settings settings;
    settings.time_ms = 200;
    settings.memory_mib = 64;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const fs::path program = scratch.path() / ("program-" + std::to_string(i));
        test::write_all(program, "#!/bin/sh\n" + cases[i].script + "\n");
        fs::permissions(program, fs::perms::owner_all);
        const fs::path folder = scratch.path() / ("run-" + std::to_string(i));
        fs::create_directory(folder);
        TestResult result;
        const Stop stopped = run_one(guard, container, program.string(), {"1", test.string()}, task,
                                     folder.string(), settings, result);
        EXPECT_EQ(stopped.status, 0) << stopped.message;
        EXPECT_EQ(result.cell, cases[i].cell) << cases[i].script << ": " << result.detail;
        EXPECT_NE(result.detail.find(cases[i].detail), std::string::npos)
            << cases[i].script << ": " << result.detail;
    }
}

// Containers made by one process share their cgroups' names: a second one, such as run_all makes
// for itself, takes over the first one's instead of falling back to the subreaper.
TEST(Container, ASecondOneInTheSameProcessKeepsTheMode) {
    const Container first;
    const Container second;
    EXPECT_EQ(mode_name(second.mode()), std::string(mode_name(first.mode())));
    RunGroup one;
    RunGroup two;
    std::string error;
    EXPECT_TRUE(one.make(first, "run-0", {64 * mib, 8}, error)) << error;
    EXPECT_TRUE(two.make(second, "run-0", {64 * mib, 8}, error)) << error;
    two.remove();
    {
        const Container inner; // as run_all's own, made and gone while the first lives
    }
    EXPECT_TRUE(two.make(first, "run-1", {64 * mib, 8}, error))
        << "the first's cgroups outlive the inner one: " << error;
    // One taken over with a lower limit than the new one (memory + swap above memory alone).
    RunGroup low;
    RunGroup high;
    EXPECT_TRUE(low.make(first, "run-2", {8 * mib, 8}, error)) << error;
    EXPECT_TRUE(high.make(second, "run-2", {256 * mib, 8}, error)) << error;
}

} // namespace
} // namespace dravochk::run
