// The checker's streams: a verdict line that cannot be written, and answers far larger than
// memory, on a FIFO and in a file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>

#include "cli/harness.hpp"
#include "support/files.hpp"

namespace dravochk::test {
namespace {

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

} // namespace
} // namespace dravochk::test
