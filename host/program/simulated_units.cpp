#include "host/program/simulated_units.h"

#include "sim/vanta_personality.h"

namespace qvedit {

sim::SimulatedUnit* SimulatedUnits::pelko() const {
    for (std::size_t i = 0; i < units.size(); ++i)
        if (models[i] == "pelko") return units[i].get();
    return nullptr;
}

sim::SimulatedUnit* SimulatedUnits::firstOpened() const {
    if (sim::SimulatedUnit* p = pelko()) return p;
    return units.empty() ? nullptr : units.front().get();
}

SimulatedUnits attachSimulatedUnits(const std::vector<std::string>& models) {
    SimulatedUnits attached;
    for (const std::string& model : models) {
        sim::Personality p = sim::pelkoPersonality();
        if (model == "vanta-stereo") p = sim::vantaPersonality(sim::VantaMode::stereo);
        if (model == "vanta-dual") p = sim::vantaPersonality(sim::VantaMode::dualStereo);
        if (model == "vanta-surround") p = sim::vantaPersonality(sim::VantaMode::surround);
        attached.units.push_back(std::make_unique<sim::SimulatedUnit>(std::move(p)));
        attached.models.push_back(model);
    }
    return attached;
}

}  // namespace qvedit
