/*
 * Turns a set of generated tests and the ready-made checker parts into the file lists of several
 * judge formats, each built in memory as paths, bytes and an executable flag. The builders walk
 * the tests in the order given and name them by position, so the test files and the configuration
 * entries that point to them agree only while both keep that order. Formats that score by points
 * take their groups from point_groups and use up its sizes as consecutive runs of tests.
 * Configuration is put together as text by YamlMap, which leaves quoting to its callers.
 */
#include "kit/package.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <numeric>

#include "kit/escape.hpp"

namespace dravochk {
namespace {

constexpr const char* title = "Spending the sum";

// `number` counts from 1, so 0 would wrap round to an index far outside the vector. Callers that
// hold a zero-based index pass i + 1.
std::string test_file_name(std::size_t number, const TestSet& tests) {
    return numbered_name(number, tests.tests.size(), tests.tests[number - 1].name);
}

// The separator depends on whether anything has been written yet, not on the position: {"", "a"}
// gives "a", while {"a", "", "b"} keeps two spaces between a and b.
std::string join(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) {
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

// A version-4 style uuid from the seed and flags: the same package gets the same one, packages
// generated differently get different ones.
std::string package_uuid(std::uint64_t seed, const std::vector<std::string>& flags) {
    // The flags are hashed as their joined text, so their order counts: the same flags given in
    // another order are a different string.
    const std::string all = join(flags);
    const std::uint64_t hash = // FNV-1a
        std::accumulate(all.begin(), all.end(), std::uint64_t{14695981039346656037U},
                        [](std::uint64_t h, char c) {
                            // Without the cast, a byte above 127 would be sign-extended where char
                            // is signed, and the uuid would differ between platforms. The product
                            // is meant to wrap at 64 bits.
                            return (h ^ static_cast<unsigned char>(c)) * 1099511628211U;
                        });
    Rng rng(seed ^ hash);
    // Bits 12 to 15 become 4, the version. They are the digit written at i = 12 below, where the
    // shift is 60 - 48 = 12. Drawing the two words in separate statements fixes which draw becomes
    // which half.
    const std::uint64_t high = (rng.next() & ~std::uint64_t{0xf000}) | 0x4000;
    // The top two bits become binary 10, the uuid variant, so the digit at i = 16 is 8, 9, a or b.
    const std::uint64_t low = (rng.next() & ~(std::uint64_t{3} << 62U)) | (std::uint64_t{2} << 62U);
    static constexpr std::string_view hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 32; ++i) {
        const std::uint64_t word = i < 16 ? high : low;
        // The highest four bits come first: the shift runs from 60 down to 0 for the 16 digits of
        // `high`, then again for those of `low`.
        const auto shift = static_cast<unsigned>(60 - 4 * (i % 16));
        out += hex[(word >> shift) & 0xfU];
        // Hyphens follow digits 8, 12, 16 and 20, which gives the 8-4-4-4-12 layout, 36 characters
        // in all.
        if (i == 7 || i == 11 || i == 15 || i == 19) {
            out += '-';
        }
    }
    return out;
}

// A YAML mapping put together key by key, each value already in YAML's form: a scalar, or a
// block that starts with a line end. A comment goes above the key that follows it.
class YamlMap {
  public:
    // Each line of `text` gets its own "# ". The loop runs while at <= size, so an empty text
    // still writes one bare comment line, and so does a line end at the very end of the text. On
    // the last line find returns npos, which min turns into the size; `at` then passes it and the
    // loop stops.
    YamlMap& comment(std::string_view text) {
        std::size_t at = 0;
        while (at <= text.size()) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            text_ += "# " + std::string(text.substr(at, end - at)) + "\n";
            at = end + 1;
        }
        return *this;
    }
    // The space after the colon is left out for an empty value or a block, so no line ends in a
    // stray space: "limits" with "\n  memory: 256" becomes "limits:" and an indented line below
    // it. Nothing is quoted here and a repeated key is written twice.
    YamlMap& set(std::string_view key, std::string_view value) {
        text_ += std::string(key) + ":" + (value.empty() || value[0] == '\n' ? "" : " ") +
                 std::string(value) + "\n";
        return *this;
    }
    // The reference lives no longer than the map. Calls on a temporary map, as in
    // YamlMap().set(...).text(), work because the text is copied into a PackageFile within the
    // same expression.
    [[nodiscard]] const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// A YAML flow mapping of plain scalars: {in: 01-a.in, out: 01-a.ans}.
std::string flow(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Keys and values go in as they are, so neither may hold a comma, a brace or anything else
    // YAML treats specially. A size of 1 means only the opening brace has been written; no entries
    // give "{}".
    std::string out = "{";
    for (const auto& [key, value] : entries) {
        out.append(out.size() == 1 ? "" : ", ").append(key).append(": ").append(value);
    }
    return out + "}";
}

// Passes the text through the same canonical_line as the test files, so a sample in the statement
// reads exactly like the files of that test.
std::vector<StatementSample> samples_of(const TestSet& tests) {
    std::vector<StatementSample> samples;
    for (const GeneratedTest& test : tests.tests) {
        if (test.sample) {
            samples.push_back({canonical_line(test.task), canonical_line(test.answer)});
        }
    }
    return samples;
}

} // namespace

// The one place where options become a statement, so the TeX in the Kattis package and the
// Markdown in the Hydro one describe the same problem. The limits go in as time first, then
// memory.
Statement package_statement(const TestSet& tests, const PackageOptions& options) {
    return problem_statement(options.constraints, samples_of(tests), options.credits,
                             {options.time_limit_ms, options.memory_mib});
}

namespace {

// The tests as .in/.ans pairs under `folder`, NN-name.
void add_tests(std::vector<PackageFile>& files, const TestSet& tests, const std::string& folder) {
    std::size_t number = 0;
    for (const GeneratedTest& test : tests.tests) {
        // The increment comes first because names count from 1. The DMOJ and Hydro configurations
        // rebuild these names from a zero-based index plus one and must arrive at the same text.
        const std::string base = folder + test_file_name(++number, tests);
        files.push_back({base + ".in", canonical_line(test.task), false});
        files.push_back({base + ".ans", canonical_line(test.answer), false});
    }
}

} // namespace

const std::vector<std::string>& known_licenses() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> licenses = {
        "unknown", "public domain", "cc0", "cc by", "cc by-sa", "educational", "permission"};
    return licenses;
}

