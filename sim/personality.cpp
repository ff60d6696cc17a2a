/*
 * Assembles the Pelko personality from fixed identity and version numbers, a default edit buffer,
 * 99 factory and 99 user programs built with buildProgram from pelkoFacts(), unit-wide settings
 * for GUI mode and MS/BPM, and generated preset names. Every program and name is derived from the
 * preset index alone, so each call yields the same banks.
 */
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
    p.model = PelkoModelWord;
    p.endpointPrefix = PelkoNamePrefix;
    p.family = kQelFamilyID;
    p.identities = {Identity{0x00, 0x05}};
    p.osVersion = 0x0103;
    p.processorVersion = 0x0002;
    p.protocolVersion = 1;
    p.factoryCount = 99;
    p.userCount = 99;
    // Every program is a real one: the routing, both processors' effect types and all their
    // controls. Every fifth preset runs one effect on both processors.
    p.facts = &pelkoFacts();
    p.defaultEditBuffer = buildProgram(*p.facts, 0, 0, 1, 0);
    for (int i = 0; i < p.factoryCount; ++i) {
        // Index 9 gives 9 % 5 == 4 and so whole routing; index 7 gives routing 7 % 4 = 3.
        const int routing = i % 5 == 4 ? kRoutingWholeDNA : i % 4;
        // Index 5 takes type positions 5 and (5 * 7 + 3) % 32 = 6, and its seed is the index
        // itself.
        p.factoryPrograms.push_back(
            buildProgram(*p.facts, routing, i % 31, (i * 7 + 3) % 32, static_cast<unsigned>(i)));
    }
    for (int i = 0; i < p.userCount; ++i) {
        // User seeds start at 1000, so none of them equals a factory seed (0..98).
        p.userPrograms.push_back(buildProgram(*p.facts, i % 4, (i * 3) % 32, (i * 5 + 1) % 32,
                                              static_cast<unsigned>(1000 + i)));
    }
    p.systemParams = {{{kParamGuiMode, 0}, 0}, {{kParamMsBpm, 0}, 0}};
    for (int i = 0; i < p.factoryCount; ++i) {
        // Stems repeat every ten presets with a round number added: index 12 is stem 2 and round
        // 12 / 10 + 1 = 2, which gives "Plate 2".
        p.factoryNames.push_back(std::string(kFactoryStems[i % kFactoryStems.size()]) + " " +
                                 std::to_string(i / static_cast<int>(kFactoryStems.size()) + 1));
    }
    for (int i = 0; i < p.userCount; ++i)
        p.userNames.push_back("User " + std::to_string(i + 1));
    return p;
}

}  // namespace sim
