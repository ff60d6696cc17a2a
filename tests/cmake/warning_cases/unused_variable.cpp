// expect: -Wunused-variable
int f() {
    int unused = 1;
    return 0;
}
