// dravochk-validate [CONSTRAINT...] < TASK_FILE: an input validator in the Kattis / DOMjudge
// convention. Exit status 42 when the task file is valid, 43 when it is not, with the reason and
// its byte offset on standard error; 1 when a constraint argument is malformed.
//
// A valid file is exactly one line of four canonical integers "S X Y Z", a task the checker can
// judge, each value within its constraint: S=LO..HI, X=LO..HI, Y=LO..HI, Z=LO..HI (inclusive).

#include <array>
#include <cstdio>

#include "io/process.hpp"
#include "kit/validate.hpp"

namespace {

constexpr int status_valid = 42;
constexpr int status_invalid = 43;
constexpr int status_usage = 1;

} // namespace

int main(int argc, char** argv) {
    dravochk::prepare_process(); // what cannot be written is reported, never a death by signal
    dravochk::Constraints constraints;
    for (int i = 1; i < argc; ++i) {
        if (const auto problem = dravochk::add_constraint(constraints, argv[i])) {
            (void)std::fprintf(stderr, "dravochk-validate: %s\n", problem->c_str());
            return status_usage;
        }
    }
    dravochk::StrictTaskReader reader(constraints);
    // A valid file is under 50 bytes, and reading stops at the first fault: a small buffer does.
    std::array<unsigned char, 512> buffer{};
    while (!reader.done()) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), stdin);
        reader.feed(buffer.data(), got);
        if (got < buffer.size()) {
            if (std::ferror(stdin) != 0) {
                (void)std::fputs("dravochk-validate: read error on standard input\n", stderr);
                return status_usage;
            }
            if (std::feof(stdin) != 0) {
                break;
            }
        }
    }
    const dravochk::Validation result = reader.finish();
    if (!result.valid) {
        (void)std::fprintf(stderr, "invalid task at byte %llu: %s\n",
                           static_cast<unsigned long long>(result.offset), result.reason.c_str());
        return status_invalid;
    }
    return status_valid;
}
