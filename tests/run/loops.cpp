// Computes for ever.
int main() {
    volatile unsigned long long n = 0;
    for (;;) ++n;
}
