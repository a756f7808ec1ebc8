#include "frontends/frontend.hpp"

#include "cli/console.hpp"
#include "io/files.hpp"

namespace dravochk::frontends {
namespace {

int refuse(const Frontend& frontend, const cli::Help& help, const Refusal& refusal) {
    const int status = frontend.statuses.judge_error;
    if (!refusal.usage) {
        (void)std::fprintf(stderr, "%s%s\n", frontend.prefix, refusal.problem.c_str());
        return status;
    }
    return cli::refuse(help, refusal.problem, status, frontend.prefix, frontend.prefix);
}

// The answer as the system hands it over. On standard input, a read that fails is the
// machine's doing (a descriptor left closed or opened for writing only, a device that fails):
// whatever the solver wrote never reached the checker, so there is nothing to blame it for.
ReadResult read_answer(const Layout& layout, const std::vector<std::string>& files) {
    if (layout.answer_from == AnswerSource::argument) {
        return read_file(files[layout.answer].c_str());
    }
    ReadResult answer = read_stream(stdin);
    if (answer.error == ReadError::read_failed || answer.error == ReadError::cannot_open) {
        answer.error = ReadError::system_fault;
    }
    return answer;
}

} // namespace

bool tell(const std::string& text) {
    return std::fprintf(stderr, "%s\n", text.c_str()) >= 0 && std::fflush(stderr) == 0;
}

int run(const Frontend& frontend, int argc, char** argv) {
    const cli::Help help = frontend.help();
    std::vector<std::string_view> args = cli::arguments(argc, argv);
    if (const auto request = cli::sole_request(args); request != cli::Parsed::Request::run) {
        return cli::answer(help, request, frontend.statuses.judge_error);
    }
    if (frontend.take != nullptr) {
        if (const Refusal refusal = frontend.take(args); refusal.refused) {
            return refuse(frontend, help, refusal);
        }
    }
    const Layout& layout = frontend.layout;
    if (const std::string_view option = cli::option_among_files(args, layout.files);
        !option.empty()) {
        return refuse(frontend, help, {true, "unknown option " + std::string(option), true});
    }
    if (args.size() < layout.least || args.size() > layout.most) {
        return refuse(frontend, help, {true, "", true});
    }
    if (frontend.check != nullptr) {
        if (const Refusal refusal = frontend.check(args); refusal.refused) {
            return refuse(frontend, help, refusal);
        }
    }
    const std::vector<std::string> files(args.begin(), args.end());
    // The task first: a broken task is reported before anything about the answer.
    const ReadResult task = read_file(files[layout.task].c_str());
    const ReadResult answer = read_answer(layout, files);
    return frontend.report(frontend, explain(task, answer), args);
}

} // namespace dravochk::frontends
