/*
 * Holds the table of judge systems a package can be made for, and turns an entry of it into the
 * package's files. A caller finds an entry by name and passes it to `package_files`, which runs
 * the entry's own writer and then adds the statement as PDF or HTML according to the entry's
 * paths. What differs between systems is thus mostly data in the table, while the statement logic
 * is common to them. Limits that one system sets by default are checked apart, as warnings that do
 * not stop the writing.
 */
#include "kit/formats.hpp"

#include <algorithm>

#include "kit/statement.hpp"

namespace dravochk {

// The table is built on the first call and kept for the rest of the program, so references and
// pointers to its entries stay valid. Its order is the order in which `package_format_names` lists
// the names. An empty PDF or HTML path means that `package_files` has no such path to write to.
const std::vector<PackageFormat>& package_formats() {
    using Target = PackageFormat::Target;
    using Built = PackageFormat::Built;
    // What problemtools' metadata.py and DOMjudge's ImportProblemService read of problem.yaml.
    const PackageFormat::File kattis_yaml = {
        "problem.yaml", {"name", "uuid", "author", "source", "license", "limits", "validation"}};
    // Each entry: name, system; target, built program; whether the system takes the short name
    // from the target's name, and whether the solutions go in with their verdicts; the PDF's and
    // the HTML's paths; the files and keys read; the writer, the warnings.
    // One line a group of fields reads better than clang-format's one line a field.
    // clang-format off
    static const std::vector<PackageFormat> formats = {
        {"kattis", "problemtools",
         Target::folder, Built::kattis_validator, true, true,
         "", "",
         {kattis_yaml,
          {".timelimit", {}},
          {"problem_statement/problem.en.tex", {}},
          {"input_validators/dravochk-validate.cpp", {}},
          {"output_validators/dravochk/run", {}}},
         kattis_package, nullptr},
        {"domjudge", "DOMjudge",
         Target::zip, Built::kattis_validator, true, true,
         "problem_statement/problem.pdf", "problem_statement/problem.html",
         {kattis_yaml, {".timelimit", {}}, {"output_validators/dravochk/run", {}}},
         domjudge_package, nullptr},
        {"cms", "CMS",
         Target::folder, Built::cms_checker, false, false,
         "statement/statement.pdf", "",
         // cmscontrib/loaders/italy_yaml.py
         {{"task.yaml",
           {"name", "title", "time_limit", "memory_limit", "infile", "outfile", "n_input",
            "primary_language", "token_mode", "score_mode", "public_testcases", "score_type",
            "score_type_parameters"}},
          {"check/checker", {}}},
         cms_package, nullptr},
        {"dmoj", "DMOJ",
         Target::folder, Built::none, false, false,
         "statement.pdf", "statement.html",
         // dmoj/problem.py
         {{"init.yml", {"test_cases", "checker"}}, {"dravochk-testlib.cpp", {}}},
         dmoj_package, nullptr},
        {"hydro", "Hydro",
         Target::folder, Built::none, false, false,
         "", "",
         // hydrooj's problem import; hydrojudge's cases.ts reads config.yaml
         {{"problem.yaml", {"title", "tag"}},
          {"problem.md", {}},
          {"testdata/config.yaml", {"type", "time", "memory", "checker_type", "checker", "subtasks"}},
          {"testdata/dravochk-testlib.cc.cc17o2", {}}},
         hydro_package, hydro_warnings},
    };
    // clang-format on
    return formats;
}

// The name must match exactly, case included; an unknown one gives null, which the caller has to
// test. The pointer leads into the static table, so it is not to be freed.
const PackageFormat* find_package_format(std::string_view name) {
    const auto& formats = package_formats();
    const auto found =
        std::find_if(formats.begin(), formats.end(),
                     [&](const PackageFormat& format) { return format.name == name; });
    return found == formats.end() ? nullptr : &*found;
}

std::string package_format_names() {
    const auto& formats = package_formats();
    std::string out;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // The separator goes before each name but the first, with "or" before the last: kattis,
        // domjudge, cms, dmoj or hydro.
        out += i == 0 ? "" : i + 1 == formats.size() ? " or " : ", ";
        out += formats[i].name;
    }
    return out;
}

std::vector<PackageFile> package_files(const PackageFormat& format, const PackageParts& parts,
                                       const TestSet& tests, const PackageOptions& options) {
    std::vector<PackageFile> files = format.write(parts, tests, options);
    // A PDF needs both a path in the format and bytes in the parts; with either one empty it is
    // left out without an error.
    const bool typeset = !format.pdf.empty() && !parts.statement_pdf.empty();
    if (typeset) {
        files.push_back({std::string(format.pdf), parts.statement_pdf, false});
    }
    std::string html(format.html);
    // Stands in for a PDF that could not be added, when the format names no HTML path: for cms,
    // statement/statement.pdf becomes statement/statement.html. A format with neither path, such
    // as kattis or hydro, gets no statement file from this function.
    if (html.empty() && !format.pdf.empty() && !typeset) {
        html = std::string(format.pdf.substr(0, format.pdf.rfind('.'))) + ".html";
    }
    if (!html.empty()) {
        files.push_back({html, statement_html(package_statement(tests, options)), false});
    }
    return files;
}

// The two checks are independent, so the result may hold none, one or both warnings. The
// comparisons are strict: exactly 512 MiB, or exactly 60000 ms in all, gives no warning.
std::vector<std::string> hydro_warnings(const TestSet& tests, const PackageOptions& options) {
    constexpr std::uint32_t memory_max_mib = 512;
    constexpr std::uint64_t total_time_limit_ms = 60000;
    std::vector<std::string> out;
    if (options.memory_mib > memory_max_mib) {
        out.push_back("Hydro's judge refuses a memory limit above its memoryMax, " +
                      std::to_string(memory_max_mib) +
                      " MiB by default: " + std::to_string(options.memory_mib) +
                      " MiB is judged only where memoryMax is raised");
    }
    // Widened to 64 bits before multiplying, so that a long limit times many tests does not wrap
    // round to a small total and miss the warning. At 2000 ms, 30 tests make 60000 and pass, while
    // 31 make 62000 and warn.
    const std::uint64_t total = std::uint64_t{options.time_limit_ms} * tests.tests.size();
    if (total > total_time_limit_ms) {
        // The total is capped at UINT32_MAX before it is narrowed for `decimal_seconds`, since a
        // plain cast would keep just the low 32 bits and could show a small number. The cap
        // affects the message alone; the comparison above uses the full total.
        out.push_back("Hydro's judge refuses tests whose time limits add up to more than its "
                      "total_time_limit, " +
                      decimal_seconds(static_cast<std::uint32_t>(total_time_limit_ms)) +
                      " s by default: " + std::to_string(tests.tests.size()) + " tests of " +
                      decimal_seconds(options.time_limit_ms) + " s are " +
                      decimal_seconds(
                          static_cast<std::uint32_t>(std::min<std::uint64_t>(total, UINT32_MAX))) +
                      " s, judged only where total_time_limit is raised");
    }
    return out;
}

} // namespace dravochk
