#pragma once

#include <string_view>
#include <vector>

namespace dravochk {

// A file built into the program (see cmake/embed.cmake).
struct EmbeddedFile {
    std::string_view name;
    std::string_view bytes;
};

std::vector<EmbeddedFile> embedded_files();

} // namespace dravochk
