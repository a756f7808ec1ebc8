// dravochk-package FORMAT OUT [OPTION...] [CONSTRAINT...]: writes a whole problem package for
// one judging system: the generated tests with their answers, the checker as that system runs
// it, the statement and, for Kattis and DOMjudge, the validators and the solutions with the
// verdicts they must get. FORMAT and OUT:
//   kattis DIR       problemtools / Kattis
//   domjudge FILE    a zip for DOMjudge's problem import (FILE's name is the short name)
//   cms DIR          CMS's cmsImportTask
//   dmoj DIR         a DMOJ judge-server problem folder
//   hydro DIR        a folder for Hydro's problem import (zip its contents)
// A DIR must be empty or absent, and is claimed for the write: a second run on it at the same
// time fails. A FILE that is there already is replaced only with --force. Nothing is left behind
// when writing fails: the package is written beside OUT under another name and renamed into
// place once whole.
//
// The built validators come from beside this program: `dravochk-kattis` becomes the Kattis
// output validator's `run` and `dravochk-cms` the CMS checker. Installed together, or taken
// from the same build folder, they are the very programs built with it. The help, with every
// option, is cli::package_help().

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "cli/console.hpp"
#include "cli/programs.hpp"
#include "embedded.hpp"
#include "io/files.hpp"
#include "io/process.hpp"
#include "io/typeset.hpp"
#include "kit/escape.hpp"
#include "kit/formats.hpp"
#include "kit/package.hpp"
#include "kit/zip.hpp"
#include "write/folder.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int status_fault = 1;

int usage(const std::string& problem) {
    return dravochk::cli::refuse(dravochk::cli::package_help(), problem, status_fault,
                                 "dravochk-package: ", "");
}

// This program's own file, to find its sibling programs by.
fs::path own_path(const char* argv0) {
#ifdef _WIN32
    std::wstring buffer(32768, L'\0');
    const DWORD size =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (size > 0 && size < buffer.size()) {
        buffer.resize(size);
        return fs::path(buffer);
    }
#else
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        return self;
    }
#endif
    return {argv0};
}

// The file's bytes; nothing, with errno telling why, when it cannot be read.
std::optional<std::string> read_whole(const fs::path& path) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes.str();
}

std::string_view embedded(const std::vector<dravochk::EmbeddedFile>& files, std::string_view name) {
    const auto found =
        std::find_if(files.begin(), files.end(),
                     [&](const dravochk::EmbeddedFile& f) { return f.name == name; });
    return found == files.end() ? std::string_view() : found->bytes;
}

// The command line, read in one place: the format, where it goes and what it holds.
struct Request {
    const dravochk::PackageFormat* format = nullptr;
    fs::path out;
    bool force = false; // a zip that is there already is replaced
    dravochk::PackageOptions options;
};

std::optional<std::string> parse_arguments(const dravochk::cli::Parsed& parsed, Request& request) {
    if (parsed.operands.size() < 2) {
        return "a format and where to write it are needed";
    }
    request.format = dravochk::find_package_format(parsed.operands[0]);
    if (request.format == nullptr) {
        return "the format is " + dravochk::package_format_names();
    }
    request.out = parsed.operands[1];
    dravochk::PackageOptions& options = request.options;
    for (const dravochk::cli::Parsed::Given& given : parsed.options) {
        const std::string& arg = given.name;
        const std::string& value = given.value;
        if (arg == "--seed") {
            const auto seed = dravochk::parse_seed(value);
            if (!seed) {
                return dravochk::seed_fault(arg, value);
            }
            options.seed = *seed;
        } else if (arg == "--time-limit") {
            const auto ms = dravochk::parse_time_limit(value);
            if (!ms) {
                return dravochk::time_limit_fault(arg, value);
            }
            options.time_limit_ms = *ms;
        } else if (arg == "--memory") {
            const auto mib = dravochk::parse_memory(value);
            if (!mib) {
                return dravochk::memory_fault(arg, value);
            }
            options.memory_mib = *mib;
        } else if (arg == "--author" || arg == "--source") {
            if (const auto problem = dravochk::credit_problem(value)) {
                return arg + " " + *problem + ": it takes one line of UTF-8 text";
            }
            (arg == "--author" ? options.credits.author : options.credits.source) = value;
        } else if (arg == "--force") {
            request.force = true;
        } else if (arg == "--license") {
            const auto& known = dravochk::known_licenses();
            if (std::find(known.begin(), known.end(), value) == known.end()) {
                return "the licence is one of: unknown, public domain, cc0, cc by, cc by-sa, "
                       "educational, permission";
            }
            options.credits.license = value;
        }
    }
    const std::vector<std::string> constraints(parsed.operands.begin() + 2, parsed.operands.end());
    if (const auto problem = dravochk::add_constraints(options.constraints, constraints)) {
        return *problem;
    }
    options.flags.insert(options.flags.end(), constraints.begin(), constraints.end());
    const std::string& license = options.credits.license;
    if (!license.empty() && license != "unknown" && license != "public domain" &&
        options.credits.author.empty() && options.credits.source.empty()) {
        // problemtools refuses such a problem.yaml: someone must hold the rights.
        return "--license " + license + " needs --author or --source";
    }
    return std::nullopt;
}

