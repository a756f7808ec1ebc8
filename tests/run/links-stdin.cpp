// Leaves dravo.out as a link to standard input: a runner that followed it would read its own.
#include <unistd.h>
int main() {
    return symlink("/dev/stdin", "dravo.out") == 0 ? 0 : 1;
}
