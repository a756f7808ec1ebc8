/*
 * Turns one Help record into the parser's rules, the help, usage and version texts and a manual
 * page. parse, help_text and manual_page all take their options from all_options, so an option
 * that parses is also one that the texts list. Console text passes through filled, which wraps it;
 * manual text is first escaped by roff and then wrapped by the same function. No state outlives a
 * call: the functions read their arguments and return new strings or a Parsed, which owns its
 * strings.
 */
#include "cli/command_line.hpp"

#include <algorithm>
#include <cstddef>

#include "cli/version.hpp"

namespace dravochk::cli {
namespace {

constexpr std::size_t width = 79;  // columns of --help
constexpr std::size_t indent = 2;  // of list entries
constexpr std::size_t column = 24; // where an entry's text starts, at the most
constexpr std::string_view short_help = "-h";

// The options every program takes, after its own.
std::vector<Entry> all_options(const Help& help) {
    std::vector<Entry> options = help.options;
    // Skips the two common options, so that for such a program --help is unknown to parse and
    // missing from the texts.
    if (help.no_options) {
        return options;
    }
    const std::string sole = help.sole_requests ? ", given as the only argument" : "";
    options.push_back({"--help", "", "print this help and exit" + sole + "; also -h"});
    options.push_back({"--version", "", "print the name and version and exit" + sole});
    return options;
}

// The pointer leads into `options`, so that vector must outlive it and stay unchanged; parse keeps
// its list in a local constant. If a name stood twice, the first entry would win.
const Entry* find_option(const std::vector<Entry>& options, std::string_view name) {
    const auto found = std::find_if(options.begin(), options.end(),
                                    [&](const Entry& option) { return option.name == name; });
    return found == options.end() ? nullptr : &*found;
}

// `text` filled into lines of at most `width` columns, each starting with `first` or, after
// the first, `rest` (the indentation).
std::string filled(std::string_view text, const std::string& first, const std::string& rest) {
    std::string out;
    std::string line = first;
    bool empty = true; // no word on this line yet
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        // A line of 70 columns takes a word of 8 (70 + 1 + 8 = 79) but not one of 9. Without the
        // test of `empty`, a word wider than the room after the prefix would push out a line
        // holding only the indent; as it is, such a word stays whole and overruns.
        if (!empty && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line = rest;
            empty = true;
        }
        if (!empty) {
            line += ' ';
        }
        line += word;
        empty = false;
        at = end;
    }
    return out + line + "\n";
}

bool optional_value(const Entry& entry) {
    return !entry.value.empty() && entry.value[0] == '[';
}

// Gives "--json[=FILE]" without a space, as an optional value must follow directly, but "--seed N"
// with one.
std::string entry_label(const Entry& entry) {
    return entry.value.empty() || optional_value(entry) ? entry.name + entry.value
                                                        : entry.name + " " + entry.value;
}

std::string list_text(const char* title, const std::vector<Entry>& entries) {
    if (entries.empty()) {
        return "";
    }
    std::string out = std::string("\n") + title + ":\n";
    std::size_t start = 0; // the column of the texts: after the longest label that fits
    for (const Entry& entry : entries) {
        // Two columns of gap follow the label. A label of 20 characters gives 2 + 20 + 2 = 24 and
        // can still set the column; one of 21 gives 25, counts as 0 and gets a line of its own
        // below.
        const std::size_t end = indent + entry_label(entry).size() + 2;
        start = std::max(start, end <= column ? end : 0);
    }
    // Keeps the texts from starting before column 8 when the labels are short (one digit gives 2 +
    // 1 + 2 = 5) or when none fits.
    start = std::max(start, indent + 6);
    const std::string hanging(start, ' ');
    for (const Entry& entry : entries) {
        std::string label = std::string(indent, ' ') + entry_label(entry);
        if (label.size() + 2 > start) {
            out += label + "\n";
            label = hanging;
        } else {
            label.resize(start, ' ');
        }
        out += filled(entry.text, label, hanging);
    }
    return out;
}

// Text for roff: backslashes and hyphens escaped, a line never starting as a request.
std::string roff(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            if ((c == '.' || c == '\'') && (out.empty() || out.back() == '\n')) {
                out += "\\&";
            }
            out += c;
        }
    }
    return out;
}

