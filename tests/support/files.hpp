#pragma once

// Whole files in and out, byte for byte, for the tests that run the programs.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace dravochk::test {

// The file's bytes; empty when it cannot be read.
inline std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void write_all(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

} // namespace dravochk::test
