#pragma once

// Credits a setter may well type, and that each target language would take for markup: the
// one table every escaping function and every package format is tried on.

#include <string>
#include <vector>

namespace dravochk::test {

// Each one line of UTF-8 without control characters, so each is a valid credit.
inline const std::vector<std::string>& hostile_credits() {
    static const std::vector<std::string> values = {
        "$",
        "a $b",
        "$x$ and $",
        "% & _ { } ~ ^ \\ # < >",
        "[x](y)",
        "[x](javascript:alert(1))",
        "<script>alert(1)</script>",
        "`code` and *stars* and **more** and !bang",
        "\"double\" and 'single' quotes",
        "key: value, colon",
        "- a list? # a comment? &amp; a reference?",
        "-- and ,, and !` and ?`",
        "\\textbf{x} \\input{/etc/passwd}",
        "\xc5\x81ukasz \xc5\xbb\xc3\xb3\xc5\x82\xc4\x87", // Łukasz Żółć
        "\xd0\xae\xd1\x80\xd0\xb8\xd0\xb9 \xce\x95\xce\xbb\xce\xad\xce\xbd\xce\xb7", // Юрий Ελένη
    };
    return values;
}

} // namespace dravochk::test
