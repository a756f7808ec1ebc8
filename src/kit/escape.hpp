#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dravochk {

// Why `text` cannot be a credit (an author's name, a contest): it is empty, is not UTF-8, or
// holds a control character (C0, DEL, C1, U+2028, U+2029), which would end a line or a field in
// one format or another. Nothing when it can.
std::optional<std::string> credit_problem(std::string_view text);

// Text set as itself, each for one target language. Each takes any UTF-8, markup and all, and
// yields what that language shows as exactly that text; a byte that is not UTF-8 becomes U+FFFD.

// TeX in the statement's document: the special characters as commands, no ligature formed
// across them (-- stays two hyphens, !` stays two marks), a line break as a space.
std::string tex_text(std::string_view text);

// HTML text or attribute value: & < > " ' as character references.
std::string html_text(std::string_view text);

// Markdown inline text: every ASCII punctuation character as a numeric character reference, so
// that no emphasis, link, code, raw HTML or $ formula can start; a line break as a space.
std::string markdown_text(std::string_view text);

// A YAML double-quoted scalar that every YAML reader reads back as `text`: the quote, the
// backslash, control characters and the line breaks YAML folds (U+0085, U+2028, U+2029) escaped.
std::string yaml_string(std::string_view text);

} // namespace dravochk
