// The simulated units by the model names the programs take on their command lines: "pelko",
// "tarno", and the Vanta unit in its modes "vanta-dual", "vanta-stereo", "vanta-surround".
#pragma once

#include <optional>
#include <string_view>

#include "sim/personality.h"

namespace sim {

// The unit of that model; nothing for a name no simulated unit has.
std::optional<Personality> personalityOfModel(std::string_view model);

}  // namespace sim
