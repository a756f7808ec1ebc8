#include "kit/package.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <numeric>

namespace dravochk {
namespace {

constexpr const char* title = "Spending the sum";

std::string test_file_name(std::size_t number, const GeneratedTest& test) {
    return (number < 10 ? "0" : "") + std::to_string(number) + "-" + test.name;
}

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
    const std::string all = join(flags);
    const std::uint64_t hash = // FNV-1a
        std::accumulate(all.begin(), all.end(), std::uint64_t{14695981039346656037U},
                        [](std::uint64_t h, char c) {
                            return (h ^ static_cast<unsigned char>(c)) * 1099511628211U;
                        });
    Rng rng(seed ^ hash);
    const std::uint64_t high = (rng.next() & ~std::uint64_t{0xf000}) | 0x4000;
    const std::uint64_t low = (rng.next() & ~(std::uint64_t{3} << 62U)) | (std::uint64_t{2} << 62U);
    static constexpr std::string_view hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 32; ++i) {
        const std::uint64_t word = i < 16 ? high : low;
        const auto shift = static_cast<unsigned>(60 - 4 * (i % 16));
        out += hex[(word >> shift) & 0xfU];
        if (i == 7 || i == 11 || i == 15 || i == 19) {
            out += '-';
        }
    }
    return out;
}

// A YAML string in double quotes, which takes any text.
std::string yaml_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// Milliseconds as seconds, without trailing zeros: "1", "2.5".
std::string seconds(std::uint32_t ms) {
    std::string out = std::to_string(ms / 1000);
    std::uint32_t rest = ms % 1000;
    if (rest != 0) {
        std::string digits = std::to_string(rest);
        digits = std::string(3 - digits.size(), '0') + digits;
        while (digits.back() == '0') {
            digits.pop_back();
        }
        out += "." + digits;
    }
    return out;
}

std::vector<StatementSample> samples_of(const TestSet& tests) {
    std::vector<StatementSample> samples;
    for (const GeneratedTest& test : tests.tests) {
        if (test.sample) {
            samples.push_back({canonical_line(test.task), canonical_line(test.answer)});
        }
    }
    return samples;
}

Statement statement_of(const TestSet& tests, const PackageOptions& options) {
    return problem_statement(options.constraints, samples_of(tests), options.credits);
}

// The tests as .in/.ans pairs under `folder`, NN-name.
void add_tests(std::vector<PackageFile>& files, const TestSet& tests, const std::string& folder) {
    std::size_t number = 0;
    for (const GeneratedTest& test : tests.tests) {
        const std::string base = folder + test_file_name(++number, test);
        files.push_back({base + ".in", canonical_line(test.task), false});
        files.push_back({base + ".ans", canonical_line(test.answer), false});
    }
}

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xffffffffU;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1U) ^ (0xedb88320U & (0U - (crc & 1U)));
        }
    }
    return ~crc;
}

void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xffU);
    out += static_cast<char>((value >> 8U) & 0xffU);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xffffU);
    put16(out, value >> 16U);
}

} // namespace

const std::vector<std::string>& known_licenses() {
    static const std::vector<std::string> licenses = {
        "unknown", "public domain", "cc0", "cc by", "cc by-sa", "educational", "permission"};
    return licenses;
}

std::vector<std::pair<std::uint32_t, std::size_t>> point_groups(std::size_t tests) {
    std::vector<std::pair<std::uint32_t, std::size_t>> groups;
    if (tests == 0) {
        return groups;
    }
    const std::size_t count = std::min<std::size_t>(tests, 100);
    for (std::size_t i = 0; i < count; ++i) {
        // Sizes and points each differ by at most one; the later tests, the harder ones, get
        // the spare points.
        const std::size_t size = tests / count + (i < tests % count ? 1 : 0);
        const auto points =
            static_cast<std::uint32_t>(100 / count + (i >= count - 100 % count ? 1 : 0));
        groups.emplace_back(points, size);
    }
    return groups;
}

