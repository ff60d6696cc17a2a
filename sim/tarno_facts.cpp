// The Tarno unit's own facts: its processor modes, its effect types with the parameter behind each
// of their three controls and their tap tempo, and the ranges of its parameters, as the unit
// documents them.
#include "sim/unit_facts.h"

namespace sim {
namespace {

// Processor modes 0..3: Mono, Cascade, Dual Stereo, Mono Split (a plain value, not a type ID).
constexpr std::uint16_t kModes[] = {0, 1, 2, 3};

// clang-format off
// One effect of its own per processor in every mode: three controls, the delays a tap tempo.
constexpr EffectType kTypes[] = {
    {0x45D, {0x789, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 0 Small Hall
    {0x45E, {0x78A, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 1 Large Hall
    {0x45F, {0x789, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 2 Small Plate
    {0x460, {0x78A, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 3 Large Plate
    {0x462, {0x789, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 4 Room
    {0x461, {0x789, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 5 Chamber
    {0x46A, {0x78A, 0x78C, 0x78E, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 6 Gated
    {0x46B, {0x78A, 0x78C, 0x78E, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 7 Reverse
    {0x465, {0x78A, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 8 Vocal Hall
    {0x466, {0x78A, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 9 Vocal Plate
    {0x467, {0x789, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 10 Drum Hall
    {0x468, {0x789, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 11 Drum Plate
    {0x464, {0x789, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 12 Ambience
    {0x463, {0x789, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 13 Studio
    {0x469, {0x78A, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 14 Arena
    {0x46C, {0x789, 0x78B, 0x78F, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 15 Spring
    {0x408, {0x74D, 0x747, 0x74E, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x753},  // 16 Studio Delay
    {0x409, {0x74D, 0x747, 0x74E, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x74C},  // 17 Digital Delay
    {0x40A, {0x74D, 0x752, 0x74F, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x74C},  // 18 Tape Delay
    {0x40B, {0x74D, 0x747, 0x750, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x74C},  // 19 Pong Delay
    {0x40C, {0x74D, 0x752, 0x751, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x753},  // 20 Mod Delay
    {0x40D, {0x74D, 0x752, 0x74F, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x753},  // 21 Reverse Delay
    {0x580, {0xC02, 0xC03, 0xC04, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 22 De Esser
    {0x0C1, {0x0CA, 0x0C3, 0x0CB, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 23 Compressor
    {0x368, {0x345, 0x346, 0x34A, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 24 Chorus
    {0x369, {0x386, 0x387, 0x388, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 25 Flanger
    {0x36A, {0x3C2, 0x3C3, 0x3C6, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 26 Phaser
    {0x36B, {0x484, 0x483, 0x486, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 27 Tremolo/Pan
    {0x36C, {0x542, 0x546, 0x549, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 28 Rotary
    {0x36D, {0x504, 0x505, 0x507, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 29 Vibrato
    {0x36E, {0x6C6, 0x6C7, 0x6C8, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 30 Pitch Shift
    {0x36F, {0x688, 0x689, 0x687, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 31 Detune
};

// The largest value of every parameter a program can hold (the smallest is 0 for all).
constexpr ParamRange kRanges[] = {
    {0xC40, 99},  // Blank
    {0xC41, 1},  // Blank
    {0xC42, 99},  // Mix
    {0xC43, 3},  // processor mode
    {0x0C3, 11},  // Ratio
    {0x0CA, 70},  // Threshold
    {0x0CB, 12},  // Gain
    {0x345, 99},  // Speed
    {0x346, 99},  // Depth
    {0x34A, 99},  // Voices
    {0x386, 99},  // Speed
    {0x387, 99},  // Depth
    {0x388, 99},  // Regen
    {0x3C2, 99},  // Speed
    {0x3C3, 99},  // Depth
    {0x3C6, 99},  // Regen
    {0x483, 99},  // Depth
    {0x484, 99},  // Speed
    {0x486, 99},  // Phase
    {0x504, 99},  // Speed
    {0x505, 99},  // Depth
    {0x507, 99},  // Phase
    {0x542, 99},  // Speed
    {0x546, 99},  // Doppler
    {0x549, 99},  // Spread
    {0x687, 99},  // Spread
    {0x688, 48},  // Amount 1
    {0x689, 48},  // Amount 2
    {0x6C6, 24},  // Amount
    {0x6C7, 1},  // Up/down
    {0x6C8, 55},  // Freq
    {0x747, 100},  // Feedback
    {0x74C, 5000},  // Tempo
    {0x74D, 72},  // Time
    {0x74E, 70},  // DuckThresh
    {0x74F, 99},  // Smear
    {0x750, 22},  // Ratio
    {0x751, 99},  // Depth
    {0x752, 99},  // Feedback
    {0x753, 2500},  // Tempo
    {0x789, 100},  // PreDelay
    {0x78A, 95},  // PreDelay
    {0x78B, 99},  // Decay
    {0x78C, 60},  // Decay
    {0x78D, 99},  // Liveliness
    {0x78E, 99},  // Diffusion
    {0x78F, 99},  // Boing
    {0xC02, 11},  // Ratio
    {0xC03, 40},  // Frequency
    {0xC04, 5},  // BW
};
// clang-format on

}  // namespace

const UnitFacts& tarnoFacts() {
    static const UnitFacts facts{.routings = kModes,
                                 .halfTypes = kTypes,
                                 .wholeTypes = {},
                                 .ranges = kRanges,
                                 .routingParam = kParamID_EffectConfig1};
    return facts;
}

}  // namespace sim
