// Accepted, though oddly written. The same exact search as the accepted solution; only the way
// it writes its answer differs: a zero as "-0", a positive number with its "+", tabs and blanks
// between the numbers, CR LF line ends, and a line of text after the fourth number. The checker
// reads integers as "%d" does, so all of it must be judged as the plain "NX NY NZ R".
#include <cstdio>

#include "core/search.cpp"

namespace {

void spell(int value, const char* after) {
    if (value == 0) {
        std::printf("-0%s", after);
    } else if (value > 0) {
        std::printf("+%d%s", value, after);
    } else {
        std::printf("%d%s", value, after);
    }
}

} // namespace

int main() {
    int S = 0;
    int X = 0;
    int Y = 0;
    int Z = 0;
    if (std::scanf("%d %d %d %d", &S, &X, &Y, &Z) != 4) {
        return 1;
    }
    const auto least = dravochk::least_remainder(S, X, Y, Z);
    if (!least) {
        return 1;
    }
    const dravochk::Counts counts = least->witness.value_or(dravochk::Counts{});
    std::printf("\t ");
    spell(counts.i, "\t");
    spell(counts.j, " \r\n");
    spell(counts.k, "\r\n\t");
    spell(least->min, "\r\nthe least remainder, 4 5 6\r\n");
    return 0;
}
