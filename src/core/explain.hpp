#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/judge.hpp"
#include "core/reader.hpp"

namespace dravochk {

// The verdict in the terms judging systems distinguish: they tell a malformed answer apart from
// a wrong one, where the checker's own line does not.
enum class Outcome : std::uint8_t {
    accepted,
    wrong_answer,     // counts that do not leave the stated remainder, or not the least
    malformed_answer, // the answer missing, unreadable or without four integers in range
    bad_task,         // the judges' file is broken
    // A file could not be opened or read for want of the checker's own resources (no
    // descriptor or memory left, an I/O error): a judge error like bad_task, never a verdict.
    system_fault,
};

struct Explanation {
    Verdict verdict = Verdict::bad_task;
    Outcome outcome = Outcome::bad_task;
    // One line each, no line end, proving the verdict with numbers.
    // `message` is for anyone, the contestant included: it names only the answer's own numbers,
    // what they leave, and whether a smaller remainder exists, never the least remainder itself
    // nor counts that reach it (that would hand over the answer, or its last number).
    std::string message;
    // For the judges alone: `message`, with the least remainder and counts that leave it where
    // the answer's remainder is not the least.
    std::string judges_message;
};

Explanation explain(const ReadResult& task_file, const ReadResult& answer_file);

// In decimal, with a '-' when negative.
std::string to_string(const Exact& value);

// Bytes as a quoted C-style string: printable ASCII as it is, everything else escaped.
std::string quoted(std::string_view bytes);

} // namespace dravochk
