/*
 * Assembles the Personality of the Vanta unit in one mode. It chooses the product ID and engine
 * identities, and fixed version numbers. It takes the routing list from vantaFacts and uses it to
 * build every factory and user program with buildProgram. The programs vary with the preset index,
 * so the banks differ. Preset counts, default edit buffer, system parameters and names are filled
 * in the same call.
 */
#include "sim/vanta_personality.h"

#include <array>
#include <string>
#include <string_view>

#include "sysex/QelManufacturer.h"

namespace sim {
namespace {

constexpr std::array<std::string_view, 8> kFactoryStems = {
    "Vanta Hall", "Deep Plate", "Cathedral", "Studio A",
    "Wide Room",  "Tape Echo",  "Shimmer",   "Ensemble",
};
constexpr std::array<std::string_view, 5> kSurroundStems = {
    "Surround Hall", "Concert Hall", "Film Stage", "Wide Arena", "Quad Room",
};

// Presets per bank: 99, or 25 in Surround mode.
constexpr int kPresets = 99;
constexpr int kSurroundPresets = 25;

}  // namespace

// Surround, and any value outside the three named modes, falls through to the Surround product.
std::uint8_t vantaProduct(VantaMode mode) {
    switch (mode) {
        case VantaMode::dualStereo:
            return kProductID_VantaDualStereo;
        case VantaMode::stereo:
            return kProductID_VantaStereo;
        case VantaMode::surround:
            break;
    }
    return kProductID_VantaSurround;
}

Personality vantaPersonality(VantaMode mode) {
    Personality p;
    p.model = VantaModelWord;
    p.endpointPrefix = VantaNamePrefix;
    p.family = kQelFamilyID;
    const std::uint8_t product = vantaProduct(mode);
    p.identities = {Identity{kDeviceID_EngineA, product}};
    // In Dual Stereo mode each engine is a unit of its own on the wire.
    if (mode == VantaMode::dualStereo) p.identities.push_back(Identity{kDeviceID_EngineB, product});
    p.osVersion = 0x0201;
    p.processorVersion = 0x0003;
    p.protocolVersion = 1;
    p.facts = &vantaFacts(mode);
    const bool surround = mode == VantaMode::surround;
    const int presets = surround ? kSurroundPresets : kPresets;
    p.factoryCount = presets;
    p.userCount = presets;
    // Real programs: the routing, both processors' effect types (one in Surround mode) and all
    // their controls. In Dual Stereo mode every fifth preset runs one effect on both processors.
    const int routings = static_cast<int>(p.facts->routings.size());
    // The numeric arguments of every program are indices reduced modulo this count. In Surround
    // mode they are therefore all 0.
    const int types = surround ? 1 : 31;
    // In Surround mode presets alternate over the mode's routings. Otherwise indices cycle 0 to 3,
    // and every index with remainder 4 modulo 5 takes kRoutingWholeDNA. Indices 0 to 9 give 0, 1,
    // 2, 3, whole, 1, 2, 3, 0, whole.
    auto routingOf = [&](int i) {
        if (surround) return i % routings;
        return i % 5 == 4 ? kRoutingWholeDNA : i % 4;
    };
    p.defaultEditBuffer = buildProgram(*p.facts, 0, 0, surround ? 0 : 1, 0);
    for (int i = 0; i < presets; ++i) {
        // Factory preset 2 outside Surround gets routing 2, indices 2 and 17, and seed 2. User
        // preset i uses routingOf(i + 1) and seeds from 1000, so user preset 3 gets the whole
        // routing with indices 9 and 16.
        p.factoryPrograms.push_back(buildProgram(*p.facts, routingOf(i), i % types,
                                                 (i * 7 + 3) % types, static_cast<unsigned>(i)));
        p.userPrograms.push_back(buildProgram(*p.facts, routingOf(i + 1), (i * 3) % types,
                                              (i * 5 + 1) % types,
                                              static_cast<unsigned>(1000 + i)));
    }
    p.systemParams = {{{kParamGuiMode, 0}, 0}, {{kParamMsBpm, 0}, 0}};
    for (int i = 0; i < presets; ++i) {
        const std::string_view stem = surround ? kSurroundStems[i % kSurroundStems.size()]
                                               : kFactoryStems[i % kFactoryStems.size()];
        const int size = static_cast<int>(surround ? kSurroundStems.size() : kFactoryStems.size());
        // The stem cycles through its list, and the number counts passes through it. Index 9
        // outside Surround gives "Deep Plate 2", and Surround index 5 gives "Surround Hall 2".
        p.factoryNames.push_back(std::string(stem) + " " + std::to_string(i / size + 1));
        p.userNames.push_back("Vanta User " + std::to_string(i + 1));
    }
    return p;
}

}  // namespace sim