// Three tests give (33, 1), (33, 1), (34, 1). With 250 tests there are 100 groups of one point
// each, the first 50 holding three tests and the other 50 two: 150 + 100 = 250.
std::vector<std::pair<std::uint32_t, std::size_t>> point_groups(std::size_t tests) {
    std::vector<std::pair<std::uint32_t, std::size_t>> groups;
    // Returns before the divisions by `count` below, which would be zero.
    if (tests == 0) {
        return groups;
    }
    // More than 100 groups could not each have a whole point out of 100, so from there on the
    // groups grow instead.
    const std::size_t count = std::min<std::size_t>(tests, 100);
    for (std::size_t i = 0; i < count; ++i) {
        // Sizes and points each differ by at most one; the later tests, the harder ones, get
        // the spare points.
        const std::size_t size = tests / count + (i < tests % count ? 1 : 0);
        // 100 % count groups at the end get one point more. When count divides 100 the bound
        // equals count, which i never reaches, so all get the same.
        const auto points =
            static_cast<std::uint32_t>(100 / count + (i >= count - 100 % count ? 1 : 0));
        groups.emplace_back(points, size);
    }
    return groups;
}

std::vector<PackageFile> kattis_package(const PackageParts& parts, const TestSet& tests,
                                        const PackageOptions& options) {
    YamlMap yaml;
    yaml.set("name", yaml_string(title)).set("uuid", package_uuid(options.seed, options.flags));
    // A credit that was not given leaves its key out altogether instead of writing an empty one.
    if (!options.credits.author.empty()) {
        yaml.set("author", yaml_string(options.credits.author));
    }
    if (!options.credits.source.empty()) {
        yaml.set("source", yaml_string(options.credits.source));
    }
    if (!options.credits.license.empty()) {
        // Written without quotes, unlike author and source: this relies on a plain word or phrase
        // such as those in known_licenses.
        yaml.set("license", options.credits.license);
    }
    yaml.set("limits", "\n  memory: " + std::to_string(options.memory_mib))
        .comment("The answers are judged by the output validator below: any counts that leave "
                 "the least\nremainder are accepted, so a plain comparison with the .ans files "
                 "would be wrong.")
        .set("validation", "custom");
    std::vector<PackageFile> files;
    files.push_back({"problem.yaml", yaml.text(), false});
    // The one place the legacy Kattis format has for a fixed time limit; DOMjudge reads it too.
    files.push_back({".timelimit", decimal_seconds(options.time_limit_ms) + "\n", false});
    files.push_back({"problem_statement/problem.en.tex",
                     statement_tex(package_statement(tests, options)), false});
    // The flags become one line separated by spaces. Without flags the file is left out.
    if (!options.flags.empty()) {
        files.push_back({"data/testdata.yaml",
                         YamlMap().set("input_validator_flags", join(options.flags)).text(),
                         false});
    }
    // One count runs across both folders, so a test keeps the number it has in the other numbered
    // formats, and a sample and a secret test never share one.
    std::size_t number = 0;
    for (const GeneratedTest& test : tests.tests) {
        const std::string base = std::string(test.sample ? "data/sample/" : "data/secret/") +
                                 test_file_name(++number, tests);
        files.push_back({base + ".in", canonical_line(test.task), false});
        files.push_back({base + ".ans", canonical_line(test.answer), false});
    }
    files.push_back({"input_validators/dravochk-validate.cpp", parts.validator_source, false});
    // `build` and `run` are marked executable because the judge starts them; the sources beside
    // them are only read.
    files.push_back({"output_validators/dravochk/build", parts.kattis_build, true});
    files.push_back({"output_validators/dravochk/run", parts.kattis_program, true});
    files.push_back({"output_validators/dravochk/dravochk-kattis.cpp", parts.kattis_source, false});
    // `kind` is used directly as the folder name, and the Kattis format takes the expected verdict
    // from that folder, so it has to be one of the format's own names.
    std::transform(parts.submissions.begin(), parts.submissions.end(), std::back_inserter(files),
                   [](const Submission& submission) {
                       return PackageFile{"submissions/" + submission.kind + "/" + submission.name,
                                          submission.source, false};
                   });
    return files;
}

