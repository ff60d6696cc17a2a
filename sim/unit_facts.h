// What a simulated unit knows of its own parameters, kept apart from the editor's tables: the
// routings it offers, the effect types of each routing with the parameters each type's controls
// and tempo use, and the range of every parameter a program can hold. From these it builds the
// programs of its presets.
//
// The editor has tables of the same facts; a test sets the two side by side, so a wrong row on
// either side fails a test instead of being copied into the unit that is meant to catch it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "sim/sim_types.h"

namespace sim {

// One effect type: its type ID, the parameter behind each of the twelve generic controls (0:
// none) and its tap-tempo parameter (0: none).
struct EffectType {
    std::uint16_t typeID = 0;
    std::array<std::uint16_t, 12> controls{};
    std::uint16_t tempo = 0;
};

// A parameter's largest value; every parameter of the family starts at 0.
struct ParamRange {
    std::uint16_t id = 0;
    int max = 0;
};

// The mix of a processor, and the front and rear mix of the Vanta unit's surround reverb.
inline constexpr std::uint16_t kFamilyMixes[] = {kParamID_EffectMix};
inline constexpr std::uint16_t kSurroundMixes[] = {kParamID_EffectMixFront, kParamID_EffectMixRear};

struct UnitFacts {
    // The routing parameter's value by routing position (a type ID, or for a unit whose routing
    // is a plain value the value itself); kRoutingWholeDNA runs one effect on both processors
    // when the unit has whole-routing types.
    std::span<const std::uint16_t> routings;
    // The effect types by list position: each processor its own effect, or both one together.
    std::span<const EffectType> halfTypes;
    std::span<const EffectType> wholeTypes;
    std::span<const ParamRange> ranges;
    // The processors take their types from the whole list whatever the routing (the Vanta unit's
    // Stereo and Surround modes).
    bool wholeTypesOnly = false;
    // There is a second processor (not in Surround mode).
    bool secondProcessor = true;
    // The mix parameters of a processor.
    std::span<const std::uint16_t> mixes = kFamilyMixes;
    // The parameter that holds the routing, at the global position.
    std::uint16_t routingParam = kParamID_Routing;

    // The largest value of a parameter; nothing when the unit has no such parameter.
    std::optional<int> maxValue(int id) const;
    // The effect type at a list position of a routing; nothing outside the list.
    const EffectType* effectType(bool whole, int position) const;
};

// The Pelko unit's facts (pelko_facts.cpp).
const UnitFacts& pelkoFacts();
// The effect types and parameter ranges of the family's units, as the Pelko unit documents them;
// the Vanta unit's facts start from them (pelko_facts.cpp).
std::span<const EffectType> familyHalfTypes();
std::span<const EffectType> familyWholeTypes();
std::span<const ParamRange> familyRanges();
// The Tarno unit's facts (tarno_facts.cpp): four processor modes, 32 effect types of three
// controls each.
const UnitFacts& tarnoFacts();

// A processor given a new effect type: its controls become that type's (a value the unit holds
// for a parameter of both types stays, a new one starts at 0) and those only the old type had
// go, as the unit's front panel shows after a type change. A type the facts do not list changes
// nothing but the type.
void retypeProcessor(const UnitFacts& facts, ParamMap& program, std::uint8_t position, int typeID);

// A program as the unit builds it: the routing (a position), then for each processor the effect
// type at its list position, its mix and bypass and every parameter its controls and tempo use,
// with values inside their ranges that vary with `seed`. In whole routing processor 2 has none.
ParamMap buildProgram(const UnitFacts& facts, int routing, int type1, int type2, unsigned seed);

}  // namespace sim
