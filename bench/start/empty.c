/* The smallest program that could do the job: it does nothing. */
int main(void) {
    return 0;
}