// problemtools and DOMjudge take the problem's short name from the folder's or zip's name.
void warn_about_name(const Request& request) {
    std::string name = (request.out.filename().empty() ? request.out.parent_path() : request.out)
                           .filename()
                           .string();
    if (request.format->target == dravochk::PackageFormat::Target::zip && name.size() > 4 &&
        name.compare(name.size() - 4, 4, ".zip") == 0) {
        name.resize(name.size() - 4);
    }
    const bool short_name = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
    if (request.format->short_name && !short_name) {
        (void)std::fprintf(stderr,
                           "dravochk-package: note: %s takes the short name \"%s\" from this "
                           "name, and wants it to be lower-case letters and digits only\n",
                           std::string(request.format->system).c_str(), name.c_str());
    }
}

// The statement typeset by TeX from the body the Kattis package carries; empty, and said why,
// when it cannot be: the package then has the HTML statement in its place.
std::string typeset_statement(const dravochk::PackageFormat& format, const dravochk::TestSet& tests,
                              const dravochk::PackageOptions& options) {
    const dravochk::Statement statement = dravochk::package_statement(tests, options);
    const std::string body = "problem.en.tex";
    const std::string cls = std::string(dravochk::statement_class_name) + ".cls";
    const dravochk::Typeset made =
        dravochk::typeset_pdf({{body, dravochk::statement_tex(statement)},
                               {cls, dravochk::statement_class()},
                               {"statement.tex", dravochk::statement_document(statement, body)}},
                              "statement.tex");
    if (made.pdf.empty()) {
        (void)std::fprintf(stderr,
                           "dravochk-package: no PDF statement: %s; the HTML statement is written "
                           "instead (lualatex comes with TeX Live and MiKTeX; Debian's packages: "
                           "texlive-luatex, texlive-latex-recommended, fonts-lmodern)\n",
                           made.problem.c_str());
        if (format.html.empty()) {
            (void)std::fprintf(stderr, "dravochk-package: note: %s reads only %s\n",
                               std::string(format.system).c_str(), std::string(format.pdf).c_str());
        }
    }
    for (const std::string& missing : made.missing) {
        (void)std::fprintf(stderr,
                           "dravochk-package: warning: no font on this machine has %s: the PDF "
                           "leaves it out\n",
                           missing.c_str());
    }
    return made.pdf;
}

} // namespace

