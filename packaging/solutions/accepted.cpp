// Accepted: the exact least-remainder search the checker itself uses, built in. Reads
// "S X Y Z", writes "NX NY NZ R": the counts that leave the least remainder, or none when S < 0.
#include <cstdio>

#include "core/search.cpp"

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
    std::printf("%d %d %d %d\n", counts.i, counts.j, counts.k, least->min);
    return 0;
}
