// Every device parameter the unit knows, in the unit's own order: ID, internal name, label,
// prefix, unit, display format, type map, range. Two IDs occur twice (0x3C2 and 0x3C3); the ID
// lookup keeps the first row.
#include "device/tables/qel_param_table.h"

#include "device/tables/type_maps.h"

namespace {
// The two type selectors' maps.
constexpr ParamMap kRoutingDependentTypeMap{s_EngMapType_RoutingDependent_WholeHalfDNA};
// Span over the routing list, used as the type map of row 7 (ID 0xC44), whose value ranges over
// 0..4. Row 6 (ID 0xC43) has the same range but an empty map. The span takes its length from
// s_Routing. ParamMapEntry returns 0 for any position below zero or at or past that length, so a
// value equal to the list's length reads as 0 rather than a neighbouring entry. The span must be a
// constant expression because s_QELParamInfo is constinit. That way the table is filled at compile
// time and never depends on dynamic initialization of this span.
constexpr ParamMap kRoutingTypeMap{s_Routing};
}  // namespace

// clang-format off
constinit const std::array<QELParamInfo, s_NumQELParameters> s_QELParamInfo = {{
    {0x0, "", "", "", "", 1, {}, 0.0f, 99.0f},  // 0
    {0xC40, "EffectType_1", "Blank", "", "", 1, kRoutingDependentTypeMap, 0.0f, 99.0f},  // 1
    {0xC41, "EffectEnable_1", "Blank", "", "", 1, {}, 0.0f, 1.0f},  // 2
    {0xC42, "EffectMix_1", "Mix", "", "", 1, {}, 0.0f, 99.0f},  // 3
    {0xC45, "EffectMixFront_1", "Front", "", "", 1, {}, 0.0f, 99.0f},  // 4
    {0xC46, "EffectMixRear_1", "Rear", "", "", 1, {}, 0.0f, 99.0f},  // 5
    {0xC43, "EffectConfig_1", "", "", "", 0, {}, 0.0f, 4.0f},  // 6
    {0xC44, "EffectConfig_2", "", "", "", 0, kRoutingTypeMap, 0.0f, 4.0f},  // 7
    {0x40, "PickupType_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 8
    {0x41, "PickupEnable", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 9
    {0x80, "WahType_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 10
    {0x81, "WahEnable", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 11
    {0x82, "WahMin_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 12
    {0x83, "WahMax_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 13
    {0x84, "WahPosition_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 14
    {0x85, "WahMin_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 15
    {0x86, "WahMax_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 16
    {0xC1, "CompEnable", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 17
    {0xC2, "CompAttack_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 18
    {0xC3, "CompRatio_1", "Ratio", "", "", 22, {}, 0.0f, 11.0f},  // 19
    {0xC4, "CompThresh_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 20
    {0xC5, "CompGain_0_6", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 21
    {0xC6, "CompAmount_1_20", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 22
    {0xC7, "CompGain_0_10", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 23
    {0xC8, "CompThresh_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 24
    {0xC9, "CompGain_0_20", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 25
    {0xCA, "CompThresh_n70_0dB", "Threshold", "", "", 25, {}, 0.0f, 70.0f},  // 26
    {0xCB, "CompGain_0_12dB", "Gain", "", "dB", 1, {}, 0.0f, 12.0f},  // 27
    {0xCC, "CompAttack_1_500ms", "Attack", "", "", 69, {}, 0.0f, 208.0f},  // 28
    {0xCD, "CompRelease_5_500ms", "Release", "", "", 70, {}, 0.0f, 11.0f},  // 29
    {0xCE, "CompKnee_S_H", "Knee", "", "", 71, {}, 0.0f, 1.0f},  // 30
    {0x100, "AmpChannel_AB", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 31
    {0x102, "AmpChannelGain_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 32
    {0x103, "AmpChannelLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 33
    {0x104, "AmpChannel_12W", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 34
    {0x105, "AmpChannelWarp_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 35
    {0x106, "AmpChannelAmpWarp_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 36
    {0x107, "AmpChannelCabWarp_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 37
    {0x108, "AmpChannelFootswitchMode_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 38
    {0x140, "AChanAmpType_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 39
    {0x142, "AChanAmpGain_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 40
    {0x143, "AChanAmpLevel_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 41
    {0x180, "AChanCabType_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 42
    {0x1C1, "AChanEqEnable", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 43
    {0x1C2, "AChanEqBassLevel_n12_12", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 44
    {0x1C3, "AChanEqMidFreq1_500h_3k", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 45
    {0x1C4, "AChanEqMidLevel1_n12_12", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 46
    {0x1C5, "AChanEqTrebleLevel_n12_12", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 47
    {0x1C6, "AChanEqMidFreq_100h_4k", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 48
    {0x200, "BChanAmpType_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 49
    {0x202, "BChanAmpGain_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 50
    {0x203, "BChanAmpLevel_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 51
    {0x240, "BChanCabType_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 52
    {0x281, "BChanEqEnable", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 53
    {0x282, "BChanEqBassLevel_n12_12", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 54
    {0x283, "BChanEqMidFreq1_500h_3k", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 55
    {0x284, "BChanEqMidLevel1_n12_12", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 56
    {0x285, "BChanEqTrebleLevel_n12_12", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 57
    {0x2C1, "GateEnable", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 58
    {0x2C0, "GateType_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 59
    {0x2C2, "GateAttack_0_9", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 60
    {0x2C3, "GateThresh_1_40", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 61
    {0x2C4, "GateSens_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 62
    {0x2C5, "GateThresh_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 63
    {0x2C6, "GateThresh_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 64
    {0x2C7, "GateSens_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 65
    {0x301, "ModPitchEnable", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 66
    {0x300, "ModPitchType_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 67
    {0x342, "ChorusSpeed_1_99", "Speed", "", "", 1, {}, 0.0f, 99.0f},  // 68
    {0x343, "ChorusDepth_1_99", "Depth", "", "", 1, {}, 0.0f, 99.0f},  // 69
    {0x344, "ChorusLevel_0_99", "Level", "", "", 1, {}, 0.0f, 99.0f},  // 70
    {0x345, "ChorusSpeed_0_99", "Speed", "", "", 10, {}, 0.0f, 99.0f},  // 71
    {0x346, "ChorusDepth_0_99", "Depth", "", "", 1, {}, 0.0f, 99.0f},  // 72
    {0x347, "ChorusDelay_1_20", "Delay", "", "", 1, {}, 0.0f, 99.0f},  // 73
    {0x348, "ChorusWaveform_TSS", "Waveform", "", "", 1, {}, 0.0f, 99.0f},  // 74
    {0x349, "ChorusBalance_n99_99", "Balance", "", "", 1, {}, 0.0f, 99.0f},  // 75
    {0x34A, "ChorusVoices_0_99", "Voices", "", "", 18, {}, 0.0f, 99.0f},  // 76
    {0x34B, "ChorusSpeed_p05_16h", "Speed", "", "", 32, {}, 0.0f, 245.0f},  // 77
    {0x34C, "ChorusDiffusion_0_99", "Diffusion", "", "", 1, {}, 0.0f, 99.0f},  // 78
    {0x34D, "ChorusHpfFreq_Off_20h_20k", "High Pass", "", "", 33, {}, 0.0f, 31.0f},  // 79
    {0x34E, "ChorusWaveform_ST", "Waveform", "", "", 34, {}, 0.0f, 1.0f},  // 80
    {0x382, "FlangerSpeed_1_99", "Speed", "", "", 1, {}, 0.0f, 99.0f},  // 81
    {0x383, "FlangerDepth_1_99", "Depth", "", "", 1, {}, 0.0f, 99.0f},  // 82
    {0x384, "FlangerRegen_1_99", "Regen", "", "", 1, {}, 0.0f, 99.0f},  // 83
    {0x385, "FlangerMix_0_99", "Mix", "", "", 1, {}, 0.0f, 99.0f},  // 84
    {0x386, "FlangerSpeed_0_99", "Speed", "", "", 10, {}, 0.0f, 99.0f},  // 85
    {0x387, "FlangerDepth_0_99", "Depth", "", "", 1, {}, 0.0f, 99.0f},  // 86
    {0x388, "FlangerRegen_0_99", "Regen", "", "", 1, {}, 0.0f, 99.0f},  // 87
    {0x389, "FlangerWaveform_TSS", "Waveform", "", "", 1, {}, 0.0f, 99.0f},  // 88
    {0x38A, "FlangerBalance_n99_99", "Balance", "", "", 1, {}, 0.0f, 99.0f},  // 89
    {0x38B, "FlangerSpeed_p05_16h", "Speed", "", "", 32, {}, 0.0f, 245.0f},  // 90
    {0x38C, "FlangerRegen_n99_99", "Regen", "", "", 39, {}, 0.0f, 198.0f},  // 91
    {0x38D, "FlangerPredelay_0_20ms", "Pre Delay", "", "", 15, {}, 0.0f, 200.0f},  // 92
    {0x38E, "FlangerWaveform_STSR", "Waveform", "", "", 38, {}, 0.0f, 3.0f},  // 93
    {0x38F, "FlangerPhase_0_350d", "Phase", "", "", 40, {}, 0.0f, 90.0f},  // 94
    {0x3C2, "PhaserSpeed_1_99", "Speed", "", "", 1, {}, 0.0f, 99.0f},  // 95
    {0x3C3, "PhaserDepth_1_99", "Depth", "", "", 1, {}, 0.0f, 99.0f},  // 96
    {0x3C4, "PhaserRegen_1_99", "Regen", "", "", 1, {}, 0.0f, 99.0f},  // 97
    {0x3C5, "PhaserLevel_0_99", "Level", "", "", 1, {}, 0.0f, 99.0f},  // 98
    {0x3C2, "PhaserSpeed_0_99", "Speed", "", "", 10, {}, 0.0f, 99.0f},  // 99
    {0x3C3, "PhaserDepth_0_99", "Depth", "", "", 1, {}, 0.0f, 99.0f},  // 100
    {0x3C6, "PhaserRegen_0_99", "Regen", "", "", 1, {}, 0.0f, 99.0f},  // 101
    {0x3C7, "PhaserWaveform_TSS", "Waveform", "", "", 1, {}, 0.0f, 99.0f},  // 102
    {0x3C8, "PhaserBalance_n99_99", "Balance", "", "", 1, {}, 0.0f, 99.0f},  // 103
    {0x3C9, "PhaserSpeed_p05_16h", "Speed", "", "", 32, {}, 0.0f, 245.0f},  // 104
    {0x3CA, "PhaserRegen_n99_99", "Regen", "", "", 39, {}, 0.0f, 198.0f},  // 105
    {0x3CB, "PhaserStages_4_12", "Stages", "", "", 36, {}, 0.0f, 2.0f},  // 106
    {0x3CC, "PhaserWaveform_STSR", "Waveform", "", "", 38, {}, 0.0f, 3.0f},  // 107
    {0x402, "TrigFlangerSpeed_1_99", "Speed", "", "", 1, {}, 0.0f, 99.0f},  // 108
    {0x403, "TrigFlangerSens_1_99", "Sens", "", "", 1, {}, 0.0f, 99.0f},  // 109
    {0x404, "TrigFlangerLfoStart_0_99", "Start", "", "", 1, {}, 0.0f, 99.0f},  // 110
    {0x405, "TrigFlangerMix_0_99", "Mix", "", "", 1, {}, 0.0f, 99.0f},  // 111
    {0x406, "TrigFlangerSpeed_0_99", "Speed", "", "", 1, {}, 0.0f, 99.0f},  // 112
    {0x407, "TrigFlangerSens_0_99", "Sense", "", "", 1, {}, 0.0f, 99.0f},  // 113
    {0x442, "TrigPhaserSpeed_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 114
    {0x443, "TrigPhaserSens_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 115
    {0x444, "TrigPhaserLfoStart_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 116
    {0x445, "TrigPhaserMix_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 117
    {0x446, "TrigPhaserSpeed_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 118
    {0x447, "TrigPhaserSens_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 119
    {0x482, "TremSpeed_1_99", "Speed", "", "", 1, {}, 0.0f, 99.0f},  // 120
    {0x483, "TremDepth_0_99", "Depth", "", "", 1, {}, 0.0f, 99.0f},  // 121
    {0x484, "TremSpeed_0_99", "Speed", "", "", 10, {}, 0.0f, 99.0f},  // 122
    {0x485, "TremWaveform_TSS", "Waveform", "", "", 1, {}, 0.0f, 99.0f},  // 123
    {0x486, "TremPhase_0_99", "Phase", "", "", 1, {}, 0.0f, 99.0f},  // 124
    {0x487, "TremSpeed_p05_16h", "Speed", "", "", 32, {}, 0.0f, 245.0f},  // 125
    {0x488, "TremWaveform_STSR", "Waveform", "", "", 38, {}, 0.0f, 3.0f},  // 126
    {0x489, "TremPhase_0_180d", "Phase", "", "", 40, {}, 0.0f, 90.0f},  // 127
    {0x4C2, "PannerSpeed_1_99", "Speed", "", "", 1, {}, 0.0f, 99.0f},  // 128
    {0x4C3, "PannerDepth_0_99", "Depth", "", "", 10, {}, 0.0f, 99.0f},  // 129
    {0x4C4, "PannerSpeed_0_99", "Speed", "", "", 1, {}, 0.0f, 99.0f},  // 130
    {0x4C5, "PannerWaveform_TSS", "Waveform", "", "", 1, {}, 0.0f, 99.0f},  // 131
    {0x502, "VibSpeed_1_99", "Speed", "", "", 1, {}, 0.0f, 99.0f},  // 132
    {0x503, "VibDepth_1_99", "Depth", "", "", 1, {}, 0.0f, 99.0f},  // 133
    {0x504, "VibSpeed_0_99", "Speed", "", "", 10, {}, 0.0f, 99.0f},  // 134
    {0x505, "VibDepth_0_99", "Depth", "", "", 1, {}, 0.0f, 99.0f},  // 135
    {0x506, "VibWaveform_TS", "Waveform", "", "", 1, {}, 0.0f, 99.0f},  // 136
    {0x508, "VibSpeed_p05_16h", "Speed", "", "", 32, {}, 0.0f, 245.0f},  // 137
    {0x509, "VibWaveformTS", "Waveform", "", "", 67, {}, 0.0f, 1.0f},  // 138
    {0x507, "VibPhase_0_99", "Phase", "", "", 1, {}, 0.0f, 99.0f},  // 139
    {0x50A, "VibPhase_0_99", "Phase", "", "", 40, {}, 0.0f, 90.0f},  // 140
    {0x542, "RotarySpeed_0_99", "Speed", "", "", 10, {}, 0.0f, 99.0f},  // 141
    {0x543, "RotaryDoppler_1_99", "Doppler", "", "", 1, {}, 0.0f, 99.0f},  // 142
    {0x544, "RotaryDepth_0_99", "Depth", "", "", 1, {}, 0.0f, 99.0f},  // 143
    {0x545, "RotaryMix_0_99", "Mix", "", "", 1, {}, 0.0f, 99.0f},  // 144
    {0x546, "RotaryDoppler_0_99", "Doppler", "", "", 1, {}, 0.0f, 99.0f},  // 145
    {0x547, "RotaryXoverFreq_200_1500", "Freq", "", "", 1, {}, 0.0f, 99.0f},  // 146
    {0x548, "RotaryBalance_n99_99", "Balance", "", "", 1, {}, 0.0f, 99.0f},  // 147
    {0x549, "RotarySpread_0_99", "Spread", "", "", 1, {}, 0.0f, 99.0f},  // 148
    {0x54A, "RotarySpeed_S_F", "Speed", "", "", 41, {}, 0.0f, 1.0f},  // 149
    {0x54B, "RotaryDrive_0_99", "Drive", "", "", 1, {}, 0.0f, 99.0f},  // 150
    {0x54C, "RotarySpeedMin_p05_8h", "Rotor Min", "", "", 43, {}, 0.0f, 166.0f},  // 151
    {0x54D, "RotarySpeedMax_p05_8h", "Rotor Max", "", "", 42, {}, 0.0f, 165.0f},  // 152
    {0x54E, "RotarySpeedMin_p05_8h", "Horn Min", "", "", 43, {}, 0.0f, 166.0f},  // 153
    {0x54F, "RotarySpeedMax_p05_8h", "Horn Max", "", "", 42, {}, 0.0f, 165.0f},  // 154
    {0x582, "ZuzuPedal_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 155
    {0x583, "ZuzuDepth_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 156
    {0x584, "ZuzuRange_1_50", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 157
    {0x585, "ZuzuMix_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 158
    {0x586, "ZuzuDepth_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 159
    {0x587, "ZuzuRange_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 160
    {0x588, "ZuzuBalance_n99_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 161
    {0x5C2, "VelmoSpeed_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 162
    {0x5C3, "VelmoDepth_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 163
    {0x5C4, "VelmoRange_1_50", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 164
    {0x5C5, "VelmoMix_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 165
    {0x5C6, "VelmoSpeed_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 166
    {0x5C7, "VelmoDepth_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 167
    {0x5C8, "VelmoRange_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 168
    {0x5C9, "VelmoBalance_n99_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 169
    {0x602, "ParlonAttack_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 170
    {0x603, "ParlonRelease_1_Inf", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 171
    {0x604, "ParlonVox_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 172
    {0x605, "ParlonSensitivity_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 173
    {0x606, "ParlonAttack_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 174
    {0x607, "ParlonRelease_0_Inf", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 175
    {0x608, "ParlonSensitivity_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 176
    {0x609, "ParlonBalance_n99_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 177
    {0x642, "EnvelopeRange_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 178
    {0x643, "EnvelopeSensitivity_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 179
    {0x644, "EnvelopeMix_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 180
    {0x645, "EnvelopeMix_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 181
    {0x646, "EnvelopeSensitivity_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 182
    {0x647, "EnvelopeBalance_n99_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 183
    {0x682, "DetuneAmount_n18_18", "Amount", "", "", 1, {}, 0.0f, 36.0f},  // 184
    {0x683, "DetuneLevel_0_99", "Level", "", "", 1, {}, 0.0f, 99.0f},  // 185
    {0x684, "DetuneAmount_n24_24", "Amount", "", "", 19, {}, 0.0f, 48.0f},  // 186
    {0x685, "DetuneBalance_n99_99", "Balance", "", "", 1, {}, 0.0f, 99.0f},  // 187
    {0x686, "DetuneAmount_n24_24_x2", "Amount", "", "cents", 1, {}, 0.0f, 48.0f},  // 188
    {0x688, "DetuneAmountVoice1_n24_24_x2", "Amount 1", "", "cents", 19, {}, 0.0f, 48.0f},  // 189
    {0x689, "DetuneAmountVoice2_n24_24_x2", "Amount 2", "", "cents", 19, {}, 0.0f, 48.0f},  // 190
    {0x687, "DetuneSpread_0_99", "Spread", "", "", 1, {}, 0.0f, 99.0f},  // 191
    {0x68A, "DetuneDelayV1_0_1000ms", "Delay 1", "", "", 49, {}, 0.0f, 1000.0f},  // 192
    {0x68B, "DetuneFeedbackV1_0_99", "Fback 1", "", "", 1, {}, 0.0f, 99.0f},  // 193
    {0x68C, "DetunePan_V1_L99_R99", "Pan 1", "", "", 56, {}, 0.0f, 198.0f},  // 194
    {0x68D, "DetuneDelayV2_0_1000ms", "Delay 2", "", "", 49, {}, 0.0f, 1000.0f},  // 195
    {0x68E, "DetuneFeedbackV2_0_99", "Fback 2", "", "", 1, {}, 0.0f, 99.0f},  // 196
    {0x68F, "DetunePan_V2_L99_R99", "Pan 2", "", "", 56, {}, 0.0f, 198.0f},  // 197
    {0x690, "DetuneAmountV1_n100_100c", "Shift 1", "", "", 47, {}, 0.0f, 200.0f},  // 198
    {0x691, "DetuneAmountV2_n100_100c", "Shift 2", "", "", 47, {}, 0.0f, 200.0f},  // 199
    {0x6C2, "PitchAmount_n12_24", "Amount", "", "", 1, {}, 0.0f, 99.0f},  // 200
    {0x6C3, "PitchLevel_0_99", "Level", "", "", 1, {}, 0.0f, 99.0f},  // 201
    {0x6C4, "PitchAmount_n24_24", "Amount", "", "", 1, {}, 0.0f, 99.0f},  // 202
    {0x6C5, "PitchBalance_n99_99", "Balance", "", "", 1, {}, 0.0f, 99.0f},  // 203
    {0x6C6, "PitchAmount_0_24semi", "Amount", "", "semi", 1, {}, 0.0f, 24.0f},  // 204
    {0x6C7, "PitchDirection_Dn_Up", "Up/down", "", "", 16, {}, 0.0f, 1.0f},  // 205
    {0x6C8, "PitchHPFreq_1600Hz_20k", "High Cut", "", "Hz", 13, {}, 0.0f, 55.0f},  // 206
    {0x6C9, "PitchAmountV1_n24_24", "Shift 1", "", "semi", 48, {}, 0.0f, 48.0f},  // 207
    {0x6CA, "PitchDelayV1_0_1000ms", "Delay 1", "", "semi", 49, {}, 0.0f, 1000.0f},  // 208
    {0x6CB, "PitchFeedbackV1_0_99", "Fback 1", "", "", 1, {}, 0.0f, 99.0f},  // 209
    {0x6CC, "PitchPanV1_0_99", "Pan 1", "", "semi", 45, {}, 0.0f, 198.0f},  // 210
    {0x6CD, "PitchAmountV2_n24_24", "Shift 2", "", "semi", 48, {}, 0.0f, 48.0f},  // 211
    {0x6CE, "PitchDelayV2_0_1000ms", "Delay 2", "", "semi", 49, {}, 0.0f, 1000.0f},  // 212
    {0x6CF, "PitchFeedbackV2_0_99", "Fback 2", "", "", 1, {}, 0.0f, 99.0f},  // 213
    {0x6D0, "PitchPanV2_L99_R99", "Pan 2", "", "semi", 56, {}, 0.0f, 198.0f},  // 214
    {0x702, "BrelAmount_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 215
    {0x703, "BrelPedal_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 216
    {0x704, "BrelMix_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 217
    {0x705, "BrelAmount_2", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 218
    {0x741, "DelayEnable", "Enable", "", "", 1, {}, 0.0f, 99.0f},  // 219
    {0x740, "DelayType_1", "Type", "", "", 1, {}, 0.0f, 99.0f},  // 220
    {0x742, "DelayTime_10m_2s", "Time", "", "ms", 8, {}, 0.0f, 99.0f},  // 221
    {0x743, "DelayFeedback_1_RHold", "Feedback", "", "", 1, {}, 0.0f, 99.0f},  // 222
    {0x744, "DelayLevel_0_99", "Level", "", "", 1, {}, 0.0f, 99.0f},  // 223
    {0x745, "DelayInputLevel_0_99", "Level", "", "", 1, {}, 0.0f, 99.0f},  // 224
    {0x746, "DelayTime_0m_2s_x1", "Time", "", "ms", 8, {}, 0.0f, 99.0f},  // 225
    {0x747, "DelayFeedback_0_RHold", "Feedback", "", "", 31, {}, 0.0f, 100.0f},  // 226
    {0x748, "DelayDuckThresh_0_Off", "DThresh", "", "", 1, {}, 0.0f, 99.0f},  // 227
    {0x749, "DelayDuckAtten_0_99", "Atten", "", "", 1, {}, 0.0f, 99.0f},  // 228
    {0x74A, "DelayBalance_n99_99", "Balance", "", "", 1, {}, 0.0f, 99.0f},  // 229
    {0x74B, "DelaySpread_1_50m", "Spread", "", "", 1, {}, 0.0f, 99.0f},  // 230
    {0x74C, "DelayTapTime_0_5s", "Tempo", "", "ms", 9, {}, 0.0f, 5000.0f},  // 231
    {0x74D, "DelayTimeCoef_p25_2", "Time", "", "ms", 27, {}, 0.0f, 72.0f},  // 232
    {0x74F, "DelaySmear_0_99", "Smear", "", "", 1, {}, 0.0f, 99.0f},  // 233
    {0x74E, "DelayDuckThresh_n70_0dB", "Duck Thrs", "", "dB", 25, {}, 0.0f, 70.0f},  // 234
    {0x750, "DelayTapRatio_1x20_20x1", "Ratio", "", "", 29, {}, 0.0f, 22.0f},  // 235
    {0x751, "DelayModDepth_0_99", "Depth", "", "", 1, {}, 0.0f, 99.0f},  // 236
    {0x752, "DelayFeedback_0_99", "Feedback", "", "", 1, {}, 0.0f, 99.0f},  // 237
    {0x753, "DelayTapTime_0_2500ms", "Tempo", "", "ms", 9, {}, 0.0f, 2500.0f},  // 238
    {0x754, "DelayHpfFreq_Off_20h_20k", "High Pass", "", "", 33, {}, 0.0f, 31.0f},  // 239
    {0x755, "DelayLpfFreq_20h_20k_Off", "Low Pass", "", "", 50, {}, 0.0f, 31.0f},  // 240
    {0x756, "DelayDuckLevel_n18_0db", "Duck Lvl", "", "", 51, {}, 0.0f, 18.0f},  // 241
    {0x757, "DelayTapSwap_LR_RL", "Tap Swap", "", "", 52, {}, 0.0f, 1.0f},  // 242
    {0x758, "DelayTapSubtype_Dig_Tape", "Dly Type", "", "", 53, {}, 0.0f, 1.0f},  // 243
    {0x759, "DelayTap1Pos_0_100p", "Tap 1", "", "%", 1, {}, 0.0f, 100.0f},  // 244
    {0x75A, "DelayTap1Level_0_99", "Level 1", "", "", 1, {}, 0.0f, 99.0f},  // 245
    {0x75B, "DelayTap1Pan_n99_99", "Pan 1", "", "", 56, {}, 0.0f, 198.0f},  // 246
    {0x75C, "DelayTap2Pos_0_100p", "Tap 2", "", "%", 1, {}, 0.0f, 100.0f},  // 247
    {0x75D, "DelayTap2Level_0_99", "Level 2", "", "", 1, {}, 0.0f, 99.0f},  // 248
    {0x75E, "DelayTap2Pan_n99_99", "Pan 2", "", "", 56, {}, 0.0f, 198.0f},  // 249
    {0x75F, "DelayPan_L99_R99", "Pan", "", "", 56, {}, 0.0f, 198.0f},  // 250
    {0x781, "ReverbEnable", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 251
    {0x780, "ReverbType_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 252
    {0x782, "ReverbPredly_0_15", "Pre Delay", "", "", 1, {}, 0.0f, 99.0f},  // 253
    {0x783, "ReverbDecay_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 254
    {0x784, "ReverbDamping_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 255
    {0x785, "ReverbLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 256
    {0x786, "ReverbInputLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 257
    {0x788, "ReverbBalance_n99_99", "Balance", "", "", 1, {}, 0.0f, 99.0f},  // 258
    {0x789, "ReverbPredly_0_100ms", "Pre Delay", "", "ms", 1, {}, 0.0f, 100.0f},  // 259
    {0x78A, "ReverbPredly_0_200ms", "Pre Delay", "", "", 14, {}, 0.0f, 95.0f},  // 260
    {0x78B, "ReverbDecayExpDependent_1", "Mid RT", "", "", 11, {}, 0.0f, 99.0f},  // 261
    {0x7A4, "ReverbDecayExpDependent_1", "Decay", "", "", 11, {}, 0.0f, 99.0f},  // 262
    {0x78C, "ReverbDecayLin_200_800ms", "Decay", "", "", 28, {}, 0.0f, 60.0f},  // 263
    {0x790, "ReverbDecayExp_700ms_7s", "Decay", "", "", 30, {}, 0.0f, 99.0f},  // 264
    {0x78D, "ReverbLiveliness_0_99", "Liveliness", "", "", 1, {}, 0.0f, 99.0f},  // 265
    {0x78E, "ReverbDiffusion_0_99", "Diffusion", "", "", 1, {}, 0.0f, 99.0f},  // 266
    {0x78F, "ReverbBoing_0_99", "Boing", "", "", 1, {}, 0.0f, 99.0f},  // 267
    {0x787, "ReverbDecay_0_99", "Decay", "", "ms", 11, {}, 0.0f, 99.0f},  // 268
    {0x791, "ReverbPredly_0_200ms_lin", "Pre Delay", "", "ms", 1, {}, 0.0f, 200.0f},  // 269
    {0x792, "ReverbShape_1_64", "Shape", "", "", 58, {}, 0.0f, 63.0f},  // 270
    {0x793, "ReverbSpread_0_99", "Spread", "", "", 1, {}, 0.0f, 99.0f},  // 271
    {0x794, "ReverbHiCut_1k_20K", "High Cut", "", "", 60, {}, 0.0f, 13.0f},  // 272
    {0x795, "ReverbWidth_0_Wendel", "Width", "", "", 61, {}, 0.0f, 5.0f},  // 273
    {0x796, "ReverbBassBoost_p2_4", "Bass Bst", "", "", 62, {}, 0.0f, 9.0f},  // 274
    {0x797, "ReverbBassFreq_100h_2k", "Bass Freq", "", "", 63, {}, 0.0f, 13.0f},  // 275
    {0x798, "ReverbERTime_15_150ms", "ER Time", "", "", 64, {}, 0.0f, 149.0f},  // 276
    {0x799, "ReverbERTime_1_100ms", "ER Time", "", "", 65, {}, 0.0f, 99.0f},  // 277
    {0x79A, "ReverbERLevel_0_99", "ER Level", "", "", 1, {}, 0.0f, 99.0f},  // 278
    {0x79B, "ReverbERDelay_1_150", "Fback Dly", "", "", 65, {}, 0.0f, 149.0f},  // 279
    {0x79C, "Reverb Level", "Fback Lvl", "", "", 79, {}, 0.0f, 198.0f},  // 280
    {0x79D, "ReverbSize__8_20m", "Size", "", "", 76, {}, 0.0f, 7.0f},  // 281
    {0x79E, "ReverbSize__16_36m", "Size", "", "", 72, {}, 0.0f, 6.0f},  // 282
    {0x79F, "ReverbSize__10_24m", "Size", "", "", 73, {}, 0.0f, 6.0f},  // 283
    {0x7A0, "ReverbSize__4_20m", "Size", "", "", 74, {}, 0.0f, 11.0f},  // 284
    {0x7A1, "ReverbSize__4_16m", "Size", "", "", 75, {}, 0.0f, 9.0f},  // 285
    {0x7A2, "ReverbRtHiCut_1k_20k", "RT HC", "", "", 78, {}, 0.0f, 13.0f},  // 286
    {0x7A3, "ReverbSize__4_16m", "Size", "", "", 77, {}, 0.0f, 16.0f},  // 287
    {0x7C2, "PreEffectsLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 288
    {0x7C3, "PostEffectsLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 289
    {0x7C4, "FootswitchTapitMode_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 290
    {0x800, "MicPreVoiceType_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 291
    {0x801, "MicPreVoiceEnable", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 292
    {0x802, "MicPreGain_0_15", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 293
    {0x803, "MicPreDeEss_1_50", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 294
    {0x804, "MicPreLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 295
    {0x805, "MicPreBypassLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 296
    {0x806, "MicPreGain_0_50", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 297
    {0x842, "VoiceLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 298
    {0x843, "VoiceBypassLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 299
    {0x844, "VoiceBreath_1_20", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 300
    {0x845, "VoiceSize_1_60", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 301
    {0x846, "VoiceSize_1_30", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 302
    {0x847, "VoiceGrowl_1_40", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 303
    {0x848, "VoiceRange_1_10", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 304
    {0x849, "VoiceDrive_0_50", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 305
    {0x84A, "VoiceSubFreq_1_18", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 306
    {0x84B, "VoiceSubFreq_1_35", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 307
    {0x84C, "VoiceRange_1_50", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 308
    {0x84D, "VoiceEdge_1_50", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 309
    {0x84E, "VoiceRate_1_40", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 310
    {0x84F, "VoiceIntensity_1_50", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 311
    {0x850, "VoiceSibilance_1_50", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 312
    {0x980, "StompType_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 313
    {0x981, "StompEnable", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 314
    {0x982, "StompScreamerDrive_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 315
    {0x983, "StompScreamerTone_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 316
    {0x984, "StompScreamerLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 317
    {0x985, "StompRodentDist_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 318
    {0x986, "StompRodentFilter_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 319
    {0x987, "StompRodentVolume_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 320
    {0x988, "StompDSDist_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 321
    {0x989, "StompDSTone_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 322
    {0x98A, "StompDSLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 323
    {0x98B, "StompKex250Gain_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 324
    {0x98C, "StompKex250Level_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 325
    {0x98D, "StompBigMPSustain_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 326
    {0x98E, "StompBigMPTone_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 327
    {0x98F, "StompBigMPVolume_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 328
    {0x990, "StompGuyDrive_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 329
    {0x991, "StompGuyLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 330
    {0x992, "StompSparkleGain_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 331
    {0x993, "StompSparkleTone_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 332
    {0x994, "StompSparkleClean_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 333
    {0x995, "StompSparkleVolume_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 334
    {0x996, "StompMurkoGain_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 335
    {0x997, "StompMurkoButt_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 336
    {0x998, "StompMurkoFace_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 337
    {0x999, "StompMurkoLoud_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 338
    {0x99A, "StompFuzzFuzz_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 339
    {0x99B, "StompFuzzVolume_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 340
    {0x99C, "StompZoneDist_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 341
    {0x99D, "StompZoneMidFreq_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 342
    {0x99E, "StompZoneMidLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 343
    {0x99F, "StompZoneLo_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 344
    {0x9A0, "StompZoneHi_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 345
    {0x9A1, "StompZoneLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 346
    {0x882, "StrobeSpeed_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 347
    {0x883, "StrobeDepth_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 348
    {0x8C2, "DoublerLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 349
    {0x902, "VornelAmount_1_50", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 350
    {0x903, "VornelEdge_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 351
    {0x904, "VornelMix_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 352
    {0x941, "MicModelEnable", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 353
    {0x942, "MicModelSource_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 354
    {0x943, "MicModelTarget_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 355
    {0x9C0, "AmpType_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 356
    {0x9C1, "AmpGain_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 357
    {0x9C2, "AmpLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 358
    {0x9C3, "AmpBassFreq_50h_300h", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 359
    {0x9C4, "AmpBassLevel_n12_12", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 360
    {0x9C5, "AmpMidFreq_300h_5k", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 361
    {0x9C6, "AmpMidLevel_n12_12", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 362
    {0x9C7, "AmpTrebleFreq_500h_8k", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 363
    {0x9C8, "AmpTrebleLevel_n12_12", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 364
    {0x9C9, "AmpEqEnable", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 365
    {0x9CA, "AmpPresenceLevel_n12_12", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 366
    {0xA00, "CabType_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 367
    {0xA01, "CabTuning_n12_12", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 368
    {0xA42, "ThruLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 369
    {0xAC2, "ZpxShiftAmount_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 370
    {0xAC3, "ZpxScale_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 371
    {0xAC4, "ZpxKey_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 372
    {0xAC5, "ZpxLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 373
    {0xB02, "", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 374
    {0xC02, "DeEsserRatio_1x1_Infx1", "Ratio", "", "", 22, {}, 0.0f, 11.0f},  // 375
    {0xC03, "DeEsserFreq_1600Hz_10k", "Frequency", "", "", 23, {}, 0.0f, 40.0f},  // 376
    {0xC04, "DeEsserBW_4th_24thOct", "Bandwidth", "", "", 24, {}, 0.0f, 5.0f},  // 377
    {0x2002, "Pedal1Assign_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 378
    {0x2003, "Pedal1Min_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 379
    {0x2004, "Pedal1Max_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 380
    {0x2005, "Pedal1Assign_2", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 381
    {0x2006, "Pedal1Min_2", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 382
    {0x2007, "Pedal1Max_2", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 383
    {0x2008, "Pedal1Assign_3", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 384
    {0x2009, "Pedal1Min_3", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 385
    {0x200A, "Pedal1Max_3", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 386
    {0x2042, "Lfo1Assign_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 387
    {0x2043, "Lfo1Min_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 388
    {0x2044, "Lfo1Max_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 389
    {0x2045, "Lfo1Speed_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 390
    {0x2046, "Lfo1Speed_05_10", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 391
    {0x2047, "Lfo1Waveform_TSS", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 392
    {0x2082, "Lfo2Assign_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 393
    {0x2083, "Lfo2Min_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 394
    {0x2084, "Lfo2Max_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 395
    {0x2085, "Lfo2Speed_1_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 396
    {0x20C0, "ControlSwitchAssign_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 397
    {0x20C1, "ControlSwitchMin_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 398
    {0x20C2, "ControlSwitchMax_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 399
    {0x20C3, "ControlSwitchAssign_2", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 400
    {0x20C4, "ControlSwitchMin_2", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 401
    {0x20C5, "ControlSwitchMax_2", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 402
    {0x20C6, "ControlSwitchAssign_3", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 403
    {0x20C7, "ControlSwitchMin_3", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 404
    {0x20C8, "ControlSwitchMax_3", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 405
    {0x20C9, "ControlSwitchType_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 406
    {0x2101, "RoxelEnable", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 407
    {0x3000, "TunerReference_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 408
    {0x3001, "MicRouting_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 409
    {0x3002, "LineRouting_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 410
    {0x3003, "UsbChan12Routing_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 411
    {0x3004, "UsbChan34Routing_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 412
    {0x3005, "OutputRouting_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 413
    {0x3006, "MidiChannel_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 414
    {0x3007, "UsbChan12Trim_n6_24", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 415
    {0x3008, "UsbChan34Trim_n6_24", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 416
    {0x3009, "UsbMix_u50_d50", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 417
    {0x300A, "GuiModeEnable", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 418
    {0x300B, "MasterLevel_0_99", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 419
    {0x300C, "Pedal1Position_0_255", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 420
    {0x300D, "InstrumentRouting_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 421
    {0x300E, "UsbChan12Routing_2", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 422
    {0x300F, "UsbChan34Routing_2", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 423
    {0x3010, "OutputRouting_2", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 424
    {0x3011, "UsbChan12Routing_3", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 425
    {0x3012, "UsbChan34Routing_3", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 426
    {0x3013, "UsbChan12Trim_n12_24", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 427
    {0x3014, "UsbChan34Trim_n12_24", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 428
    {0x3015, "OutputRouting_3", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 429
    {0x3016, "FootswitchMode_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 430
    {0x3017, "MidiMergeHwEnable_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 431
    {0x3018, "PresetBounce_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 432
    {0x3019, "VolPedalUpdate_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 433
    {0x301A, "DrumMidiTxEnable_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 434
    {0x301B, "DrumKitDefaultEnable_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 435
    {0x301C, "HandsFreeDefault_1", "Blank", "", "", 1, {}, 0.0f, 99.0f},  // 436
}};
// clang-format on
