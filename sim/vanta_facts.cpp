// The Vanta unit's own facts, by mode. Its effect types and parameter ranges are the family's
// (as the Pelko unit documents them) with the Vanta unit's differences: its reverb bass frequency
// has one step more (0..14); in Surround mode it offers two routings (2 in 4 out and 4 in 4 out,
// type IDs 0x605 and 0x606), one effect type (the surround reverb, type 0x46E, twelve controls), a
// front and a rear mix on processor 1, and no second processor.
#include <algorithm>
#include <vector>

#include "sim/vanta_personality.h"

namespace sim {
namespace {

constexpr std::uint16_t kRoutings[] = {0x600, 0x601, 0x602, 0x603, 0x604};
constexpr std::uint16_t kSurroundRoutings[] = {0x605, 0x606};

// clang-format off
constexpr EffectType kSurroundTypes[] = {
    {0x46E, {0x791, 0x78B, 0x7A3, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x798, 0x79A}, 0},  // 0 Surround Hall
};
// clang-format on

constexpr std::uint16_t kReverbBassFreq = 0x797;
constexpr int kVantaBassFreqMax = 14;
constexpr int kSurroundRoutingMax = 1;

std::vector<ParamRange> Ranges(VantaMode mode) {
    std::vector<ParamRange> ranges(familyRanges().begin(), familyRanges().end());
    for (ParamRange& r : ranges) {
        if (r.id == kReverbBassFreq) r.max = kVantaBassFreqMax;
        if (mode == VantaMode::surround && r.id == kParamID_Routing) r.max = kSurroundRoutingMax;
    }
    return ranges;
}

UnitFacts Facts(VantaMode mode, const std::vector<ParamRange>& ranges) {
    UnitFacts f;
    f.routings = kRoutings;
    f.halfTypes = familyHalfTypes();
    f.wholeTypes = familyWholeTypes();
    f.ranges = ranges;
    switch (mode) {
        case VantaMode::dualStereo:
            break;
        case VantaMode::stereo:
            f.wholeTypesOnly = true;
            break;
        case VantaMode::surround:
            f.routings = kSurroundRoutings;
            f.halfTypes = {};
            f.wholeTypes = kSurroundTypes;
            f.wholeTypesOnly = true;
            f.secondProcessor = false;
            f.mixes = kSurroundMixes;
            break;
    }
    return f;
}

}  // namespace

const UnitFacts& vantaFacts(VantaMode mode) {
    static const std::vector<ParamRange> ranges[] = {
        Ranges(VantaMode::dualStereo), Ranges(VantaMode::stereo), Ranges(VantaMode::surround)};
    static const UnitFacts facts[] = {Facts(VantaMode::dualStereo, ranges[0]),
                                      Facts(VantaMode::stereo, ranges[1]),
                                      Facts(VantaMode::surround, ranges[2])};
    return facts[static_cast<int>(mode)];
}

}  // namespace sim
