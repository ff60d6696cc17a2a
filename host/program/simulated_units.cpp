/*
 * Builds one simulated unit per model name and picks the one to edit first; units and models stay
 * index-aligned, so models[i] names units[i].
 */
#include "host/program/simulated_units.h"

#include "sim/unit_models.h"

namespace qvedit {

sim::SimulatedUnit* SimulatedUnits::edited() const {
    // Model order outranks position: for models vanta, pelko, tarno the first pass already returns
    // index 2.
    for (const char* model : {"tarno", "pelko"})
        for (std::size_t i = 0; i < units.size(); ++i)
            if (models[i] == model) return units[i].get();
    return units.empty() ? nullptr : units.front().get();
}

SimulatedUnits attachSimulatedUnits(const std::vector<std::string>& models) {
    SimulatedUnits attached;
    for (const std::string& model : models) {
        // The options take only known models; anything else is a Pelko unit.
        sim::Personality p = sim::personalityOfModel(model).value_or(sim::pelkoPersonality());
        attached.units.push_back(std::make_unique<sim::SimulatedUnit>(std::move(p)));
        attached.models.push_back(model);
    }
    return attached;
}

}  // namespace qvedit
