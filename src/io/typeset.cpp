/*
 * Turns a set of in-memory files into a PDF by running the engine as a child process. The files go
 * into a new temporary folder, the child runs there and is waited for, and its exit status and log
 * decide between a PDF and a worded problem. Files are the only way results come back: the log
 * gives the first error and the missing characters, so both it and the PDF are read before the
 * folder is removed. Windows and POSIX differ just in making the folder and starting the child.
 */
#include "io/typeset.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace dravochk {
namespace {

namespace fs = std::filesystem;

constexpr const char* engine = "lualatex";
// With these the engine stops at an error instead of prompting for a correction.
constexpr std::array<const char*, 3> engine_flags = {"--interaction=nonstopmode", "--halt-on-error",
                                                     "--no-shell-escape"};

// A file that cannot be opened gives an empty string, which typeset_pdf relies on to notice a
// missing log or PDF.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// TeX's first error of its log ("! LaTeX Error: ..."), with the line it names after it.
std::string first_error(const std::string& log) {
    // The newline in the mark keeps a "! " in the middle of a line from matching. A log with "!
    // Undefined control sequence." and later "l.12 \foo" gives "Undefined control sequence. (l.12
    // \foo)".
    const std::size_t at = log.find("\n! ");
    if (at == std::string::npos) {
        return "no error in its log";
    }
    // When no newline follows, the count is so large that substr stops at the end of the log.
    std::string text = log.substr(at + 3, log.find('\n', at + 3) - at - 3);
    const std::size_t line = log.find("\nl.", at);
    if (line != std::string::npos) {
        text += " (" + log.substr(line + 1, log.find('\n', line + 1) - line - 1) + ")";
    }
    return text;
}

// Each name once, in the order first met: "Missing character: There is no Q in font cmr10!" gives
// "Q". A mark with no " in font" after it gives an empty name, which is dropped.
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

// How the engine's run ended.
struct Ended {
    // Starts as not_started, so a failure before the child exists needs no code of its own. On
    // POSIX a missing engine shows as exited with status 127 instead of not_found.
    enum class How { exited, not_found, not_started } how = How::not_started;
    unsigned long status = 0; // its exit status, when it exited
};

// A new empty folder of this process's own under the temporary folder; empty when none.
fs::path new_folder() {
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error) {
        return {};
    }
#ifdef _WIN32
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder =
            temporary / ("dravochk-tex-" + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(attempt));
        // False when the name is already taken, so the next number is tried.
        if (fs::create_directory(folder, error)) {
            return folder;
        }
    }
    return {};
#else
    std::string pattern = (temporary / "dravochk-tex-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a string of our own
    // that can be changed.
    return mkdtemp(pattern.data()) == nullptr ? fs::path() : fs::path(pattern);
#endif
}

// Runs the engine on `main` in `folder`, with nothing on standard input and its output in
// tex.out there.
Ended run_engine(const fs::path& folder, const std::string& main) {
    Ended ended;
#ifdef _WIN32
    std::wstring command = fs::path(engine).wstring();
    for (const char* flag : engine_flags) {
        command += L" " + fs::path(flag).wstring();
    }
    command += L" \"" + fs::path(main).wstring() + L"\"";
    // The child can use the two handles only if they are inheritable and CreateProcessW is told to
    // pass them on.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherit, OPEN_EXISTING, 0, nullptr);
    const HANDLE out = CreateFileW((folder / "tex.out").wstring().c_str(), GENERIC_WRITE, 0,
                                   &inherit, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = out;
    PROCESS_INFORMATION process{};
    const bool started =
        in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE &&
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                       folder.wstring().c_str(), &startup, &process) != 0;
    // Read before the handles are closed, since later calls may overwrite it; it counts only when
    // nothing was started.
    const DWORD error = GetLastError();
    if (started) {
        DWORD status = 0;
        if (WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(process.hProcess, &status) != 0) {
            ended.how = Ended::How::exited;
            ended.status = status;
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        ended.how = Ended::How::not_found;
    }
    for (const HANDLE handle : {in, out}) {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
#else
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open((folder / "tex.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The output is opened before chdir, so a relative folder path still means the same place.
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0 ||
            chdir(folder.c_str()) != 0) {
            // _exit, not exit: the child must not flush stdio buffers copied from the parent or
            // run its exit handlers.
            _exit(126);
        }
        std::vector<std::string> words = {engine};
        words.insert(words.end(), engine_flags.begin(), engine_flags.end());
        words.push_back(main);
        // The pointers lead into the strings of words, which must stay unchanged until execvp.
        std::vector<char*> argv(words.size() + 1, nullptr); // ending in a null pointer
        std::transform(words.begin(), words.end(), argv.begin(),
                       [](std::string& word) { return word.data(); });
        execvp(engine, argv.data());
        // Reached only when execvp fails, as on success it does not return.
        _exit(127);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        // 127 with no log: the child could not start the engine, for want of it on PATH.
        ended.how = Ended::How::exited;
        ended.status = static_cast<unsigned long>(WEXITSTATUS(status));
    }
#endif
    return ended;
}

} // namespace

// On return exactly one of pdf and problem is non-empty, so an empty problem means success.
Typeset typeset_pdf(const std::vector<std::pair<std::string, std::string>>& files,
                    const std::string& main) {
    Typeset result;
    const fs::path folder = new_folder();
    if (folder.empty()) {
        result.problem = "no folder to typeset in";
        return result;
    }
    for (const auto& [name, bytes] : files) {
        std::ofstream out(folder / name, std::ios::binary);
        out << bytes;
        // The stream buffers what it is given, so a full disk may show only at the flush. The
        // engine is not run once a write has failed.
        if (!out.flush()) {
            result.problem = "cannot write " + (folder / name).string();
        }
    }
    if (result.problem.empty()) {
        const Ended ended = run_engine(folder, main);
        // The extension is appended to the stem, not put in place of one: "a.b.tex" gives "a.b"
        // and then "a.b.log", where replacing would give "a.log".
        const fs::path stem = folder / fs::path(main).stem();
        const std::string log = read_text(stem.string() + ".log");
        if (ended.how == Ended::How::not_started) {
            // The order of these tests matters: status means something only once the run is known
            // to have exited. A 127 with a log is an ordinary failure, since the engine did run.
            result.problem = std::string("cannot start ") + engine;
        } else if (ended.how == Ended::How::not_found || (ended.status == 127 && log.empty())) {
            result.problem = std::string(engine) + " was not found";
        } else if (ended.status != 0) {
            result.problem = std::string(engine) + " failed: " + first_error(log);
        } else {
            result.pdf = read_text(stem.string() + ".pdf");
            result.missing = missing_characters(log);
            // A zero status does not prove there is a PDF: a document without pages makes none.
            if (result.pdf.empty()) {
                result.problem = std::string(engine) + " made no PDF";
            }
        }
    }
    // Failures to write or run come through here too, so the folder goes in those cases as well.
    // With an error code remove_all reports trouble without throwing, and a folder that stays
    // behind does not spoil the result.
    std::error_code error;
    fs::remove_all(folder, error);
    return result;
}

} // namespace dravochk
