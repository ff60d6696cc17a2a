#include "sim/personality.h"

#include <array>
#include <string_view>

#include "sysex/QelManufacturer.h"

namespace sim {
namespace {

constexpr std::array<std::string_view, 10> kFactoryStems = {
    "Large Hall", "Small Hall", "Plate", "Room",   "Chamber",
    "Ambience",   "Spring",     "Echo",  "Chorus", "Flange",
};

}  // namespace

Personality pelkoPersonality() {
    Personality p;
    p.model = "Pelko";
    p.endpointPrefix = "Norvane Pelko";
    p.family = kQelFamilyID;
    p.identities = {Identity{0x00, 0x05}};
    p.osVersion = 0x0103;
    p.processorVersion = 0x0002;
    p.protocolVersion = 1;
    p.factoryCount = 99;
    p.userCount = 99;
    // Routing, the two processors' types, mixes and bypasses; a later stage fills in every
    // control of the parameter tables.
    p.defaultEditBuffer = {
        {{0xC44, 1}, 0x600}, {{0xC40, 2}, 0}, {{0xC40, 3}, 0}, {{0xC42, 2}, 50},
        {{0xC42, 3}, 50},    {{0xC41, 2}, 1}, {{0xC41, 3}, 1},
    };
    p.systemParams = {{{kParamGuiMode, 0}, 0}, {{kParamMsBpm, 0}, 0}};
    for (int i = 0; i < p.factoryCount; ++i) {
        p.factoryNames.push_back(std::string(kFactoryStems[i % kFactoryStems.size()]) + " " +
                                 std::to_string(i / static_cast<int>(kFactoryStems.size()) + 1));
    }
    for (int i = 0; i < p.userCount; ++i)
        p.userNames.push_back("User " + std::to_string(i + 1));
    return p;
}

}  // namespace sim
