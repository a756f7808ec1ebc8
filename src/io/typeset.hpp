#pragma once

#include <string>
#include <utility>
#include <vector>

namespace dravochk {

// What LuaLaTeX made of a document.
struct Typeset {
    std::string pdf;                  // the PDF; empty when none was made
    std::string problem;              // why not: TeX missing, or TeX's first error
    std::vector<std::string> missing; // characters no font had, as TeX names them
};

// Typesets `main` (a file name among `files`, each a name and its bytes) with `lualatex` from
// PATH, in a new folder of its own that is removed afterwards. TeX runs without shell escape,
// reading nothing from standard input.
Typeset typeset_pdf(const std::vector<std::pair<std::string, std::string>>& files,
                    const std::string& main);

} // namespace dravochk
