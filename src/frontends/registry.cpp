/*
 * Gathers the front-end descriptors into one ordered list and derives from it the combined help
 * list and two Markdown tables. Both tables and the help list walk all(), so a descriptor added
 * there appears in each of them, in the same order. Statuses come from Statuses::of, the mapping
 * the report functions use, so the table follows the programs' exit statuses.
 */
#include "frontends/systems.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "core/judge.hpp"

namespace dravochk::frontends {

std::vector<const Frontend*> all() {
    return {&testlib, &kattis, &cms, &ejudge};
}

std::vector<cli::Help> every_help() {
    std::vector<cli::Help> helps = cli::all_helps();
    const std::vector<const Frontend*> frontends = all();
    std::transform(frontends.begin(), frontends.end(), std::back_inserter(helps),
                   [](const Frontend* frontend) { return frontend->help(); });
    return helps;
}

} // namespace dravochk::frontends

namespace dravochk::frontends {
namespace {

// An empty name leaves the number alone: 43 with "" gives "43", 1 with "judge error" gives "1
// judge error". The name must not be null, since its first character is read.
std::string cell(int status, const char* name) {
    return std::to_string(status) + (name[0] == '\0' ? "" : std::string(" ") + name);
}

} // namespace

std::string status_table() {
    struct Row {
        const char* what;
        Verdict verdict; // the checker's
        Outcome outcome;
    };
    // A malformed answer shares wrong_sum with a wrong remainder, so both rows show one number
    // under `dravochk`, while testlib's column tells them apart as 1 and 2.
    const std::array<Row, 5> rows = {{
        {"accepted", Verdict::accepted, Outcome::accepted},
        {"counts do not leave the stated remainder", Verdict::wrong_sum, Outcome::wrong_answer},
        {"remainder not the least", Verdict::not_minimal, Outcome::wrong_answer},
        {"answer missing, unreadable or malformed", Verdict::wrong_sum, Outcome::malformed_answer},
        {"task file broken", Verdict::bad_task, Outcome::bad_task},
    }};
    std::string out = "| verdict | `dravochk` |";
    // Grows by one "---|" for each title added to the header, since Markdown needs both lines to
    // have equally many columns.
    std::string rule = "|---|---|";
    for (const Frontend* frontend : all()) {
        out += std::string(" ") + frontend->title + " |";
        rule += "---|";
    }
    out += "\n" + rule + "\n";
    for (const Row& row : rows) {
        out += std::string("| ") + row.what + " | " +
               std::to_string(verdict_line(row.verdict).size()) + " |";
        for (const Frontend* frontend : all()) {
            const Statuses& statuses = frontend->statuses;
            const Names& names = frontend->names;
            // The last branch must cover the same outcomes as judge_error in Statuses::of, or a
            // number would stand beside another outcome's name.
            const char* name = row.outcome == Outcome::accepted           ? names.accepted
                               : row.outcome == Outcome::wrong_answer     ? names.wrong_answer
                               : row.outcome == Outcome::malformed_answer ? names.malformed_answer
                                                                          : names.judge_error;
            out += " " + cell(statuses.of(row.outcome), name) + " |";
        }
        out += "\n";
    }
    // The `dravochk` cell stays blank but keeps its bars, so the statuses that follow line up
    // under their titles.
    out += "| wrong arguments | |";
    for (const Frontend* frontend : all()) {
        out += " " + cell(frontend->statuses.judge_error, frontend->names.judge_error) + " |";
    }
    return out + "\n";
}

std::string frontends_table() {
    std::string out = "| front-end | the message for anyone | the judges' message | to upload |\n"
                      "|---|---|---|---|\n";
    for (const Frontend* frontend : all()) {
        out += std::string("| `dravochk-") + frontend->system + "` (" + frontend->title + ") | " +
               frontend->audiences.contestants + " | " + frontend->audiences.judges +
               " | `build/dist/" + frontend->upload + "` |\n";
    }
    return out;
}

} // namespace dravochk::frontends
