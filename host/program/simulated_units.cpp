#include "host/program/simulated_units.h"

#include "sim/tarno_personality.h"
#include "sim/vanta_personality.h"

namespace qvedit {

sim::SimulatedUnit* SimulatedUnits::edited() const {
    for (const char* model : {"tarno", "pelko"})
        for (std::size_t i = 0; i < units.size(); ++i)
            if (models[i] == model) return units[i].get();
    return units.empty() ? nullptr : units.front().get();
}

SimulatedUnits attachSimulatedUnits(const std::vector<std::string>& models) {
    SimulatedUnits attached;
    for (const std::string& model : models) {
        sim::Personality p = sim::pelkoPersonality();
        if (model == "tarno") p = sim::tarnoPersonality();
        if (model == "vanta-stereo") p = sim::vantaPersonality(sim::VantaMode::stereo);
        if (model == "vanta-dual") p = sim::vantaPersonality(sim::VantaMode::dualStereo);
        if (model == "vanta-surround") p = sim::vantaPersonality(sim::VantaMode::surround);
        attached.units.push_back(std::make_unique<sim::SimulatedUnit>(std::move(p)));
        attached.models.push_back(model);
    }
    return attached;
}

}  // namespace qvedit
