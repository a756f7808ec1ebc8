#pragma once

#include <string>

#include "core/reader.hpp"

namespace dravochk::run {

// A run's answer, read without trusting what the solution left behind: the file is opened
// without following a link and without waiting (a FIFO or a device cannot hold the runner),
// and only a regular file is read. `refused` says why a file was not read at all; the answer
// is then wrong, since the solution wrote no file to judge.
struct Answer {
    ReadResult read;
    std::string refused;
};

// The answer of a run in `folder` whose standard output went to `output`: `folder`/dravo.out
// when the solution left one (of any kind), its standard output otherwise.
Answer read_answer(const std::string& folder, const std::string& output);

// What kind of file a mode is, in words: "a FIFO", "a symbolic link", ...
const char* file_kind(unsigned mode);

} // namespace dravochk::run