std::vector<PackageFile> kattis_package(const PackageParts& parts, const TestSet& tests,
                                        const PackageOptions& options) {
    std::vector<PackageFile> files;
    std::string yaml = "name: " + yaml_string(title) +
                       "\nuuid: " + package_uuid(options.seed, options.flags) + "\n";
    if (!options.credits.author.empty()) {
        yaml += "author: " + yaml_string(options.credits.author) + "\n";
    }
    if (!options.credits.source.empty()) {
        yaml += "source: " + yaml_string(options.credits.source) + "\n";
    }
    if (!options.credits.license.empty()) {
        yaml += "license: " + options.credits.license + "\n";
    }
    yaml += "limits:\n  memory: " + std::to_string(options.memory_mib) +
            "\n"
            "# The answers are judged by the output validator below: any counts that leave the "
            "least\n# remainder are accepted, so a plain comparison with the .ans files would be "
            "wrong.\n"
            "validation: custom\n";
    files.push_back({"problem.yaml", yaml, false});
    // The one place the legacy Kattis format has for a fixed time limit; DOMjudge reads it too.
    files.push_back({".timelimit", seconds(options.time_limit_ms) + "\n", false});
    files.push_back(
        {"problem_statement/problem.en.tex", statement_tex(statement_of(tests, options)), false});
    if (!options.flags.empty()) {
        files.push_back(
            {"data/testdata.yaml", "input_validator_flags: " + join(options.flags) + "\n", false});
    }
    std::size_t number = 0;
    for (const GeneratedTest& test : tests.tests) {
        const std::string base = std::string(test.sample ? "data/sample/" : "data/secret/") +
                                 test_file_name(++number, test);
        files.push_back({base + ".in", canonical_line(test.task), false});
        files.push_back({base + ".ans", canonical_line(test.answer), false});
    }
    files.push_back({"input_validators/dravochk-validate.cpp", parts.validator_source, false});
    files.push_back({"output_validators/dravochk/build", parts.kattis_build, true});
    files.push_back({"output_validators/dravochk/run", parts.kattis_program, true});
    files.push_back({"output_validators/dravochk/dravochk-kattis.cpp", parts.kattis_source, false});
    std::transform(parts.submissions.begin(), parts.submissions.end(), std::back_inserter(files),
                   [](const Submission& submission) {
                       return PackageFile{"submissions/" + submission.kind + "/" + submission.name,
                                          submission.source, false};
                   });
    return files;
}

std::vector<PackageFile> domjudge_package(const PackageParts& parts, const TestSet& tests,
                                          const PackageOptions& options) {
    std::vector<PackageFile> files = kattis_package(parts, tests, options);
    const Statement statement = statement_of(tests, options);
    // DOMjudge shows the first of problem.pdf, .html and .txt it finds.
    files.push_back({"problem_statement/problem.pdf", statement_pdf(statement), false});
    files.push_back({"problem_statement/problem.html", statement_html(statement), false});
    return files;
}

std::vector<PackageFile> cms_package(const PackageParts& parts, const TestSet& tests,
                                     const PackageOptions& options) {
    std::vector<PackageFile> files;
    std::string yaml = "name: dravo\ntitle: " + yaml_string(title) +
                       "\n"
                       "time_limit: " +
                       seconds(options.time_limit_ms) +
                       "\n"
                       "memory_limit: " +
                       std::to_string(options.memory_mib) +
                       "\n"
                       "# Standard input and output.\n"
                       "infile: \"\"\n"
                       "outfile: \"\"\n"
                       "n_input: " +
                       std::to_string(tests.tests.size()) +
                       "\n"
                       "primary_language: en\n"
                       "# No tokens; a contestant's score is that of their best submission.\n"
                       "token_mode: disabled\n"
                       "score_mode: max\n";
    std::string shown;
    std::size_t index = 0;
    for (const GeneratedTest& test : tests.tests) {
        if (test.sample) {
            shown += (shown.empty() ? "" : ",") + std::to_string(index);
        }
        const std::string n = std::to_string(index++);
        files.push_back({"input/input" + n + ".txt", canonical_line(test.task), false});
        files.push_back({"output/output" + n + ".txt", canonical_line(test.answer), false});
    }
    yaml += "public_testcases: \"" + shown + "\"\n";
    // Whole points per group of tests (a test alone while there are at most 100), adding up to
    // 100: a group scores its points when each of its tests is solved.
    yaml += "score_type: GroupMin\nscore_type_parameters: [";
    std::size_t group = 0;
    for (const auto& [points, size] : point_groups(tests.tests.size())) {
        yaml += std::string(group++ == 0 ? "" : ", ") + "[" + std::to_string(points) + ", " +
                std::to_string(size) + "]";
    }
    yaml += "]\n";
    files.insert(files.begin(), {"task.yaml", yaml, false});
    files.push_back({"check/checker", parts.cms_checker, true});
    files.push_back(
        {"statement/statement.pdf", statement_pdf(statement_of(tests, options)), false});
    return files;
}