// Text for roff, filled into lines that fit 80 columns (mandoc and man take long lines, but
// their linters do not), none starting as a request.
std::string roff_lines(std::string_view text) {
    // Escaping comes first so that the wrap counts the characters it adds. The wrap can then bring
    // a word such as .in, which roff saw in mid-line, to the start of a line, hence the second
    // check below. A first word that roff has already guarded begins with a backslash and is not
    // guarded twice.
    const std::string lines = filled(roff(text), "", "");
    std::string out;
    std::size_t at = 0;
    while (at < lines.size()) {
        const std::size_t end = lines.find('\n', at) + 1;
        if (lines[at] == '.' || lines[at] == '\'') {
            out += "\\&";
        }
        out += lines.substr(at, end - at);
        at = end;
    }
    return out;
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return text;
}

std::string list_page(const char* title, const std::vector<Entry>& entries) {
    if (entries.empty()) {
        return "";
    }
    std::string out = std::string(".SH ") + title + "\n";
    for (const Entry& entry : entries) {
        // .TP makes the next line the tag and the text after it the hanging paragraph, so name and
        // value must share one line.
        out += ".TP\n";
        out += "\\fB" + roff(entry.name) + "\\fR";
        if (!entry.value.empty()) {
            out += (optional_value(entry) ? "\\fI" : " \\fI") + roff(entry.value) + "\\fR";
        }
        out += "\n";
        out += roff_lines(entry.text);
    }
    return out;
}

} // namespace

// The views point into argv and last only as long as its strings. Starting at 1 also gives an
// empty list when argc is 0.
std::vector<std::string_view> arguments(int argc, char** argv) {
    std::vector<std::string_view> args;
    for (int n = 1; n < argc; ++n) {
        args.emplace_back(argv[n]);
    }
    return args;
}

std::string_view option_among_files(const std::vector<std::string_view>& args, std::size_t files) {
    for (std::size_t n = 0; n < args.size() && n < files; ++n) {
        if (args[n].substr(0, 2) == "--") {
            return args[n];
        }
    }
    return {};
}

bool Parsed::has(std::string_view name) const {
    return std::any_of(options.begin(), options.end(),
                       [&](const Given& given) { return given.name == name; });
}

// An empty result can mean that the option is absent, that it came without its optional value, or
// that the value was empty; has and Given::valued tell these apart.
std::string Parsed::value(std::string_view name) const {
    std::string last;
    for (const Given& given : options) {
        if (given.name == name) {
            last = given.value;
        }
    }
    return last;
}

Parsed parse(const Help& help, const std::vector<std::string_view>& args) {
    const std::vector<Entry> options = all_options(help);
    Parsed parsed;
    // An error after --help or --version does not take away the help or the version.
    const auto fault = [&parsed](std::string message) {
        // After --help the request stays help, yet parsing ends here all the same: `--help --bad`
        // asks for help, while `--bad --help` is a fault and never gets as far as --help.
        if (parsed.request == Parsed::Request::run) {
            parsed.request = Parsed::Request::fault;
            parsed.fault = std::move(message);
        }
        return parsed;
    };
    bool operands_only = false;
    for (std::size_t n = 0; n < args.size(); ++n) {
        const std::string_view arg = args[n];
        // The size test lets an empty argument and a lone - through as operands. After -- even a
        // second -- is an operand; before it, a number such as -5 is an unknown option.
        if (operands_only || arg.size() < 2 || arg[0] != '-') {
            parsed.operands.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            operands_only = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg == short_help ? "--help" : arg.substr(0, equals);
        // The size test guards name[1]: the argument -=x leaves a name of one character.
        const Entry* option =
            name.size() > 1 && name[1] == '-' ? find_option(options, name) : nullptr;
        if (option == nullptr) {
            return fault("unknown option " + std::string(name));
        }
        std::string value;
        // An optional value is never taken from the next argument: `--json out` leaves out as an
        // operand.
        if (optional_value(*option)) {
            if (equals != std::string_view::npos) {
                value = arg.substr(equals + 1);
            }
        } else if (option->value.empty()) {
            if (equals != std::string_view::npos) {
                return fault("option " + option->name + " takes no value");
            }
        } else if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (n + 1 < args.size()) {
            // Takes the next argument whatever it looks like: in `--seed --out` the seed's value
            // is --out. The increment keeps the loop from reading that argument again.
            value = args[++n];
        } else {
            return fault("option " + option->name + " needs a value");
        }
        if (option->name == "--help" && parsed.request == Parsed::Request::run) {
            parsed.request = Parsed::Request::help;
        } else if (option->name == "--version" && parsed.request == Parsed::Request::run) {
            parsed.request = Parsed::Request::version;
        }
        const bool valued = !option->value.empty() &&
                            (!optional_value(*option) || equals != std::string_view::npos);
        parsed.options.push_back({option->name, std::move(value), valued});
    }
    return parsed;
}

Parsed::Request sole_request(const std::vector<std::string_view>& args) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == short_help)) {
        return Parsed::Request::help;
    }
    if (args.size() == 1 && args[0] == "--version") {
        return Parsed::Request::version;
    }
    return Parsed::Request::run;
}

