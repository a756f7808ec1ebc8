// dravochk-solve [TASK_FILE]: writes an accepted answer to the task in TASK_FILE (standard input
// when none is named, or `-`), "NX NY NZ R" and a line end: the counts that leave the least
// remainder. This is what a judge stores as the answer file. The task is read exactly as the
// checker reads it; a task the checker would call broken gets the reason on standard error and
// exit status 1. The help is cli::solve_help().

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/console.hpp"
#include "cli/programs.hpp"
#include "core/explain.hpp"
#include "io/files.hpp"
#include "io/process.hpp"
#include "kit/generate.hpp"

namespace {

constexpr int status_fault = 1;

} // namespace

int main(int argc, char** argv) {
    dravochk::prepare_process(); // what cannot be written is reported, never a death by signal
    namespace cli = dravochk::cli;
    const cli::Help help = cli::solve_help();
    const cli::Parsed parsed = cli::parse(help, cli::arguments(argc, argv));
    if (parsed.request == cli::Parsed::Request::fault) {
        return cli::refuse(help, parsed.fault, status_fault, "dravochk-solve: ", "");
    }
    if (parsed.request != cli::Parsed::Request::run) {
        return cli::answer(help, parsed.request, status_fault);
    }
    if (parsed.operands.size() > 1) {
        return cli::refuse(help, "one task file at most", status_fault, "dravochk-solve: ", "");
    }
    const bool from_stdin = parsed.operands.empty() || parsed.operands[0] == "-";
    const std::string name = from_stdin ? "standard input" : parsed.operands[0];
    std::FILE* file = from_stdin ? stdin : std::fopen(name.c_str(), "rb");
    if (file == nullptr) {
        const int error = errno;
        (void)std::fprintf(stderr, "dravochk-solve: cannot open %s: %s\n", name.c_str(),
                           dravochk::error_text(error, "unknown error").c_str());
        return status_fault;
    }
    errno = 0;
    const dravochk::ReadResult task = dravochk::read_stream(file);
    if (task.error == dravochk::ReadError::read_failed) {
        const int error = errno;
        (void)std::fprintf(stderr, "dravochk-solve: cannot read %s: %s\n", name.c_str(),
                           dravochk::error_text(error, "read error").c_str());
        return status_fault;
    }
    const std::optional<std::array<std::int32_t, 4>> answer =
        task.ok() ? dravochk::reference_answer(task.values) : std::nullopt;
    if (!answer) {
        const dravochk::Explanation why = dravochk::explain(
            task, dravochk::ReadResult::failure(dravochk::ReadError::end_of_input));
        (void)std::fprintf(stderr, "dravochk-solve: %s: %s\n", name.c_str(), why.message.c_str());
        return status_fault;
    }
    const std::string line = dravochk::canonical_line(*answer);
    errno = 0;
    if (std::fputs(line.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        const int error = errno;
        (void)std::fprintf(stderr, "dravochk-solve: cannot write the answer: %s\n",
                           dravochk::error_text(error, "write error").c_str());
        return status_fault;
    }
    return 0;
}
