/*
 * Puts the texts made by command_line on the console, requested ones on standard output and
 * refusals on standard error, and returns the status for the caller to pass on.
 */
#include "cli/console.hpp"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace dravochk::cli {

int answer(const Help& help, Parsed::Request request, int fault) {
    const std::string text =
        request == Parsed::Request::version ? version_text(help) : help_text(help);
    // Cleared so that an older error is not reported as this one. The flush belongs to the test,
    // since buffered text may fail only when it is written out.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
        std::fflush(stdout) == 0) {
        return 0;
    }
    const int error = errno;
    (void)std::fprintf(stderr, "%s: cannot write to standard output: %s\n", help.program.c_str(),
                       error != 0 ? std::generic_category().message(error).c_str() : "write error");
    return fault;
}

int refuse(const Help& help, const std::string& problem, int fault,
           const std::string& problem_prefix, const std::string& usage_prefix) {
    std::string text = problem.empty() ? "" : problem_prefix + problem + "\n";
    const std::string usage = usage_lines(help);
    std::size_t at = 0;
    // usage_lines ends each line with a line feed, so the find below cannot miss.
    while (at < usage.size()) {
        const std::size_t end = usage.find('\n', at) + 1;
        text += usage_prefix + usage.substr(at, end - at);
        at = end;
    }
    text += usage_prefix + try_help(help);
    (void)std::fputs(text.c_str(), stderr);
    return fault;
}

} // namespace dravochk::cli
