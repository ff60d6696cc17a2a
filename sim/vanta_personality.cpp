#include "sim/vanta_personality.h"

#include <string>

#include "sysex/QelManufacturer.h"

namespace sim {

std::uint8_t vantaProduct(VantaMode mode) {
    switch (mode) {
        case VantaMode::dualStereo:
            return 0x02;
        case VantaMode::stereo:
            return 0x03;
        case VantaMode::surround:
            return 0x04;
    }
    return 0x03;
}

Personality vantaPersonality(VantaMode mode) {
    Personality p;
    p.model = "Vanta";
    p.endpointPrefix = "Norvane Vanta";
    p.family = kQelFamilyID;
    const std::uint8_t product = vantaProduct(mode);
    p.identities = {Identity{0x00, product}};
    // In Dual Stereo mode each engine is a unit of its own on the wire.
    if (mode == VantaMode::dualStereo) p.identities.push_back(Identity{0x01, product});
    p.osVersion = 0x0201;
    p.processorVersion = 0x0003;
    p.protocolVersion = 1;
    // Surround mode keeps smaller banks.
    const int presets = mode == VantaMode::surround ? 25 : 99;
    p.factoryCount = presets;
    p.userCount = presets;
    p.systemParams = {{{kParamGuiMode, 0}, 0}, {{kParamMsBpm, 0}, 0}};
    for (int i = 0; i < presets; ++i) {
        p.factoryNames.push_back("Vanta Hall " + std::to_string(i + 1));
        p.userNames.push_back("Vanta User " + std::to_string(i + 1));
    }
    return p;
}

}  // namespace sim
