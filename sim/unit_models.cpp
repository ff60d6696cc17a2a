/*
 * Maps each model name to a function that builds its personality, in one table; the name list, the
 * joined list and the lookup all read it, so a new row appears in each of them.
 */
#include "sim/unit_models.h"

#include <array>

#include "sim/tarno_personality.h"
#include "sim/vanta_personality.h"

namespace sim {
namespace {

struct UnitModel {
    std::string_view name;
    Personality (*personality)();
};

constexpr UnitModel kUnitModels[] = {
    {"pelko", &pelkoPersonality},
    {"tarno", &tarnoPersonality},
    {"vanta-dual", [] { return vantaPersonality(VantaMode::dualStereo); }},
    {"vanta-stereo", [] { return vantaPersonality(VantaMode::stereo); }},
    {"vanta-surround", [] { return vantaPersonality(VantaMode::surround); }},
};

constexpr auto kUnitModelNames = [] {
    std::array<std::string_view, std::size(kUnitModels)> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = kUnitModels[i].name;
    return names;
}();

}  // namespace

std::span<const std::string_view> unitModelNames() {
    return kUnitModelNames;
}

std::string unitModelList() {
    std::string list;
    for (const std::string_view name : kUnitModelNames)
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

std::optional<Personality> personalityOfModel(std::string_view model) {
    for (const UnitModel& m : kUnitModels)
        if (m.name == model) return m.personality();
    return std::nullopt;
}

}  // namespace sim
