// Waits for ever, using no CPU time: only a wall-clock limit ends it.
#include <unistd.h>
int main() {
    for (;;) pause();
}