std::string usage_lines(const Help& help) {
    std::string out;
    for (const std::string& synopsis : help.synopses) {
        // The seven spaces are as wide as "usage: ", so the program's names line up. An empty
        // synopsis still gives a line, with the name alone.
        out += (out.empty() ? "usage: " : "       ") + help.program +
               (synopsis.empty() ? "" : " " + synopsis) + "\n";
    }
    return out;
}

std::string help_text(const Help& help) {
    std::string out = help.program + " - " + help.summary + "\n\n" + usage_lines(help);
    for (const std::string& paragraph : help.paragraphs) {
        out += "\n" + filled(paragraph, "", "");
    }
    out += list_text("Arguments", help.arguments);
    out += list_text("Options", all_options(help));
    out += list_text("Exit status", help.statuses);
    return out;
}

std::string version_text(const Help& help) {
    return help.program + " " + version + "\n" + copyright + "\n" + licence + "\n" +
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string try_help(const Help& help) {
    return "Try '" + help.program + " --help' for more information.\n";
}

std::string manual_page(const Help& help, const std::vector<std::string>& see_also) {
    std::string out = ".TH " + roff(upper(help.program)) + " 1 " + date + " \"dravochk " + version +
                      "\" \"User Commands\"\n";
    out += ".nh\n"; // verdict lines and options are never hyphenated
    // roff turns the hyphen into \-, the separator by which man's index tools split this line into
    // name and summary.
    out += ".SH NAME\n" + roff_lines(help.program + " - " + help.summary);
    out += ".SH SYNOPSIS\n";
    for (std::size_t n = 0; n < help.synopses.size(); ++n) {
        const std::string& synopsis = help.synopses[n];
        out += (n == 0 ? "" : ".br\n") + ("\\fB" + roff(help.program) + "\\fR") +
               (synopsis.empty() ? "" : " " + roff(synopsis)) + "\n";
    }
    out += ".SH DESCRIPTION\n";
    for (std::size_t n = 0; n < help.paragraphs.size(); ++n) {
        out += (n == 0 ? "" : ".PP\n") + roff_lines(help.paragraphs[n]);
    }
    out += list_page("ARGUMENTS", help.arguments);
    out += list_page("OPTIONS", all_options(help));
    out += list_page("EXIT STATUS", help.statuses);
    if (!see_also.empty()) {
        out += ".SH SEE ALSO\n";
        for (std::size_t n = 0; n < see_also.size(); ++n) {
            // .BR sets its arguments in bold and roman by turns and joins them, so the comma has
            // to be part of the second one to stay roman.
            out +=
                ".BR " + roff(see_also[n]) + " (1)" + (n + 1 < see_also.size() ? "," : "") + "\n";
        }
    }
    return out;
}

} // namespace dravochk::cli