std::vector<PackageFile> domjudge_package(const PackageParts& parts, const TestSet& tests,
                                          const PackageOptions& options) {
    // Every change to kattis_package therefore reaches this format too.
    return kattis_package(parts, tests, options);
}

std::vector<PackageFile> cms_package(const PackageParts& parts, const TestSet& tests,
                                     const PackageOptions& options) {
    std::vector<PackageFile> files;
    std::string shown;
    std::size_t index = 0;
    for (const GeneratedTest& test : tests.tests) {
        if (test.sample) {
            // Collects the zero-based positions of the samples: if the first and third tests are
            // samples, this ends as "0,2". It goes out in quotes, since a lone 0 would otherwise
            // be read as a number.
            shown += (shown.empty() ? "" : ",") + std::to_string(index);
        }
        // The index moves on only after the sample check above, so the list and the file names use
        // the same number.
        const std::string n = std::to_string(index++);
        files.push_back({"input/input" + n + ".txt", canonical_line(test.task), false});
        files.push_back({"output/output" + n + ".txt", canonical_line(test.answer), false});
    }
    // Whole points per group of tests (a test alone while there are at most 100), adding up to
    // 100: a group scores its points when each of its tests is solved.
    std::string groups = "[";
    // The outer bracket is closed where the value is set below. Three tests end as [[33, 1], [33,
    // 1], [34, 1]]; the second numbers are counts of consecutive tests, so the order must match
    // the files.
    for (const auto& [points, size] : point_groups(tests.tests.size())) {
        groups += std::string(groups.size() == 1 ? "" : ", ") + "[" + std::to_string(points) +
                  ", " + std::to_string(size) + "]";
    }
    YamlMap yaml;
    yaml.set("name", "dravo")
        .set("title", yaml_string(title))
        .set("time_limit", decimal_seconds(options.time_limit_ms))
        .set("memory_limit", std::to_string(options.memory_mib))
        .comment("Standard input and output.")
        .set("infile", "\"\"")
        .set("outfile", "\"\"")
        .set("n_input", std::to_string(tests.tests.size()))
        .set("primary_language", "en")
        .comment("No tokens; a contestant's score is that of their best submission.")
        .set("token_mode", "disabled")
        .set("score_mode", "max")
        .set("public_testcases", "\"" + shown + "\"")
        .set("score_type", "GroupMin")
        .set("score_type_parameters", groups + "]");
    // The configuration needs the sample list gathered in the loop, so it is made last and then
    // put in front.
    files.insert(files.begin(), {"task.yaml", yaml.text(), false});
    files.push_back({"check/checker", parts.cms_checker, true});
    return files;
}

