#pragma once

// A case's `expected.outcome` (tests/cases/*/): what any judging system must make of the case,
// in the checker's own terms. Each front-end's status and the form of its message come from its
// descriptor and its system; the case states them once.
//
//   OUTCOME MESSAGE          the outcome (accepted, wrong_answer, malformed_answer, bad_task,
//                            system_fault) and the message anyone may read
//   stdin OUTCOME MESSAGE    the same where the answer comes on standard input, when that
//                            differs: a missing answer file is an empty input there, and a
//                            standard input that cannot be read is the machine's fault
//   judges MESSAGE           the judges' message, where it differs from the message
//   least NX NY NZ R         counts and the least remainder that do better than the answer;
//                            every answer whose remainder is not the least has one, and no byte a
//                            contestant may see carries them

#include <filesystem>
#include <sstream>
#include <string>

#include "support/files.hpp"

namespace dravochk::test {

struct CaseOutcome {
    std::string outcome; // as written: "malformed_answer"
    std::string message;
    std::string stdin_outcome; // empty when there is no `stdin` line
    std::string stdin_message;
    std::string judges; // empty when there is no `judges` line
    std::string least;  // empty when there is no `least` line
};

inline CaseOutcome read_case_outcome(const std::filesystem::path& case_dir) {
    CaseOutcome out;
    std::istringstream lines(read_all(case_dir / "expected.outcome"));
    std::string line;
    const auto split = [](const std::string& text, std::string& first, std::string& rest) {
        const std::size_t space = text.find(' ');
        first = text.substr(0, space);
        rest = space == std::string::npos ? "" : text.substr(space + 1);
    };
    bool first_line = true;
    while (std::getline(lines, line)) {
        std::string word;
        std::string rest;
        split(line, word, rest);
        if (first_line) {
            out.outcome = word;
            out.message = rest;
            first_line = false;
        } else if (word == "stdin") {
            split(rest, out.stdin_outcome, out.stdin_message);
        } else if (word == "judges") {
            out.judges = rest;
        } else if (word == "least") {
            out.least = rest;
        }
    }
    return out;
}

// The case as a testlib checker reports it on standard error: testlib.h's status (_ok, _wa,
// _pe, _fail) and its verdict words before the message.
struct TestlibReport {
    int status = -1;
    std::string line;
};

inline TestlibReport testlib_report(const CaseOutcome& stated) {
    const struct {
        const char* outcome;
        int status;
        const char* words;
    } verdicts[] = {{"accepted", 0, "ok"},
                    {"wrong_answer", 1, "wrong answer"},
                    {"malformed_answer", 2, "wrong output format"},
                    {"bad_task", 3, "FAIL"},
                    {"system_fault", 3, "FAIL"}};
    for (const auto& verdict : verdicts) {
        if (stated.outcome == verdict.outcome) {
            return {verdict.status, std::string(verdict.words) + " " + stated.message};
        }
    }
    return {};
}

} // namespace dravochk::test
