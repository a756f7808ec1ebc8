#pragma once

// The command line of every program but the checker, which takes none: each program's help as
// data, the parser that takes its options from that help, and the texts made from it (--help,
// --version, the usage line of an error, the manual page). Pure: no I/O.

#include <string>
#include <string_view>
#include <vector>

namespace dravochk::cli {

// One entry of a list in the help: an argument, an option or an exit status.
struct Entry {
    std::string name; // "--seed", "S=LO..HI", "42"
    // For an option that takes a value: "N"; "[=FILE]" when the value is optional and comes only
    // after '='. Empty for a flag and for other entries.
    std::string value;
    std::string text;
};

struct Help {
    std::string program;
    std::string summary;                 // what it does, in a few words, for the first line
    std::vector<std::string> synopses;   // each a way to call it, without the program's name
    std::vector<std::string> paragraphs; // the description
    std::vector<Entry> arguments;
    std::vector<Entry> options; // --help and --version are added to every program's list
    std::vector<Entry> statuses;
    // Front-ends: judging systems start them with positional arguments, so --help and
    // --version count only as the sole argument, and only they and options in the list are
    // options at all.
    bool sole_requests = false;
    // The checker: it takes no arguments at all, not even --help.
    bool no_options = false;
};

// The options of one call, with the other arguments in order.
struct Parsed {
    enum class Request { run, help, version, fault };
    Request request = Request::run;
    std::string fault; // for Request::fault: what is wrong, such as "unknown option --sed"

    struct Given {
        std::string name; // as in the help, "--seed"
        std::string value;
        bool valued = false; // a value was given, if only an empty one after '='
    };
    std::vector<Given> options;
    std::vector<std::string> operands;

    [[nodiscard]] bool has(std::string_view name) const;
    // The value given last for `name`; empty when it was not given.
    [[nodiscard]] std::string value(std::string_view name) const;
};

// argv without the program's name.
std::vector<std::string_view> arguments(int argc, char** argv);

// Reads `args` (without the program's name) as the options in `help` and operands:
// `--name value` and `--name=value` for an option that takes a value, `--name` for a flag,
// `--` before operands that begin with a dash, `-` an operand (standard input, by custom),
// `-h` the same as --help.
// Options and operands may come in any order. Anything else beginning with a dash is an unknown
// option. --help and --version anywhere ask for the help or the version (the first of them
// given), unless a wrong argument came before them.
Parsed parse(const Help& help, const std::vector<std::string_view>& args);

// For a front-end: --help (or -h) or --version as the sole argument, else Request::run.
Parsed::Request sole_request(const std::vector<std::string_view>& args);

// The first of `args` that stands where a file belongs (among the first `files`) yet begins
// with "--": a mistyped option, not a file to open or overwrite. Empty when there is none.
std::string_view option_among_files(const std::vector<std::string_view>& args, std::size_t files);

// What --help prints: the summary, the usage, the description and the lists, wrapped to fit
// 80 columns.
std::string help_text(const Help& help);

// "usage: PROGRAM SYNOPSIS\n", a line for each synopsis.
std::string usage_lines(const Help& help);

// What --version prints: "PROGRAM VERSION", then the copyright and the licence, as GNU
// programs print them.
std::string version_text(const Help& help);

// The line that ends every refusal of wrong arguments:
// "Try 'PROGRAM --help' for more information.\n".
std::string try_help(const Help& help);

// The manual page, in roff (man(7)), section 1; `see_also` names the related programs' pages.
std::string manual_page(const Help& help, const std::vector<std::string>& see_also = {});

} // namespace dravochk::cli
