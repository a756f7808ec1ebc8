// dravochk-validate [CONSTRAINT...] < TASK_FILE: an input validator in the Kattis / DOMjudge
// convention. Exit status 42 when the task file is valid, 43 when it is not, with the reason and
// its byte offset on standard error; 1 when a constraint argument is malformed.
//
// A valid file is exactly one line of four canonical integers "S X Y Z", a task the checker can
// judge, each value within its constraint: S=LO..HI, X=LO..HI, Y=LO..HI, Z=LO..HI (inclusive).

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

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
    dravochk::Constraints constraints;
    for (int i = 1; i < argc; ++i) {
        if (const auto problem = dravochk::add_constraint(constraints, argv[i])) {
            (void)std::fprintf(stderr, "dravochk-validate: %s\n", problem->c_str());
            return status_usage;
        }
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
