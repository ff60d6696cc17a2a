// expect: nothing
enum class Mode { a, b, c };

int f(Mode m) {
    switch (m) {
        case Mode::a:
            return 1;
        case Mode::b:
        // Naming Mode::c, even when it shares b's break, keeps -Wswitch quiet.
        case Mode::c:
            break;
    }
    return 0;
}
