/*
 * Checks whether text is fit to be a credit, and rewrites text as source for TeX, HTML, Markdown
 * and YAML. Both jobs walk the bytes with the same UTF-8 decoder. The check stops at the first
 * fault it meets; the four writers go through `each_point`, which hands every code point to a
 * small function that appends a table entry, a computed escape, a space or the point encoded
 * again. No mutable state is shared, so calls need no order, but text must be escaped once and for
 * one language: a second pass would escape the escapes.
 */
#include "kit/escape.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace dravochk {
namespace {

constexpr char32_t replacement = 0xfffd;

// The code point that starts at `at`, and its length in bytes; an invalid sequence (an
// overlong form, a surrogate, beyond U+10FFFF, cut short) is one byte of U+FFFD with `valid`
// false.
struct Decoded {
    // These defaults are the failure result: `return {}` in `decode` gives one replaced byte, so a
    // caller that adds `size` still moves forward.
    char32_t point = replacement;
    std::size_t size = 1;
    bool valid = false;
};

// `at` must be below `text.size()`, as the lead byte is read without a check. The lead gives the
// length and the top bits, and each further byte adds six bits: E2 82 AC starts as 2, becomes
// 0x82, then 0x20AC.
Decoded decode(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t size = 0;
    char32_t point = 0;
    char32_t least = 0;
    // C0 and C1 are left out because they could only start overlong forms of points below 0x80,
    // and leads above F4 because they would pass U+10FFFF.
    if (lead >= 0xc2 && lead <= 0xdf) {
        size = 2;
        point = lead & 0x1fU;
        least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        size = 3;
        point = lead & 0x0fU;
        least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        size = 4;
        point = lead & 0x07U;
        least = 0x10000;
    } else {
        return {};
    }
    // Tested before the loop, which would otherwise read past the end. A cut-short E2 82 comes out
    // as two invalid bytes, since the next call starts on 82, which is no lead byte.
    if (text.size() - at < size) {
        return {};
    }
    for (std::size_t i = 1; i < size; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0U) != 0x80U) {
            return {};
        }
        point = (point << 6U) | (next & 0x3fU);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below the 0x800 that
    // three bytes must reach, and ED A0 80 to the surrogate 0xD800.
    if (point < least || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) {
        return {};
    }
    return {point, size, true};
}

// The inverse of `decode`, with no range check of its own, so it relies on being given points that
// `decode` returned. 0x20AC gives E2, 82, AC.
void append_utf8(std::string& out, char32_t point) {
    const auto byte = [&](std::uint32_t value) { out += static_cast<char>(value); };
    const auto p = static_cast<std::uint32_t>(point);
    if (p < 0x80) {
        byte(p);
    } else if (p < 0x800) {
        byte(0xc0U | (p >> 6U));
        byte(0x80U | (p & 0x3fU));
    } else if (p < 0x10000) {
        byte(0xe0U | (p >> 12U));
        byte(0x80U | ((p >> 6U) & 0x3fU));
        byte(0x80U | (p & 0x3fU));
    } else {
        byte(0xf0U | (p >> 18U));
        byte(0x80U | ((p >> 12U) & 0x3fU));
        byte(0x80U | ((p >> 6U) & 0x3fU));
        byte(0x80U | (p & 0x3fU));
    }
}

// The callers treat these differently: `credit_problem` refuses them, TeX and Markdown get a
// space, YAML an escape, and HTML keeps them.
bool control(char32_t point) {
    return point < 0x20 || (point >= 0x7f && point <= 0x9f) || point == 0x2028 || point == 0x2029;
}

// Works from the highest digit down and keeps leading zeros: 9 in four digits is 0009. Bits above
// the digits asked for are dropped, so the caller must pick a width that holds the value.
std::string hex(std::uint32_t value, int digits) {
    static constexpr std::string_view figures = "0123456789ABCDEF";
    std::string out;
    for (int i = digits - 1; i >= 0; --i) {
        out += figures[(value >> (4U * static_cast<unsigned>(i))) & 0xfU];
    }
    return out;
}

// Every code point of `text` through `each`, which appends what it stands for.
template <typename Each> std::string each_point(std::string_view text, Each each) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const Decoded d = decode(text, at);
        // `valid` is not passed on: a broken byte reaches `each` as U+FFFD, just like a U+FFFD
        // written in the text.
        each(out, d.point);
        at += d.size;
    }
    return out;
}

// The gaps between the four ranges are the digits, the capitals and the small letters; the space
// is not included.
bool ascii_punctuation(char32_t point) {
    return (point >= 0x21 && point <= 0x2f) || (point >= 0x3a && point <= 0x40) ||
           (point >= 0x5b && point <= 0x60) || (point >= 0x7b && point <= 0x7e);
}

// A character and what stands for it in a target language.
struct Replacement {
    char32_t point;
    // cppcheck-suppress unusedStructMember ; read through an iterator, which cppcheck misses
    const char* text;
};

