// The simulated units QV-Edit attaches to the virtual MIDI bus at start (--simulate).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/simulated_unit.h"

namespace qvedit {

struct SimulatedUnits {
    std::vector<std::unique_ptr<sim::SimulatedUnit>> units;
    std::vector<std::string> models;
    // The unit whose editor QV-Edit opens first (the toolbar lists Tarno, then Pelko, then Vanta
    // units): the first Tarno, else the first Pelko, else the first unit; null without units.
    sim::SimulatedUnit* edited() const;
};

// Attaches one unit per model named (models as options.h lists them).
SimulatedUnits attachSimulatedUnits(const std::vector<std::string>& models);

}  // namespace qvedit
