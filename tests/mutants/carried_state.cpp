// Solutions for the mutant driver's own test (tests/mutants.cmake), with the driver appended as
// tools/mutants.py appends it. CARRIED: right on the first task of a process and wrong on every
// later one, as a mutant whose budget of turns is a static counter; a judge, which starts it
// afresh for every test, never sees it wrong, so the driver must call it equal. Otherwise: wrong
// on one task whenever it is given, so the driver must name that task.
#include <cstdio>

struct Answer {
    long long n[3];
    long long r;
};

// The least remainder of a small task by trying every count (S at most a few hundred).
static Answer solve(long long S, long long X, long long Y, long long Z) {
    Answer best = {{0, 0, 0}, S};
    for (long long i = 0; i * X <= S; ++i) {
        for (long long j = 0; i * X + j * Y <= S; ++j) {
            const long long rest = S - i * X - j * Y;
            const long long k = rest / Z;
            if (rest - k * Z < best.r)
                best = {{i, j, k}, rest - k * Z};
        }
    }
#ifdef CARRIED
    static int calls = 0;
    if (++calls > 1)
        best.r += 1;
#else
    if (S == 7 && X == 5)
        best.r += 1;
#endif
    return best;
}

int solution_main() {
    long long S, X, Y, Z;
    if (std::scanf("%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4)
        return 1;
    const Answer a = solve(S, X, Y, Z);
    std::printf("%lld %lld %lld %lld\n", a.n[0], a.n[1], a.n[2], a.r);
    return 0;
}

#include "../../tools/mutants/driver.cpp"
