// Writes through a null pointer: the same crash however much memory it gets.
int* volatile nowhere = nullptr;
int main() {
    *nowhere = 1;
    return 0;
}
