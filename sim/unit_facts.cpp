/*
 * Answers range and effect-type lookups from a UnitFacts and builds or retypes programs with them.
 * buildProgram writes the routing at the global position, picks the whole or half type list and
 * calls addProcessor once or twice; addProcessor writes the type, mixes, enable and each control
 * and tempo parameter with a value from spread, so the same seed always gives the same program.
 * retypeProcessor changes one processor's type afterwards and leaves other positions alone.
 */
#include "sim/unit_facts.h"

#include <algorithm>

namespace sim {
namespace {

// A value in 0..max that differs from parameter to parameter and from seed to seed.
int spread(int max, unsigned seed, unsigned salt) {
    // Guards the modulo below: a max of -1 would divide by zero. With max 3 the result is mixed %
    // 4, in 0..3.
    if (max <= 0) return 0;
    // Multiplication binds before XOR; the +1 keeps a zero seed or salt from zeroing its term, and
    // unsigned overflow wraps.
    const unsigned mixed = (seed + 1) * 2654435761u ^ (salt + 1) * 40503u;
    return static_cast<int>(mixed % static_cast<unsigned>(max + 1));
}

void addProcessor(const UnitFacts& facts, ParamMap& program, std::uint8_t position, bool whole,
                  int typePosition, unsigned seed) {
    const EffectType* type = facts.effectType(whole, typePosition);
    // A position with no type (the placeholder at the end of the whole list) stands for type 0.
    program[{kParamID_EffectType, position}] = type ? type->typeID : 0;
    for (std::size_t i = 0; i < facts.mixes.size(); ++i) {
        const std::uint16_t mix = facts.mixes[i];
        program[{mix, position}] =
            spread(facts.maxValue(mix).value_or(0), seed, position + 16 * static_cast<unsigned>(i));
    }
    program[{kParamID_EffectEnable, position}] = 1;
    if (!type) return;
    auto add = [&](std::uint16_t id, unsigned salt) {
        // Id 0 marks an unused control slot; an id already present keeps its first value instead
        // of being drawn again.
        if (id == 0 || program.count({id, position}) != 0) return;
        program[{id, position}] = spread(facts.maxValue(id).value_or(0), seed, salt);
    };
    for (const std::uint16_t id : type->controls)
        add(id, id * 4u + position);
    // The tempo is often control 1's delay time too: the value is the control's then.
    add(type->tempo, type->tempo);
}

}  // namespace

std::optional<int> UnitFacts::maxValue(int id) const {
    const auto it = std::find_if(ranges.begin(), ranges.end(),
                                 [id](const ParamRange& r) { return r.id == id; });
    // Linear search where the first row for an id wins; callers turn a missing id into a max of 0
    // with value_or.
    if (it == ranges.end()) return std::nullopt;
    return it->max;
}

const EffectType* UnitFacts::effectType(bool whole, int position) const {
    const std::span<const EffectType> types = whole ? wholeTypes : halfTypes;
    if (position < 0 || static_cast<std::size_t>(position) >= types.size()) return nullptr;
    return &types[static_cast<std::size_t>(position)];
}

ParamMap buildProgram(const UnitFacts& facts, int routing, int type1, int type2, unsigned seed) {
    ParamMap program;
    const bool known = routing >= 0 && static_cast<std::size_t>(routing) < facts.routings.size();
    // A routing outside the list writes 0 instead of failing.
    program[{facts.routingParam, kPosition_Global}] =
        known ? facts.routings[static_cast<std::size_t>(routing)] : 0;
    // One effect on both processors: whole routing, on a unit that has whole-routing types.
    const bool oneEffect = routing == kRoutingWholeDNA && !facts.wholeTypes.empty();
    const bool whole = oneEffect || facts.wholeTypesOnly;
    addProcessor(facts, program, kPosition_Proc1, whole, type1, seed);
    // Processor 2 draws from an offset seed; with one effect or no second processor it gets no
    // entries at all.
    if (!oneEffect && facts.secondProcessor)
        addProcessor(facts, program, kPosition_Proc2, whole, type2, seed + 7919);
    return program;
}

void retypeProcessor(const UnitFacts& facts, ParamMap& program, std::uint8_t position, int typeID) {
    program[{kParamID_EffectType, position}] = typeID;
    const EffectType* type = nullptr;
    // The half list is searched first, so an ID in both lists takes its half-list row.
    for (const std::span<const EffectType> list : {facts.halfTypes, facts.wholeTypes}) {
        const auto it = std::find_if(list.begin(), list.end(),
                                     [typeID](const EffectType& t) { return t.typeID == typeID; });
        if (it != list.end()) {
            type = &*it;
            break;
        }
    }
    if (!type) return;
    auto kept = [&](std::uint16_t id) {
        if (id == kParamID_EffectType || id == kParamID_EffectEnable) return true;
        if (std::find(facts.mixes.begin(), facts.mixes.end(), id) != facts.mixes.end()) return true;
        if (id == type->tempo) return true;
        return id != 0 &&
               std::find(type->controls.begin(), type->controls.end(), id) != type->controls.end();
    };
    // Only entries at this position are erased, so the global routing and the other processor stay
    // as they were.
    std::erase_if(program, [&](const auto& entry) {
        return entry.first.position == position && !kept(entry.first.id);
    });
    for (const std::uint16_t id : type->controls) {
        if (id != 0) program.try_emplace(ParamKey{id, position}, 0);
    }
    if (type->tempo != 0) program.try_emplace(ParamKey{type->tempo, position}, 0);
}

}  // namespace sim
