#pragma once

// A scratch folder for a test that runs programs: removed with its contents at the end of the
// test. Programs run in run/; their standard output and error (support/process.hpp) and a
// feedback folder, feedback/, stay beside it. POSIX only.

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace dravochk::test {

class Scratch {
  public:
    Scratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "dravochk-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error(std::strerror(errno));
        }
        root_ = pattern;
        std::filesystem::create_directory(run_dir());
        std::filesystem::create_directory(feedback_dir());
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    [[nodiscard]] std::filesystem::path root() const { return root_; }
    [[nodiscard]] std::filesystem::path run_dir() const { return root_ / "run"; }
    [[nodiscard]] std::filesystem::path feedback_dir() const { return root_ / "feedback"; }

  private:
    std::filesystem::path root_;
};

} // namespace dravochk::test
