// expect: -Wswitch-enum
enum class Mode { a, b, c };

int f(Mode m) {
    switch (m) {
        case Mode::a:
            return 1;
        // The default silences -Wswitch, but -Wswitch-enum still flags Mode::b and Mode::c.
        default:
            return 0;
    }
}