std::vector<PackageFile> dmoj_package(const PackageParts& parts, const TestSet& tests,
                                      const PackageOptions& options) {
    std::vector<PackageFile> files;
    add_tests(files, tests, "");
    std::string yaml = "# DMOJ judge-server problem: the time and memory limits are the site's "
                       "(set them on the\n# problem's page: " +
                       seconds(options.time_limit_ms) + " s and " +
                       std::to_string(options.memory_mib) +
                       " MiB were asked for).\n"
                       "test_cases:\n";
    std::size_t at = 0;
    for (const auto& [points, size] : point_groups(tests.tests.size())) {
        if (size == 1) {
            yaml += "- {in: " + files[2 * at].path + ", out: " + files[2 * at + 1].path +
                    ", points: " + std::to_string(points) + "}\n";
        } else {
            yaml += "- points: " + std::to_string(points) + "\n  batched:\n";
            for (std::size_t i = at; i < at + size; ++i) {
                yaml += "  - {in: " + files[2 * i].path + ", out: " + files[2 * i + 1].path + "}\n";
            }
        }
        at += size;
    }
    // DMOJ reads a bridged checker's feedback from its standard output, where a testlib checker
    // writes nothing; the testlib front-end writes a report named /dev/stdout there.
    yaml += "checker:\n  name: bridged\n  args:\n    files: dravochk-testlib.cpp\n    lang: CPP17\n"
            "    type: testlib\n"
            "    args_format_string: '{input_file} {output_file} {answer_file} /dev/stdout'\n";
    files.insert(files.begin(), {"init.yml", yaml, false});
    files.push_back({"dravochk-testlib.cpp", parts.testlib_source, false});
    const Statement statement = statement_of(tests, options);
    files.push_back({"statement.pdf", statement_pdf(statement), false});
    files.push_back({"statement.html", statement_html(statement), false});
    return files;
}

std::vector<PackageFile> hydro_package(const PackageParts& parts, const TestSet& tests,
                                       const PackageOptions& options) {
    std::vector<PackageFile> files;
    files.push_back({"problem.yaml", "title: " + yaml_string(title) + "\ntag: []\n", false});
    files.push_back({"problem.md", statement_markdown(statement_of(tests, options)), false});
    add_tests(files, tests, "testdata/");
    std::string yaml = "type: default\ntime: " + std::to_string(options.time_limit_ms) +
                       "ms\nmemory: " + std::to_string(options.memory_mib) +
                       "m\n"
                       "checker_type: testlib\n"
                       "# Hydro builds a checker in the language its file name ends with: "
                       "cc.cc17o2 is C++17,\n# where a .cpp file would be built as C++14.\n"
                       "checker: dravochk-testlib.cc.cc17o2\n"
                       "subtasks:\n";
    const auto groups = point_groups(tests.tests.size());
    const bool singles = std::all_of(groups.begin(), groups.end(),
                                     [](const auto& group) { return group.second == 1; });
    if (singles) {
        yaml += "- type: sum\n  score: 100\n  cases:\n";
    }
    std::size_t at = 0;
    for (const auto& [points, size] : groups) {
        if (!singles) {
            yaml += "- type: min\n  score: " + std::to_string(points) + "\n  cases:\n";
        }
        for (std::size_t i = at; i < at + size; ++i) {
            const std::string& in = files[2 + 2 * i].path;
            const std::string& ans = files[3 + 2 * i].path;
            yaml += "  - {input: " + in.substr(in.find('/') + 1) +
                    ", output: " + ans.substr(ans.find('/') + 1) +
                    (singles ? ", score: " + std::to_string(points) : std::string()) + "}\n";
        }
        at += size;
    }
    files.push_back({"testdata/config.yaml", yaml, false});
    files.push_back({"testdata/dravochk-testlib.cc.cc17o2", parts.testlib_source, false});
    return files;
}

std::string zip_archive(const std::vector<PackageFile>& files) {
    std::string out;
    std::string directory;
    for (const PackageFile& file : files) {
        const auto offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = crc32(file.bytes);
        const auto size = static_cast<std::uint32_t>(file.bytes.size());
        const auto name_size = static_cast<std::uint32_t>(file.path.size());
        // 1 January 1980, so that the same package gives the same bytes.
        constexpr std::uint32_t dos_time = 0;
        constexpr std::uint32_t dos_date = (1U << 5U) | 1U; // years since 1980, month, day
        put32(out, 0x04034b50U);
        put16(out, 10); // version needed: stored
        put16(out, 0);  // flags
        put16(out, 0);  // stored
        put16(out, dos_time);
        put16(out, dos_date);
        put32(out, crc);
        put32(out, size);
        put32(out, size);
        put16(out, name_size);
        put16(out, 0);
        out += file.path;
        out += file.bytes;

        put32(directory, 0x02014b50U);
        put16(directory, (3U << 8U) | 20U); // made by Unix, so the modes below are read
        put16(directory, 10);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, dos_time);
        put16(directory, dos_date);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, name_size);
        put16(directory, 0); // extra
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        const std::uint32_t mode = 0100000U | (file.executable ? 0755U : 0644U);
        put32(directory, mode << 16U);
        put32(directory, offset);
        directory += file.path;
    }
    const auto directory_offset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50U);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(files.size()));
    put16(out, static_cast<std::uint32_t>(files.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directory_offset);
    put16(out, 0);
    return out;
}

} // namespace dravochk
