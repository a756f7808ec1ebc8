// Prints without end.
#include <cstdio>
int main() {
    for (;;) std::fputs("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n", stdout);
}