int main(int argc, char** argv) {
    dravochk::prepare_process(); // what cannot be written is reported, never a death by signal
    namespace cli = dravochk::cli;
    const cli::Help help = cli::package_help();
    const cli::Parsed parsed = cli::parse(help, cli::arguments(argc, argv));
    if (parsed.request == cli::Parsed::Request::fault) {
        return usage(parsed.fault);
    }
    if (parsed.request != cli::Parsed::Request::run) {
        return cli::answer(help, parsed.request, status_fault);
    }
    Request request;
    if (const auto problem = parse_arguments(parsed, request)) {
        return usage(*problem);
    }
    const dravochk::PackageFormat& format = *request.format;
    using Built = dravochk::PackageFormat::Built;
    const fs::path& out = request.out;
    const dravochk::PackageOptions& options = request.options;

    const std::vector<dravochk::EmbeddedFile> files = dravochk::embedded_files();
    dravochk::PackageParts parts;
    parts.kattis_build = embedded(files, "kattis-build");
    parts.kattis_source = embedded(files, "dravochk-kattis.cpp");
    parts.testlib_source = embedded(files, "dravochk-testlib.cpp");
    parts.validator_source = embedded(files, "dravochk-validate.cpp");
    for (const dravochk::EmbeddedFile& file : files) {
        const std::string_view name = file.name;
        const std::string_view prefix = "submissions/";
        if (name.substr(0, prefix.size()) == prefix) {
            const std::string_view rest = name.substr(prefix.size());
            const std::size_t slash = rest.find('/');
            parts.submissions.push_back({std::string(rest.substr(slash + 1)),
                                         std::string(rest.substr(0, slash)),
                                         std::string(file.bytes)});
        }
    }
#ifdef _WIN32
    const std::string exe = ".exe";
#else
    const std::string exe;
#endif
    // The built programs that go into the package, from beside this one.
    if (format.built != Built::none) {
        const bool kattis_like = format.built == Built::kattis_validator;
        const std::string sibling = kattis_like ? "dravochk-kattis" : "dravochk-cms";
        const fs::path program = own_path(argv[0]).parent_path() / (sibling + exe);
        const std::optional<std::string> built = read_whole(program);
        if (!built) {
            const int error = errno;
            (void)std::fprintf(
                stderr, "dravochk-package: cannot read %s, which goes into the package: %s\n",
                program.string().c_str(), dravochk::error_text(error, "unknown error").c_str());
            return status_fault;
        }
        (kattis_like ? parts.kattis_program : parts.cms_checker) = *built;
    }

    // Into an empty folder only: files of an earlier package would become part of this one. A
    // folder that holds something, or a zip that is there, is refused now, before the work; the
    // folder is claimed when it is written.
    std::error_code error;
    if (format.target == dravochk::PackageFormat::Target::zip) {
        if (!request.force && fs::exists(fs::symlink_status(out, error))) {
            return usage(out.string() + " exists already: --force replaces it");
        }
    } else if (const std::string problem = dravochk::folder_refusal(out); !problem.empty()) {
        return usage(problem);
    }
    warn_about_name(request);
    const dravochk::TestSet tests = dravochk::generate_tests(options.seed, options.constraints);
    if (tests.tests.empty()) {
        return usage("the constraints leave no task the checker can judge");
    }
    for (const dravochk::GeneratedTest& test : tests.tests) {
        if (test.plain) {
            (void)std::fprintf(stderr,
                               "dravochk-package: no room within the constraints for %s: a plain "
                               "draw instead\n",
                               test.name.c_str() + std::string_view("plain-").size());
        }
    }
    for (const std::string& kind : tests.skipped) {
        (void)std::fprintf(stderr,
                           "dravochk-package: no room within the constraints for %s, and no task "
                           "left that is not already in the set: left out\n",
                           kind.c_str());
    }
    for (const std::string& what : tests.uncovered) {
        (void)std::fprintf(stderr,
                           "dravochk-package: no test has %s: covering tests left out to stay "
                           "within %zu tests\n",
                           what.c_str(), dravochk::most_tests);
    }
    if (!options.flags.empty() && format.submissions) {
        // The wrong solutions are proven wrong on the whole range (the kill matrix); within
        // narrower limits some of their mistakes cannot show, and a package that promised their
        // verdicts would fail its own verification.
        parts.submissions.erase(std::remove_if(parts.submissions.begin(), parts.submissions.end(),
                                               [](const dravochk::Submission& submission) {
                                                   return submission.kind != "accepted";
                                               }),
                                parts.submissions.end());
        (void)std::fputs("dravochk-package: with constraints, only the accepted solution is "
                         "included: the wrong ones are proven wrong on the whole range only\n",
                         stderr);
    }
    if (format.warnings != nullptr) {
        for (const std::string& warning : format.warnings(tests, options)) {
            (void)std::fprintf(stderr, "dravochk-package: warning: %s\n", warning.c_str());
        }
    }
    if (!format.pdf.empty()) {
        parts.statement_pdf = typeset_statement(format, tests, options);
    }
    const std::vector<dravochk::PackageFile> package =
        dravochk::package_files(format, parts, tests, options);
    const std::string problem =
        format.target == dravochk::PackageFormat::Target::zip
            ? dravochk::write_whole_file(out, dravochk::zip_archive(package), request.force)
            : dravochk::write_folder(out, package);
    if (!problem.empty()) {
        (void)std::fprintf(stderr, "dravochk-package: %s\n", problem.c_str());
        return status_fault;
    }
    return 0;
}
