// dravochk-validate [CONSTRAINT...] < TASK_FILE: an input validator in the Kattis / DOMjudge
// convention. Exit status 42 when the task file is valid, 43 when it is not, with the reason and
// its byte offset on standard error; 1 when an argument is wrong or standard input cannot be read.
// The help is cli::validate_help().
//
// A valid file is exactly one line of four canonical integers "S X Y Z", a task the checker can
// judge, each value within its constraint: S=LO..HI, X=LO..HI, Y=LO..HI, Z=LO..HI (inclusive).

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "cli/console.hpp"
#include "cli/programs.hpp"
#include "io/files.hpp"
#include "io/process.hpp"
#include "kit/validate.hpp"

namespace {

constexpr int status_valid = 42;
constexpr int status_invalid = 43;
constexpr int status_usage = 1;

// Memory that runs out is the machine's fault, not a file's: a judge error, said and ended here
// because nothing that needs more memory (an exception, a message) can be counted on.
[[noreturn]] void out_of_memory() {
    (void)std::fputs("dravochk-validate: out of memory\n", stderr);
    (void)std::fflush(stderr);
    std::_Exit(status_usage);
}

} // namespace

int main(int argc, char** argv) {
    dravochk::prepare_process(); // what cannot be written is reported, never a death by signal
    std::set_new_handler(out_of_memory);
    namespace cli = dravochk::cli;
    const cli::Help help = cli::validate_help();
    const cli::Parsed parsed = cli::parse(help, cli::arguments(argc, argv));
    if (parsed.request == cli::Parsed::Request::fault) {
        return cli::refuse(help, parsed.fault, status_usage, "dravochk-validate: ", "");
    }
    if (parsed.request != cli::Parsed::Request::run) {
        return cli::answer(help, parsed.request, status_usage);
    }
    dravochk::Constraints constraints;
    if (const auto problem = dravochk::add_constraints(constraints, parsed.operands)) {
        return cli::refuse(help, *problem, status_usage, "dravochk-validate: ", "");
    }
    dravochk::StrictTaskReader reader(constraints);
    // A valid file is under 50 bytes, and reading stops at the first fault: a small buffer does.
    // Each read takes what has arrived, so a fault is reported as soon as its byte is in, even
    // while the writer keeps its end open.
    std::array<unsigned char, 512> buffer{};
    while (!reader.done()) {
        const long got = dravochk::read_some(0, buffer.data(), buffer.size());
        if (got < 0) {
            (void)std::fprintf(stderr, "dravochk-validate: cannot read standard input: %s\n",
                               std::strerror(errno)); // NOLINT(concurrency-mt-unsafe)
            return status_usage;
        }
        if (got == 0) {
            break;
        }
        reader.feed(buffer.data(), static_cast<std::size_t>(got));
    }
    const dravochk::Validation result = reader.finish();
    if (!result.valid) {
        (void)std::fprintf(stderr, "invalid task at byte %llu: %s\n",
                           static_cast<unsigned long long>(result.offset), result.reason.c_str());
        return status_invalid;
    }
    return status_valid;
}
