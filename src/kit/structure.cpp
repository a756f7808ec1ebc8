#include "kit/structure.hpp"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <tuple>

#include "core/search.hpp"

namespace dravochk {

namespace {

using i64 = std::int64_t;
using TaskValues = std::array<std::int32_t, 4>;

constexpr i64 int_max = std::numeric_limits<std::int32_t>::max();
constexpr i64 int_min = std::numeric_limits<std::int32_t>::min();
constexpr std::size_t S = 0;
constexpr std::size_t X = 1;
constexpr std::size_t Y = 2;
constexpr std::size_t Z = 3;
// Rows a loop walks before it is called far from its start.
constexpr i64 near_rows = 5;
constexpr i64 row_cap = 20;

i64 size(i64 v) {
    return v < 0 ? -v : v;
}

i64 least(i64 s, i64 x, i64 y, i64 z) {
    return least_remainder(static_cast<std::int32_t>(s), static_cast<std::int32_t>(x),
                           static_cast<std::int32_t>(y), static_cast<std::int32_t>(z))
        ->min;
}

// The least remainder of T >= 0 spent on the two prices other than `axis`, as they are (the
// search takes the sign of Z itself).
i64 least_of_two(const TaskValues& t, i64 rest, std::size_t axis) {
    const std::int32_t a = axis == X ? t[Y] : t[X];
    const std::int32_t b = axis == Z ? t[Y] : t[Z];
    return least(rest, a, a, b);
}

std::string size_against_s(const TaskValues& t, std::size_t axis) {
    const i64 s = t[S];
    const i64 p = t[axis];
    if (s < 0) {
        return p < 0 ? "negative" : p == 0 ? "zero" : "positive";
    }
    const i64 m = size(p);
    if (m > s) {
        return "above";
    }
    if (m == s) {
        return "s";
    }
    if (m == 1) {
        return "one";
    }
    return m * m <= s ? "root" : "fits";
}

std::string s_class(i64 s) {
    if (s == int_min) {
        return "min";
    }
    if (s == -1) {
        return "minus-one"; // next to 0: a test S < 0 written one off lets it through
    }
    if (s < 0) {
        return "negative";
    }
    if (s == 0) {
        return "zero";
    }
    if (s <= 1000) {
        return "small";
    }
    if (s <= (i64{1} << 20)) {
        return "mid";
    }
    return s == int_max ? "max" : "large";
}

// Which price is strictly the cheapest (or dearest) by size, or "tie".
std::string ranked(const TaskValues& t, bool dearest) {
    std::array<std::size_t, 3> axes = {X, Y, Z};
    std::stable_sort(axes.begin(), axes.end(), [&](std::size_t a, std::size_t b) {
        return dearest ? size(t[a]) > size(t[b]) : size(t[a]) < size(t[b]);
    });
    if (size(t[axes[0]]) == size(t[axes[1]])) {
        return "tie";
    }
    if (axes[0] == X) {
        return "x";
    }
    if (axes[0] == Y) {
        return "y";
    }
    return "z";
}

// The least remainder: none, S mod g (the least that any choice leaves), or more than that.
std::string against_bound(i64 best, i64 s, i64 g) {
    if (best == 0) {
        return "zero";
    }
    if (best == s % g) {
        return "bound";
    }
    return "above";
}

std::string gcd_against_s(i64 s, i64 g) {
    if (g == 1) {
        return "one";
    }
    return s % g == 0 ? "divides" : "other";
}

// Every least answer buys the price; no least answer does although it fits; either.
std::string need(const TaskValues& t, std::size_t axis, i64 best) {
    const i64 p = size(t[axis]);
    if (p > t[S]) {
        return "nofit";
    }
    if (least_of_two(t, t[S], axis) > best) {
        return "needed";
    }
    return least(t[S] - p, t[X], t[Y], t[Z]) > best ? "never" : "either";
}

// Taking as many as fit of each price in turn.
i64 greedy(const TaskValues& t, const std::array<std::size_t, 3>& order) {
    return std::accumulate(order.begin(), order.end(), i64{t[S]},
                           [&](i64 rest, std::size_t axis) { return rest % size(t[axis]); });
}

std::array<std::size_t, 3> by_size(const TaskValues& t) {
    std::array<std::size_t, 3> axes = {X, Y, Z};
    std::stable_sort(axes.begin(), axes.end(),
                     [&](std::size_t a, std::size_t b) { return size(t[a]) < size(t[b]); });
    return axes;
}

std::string verdict(bool fails) {
    return fails ? "fails" : "ok";
}

// Rows of a loop over counts of the price at `outer`, from 0 up or from as many as fit down,
// before the first row from which the other two prices reach the least remainder; row_cap when
// none comes that soon.
i64 rows_before(const TaskValues& t, std::size_t outer, bool from_top, i64 best) {
    const i64 p = size(t[outer]);
    const i64 top = t[S] / p;
    for (i64 row = 0; row < row_cap && row <= top; ++row) {
        const i64 count = from_top ? top - row : row;
        if (least_of_two(t, t[S] - count * p, outer) == best) {
            return row;
        }
    }
    return row_cap;
}

std::string distance(i64 rows) {
    return rows == 0 ? "first" : rows < near_rows ? "near" : "far";
}

// Pairs a loop over X's counts from 0, Y's inside, visits in the rows before the least.
std::string pairs_before(const TaskValues& t, i64 rows) {
    i64 pairs = 0;
    for (i64 i = 0; i < rows; ++i) {
        pairs += (t[S] - i * t[X]) / t[Y] + 1;
    }
    if (pairs == 0) {
        return "none";
    }
    return pairs < 10000 ? "few" : pairs < 100000000 ? "many" : "huge";
}

std::string wrap(const TaskValues& t) {
    // 32-bit sums that pass 2^31 - 1 on the way: two fitting prices together, twice one, or a
    // loop's last step past S.
    std::vector<i64> fitting;
    for (const std::size_t axis : {X, Y, Z}) {
        if (size(t[axis]) <= t[S]) {
            fitting.push_back(size(t[axis]));
        }
    }
    std::sort(fitting.begin(), fitting.end());
    const std::size_t n = fitting.size();
    if (n >= 2 && fitting[n - 1] + fitting[n - 2] > int_max) {
        return "pair";
    }
    if (n >= 1 && 2 * fitting[n - 1] > int_max) {
        return "double";
    }
    if (n >= 1 && t[S] + fitting[n - 1] > int_max) {
        return "edge";
    }
    return "none";
}

} // namespace

const std::vector<FeatureInfo>& features() {
    static const std::vector<FeatureInfo> all = {
        {"s", "S: min, minus-one, negative, zero, small (up to 1000), mid (up to 2^20), large, "
              "max"},
        {"x", "|X| against S: one, root (at most sqrt S), fits, s, above; its sign when S < 0"},
        {"y", "the same for Y"},
        {"z", "the same for Z"},
        {"z-sign", "the sign of Z, and min when Z = -2^31"},
        {"cheapest", "which price is strictly the smallest in size, or tie"},
        {"dearest", "which price is strictly the largest in size, or tie"},
        {"gcd-xy", "gcd(X, Y): one, a divisor of S, other (a loop over X and Y alone)"},
        {"gcd-all", "gcd(X, Y, |Z|) the same"},
        {"least", "the least remainder: zero, its gcd bound S mod g above 0, above it, negative"},
        {"need-x", "every least answer buys X (needed), none does although it fits (never), "
                   "either, or it does not fit"},
        {"need-y", "the same for Y"},
        {"need-z", "the same for Z"},
        {"greedy-dearest", "as many as fit of the dearest, then the next: ok or fails"},
        {"greedy-cheapest", "the same from the cheapest"},
        {"from-0-x", "rows of a loop over X's counts from 0 before the least: first, near, far"},
        {"from-top-dearest", "the same with the dearest price outer"},
        {"pairs-xy", "pairs a loop over X then Y from 0 visits before the least: none, few, "
                     "many (over 10^4), huge (over 10^8)"},
        {"top-price", "the largest price's size: up to 2^20, up to 2^30, above"},
        {"fits-most", "how many of the cheapest price fit in S: none, up to 10^3, 10^6, 10^9, "
                      "more"},
        {"product", "a product of two prices' sizes over 2^31 - 1: of the two cheapest (and so "
                    "of any two), of the two dearest only, or none"},
        {"wrap", "32-bit sums over 2^31 - 1: two fitting prices (pair), twice one (double), a "
                 "loop's last step past S (edge), none"},
    };
    return all;
}

std::vector<std::string> task_features(const std::array<std::int32_t, 4>& t) {
    const bool spend = t[S] >= 0;
    const std::string none = "-";
    std::vector<std::string> v;
    v.push_back(s_class(t[S]));
    for (const std::size_t axis : {X, Y, Z}) {
        // cppcheck-suppress useStlAlgorithm ; a call for each price, plainer than a transform
        v.push_back(size_against_s(t, axis));
    }
    // When S < 0 the size feature of Z already says its sign.
    v.emplace_back(t[Z] == int_min ? "min" : !spend ? "-" : t[Z] < 0 ? "negative" : "positive");
    if (!spend) {
        // Nothing is bought: only the least remainder, S itself, says anything more.
        for (std::size_t i = v.size(); i < features().size(); ++i) {
            v.emplace_back(std::string(features()[i].name) == "least" ? "negative" : none);
        }
        return v;
    }
    const i64 s = t[S];
    const i64 x = t[X];
    const i64 y = t[Y];
    const i64 z = size(t[Z]);
    v.push_back(ranked(t, false));
    v.push_back(ranked(t, true));
    v.push_back(gcd_against_s(s, std::gcd(x, y)));
    const i64 g = std::gcd(std::gcd(x, y), z);
    v.push_back(gcd_against_s(s, g));
    const i64 best = least(t[S], t[X], t[Y], t[Z]);
    v.push_back(against_bound(best, s, g));
    for (const std::size_t axis : {X, Y, Z}) {
        // cppcheck-suppress useStlAlgorithm ; a call for each price, plainer than a transform
        v.push_back(need(t, axis, best));
    }
    const std::array<std::size_t, 3> rising = by_size(t);
    const std::array<std::size_t, 3> falling = {rising[2], rising[1], rising[0]};
    v.push_back(verdict(greedy(t, falling) > best));
    v.push_back(verdict(greedy(t, rising) > best));
    const i64 rows_x = rows_before(t, X, false, best);
    v.push_back(distance(rows_x));

    v.push_back(distance(rows_before(t, rising[2], true, best)));
    v.push_back(pairs_before(t, rows_x));
    const i64 low = size(t[rising[0]]);
    const i64 middle = size(t[rising[1]]);
    const i64 high = size(t[rising[2]]);
    v.emplace_back(high <= (i64{1} << 20) ? "2^20" : high <= (i64{1} << 30) ? "2^30" : "above");
    const i64 most = s / low;
    v.emplace_back(most == 0            ? "none"
                   : most <= 1000       ? "10^3"
                   : most <= 1000000    ? "10^6"
                   : most <= 1000000000 ? "10^9"
                                        : "more");
    v.emplace_back(low * middle > int_max    ? "cheapest-two"
                   : middle * high > int_max ? "dearest-two"
                                             : "none");
    v.push_back(wrap(t));
    return v;
}

bool FeaturePair::operator<(const FeaturePair& other) const {
    return std::tie(first, first_value, second, second_value) <
           std::tie(other.first, other.first_value, other.second, other.second_value);
}

bool FeaturePair::operator==(const FeaturePair& other) const {
    return !(*this < other) && !(other < *this);
}

std::vector<FeaturePair> feature_pairs(const std::vector<std::string>& values) {
    std::vector<FeaturePair> pairs;
    for (std::size_t a = 0; a < values.size(); ++a) {
        for (std::size_t b = a + 1; b < values.size(); ++b) {
            if (values[a] == "-" || values[b] == "-") {
                continue; // a feature that means nothing for the task pairs with nothing
            }
            pairs.push_back({a, values[a], b, values[b]});
        }
    }
    return pairs;
}

namespace {

std::optional<std::string> corner_s(i64 s) {
    if (s == 0 || s == 1) {
        return "low";
    }
    if (s == int_max - 1 || s == int_max) {
        return "top";
    }
    return std::nullopt;
}

std::optional<std::string> corner_size(i64 p) {
    const i64 m = size(p);
    if (m >= 1 && m <= 3) {
        return "tiny";
    }
    // Its square, or a few hundred of it, pass 2^31.
    if (m == 46341 || m == (i64{1} << 22) + 1 || m == (i64{1} << 30) + 1) {
        return "big";
    }
    if (m == int_max - 1 || m == int_max) {
        return "max";
    }
    if (m == -int_min) {
        return "min";
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> corner_triples(const std::array<std::int32_t, 4>& t) {
    const std::optional<std::string> s = corner_s(t[S]);
    std::array<std::optional<std::string>, 3> sizes = {corner_size(t[X]), corner_size(t[Y]),
                                                       corner_size(t[Z])};
    if (!s || std::any_of(sizes.begin(), sizes.end(), [](const auto& c) { return !c; })) {
        return {};
    }
    const std::array<std::size_t, 3> rising = by_size(t);
    const std::array<std::pair<const char*, std::string>, 4> classes = {{
        {"s", *s},
        {"cheapest", *corner_size(t[rising[0]])},
        {"dearest", *corner_size(t[rising[2]])},
        {"z-sign", t[Z] < 0 ? "negative" : "positive"},
    }};
    std::vector<std::string> triples;
    const std::size_t n = classes.size();
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = a + 1; b < n; ++b) {
            for (std::size_t c = b + 1; c < n; ++c) {
                triples.push_back(std::string(classes[a].first) + "=" + classes[a].second + " & " +
                                  classes[b].first + "=" + classes[b].second + " & " +
                                  classes[c].first + "=" + classes[c].second);
            }
        }
    }
    return triples;
}

std::string describe(const FeaturePair& pair) {
    return std::string(features()[pair.first].name) + "=" + pair.first_value + " & " +
           features()[pair.second].name + "=" + pair.second_value;
}

std::string describe(const std::vector<std::string>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] != "-") {
            text += (text.empty() ? "" : " ") + std::string(features()[i].name) + "=" + values[i];
        }
    }
    return text;
}

} // namespace dravochk
