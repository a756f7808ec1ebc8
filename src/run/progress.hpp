#pragma once
// The line that says how far a long run has got: on standard error, on a terminal only, rewritten
// in place and cleared before anything else is written or the program ends.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

namespace dravochk::run {

class Progress {
  public:
    explicit Progress(std::string program)
        : program_(std::move(program)), shown_(isatty(STDERR_FILENO) == 1) {}
    ~Progress() { clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    Progress(Progress&&) = delete;
    Progress& operator=(Progress&&) = delete;

    void show(const std::string& text) {
        if (shown_) {
            (void)std::fprintf(stderr, "\r\033[K%s: %s", program_.c_str(), text.c_str());
            (void)std::fflush(stderr);
            dirty_ = true;
        }
    }
    void clear() {
        if (dirty_) {
            (void)std::fputs("\r\033[K", stderr);
            (void)std::fflush(stderr);
            dirty_ = false;
        }
    }

  private:
    std::string program_;
    bool shown_;
    bool dirty_ = false;
};

} // namespace dravochk::run
