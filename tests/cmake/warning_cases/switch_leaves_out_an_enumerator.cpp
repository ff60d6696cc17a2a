// expect: -Wswitch
enum class Mode { a, b, c };

int f(Mode m) {
    // Mode::c has no case and there is no default, so -Wswitch reports it.
    switch (m) {
        case Mode::a:
            return 1;
        case Mode::b:
            return 2;
    }
    return 0;
}