std::vector<PackageFile> dmoj_package(const PackageParts& parts, const TestSet& tests,
                                      const PackageOptions& options) {
    std::vector<PackageFile> files;
    // The empty folder puts the tests beside init.yml, so its entries can name them without a
    // path.
    add_tests(files, tests, "");
    std::string cases;
    // Zero-based index of the current group's first test; the group covers `at` up to but not
    // including at + size.
    std::size_t at = 0;
    for (const auto& [points, size] : point_groups(tests.tests.size())) {
        // A test's entry, with its points when it is a group of its own (0: none).
        const auto test_case = [&](std::size_t i, std::uint32_t own_points) {
            const std::string base = test_file_name(i + 1, tests);
            std::vector<std::pair<std::string, std::string>> entries = {{"in", base + ".in"},
                                                                        {"out", base + ".ans"}};
            if (own_points != 0) {
                entries.emplace_back("points", std::to_string(own_points));
            }
            return flow(entries);
        };
        // A group of one is a plain case with its own points. A larger one is a batch: the points
        // stand on the batch and its cases carry none, as they are earned together.
        if (size == 1) {
            cases += "\n- " + test_case(at, points);
        } else {
            cases += "\n- points: " + std::to_string(points) + "\n  batched:";
            for (std::size_t i = at; i < at + size; ++i) {
                cases += "\n  - " + test_case(i, 0);
            }
        }
        at += size;
    }
    YamlMap yaml;
    yaml.comment("DMOJ judge-server problem: the time and memory limits are the site's (set them "
                 "on the\nproblem's page: " +
                 decimal_seconds(options.time_limit_ms) + " s and " +
                 std::to_string(options.memory_mib) + " MiB were asked for).")
        .set("test_cases", cases)
        // DMOJ reads a bridged checker's feedback from its standard output, where a testlib
        // checker writes nothing; the testlib front-end writes a report named /dev/stdout there.
        .set("checker", "\n  name: bridged\n  args:\n    files: dravochk-testlib.cpp\n"
                        "    lang: CPP17\n    type: testlib\n"
                        "    args_format_string: '{input_file} {output_file} {answer_file} "
                        "/dev/stdout'");
    files.insert(files.begin(), {"init.yml", yaml.text(), false});
    files.push_back({"dravochk-testlib.cpp", parts.testlib_source, false});
    return files;
}

std::vector<PackageFile> hydro_package(const PackageParts& parts, const TestSet& tests,
                                       const PackageOptions& options) {
    std::vector<PackageFile> files;
    files.push_back({"problem.yaml",
                     YamlMap().set("title", yaml_string(title)).set("tag", "[]").text(), false});
    files.push_back({"problem.md", statement_markdown(package_statement(tests, options)), false});
    add_tests(files, tests, "testdata/");
    const auto groups = point_groups(tests.tests.size());
    // True up to 100 tests, where every group has one test. It also holds for no tests at all,
    // since all_of accepts an empty range.
    const bool singles = std::all_of(groups.begin(), groups.end(),
                                     [](const auto& group) { return group.second == 1; });
    // With single tests, one "sum" subtask is opened here and each case brings its own score.
    // Otherwise the loop opens a "min" subtask per group, which pays only as much as its worst
    // case.
    std::string subtasks = singles ? "\n- type: sum\n  score: 100\n  cases:" : "";
    std::size_t at = 0;
    for (const auto& [points, size] : groups) {
        if (!singles) {
            subtasks += "\n- type: min\n  score: " + std::to_string(points) + "\n  cases:";
        }
        for (std::size_t i = at; i < at + size; ++i) {
            // No "testdata/" here, although the files were added under it: config.yaml lies in
            // that folder itself.
            const std::string base = test_file_name(i + 1, tests);
            std::vector<std::pair<std::string, std::string>> entries = {{"input", base + ".in"},
                                                                        {"output", base + ".ans"}};
            if (singles) {
                entries.emplace_back("score", std::to_string(points));
            }
            subtasks += "\n  - " + flow(entries);
        }
        at += size;
    }
    YamlMap yaml;
    yaml.set("type", "default")
        .set("time", std::to_string(options.time_limit_ms) + "ms")
        .set("memory", std::to_string(options.memory_mib) + "m")
        .set("checker_type", "testlib")
        .comment("Hydro builds a checker in the language its file name ends with: cc.cc17o2 is "
                 "C++17,\nwhere a .cpp file would be built as C++14.")
        .set("checker", "dravochk-testlib.cc.cc17o2")
        .set("subtasks", subtasks);
    files.push_back({"testdata/config.yaml", yaml.text(), false});
    // The name must stay the same as the `checker` value above.
    files.push_back({"testdata/dravochk-testlib.cc.cc17o2", parts.testlib_source, false});
    return files;
}

} // namespace dravochk
