// The simulated units by the model names the programs take on their command lines: "pelko",
// "tarno", and the Vanta unit in its modes "vanta-dual", "vanta-stereo", "vanta-surround". The
// one list of them: the programs' options, usage texts and messages take the names from here.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/personality.h"

namespace sim {

// Every model name, in the order the programs list them.
std::span<const std::string_view> unitModelNames();
// The same, for a usage text or a message: "pelko, tarno, vanta-dual, vanta-stereo,
// vanta-surround".
std::string unitModelList();

// The unit of that model; nothing for a name no simulated unit has.
std::optional<Personality> personalityOfModel(std::string_view model);

}  // namespace sim
