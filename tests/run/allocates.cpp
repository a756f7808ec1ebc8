// Fills 1 GiB, far over the memory limit of these tests.
#include <cstdio>
#include <vector>
int main() {
    std::vector<char> memory(std::size_t{1} << 30, 1);
    std::printf("%d 0 0 0\n", memory[12345]);
}
