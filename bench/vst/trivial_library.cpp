// The yardstick of the loading figures: a shared library with one function and nothing to do.
extern "C" __attribute__((visibility("default"))) int qvTrivialAnswer() {
    return 42;
}
