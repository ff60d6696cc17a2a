// The Pelko unit's own facts: its routings, its effect types with the parameters behind each
// control, and the ranges of its parameters, as the unit documents them.
#include "sim/unit_facts.h"

namespace sim {
namespace {

// Routing positions 0..4: Dual Mono, Cascade, Parallel, Mono Split, Stereo.
constexpr std::uint16_t kRoutings[] = {0x600, 0x601, 0x602, 0x603, 0x604};

// clang-format off
// Half-processor routing: each processor runs its own effect; four controls and a tempo.
constexpr EffectType kHalfTypes[] = {
    {0x45D, {0x789, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 0 Small Hall
    {0x45E, {0x791, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 1 Large Hall
    {0x45F, {0x789, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 2 Small Plate
    {0x460, {0x791, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 3 Large Plate
    {0x461, {0x789, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 4 Chamber
    {0x462, {0x789, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 5 Room
    {0x463, {0x789, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 6 Studio
    {0x464, {0x789, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 7 Ambience
    {0x465, {0x791, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 8 Vocal Hall
    {0x466, {0x791, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 9 Vocal Plate
    {0x467, {0x789, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 10 Drum Hall
    {0x468, {0x789, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 11 Drum Plate
    {0x469, {0x791, 0x78B, 0x78D, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 12 Arena
    {0x46A, {0x791, 0x78C, 0x78E, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 13 Gated Reverb
    {0x46B, {0x791, 0x78C, 0x78E, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 14 Reverse Reverb
    {0x46C, {0x789, 0x7A4, 0x78F, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 15 Spring
    {0x408, {0x753, 0x74D, 0x747, 0x74E, 0, 0, 0, 0, 0, 0, 0, 0}, 0x753},  // 16 Studio Delay
    {0x409, {0x74C, 0x74D, 0x747, 0x74E, 0, 0, 0, 0, 0, 0, 0, 0}, 0x74C},  // 17 Mono Delay
    {0x40A, {0x74C, 0x74D, 0x747, 0x74F, 0, 0, 0, 0, 0, 0, 0, 0}, 0x74C},  // 18 Tape Delay
    {0x40B, {0x74C, 0x74D, 0x747, 0x750, 0, 0, 0, 0, 0, 0, 0, 0}, 0x74C},  // 19 Pong Delay
    {0x40C, {0x753, 0x74D, 0x747, 0x751, 0, 0, 0, 0, 0, 0, 0, 0}, 0x753},  // 20 Mod  Delay
    {0x40D, {0x753, 0x74D, 0x747, 0x74F, 0, 0, 0, 0, 0, 0, 0, 0}, 0x753},  // 21 Reverse Delay
    {0x368, {0x345, 0x346, 0x34A, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 22 Chorus
    {0x369, {0x386, 0x387, 0x388, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 23 Flanger
    {0x36A, {0x3C2, 0x3C3, 0x3C6, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 24 Phaser
    {0x36B, {0x484, 0x483, 0x486, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 25 Tremolo/Pan
    {0x36C, {0x542, 0x546, 0x549, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 26 Rotary Speaker
    {0x36D, {0x504, 0x505, 0x507, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 27 Vibrato
    {0x36E, {0x6C6, 0x6C7, 0x6C8, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 28 Pitch Shift
    {0x36F, {0x690, 0x691, 0x687, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 29 Detune
    {0x580, {0xC02, 0xC03, 0xC04, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 30 De Esser
    {0x0C1, {0x0CA, 0x0C3, 0x0CB, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 31 Compressor
};

// Whole-processor routing: both processors run one effect with up to twelve controls.
constexpr EffectType kWholeTypes[] = {
    {0x46E, {0x789, 0x78B, 0x79D, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x798, 0x79A}, 0},  // 0 Small Hall
    {0x46D, {0x791, 0x78B, 0x79E, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x798, 0x79A}, 0},  // 1 Large Hall
    {0x46F, {0x789, 0x78B, 0x79F, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x798, 0x79A}, 0},  // 2 Drum Hall
    {0x470, {0x791, 0x78B, 0x79D, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x798, 0x79A}, 0},  // 3 Vocal Hall
    {0x472, {0x789, 0x78B, 0x79D, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x79B, 0x79C}, 0},  // 4 Small Plate
    {0x471, {0x791, 0x78B, 0x79E, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x79B, 0x79C}, 0},  // 5 Large Plate
    {0x473, {0x789, 0x78B, 0x79F, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x79B, 0x79C}, 0},  // 6 Drum Plate
    {0x474, {0x791, 0x78B, 0x79D, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x79B, 0x79C}, 0},  // 7 Vocal Plate
    {0x475, {0x789, 0x78B, 0x7A0, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x799, 0x79A}, 0},  // 8 Chamber
    {0x476, {0x789, 0x78B, 0x78E, 0x792, 0x793, 0x7A2, 0x794, 0x799, 0x79A, 0, 0, 0}, 0},  // 9 Room
    {0x477, {0x789, 0x7A1, 0x78E, 0x792, 0x793, 0x7A2, 0x794, 0x799, 0x79A, 0, 0, 0}, 0},  // 10 Ambience
    {0x46A, {0x791, 0x78C, 0x78E, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 11 Gated Reverb
    {0x46B, {0x791, 0x78C, 0x78E, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 12 Reverse Reverb
    {0x46C, {0x789, 0x7A4, 0x78F, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 13 Spring
    {0x40E, {0x753, 0x74D, 0x747, 0x754, 0x755, 0x756, 0x74E, 0, 0, 0, 0, 0}, 0x753},  // 14 Studio Delay
    {0x40F, {0x74C, 0x74D, 0x747, 0x754, 0x755, 0x756, 0x74E, 0x75F, 0, 0, 0, 0}, 0x74C},  // 15 Mono Delay
    {0x410, {0x74C, 0x74D, 0x747, 0x754, 0x755, 0x756, 0x74E, 0x750, 0x757, 0, 0, 0}, 0x74C},  // 16 Pong Delay
    {0x411, {0x753, 0x74D, 0x747, 0x759, 0x75A, 0x75B, 0x75C, 0x75D, 0x75E, 0x758, 0, 0}, 0x753},  // 17 2-Tap Delay
    {0x412, {0x753, 0x74D, 0x747, 0x754, 0x755, 0x751, 0, 0, 0, 0, 0, 0}, 0x753},  // 18 Mod Delay
    {0x413, {0x74C, 0x74D, 0x747, 0x75F, 0x74F, 0, 0, 0, 0, 0, 0, 0}, 0x74C},  // 19 Tape Delay
    {0x414, {0x753, 0x74D, 0x747, 0x75F, 0x74F, 0, 0, 0, 0, 0, 0, 0}, 0x753},  // 20 Reverse Delay
    {0x371, {0x34B, 0x346, 0x34A, 0x34E, 0x34C, 0x34D, 0, 0, 0, 0, 0, 0}, 0},  // 21 Chorus
    {0x372, {0x38B, 0x387, 0x38C, 0x38E, 0x38D, 0x38F, 0, 0, 0, 0, 0, 0}, 0},  // 22 Flanger
    {0x373, {0x3C9, 0x3C3, 0x3CA, 0x3CC, 0x3CB, 0, 0, 0, 0, 0, 0, 0}, 0},  // 23 Phaser
    {0x374, {0x487, 0x483, 0x489, 0x488, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 24 Tremolo/Pan
    {0x375, {0x54A, 0x549, 0x54B, 0x54C, 0x54D, 0x54E, 0x54F, 0x546, 0, 0, 0, 0}, 0},  // 25 Rotary Speaker
    {0x376, {0x508, 0x505, 0x50A, 0x509, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 26 Vibrato
    {0x377, {0x6C9, 0x6CA, 0x6CB, 0x6CD, 0x6CE, 0x6CF, 0x6CC, 0x6D0, 0, 0, 0, 0}, 0},  // 27 Pitch Shift
    {0x378, {0x690, 0x68A, 0x68B, 0x691, 0x68D, 0x68E, 0x68C, 0x68F, 0, 0, 0, 0}, 0},  // 28 Detune
    {0x580, {0xC02, 0xC03, 0xC04, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // 29 De Esser
    {0x0C2, {0x0C3, 0x0CA, 0x0CB, 0x0CC, 0x0CD, 0x0CE, 0, 0, 0, 0, 0, 0}, 0},  // 30 Compressor
};

// The largest value of every parameter a program can hold (the smallest is 0 for all).
constexpr ParamRange kRanges[] = {
    {0xC40, 99},  // EffectType_1
    {0xC41, 1},  // EffectEnable_1
    {0xC42, 99},  // EffectMix_1
    {0xC45, 99},  // EffectMixFront_1
    {0xC46, 99},  // EffectMixRear_1
    {0xC43, 4},  // EffectConfig_1
    {0xC44, 4},  // EffectConfig_2
    {0x0C3, 11},  // CompRatio_1
    {0x0CA, 70},  // CompThresh_n70_0dB
    {0x0CB, 12},  // CompGain_0_12dB
    {0x0CC, 208},  // CompAttack_1_500ms
    {0x0CD, 11},  // CompRelease_5_500ms
    {0x0CE, 1},  // CompKnee_S_H
    {0x345, 99},  // ChorusSpeed_0_99
    {0x346, 99},  // ChorusDepth_0_99
    {0x34A, 99},  // ChorusVoices_0_99
    {0x34B, 245},  // ChorusSpeed_p05_16h
    {0x34C, 99},  // ChorusDiffusion_0_99
    {0x34D, 31},  // ChorusHpfFreq_Off_20h_20k
    {0x34E, 1},  // ChorusWaveform_ST
    {0x386, 99},  // FlangerSpeed_0_99
    {0x387, 99},  // FlangerDepth_0_99
    {0x388, 99},  // FlangerRegen_0_99
    {0x38B, 245},  // FlangerSpeed_p05_16h
    {0x38C, 198},  // FlangerRegen_n99_99
    {0x38D, 200},  // FlangerPredelay_0_20ms
    {0x38E, 3},  // FlangerWaveform_STSR
    {0x38F, 90},  // FlangerPhase_0_350d
    {0x3C2, 99},  // PhaserSpeed_1_99
    {0x3C3, 99},  // PhaserDepth_1_99
    {0x3C6, 99},  // PhaserRegen_0_99
    {0x3C9, 245},  // PhaserSpeed_p05_16h
    {0x3CA, 198},  // PhaserRegen_n99_99
    {0x3CB, 2},  // PhaserStages_4_12
    {0x3CC, 3},  // PhaserWaveform_STSR
    {0x483, 99},  // TremDepth_0_99
    {0x484, 99},  // TremSpeed_0_99
    {0x486, 99},  // TremPhase_0_99
    {0x487, 245},  // TremSpeed_p05_16h
    {0x488, 3},  // TremWaveform_STSR
    {0x489, 90},  // TremPhase_0_180d
    {0x504, 99},  // VibSpeed_0_99
    {0x505, 99},  // VibDepth_0_99
    {0x508, 245},  // VibSpeed_p05_16h
    {0x509, 1},  // VibWaveformTS
    {0x507, 99},  // VibPhase_0_99
    {0x50A, 90},  // VibPhase_0_99
    {0x542, 99},  // RotarySpeed_0_99
    {0x546, 99},  // RotaryDoppler_0_99
    {0x549, 99},  // RotarySpread_0_99
    {0x54A, 1},  // RotarySpeed_S_F
    {0x54B, 99},  // RotaryDrive_0_99
    {0x54C, 166},  // RotarySpeedMin_p05_8h
    {0x54D, 165},  // RotarySpeedMax_p05_8h
    {0x54E, 166},  // RotarySpeedMin_p05_8h
    {0x54F, 165},  // RotarySpeedMax_p05_8h
    {0x687, 99},  // DetuneSpread_0_99
    {0x68A, 1000},  // DetuneDelayV1_0_1000ms
    {0x68B, 99},  // DetuneFeedbackV1_0_99
    {0x68C, 198},  // DetunePan_V1_L99_R99
    {0x68D, 1000},  // DetuneDelayV2_0_1000ms
    {0x68E, 99},  // DetuneFeedbackV2_0_99
    {0x68F, 198},  // DetunePan_V2_L99_R99
    {0x690, 200},  // DetuneAmountV1_n100_100c
    {0x691, 200},  // DetuneAmountV2_n100_100c
    {0x6C6, 24},  // PitchAmount_0_24semi
    {0x6C7, 1},  // PitchDirection_Dn_Up
    {0x6C8, 55},  // PitchHPFreq_1600Hz_20k
    {0x6C9, 48},  // PitchAmountV1_n24_24
    {0x6CA, 1000},  // PitchDelayV1_0_1000ms
    {0x6CB, 99},  // PitchFeedbackV1_0_99
    {0x6CC, 198},  // PitchPanV1_0_99
    {0x6CD, 48},  // PitchAmountV2_n24_24
    {0x6CE, 1000},  // PitchDelayV2_0_1000ms
    {0x6CF, 99},  // PitchFeedbackV2_0_99
    {0x6D0, 198},  // PitchPanV2_L99_R99
    {0x747, 100},  // DelayFeedback_0_RHold
    {0x74C, 5000},  // DelayTapTime_0_5s
    {0x74D, 72},  // DelayTimeCoef_p25_2
    {0x74F, 99},  // DelaySmear_0_99
    {0x74E, 70},  // DelayDuckThresh_n70_0dB
    {0x750, 22},  // DelayTapRatio_1x20_20x1
    {0x751, 99},  // DelayModDepth_0_99
    {0x753, 2500},  // DelayTapTime_0_2500ms
    {0x754, 31},  // DelayHpfFreq_Off_20h_20k
    {0x755, 31},  // DelayLpfFreq_20h_20k_Off
    {0x756, 18},  // DelayDuckLevel_n18_0db
    {0x757, 1},  // DelayTapSwap_LR_RL
    {0x758, 1},  // DelayTapSubtype_Dig_Tape
    {0x759, 100},  // DelayTap1Pos_0_100p
    {0x75A, 99},  // DelayTap1Level_0_99
    {0x75B, 198},  // DelayTap1Pan_n99_99
    {0x75C, 100},  // DelayTap2Pos_0_100p
    {0x75D, 99},  // DelayTap2Level_0_99
    {0x75E, 198},  // DelayTap2Pan_n99_99
    {0x75F, 198},  // DelayPan_L99_R99
    {0x789, 100},  // ReverbPredly_0_100ms
    {0x78B, 99},  // ReverbDecayExpDependent_1
    {0x7A4, 99},  // ReverbDecayExpDependent_1
    {0x78C, 60},  // ReverbDecayLin_200_800ms
    {0x78D, 99},  // ReverbLiveliness_0_99
    {0x78E, 99},  // ReverbDiffusion_0_99
    {0x78F, 99},  // ReverbBoing_0_99
    {0x791, 200},  // ReverbPredly_0_200ms_lin
    {0x792, 63},  // ReverbShape_1_64
    {0x793, 99},  // ReverbSpread_0_99
    {0x794, 13},  // ReverbHiCut_1k_20K
    {0x796, 9},  // ReverbBassBoost_p2_4
    {0x797, 13},  // ReverbBassFreq_100h_2k
    {0x798, 149},  // ReverbERTime_15_150ms
    {0x799, 99},  // ReverbERTime_1_100ms
    {0x79A, 99},  // ReverbERLevel_0_99
    {0x79B, 149},  // ReverbERDelay_1_150
    {0x79C, 198},  // Reverb Level
    {0x79D, 7},  // ReverbSize__8_20m
    {0x79E, 6},  // ReverbSize__16_36m
    {0x79F, 6},  // ReverbSize__10_24m
    {0x7A0, 11},  // ReverbSize__4_20m
    {0x7A1, 9},  // ReverbSize__4_16m
    {0x7A2, 13},  // ReverbRtHiCut_1k_20k
    {0x7A3, 16},  // ReverbSize__4_16m
    {0xC02, 11},  // DeEsserRatio_1x1_Infx1
    {0xC03, 40},  // DeEsserFreq_1600Hz_10k
    {0xC04, 5},  // DeEsserBW_4th_24thOct
};
// clang-format on

}  // namespace

const UnitFacts& pelkoFacts() {
    static const UnitFacts facts{kRoutings, kHalfTypes, kWholeTypes, kRanges};
    return facts;
}

std::span<const EffectType> familyHalfTypes() {
    return kHalfTypes;
}
std::span<const EffectType> familyWholeTypes() {
    return kWholeTypes;
}
std::span<const ParamRange> familyRanges() {
    return kRanges;
}

}  // namespace sim
