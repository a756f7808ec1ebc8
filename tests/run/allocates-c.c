/* The same in C, without checking what malloc gives: under the limit it dies on a null pointer. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
int main(void) {
    const size_t size = (size_t)1 << 30;
    char* volatile memory = malloc(size); /* volatile: the compiler may not leave it out */
    long sum = 0;
    memset(memory, 1, size);
    for (size_t i = 0; i < size; i += 4096) sum += memory[i];
    printf("%ld 0 0 0\n", sum);
    return 0;
}
