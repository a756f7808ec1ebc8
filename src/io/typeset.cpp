#include "io/typeset.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace dravochk {
namespace {

constexpr const char* engine = "lualatex";

#ifndef _WIN32
namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// TeX's first error of its log ("! LaTeX Error: ..."), with the line it names after it.
std::string first_error(const std::string& log) {
    const std::size_t at = log.find("\n! ");
    if (at == std::string::npos) {
        return "no error in its log";
    }
    std::string text = log.substr(at + 3, log.find('\n', at + 3) - at - 3);
    const std::size_t line = log.find("\nl.", at);
    if (line != std::string::npos) {
        text += " (" + log.substr(line + 1, log.find('\n', line + 1) - line - 1) + ")";
    }
    return text;
}

std::vector<std::string> missing_characters(const std::string& log) {
    std::vector<std::string> out;
    const std::string mark = "Missing character: There is no ";
    for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at)) {
        at += mark.size();
        const std::size_t end = log.find(" in font", at);
        std::string name = log.substr(at, end == std::string::npos ? 0 : end - at);
        if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end()) {
            out.push_back(name);
        }
    }
    return out;
}
#endif

} // namespace

Typeset typeset_pdf(const std::vector<std::pair<std::string, std::string>>& files,
                    const std::string& main) {
    Typeset result;
#ifdef _WIN32
    (void)files;
    (void)main;
    result.problem = std::string(engine) + " is not run on Windows";
#else
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "dravochk-tex-XXXXXX").string();
    if (error || mkdtemp(pattern.data()) == nullptr) {
        result.problem = "no folder to typeset in";
        return result;
    }
    const fs::path folder = pattern;
    for (const auto& [name, bytes] : files) {
        std::ofstream out(folder / name, std::ios::binary);
        out << bytes;
        if (!out.flush()) {
            result.problem = "cannot write " + (folder / name).string();
        }
    }
    const fs::path stem = folder / fs::path(main).stem();
    const pid_t pid = result.problem.empty() ? fork() : -1;
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open((folder / "tex.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0 ||
            chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        std::string name = engine;
        std::string batch = "--interaction=nonstopmode";
        std::string halt = "--halt-on-error";
        std::string no_shell = "--no-shell-escape";
        std::string file = main;
        std::array<char*, 6> argv = {name.data(),     batch.data(), halt.data(),
                                     no_shell.data(), file.data(),  nullptr};
        execvp(engine, argv.data());
        _exit(127);
    }
    int status = 0;
    const bool waited = pid > 0 && waitpid(pid, &status, 0) == pid;
    const std::string log = read_text(stem.string() + ".log");
    if (!result.problem.empty()) {
        // said above
    } else if (!waited) {
        result.problem = std::string("cannot start ") + engine;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 127 && log.empty()) {
        result.problem = std::string(engine) + " was not found";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.problem = std::string(engine) + " failed: " + first_error(log);
    } else {
        result.pdf = read_text(stem.string() + ".pdf");
        result.missing = missing_characters(log);
        if (result.pdf.empty()) {
            result.problem = std::string(engine) + " made no PDF";
        }
    }
    fs::remove_all(folder, error);
#endif
    return result;
}

} // namespace dravochk
