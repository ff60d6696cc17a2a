// QV-Edit without a display: a scripted session on the virtual clock against the simulated
// units. It starts the application from its main nib, lets the splash end and the first unit's
// editor open, picks a preset in the browser and checks that the unit loaded it, loads another
// preset on the unit's front panel and checks that the browser follows, then quits. Screenshots
// of the windows go to a folder; every step prints one line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/program/simulated_units.h"

namespace qvedit {

class ScriptedSession {
public:
    // Ticks of the 0.1 s timer a step may take before it counts as failed.
    static constexpr int kMaxTicksPerStep = 600;

    ScriptedSession(std::filesystem::path folder, SimulatedUnits& units)
        : mFolder(std::move(folder)), mUnits(units) {}

    // 0 when every step did what it should; the lines say which did not.
    int run();
    const std::vector<std::filesystem::path>& screenshots() const { return mShots; }

private:
    struct Impl;
    std::filesystem::path mFolder;
    SimulatedUnits& mUnits;
    std::vector<std::filesystem::path> mShots;
};

}  // namespace qvedit
