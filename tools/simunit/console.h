// The simulated unit's console: front-panel commands and state questions, one a line, the
// answers one a line (qv-simunit --help lists them). A person turns the unit's knobs here; tests
// that run the unit as a process of its own ask it what it received.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "sim/simulated_unit.h"

namespace simunit {

class Console {
public:
    // How the unit restarts as another model or mode (the program also takes its ports away and
    // opens them again); by default the unit's own restart on the virtual bus.
    using Restart = std::function<void(sim::Personality)>;

    // Answers go to `out`.
    Console(sim::SimulatedUnit& unit, std::FILE* out, Restart restart = {})
        : mUnit(unit), mOut(out), mRestart(std::move(restart)) {}

    // Carries out one command line; false for "quit".
    bool handle(const std::string& line);

private:
    void say(const char* format, ...) __attribute__((format(printf, 2, 3)));

    sim::SimulatedUnit& mUnit;
    std::FILE* mOut;
    Restart mRestart;
};

}  // namespace simunit
