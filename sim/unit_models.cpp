#include "sim/unit_models.h"

#include "sim/tarno_personality.h"
#include "sim/vanta_personality.h"

namespace sim {

std::optional<Personality> personalityOfModel(std::string_view model) {
    if (model == "pelko") return pelkoPersonality();
    if (model == "tarno") return tarnoPersonality();
    if (model == "vanta-dual") return vantaPersonality(VantaMode::dualStereo);
    if (model == "vanta-stereo") return vantaPersonality(VantaMode::stereo);
    if (model == "vanta-surround") return vantaPersonality(VantaMode::surround);
    return std::nullopt;
}

}  // namespace sim
