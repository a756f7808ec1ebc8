#include "kit/package.hpp"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace dravochk {
namespace {

constexpr const char* title = "Spending the sum";

// The statement, one paragraph per entry, in plain text.
std::vector<std::string> statement() {
    std::vector<std::string> paragraphs;
    paragraphs.emplace_back("A sum S is to be spent on whole items of three kinds, priced X, Y "
                            "and Z, so that as little as possible is left over.");
    paragraphs.emplace_back(
        "Choose counts i >= 0 of the first kind and j >= 0 of the second with "
        "T = S - i*X - j*Y >= 0. Of the third kind take k = T / Z, the quotient rounded toward "
        "zero (so k is negative when Z is negative); what is left is T - k*Z. The least "
        "remainder is the least of these over all choices of i and j. When S < 0 no choice is "
        "possible, and the least remainder is S itself.");
    paragraphs.emplace_back("Input: one line with four integers S, X, Y and Z, each from "
                            "-2147483648 to 2147483647. When S >= 0, X and Y are positive and Z "
                            "is not zero.");
    paragraphs.emplace_back(
        "Output: four integers NX NY NZ R: counts of the three kinds and the remainder they "
        "leave, S - NX*X - NY*Y - NZ*Z = R, where R must be the least remainder. Any counts that "
        "leave it are accepted, negative ones included.");
    paragraphs.emplace_back(
        "Sample: for 10 3 4 6 the answer 0 1 1 0 is accepted (4 + 6 = 10); so is 2 1 0 0.");
    return paragraphs;
}

// The plain text in TeX: comparisons and products as formulas, TeX's special characters escaped.
std::string tex_escape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if ((c == '>' || c == '<') && next == '=') {
            out += c == '>' ? "$\\ge$" : "$\\le$";
            ++i;
        } else if (c == '>' || c == '<') {
            out += std::string("$") + c + "$";
        } else if (c == '*') {
            out += "$\\cdot$";
        } else if (c == '_' || c == '%' || c == '&' || c == '#' || c == '$') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

// A paragraph without its "Input: " or "Output: " lead, starting with a capital.
std::string without_lead(const std::string& paragraph) {
    std::string rest = paragraph.substr(paragraph.find(": ") + 2);
    if (!rest.empty() && rest[0] >= 'a' && rest[0] <= 'z') {
        rest[0] = static_cast<char>(rest[0] - 'a' + 'A');
    }
    return rest;
}

std::string kattis_statement() {
    const std::vector<std::string> paragraphs = statement();
    std::string tex = "\\problemname{" + std::string(title) + "}\n\n";
    tex += tex_escape(paragraphs[0]) + "\n\n" + tex_escape(paragraphs[1]) + "\n\n";
    tex += "\\section*{Input}\n\n" + tex_escape(without_lead(paragraphs[2])) + "\n\n";
    tex += "\\section*{Output}\n\n" + tex_escape(without_lead(paragraphs[3])) + "\n";
    return tex;
}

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

} // namespace

std::vector<PackageFile> kattis_package(const PackageParts& parts, const TestSet& tests,
                                        std::uint64_t seed, const std::vector<std::string>& flags) {
    std::vector<PackageFile> files;
    files.push_back({"problem.yaml",
                     "name: " + std::string(title) + "\nuuid: " + package_uuid(seed, flags) +
                         "\n"
                         "# The answers are judged by the output validator below: any counts "
                         "that leave the least\n# remainder are accepted, so a plain comparison "
                         "with the .ans files would be wrong.\n"
                         "validation: custom\n",
                     false});
    files.push_back({"problem_statement/problem.en.tex", kattis_statement(), false});
    if (!flags.empty()) {
        files.push_back(
            {"data/testdata.yaml", "input_validator_flags: " + join(flags) + "\n", false});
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

std::vector<PackageFile> cms_package(const PackageParts& parts, const TestSet& tests) {
    std::vector<PackageFile> files;
    std::string yaml = "name: dravo\ntitle: " + std::string(title) +
                       "\n"
                       "time_limit: 1.0\n"
                       "memory_limit: 256\n"
                       "# Standard input and output.\n"
                       "infile: \"\"\n"
                       "outfile: \"\"\n"
                       "n_input: " +
                       std::to_string(tests.tests.size()) +
                       "\n"
                       "primary_language: en\n";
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
    files.insert(files.begin(), {"task.yaml", yaml, false});
    files.push_back({"check/checker", parts.cms_checker, true});
    std::vector<std::string> lines = {title, ""};
    for (const std::string& paragraph : statement()) {
        // Wrapped at about 90 characters, the width of the page.
        std::string line;
        std::size_t start = 0;
        while (start < paragraph.size()) {
            std::size_t end = paragraph.find(' ', start);
            if (end == std::string::npos) {
                end = paragraph.size();
            }
            const std::string word = paragraph.substr(start, end - start);
            if (!line.empty() && line.size() + 1 + word.size() > 90) {
                lines.push_back(line);
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
            start = end + 1;
        }
        lines.push_back(line);
        lines.emplace_back();
    }
    files.push_back({"statement/statement.pdf", text_pdf(lines), false});
    return files;
}

std::string text_pdf(const std::vector<std::string>& lines) {
    std::string text = "BT /F1 11 Tf 14 TL 56 790 Td\n";
    for (const std::string& line : lines) {
        std::string escaped;
        for (const char c : line) {
            if (c == '(' || c == ')' || c == '\\') {
                escaped += '\\';
            }
            escaped += c;
        }
        text += "(" + escaped + ") Tj T*\n";
    }
    text += "ET\n";
    std::vector<std::string> objects;
    objects.emplace_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.emplace_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    objects.emplace_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
                         "/Resources << /Font << /F1 5 0 R >> >> >>");
    objects.push_back("<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text +
                      "endstream");
    objects.emplace_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        std::string digits = std::to_string(offset);
        pdf += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace dravochk
