/*
 * Builds the Tarno unit's personality: fixed identity and version fields, then a default edit
 * buffer and 99 factory and 99 user programs from buildProgram over the Tarno facts, each from a
 * mode, two type positions and a seed taken from the preset index, then a name for every preset.
 * The facts pointer must be set before any program is built, since each buildProgram call reads
 * it.
 */
#include "sim/tarno_personality.h"

#include <array>
#include <string_view>

#include "sysex/QelManufacturer.h"

namespace sim {
namespace {

constexpr std::array<std::string_view, 10> kFactoryStems = {
    "Concert Hall", "Vocal Plate", "Drum Room",  "Slap Echo", "Tape Echo",
    "Ping Pong",    "Chorus Wash", "Jet Flange", "Leslie",    "Octave Up",
};
constexpr int kPresets = 99;
constexpr int kModes = 4;
constexpr int kTypes = 32;

}  // namespace

Personality tarnoPersonality() {
    Personality p;
    p.model = "Tarno";
    p.endpointPrefix = TarnoNamePrefix;
    p.family = kQelFamilyID;
    p.identities = {Identity{kTarnoDevice, kTarnoProduct}};
    p.osVersion = 0x0102;
    p.processorVersion = 0x0001;
    p.protocolVersion = 1;
    p.factoryCount = kPresets;
    p.userCount = kPresets;
    // Real programs: the processor mode, both processors' effect types and their controls.
    p.facts = &tarnoFacts();
    p.defaultEditBuffer = buildProgram(*p.facts, 0, 0, 16, 0);
    for (int i = 0; i < p.factoryCount; ++i) {
        // Factory preset 5, for example, gets mode 1, types 5 and 19 ((5*7+16)%32) and seed 5;
        // user seeds run from 2000, so they never repeat a factory seed.
        p.factoryPrograms.push_back(buildProgram(*p.facts, i % kModes, i % kTypes,
                                                 (i * 7 + 16) % kTypes, static_cast<unsigned>(i)));
    }
    for (int i = 0; i < p.userCount; ++i) {
        p.userPrograms.push_back(buildProgram(*p.facts, (i + 1) % kModes, (i * 3 + 17) % kTypes,
                                              (i * 5 + 1) % kTypes,
                                              static_cast<unsigned>(2000 + i)));
    }
    p.systemParams = {{{kParamGuiMode, 0}, 0}};
    for (int i = 0; i < p.factoryCount; ++i) {
        p.factoryNames.push_back(std::string(kFactoryStems[i % kFactoryStems.size()]) + " " +
                                 std::to_string(i / static_cast<int>(kFactoryStems.size()) + 1));
    }
    for (int i = 0; i < p.userCount; ++i)
        p.userNames.push_back("Tarno User " + std::to_string(i + 1));
    return p;
}

}  // namespace sim