// Null means no entry, which lets callers look up and test in one condition and fall through to
// their other cases.
template <std::size_t N>
const char* replacement_of(const std::array<Replacement, N>& table, char32_t point) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const Replacement& r) { return r.point == point; });
    return found == table.end() ? nullptr : found->text;
}

} // namespace

// The result is worded as a predicate without its subject. Only the first problem is told, with
// bytes counted from 1: a tab after one ASCII letter is U+0009 at byte 2.
std::optional<std::string> credit_problem(std::string_view text) {
    if (text.empty()) {
        return "is empty";
    }
    for (std::size_t at = 0; at < text.size();) {
        const Decoded d = decode(text, at);
        // The flag decides, not the point, because a properly encoded U+FFFD is valid and
        // accepted.
        if (!d.valid) {
            return "is not UTF-8 at byte " + std::to_string(at + 1);
        }
        if (control(d.point)) {
            return "holds the control character U+" + hex(static_cast<std::uint32_t>(d.point), 4) +
                   " at byte " + std::to_string(at + 1);
        }
        at += d.size;
    }
    return std::nullopt;
}

std::string tex_text(std::string_view text) {
    static constexpr std::array<Replacement, 16> specials = {{{'\\', "\\textbackslash{}"},
                                                              {'{', "\\{"},
                                                              {'}', "\\}"},
                                                              {'$', "\\$"},
                                                              {'&', "\\&"},
                                                              {'#', "\\#"},
                                                              {'%', "\\%"},
                                                              {'_', "\\_"},
                                                              {'~', "\\textasciitilde{}"},
                                                              {'^', "\\textasciicircum{}"},
                                                              {'<', "\\textless{}"},
                                                              {'>', "\\textgreater{}"},
                                                              {'"', "\\textquotedbl{}"},
                                                              {'\'', "\\textquotesingle{}"},
                                                              {'`', "\\textasciigrave{}"},
                                                              {'|', "\\textbar{}"}}};
    // Points are replaced before pairs are split; the other way round, the braces put between a
    // pair would be escaped themselves.
    std::string tex = each_point(text, [](std::string& out, char32_t point) {
        if (const char* special = replacement_of(specials, point)) {
            out += special;
        } else if (control(point)) {
            out += ' ';
        } else {
            append_utf8(out, point);
        }
    });
    // Two hyphens or commas in a row would be a dash or a low quotation mark; !` and ?` cannot
    // form, the grave accent being a command.
    for (const std::string_view pair : {std::string_view("--"), std::string_view(",,")}) {
        // -- becomes -{}-, and adding 3 lands on the second hyphen, which may begin another pair:
        // --- ends as -{}-{}-.
        for (std::size_t at = tex.find(pair); at != std::string::npos; at = tex.find(pair, at)) {
            tex.insert(at + 1, "{}");
            at += 3;
        }
    }
    return tex;
}

std::string html_text(std::string_view text) {
    static constexpr std::array<Replacement, 5> specials = {
        {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&#39;"}}};
    // Inserted references are not scanned again, so their & stays single.
    return each_point(text, [](std::string& out, char32_t point) {
        if (const char* special = replacement_of(specials, point)) {
            out += special;
        } else {
            append_utf8(out, point);
        }
    });
}

std::string markdown_text(std::string_view text) {
    return each_point(text, [](std::string& out, char32_t point) {
        if (ascii_punctuation(point)) {
            // The number is decimal: * becomes &#42;. As & and # are punctuation too, a reference
            // already in the text shows literally.
            out += "&#" + std::to_string(static_cast<std::uint32_t>(point)) + ";";
        } else if (control(point)) {
            out += ' ';
        } else {
            append_utf8(out, point);
        }
    });
}

std::string yaml_string(std::string_view text) {
    // Besides the quote and the backslash: the line breaks, which YAML folds, and what it does
    // not take unescaped.
    static constexpr std::array<Replacement, 8> specials = {{{'"', "\\\""},
                                                             {'\\', "\\\\"},
                                                             {'\n', "\\n"},
                                                             {'\t', "\\t"},
                                                             {'\r', "\\r"},
                                                             {0x85, "\\N"},
                                                             {0x2028, "\\L"},
                                                             {0x2029, "\\P"}}};
    std::string out = each_point(text, [](std::string& yaml, char32_t point) {
        const auto p = static_cast<std::uint32_t>(point);
        // Looked up before the control test because six of the eight entries are control
        // characters as well; U+2028 would lose its upper digits in a two-digit escape.
        if (const char* special = replacement_of(specials, point)) {
            yaml += special;
        } else if (control(point)) {
            // With U+2028 and U+2029 already taken by the table, what is left is at most 0x9F and
            // fits two digits: U+0001 becomes \x01.
            yaml += "\\x" + hex(p, 2);
        } else if (p == 0xfeff || p == 0xfffe || p == 0xffff) {
            yaml += "\\u" + hex(p, 4);
        } else {
            append_utf8(yaml, point);
        }
    });
    return "\"" + out + "\"";
}

} // namespace dravochk
