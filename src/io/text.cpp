// What needs the C++ library's strings, kept out of files.cpp: a program that uses neither
// links none of their code, nor the exceptions it throws, whose start-up costs pages of memory.

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include "io/files.hpp"

namespace dravochk {

bool write_file(const std::string& path, std::string_view text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

std::string error_text(int error, const char* unknown) {
    return error != 0 ? std::generic_category().message(error) : unknown;
}

} // namespace dravochk
