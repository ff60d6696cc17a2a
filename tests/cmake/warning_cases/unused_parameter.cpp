// expect: -Wunused-parameter
int f(int unused) {
    return 0;
}
