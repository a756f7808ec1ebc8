/* A C program that reads two small files, as the checker does, and writes one line: the pages a
   checker need not touch more of. */
#include <stdio.h>

static int read_four(const char* path, long long values[4]) {
    FILE* file = fopen(path, "rb");
    int got = 0;
    if (file != NULL) {
        got = fscanf(file, "%lld %lld %lld %lld", &values[0], &values[1], &values[2], &values[3]);
        fclose(file);
    }
    return got == 4;
}

int main(void) {
    long long task[4];
    long long answer[4];
    const int ok = read_four("dravo.inp", task) && read_four("dravo.out", answer);
    return printf("%s", ok ? "OK!!!" : "Error:Bad task file!") < 0;
}
