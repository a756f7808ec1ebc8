/* Right, in C, reading dravo.inp and writing dravo.out in its working folder; it says something
   else on standard output, which must not be judged. */
#include <stdio.h>
#include "solve.inc"
int main(void) {
    long long S, X, Y, Z, a[4];
    FILE* in = fopen("dravo.inp", "r");
    FILE* out = fopen("dravo.out", "w");
    if (!in || !out || fscanf(in, "%lld %lld %lld %lld", &S, &X, &Y, &Z) != 4) return 1;
    solve(S, X, Y, Z, a);
    fprintf(out, "%lld %lld %lld %lld\n", a[0], a[1], a[2], a[3]);
    puts("0 0 0 0");
    return 0;
}
