// dravochk-solve [TASK_FILE]: writes an accepted answer to the task in TASK_FILE (standard input
// when none is named), "NX NY NZ R" and a line end: the counts that leave the least remainder.
// This is what a judge stores as the answer file. The task is read exactly as the checker reads
// it; a task the checker would call broken gets the reason on standard error and exit status 1.

#include <cstdio>
#include <optional>

#include "core/explain.hpp"
#include "io/files.hpp"
#include "io/process.hpp"
#include "kit/generate.hpp"

int main(int argc, char** argv) {
    dravochk::prepare_process(); // what cannot be written is reported, never a death by signal
    if (argc > 2) {
        (void)std::fputs("usage: dravochk-solve [TASK_FILE]\n", stderr);
        return 1;
    }
    const dravochk::ReadResult task =
        argc == 2 ? dravochk::read_file(argv[1]) : dravochk::read_stream(stdin);
    const std::optional<std::array<std::int32_t, 4>> answer =
        task.ok() ? dravochk::reference_answer(task.values) : std::nullopt;
    if (!answer) {
        const dravochk::Explanation why = dravochk::explain(
            task, dravochk::ReadResult::failure(dravochk::ReadError::end_of_input));
        (void)std::fprintf(stderr, "dravochk-solve: %s\n", why.message.c_str());
        return 1;
    }
    const std::string line = dravochk::canonical_line(*answer);
    if (std::fputs(line.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        (void)std::fputs("dravochk-solve: cannot write the answer\n", stderr);
        return 1;
    }
    return 0;
}
