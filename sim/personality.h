// What makes one model of unit different from another, kept small: its endpoint names, the
// identities it answers who-am-I with, its versions, the sizes of its banks and its initial
// settings. Everything else a unit does is the same protocol for every model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/sim_types.h"
#include "sim/unit_facts.h"

namespace sim {

struct Personality {
    std::string model;           // "Pelko": the unit's name in its who-am-I answer
    std::string endpointPrefix;  // "Norvane Pelko": what its MIDI endpoints' names start with
    std::uint8_t family = 0;
    // Who-am-I is answered once per identity, in order; the first gives the header IDs of every
    // other message the unit sends.
    std::vector<Identity> identities;
    int osVersion = 0;
    int processorVersion = 0;
    int protocolVersion = 0;
    int factoryCount = 0;
    int userCount = 0;
    ParamMap defaultEditBuffer;  // positions 1 to 3
    // The programs of the presets, by index; a preset without one gets the default edit buffer.
    std::vector<ParamMap> factoryPrograms;
    std::vector<ParamMap> userPrograms;
    ParamMap systemParams;  // position 0: unit-wide settings (GUI mode, MS/BPM, ...)
    std::vector<std::string> factoryNames;  // factoryCount names, at most 16 bytes each
    std::vector<std::string> userNames;     // userCount names
    // Its parameters, routings and effect types (the programs above are built from them).
    const UnitFacts* facts = nullptr;
};

// The Pelko unit: device 0, product 5, 99 factory and 99 user presets.
Personality pelkoPersonality();

}  // namespace sim
