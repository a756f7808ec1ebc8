// Writes nothing.
int main() { return 0; }
