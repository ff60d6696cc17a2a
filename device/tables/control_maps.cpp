// Which device parameter sits behind each generic control for each effect type: the rows of the
// whole-processor types, the control maps of each routing, the tap-tempo maps and the lists of
// parameters a type selector re-points.
#include "device/tables/control_maps.h"

// clang-format off
constexpr EffectTypeRow s_RevType_SmallHall_2 = {{0x789, 0x78B, 0x79D, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x798, 0x79A}};
// Each row gives, for controls 1 to 12 in order, the device parameter ID the control drives. The
// four hall rows differ only in controls 1 and 3. The four plate rows repeat the halls' controls 1
// to 10 and differ from them only in controls 11 and 12.
constexpr EffectTypeRow s_RevType_LargeHall_2 = {{0x791, 0x78B, 0x79E, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x798, 0x79A}};
constexpr EffectTypeRow s_RevType_DrumHall_2 = {{0x789, 0x78B, 0x79F, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x798, 0x79A}};
constexpr EffectTypeRow s_RevType_VocalHall_2 = {{0x791, 0x78B, 0x79D, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x798, 0x79A}};
constexpr EffectTypeRow s_RevTypeSmallPlate_2 = {{0x789, 0x78B, 0x79D, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x79B, 0x79C}};
constexpr EffectTypeRow s_RevTypeLargePlate_2 = {{0x791, 0x78B, 0x79E, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x79B, 0x79C}};
constexpr EffectTypeRow s_RevTypeDrumPlate_2 = {{0x789, 0x78B, 0x79F, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x79B, 0x79C}};
constexpr EffectTypeRow s_RevTypeVocalPlate_2 = {{0x791, 0x78B, 0x79D, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x79B, 0x79C}};
constexpr EffectTypeRow s_RevTypeChamber_3 = {{0x789, 0x78B, 0x7A0, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x799, 0x79A}};
// Room and Ambience fill nine controls and leave controls 10 to 12 at 0. They differ from each
// other only in control 2.
constexpr EffectTypeRow s_RevTypeRoom_5 = {{0x789, 0x78B, 0x78E, 0x792, 0x793, 0x7A2, 0x794, 0x799, 0x79A, 0x0, 0x0, 0x0}};
constexpr EffectTypeRow s_RevTypeAmbience_2 = {{0x789, 0x7A1, 0x78E, 0x792, 0x793, 0x7A2, 0x794, 0x799, 0x79A, 0x0, 0x0, 0x0}};
// Gated and Reverse reverb have identical three-control rows but are separate objects, so editing
// one does not change the other.
constexpr EffectTypeRow s_RevTypeGated_2 = {{0x791, 0x78C, 0x78E, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0}};
constexpr EffectTypeRow s_RevTypeReverse_2 = {{0x791, 0x78C, 0x78E, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0}};
constexpr EffectTypeRow s_RevTypeSpring_2 = {{0x789, 0x7A4, 0x78F, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0}};
// The delay rows share controls 2 and 3. Control 1 is one of two IDs, and the tap-tempo maps below
// repeat it for each delay type.
constexpr EffectTypeRow s_DelayTypeStudio_2 = {{0x753, 0x74D, 0x747, 0x754, 0x755, 0x756, 0x74E, 0x0, 0x0, 0x0, 0x0, 0x0}};
constexpr EffectTypeRow s_DelayTypeMono = {{0x74C, 0x74D, 0x747, 0x754, 0x755, 0x756, 0x74E, 0x75F, 0x0, 0x0, 0x0, 0x0}};
constexpr EffectTypeRow s_DelayTypePong_3 = {{0x74C, 0x74D, 0x747, 0x754, 0x755, 0x756, 0x74E, 0x750, 0x757, 0x0, 0x0, 0x0}};
constexpr EffectTypeRow s_DelayType2tap_1 = {{0x753, 0x74D, 0x747, 0x759, 0x75A, 0x75B, 0x75C, 0x75D, 0x75E, 0x758, 0x0, 0x0}};
constexpr EffectTypeRow s_DelayTypeModulated_2 = {{0x753, 0x74D, 0x747, 0x754, 0x755, 0x751, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0}};
constexpr EffectTypeRow s_DelayTypeTape_2 = {{0x74C, 0x74D, 0x747, 0x75F, 0x74F, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0}};
constexpr EffectTypeRow s_DelayTypeReverse_2 = {{0x753, 0x74D, 0x747, 0x75F, 0x74F, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0}};
constexpr EffectTypeRow s_ModTypeChorus_4 = {{0x34B, 0x346, 0x34A, 0x34E, 0x34C, 0x34D, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0}};
constexpr EffectTypeRow s_ModTypeFlange_5 = {{0x38B, 0x387, 0x38C, 0x38E, 0x38D, 0x38F, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0}};
constexpr EffectTypeRow s_ModTypePhase_5 = {{0x3C9, 0x3C3, 0x3CA, 0x3CC, 0x3CB, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0}};
constexpr EffectTypeRow s_ModTypeTremPan_2 = {{0x487, 0x483, 0x489, 0x488, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0}};
constexpr EffectTypeRow s_ModTypeRotary_4 = {{0x54A, 0x549, 0x54B, 0x54C, 0x54D, 0x54E, 0x54F, 0x546, 0x0, 0x0, 0x0, 0x0}};
constexpr EffectTypeRow s_ModTypeVibrato_4 = {{0x508, 0x505, 0x50A, 0x509, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0}};
constexpr EffectTypeRow s_ModTypePitch_5 = {{0x6C9, 0x6CA, 0x6CB, 0x6CD, 0x6CE, 0x6CF, 0x6CC, 0x6D0, 0x0, 0x0, 0x0, 0x0}};
constexpr EffectTypeRow s_ModTypeDetune_5 = {{0x690, 0x68A, 0x68B, 0x691, 0x68D, 0x68E, 0x68C, 0x68F, 0x0, 0x0, 0x0, 0x0}};
// De Esser fills three controls and Compressor six. The rest stay 0, as in every row shorter than
// twelve.
constexpr EffectTypeRow s_ModTypeDeEsser = {{0xC02, 0xC03, 0xC04, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0}};
constexpr EffectTypeRow s_ModTypeCompressor = {{0xC3, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0}};
// The surround row matches Large Hall in every control except control 3. It is not in
// kWholeDNARows, so only surroundControlMap reads it.
constexpr EffectTypeRow s_RevType_SS = {{0x791, 0x78B, 0x7A3, 0x792, 0x793, 0x7A2, 0x794, 0x797, 0x796, 0x78E, 0x798, 0x79A}};
// clang-format on

namespace {

// The whole-processor rows by list position; position 31 (the placeholder) has none.
constexpr std::size_t kWholeTypeRows = 31;
// Entry i must be the row of the type at list position i, because wholeDNAControlMap copies row i
// into map entry i. With fewer than 31 initialisers the missing entries are null, and
// dereferencing one during constant evaluation stops the build.
constexpr std::array<const EffectTypeRow*, kWholeTypeRows> kWholeDNARows = {{
    &s_RevType_SmallHall_2,   // 0 Small Hall
    &s_RevType_LargeHall_2,   // 1 Large Hall
    &s_RevType_DrumHall_2,    // 2 Drum Hall
    &s_RevType_VocalHall_2,   // 3 Vocal Hall
    &s_RevTypeSmallPlate_2,   // 4 Small Plate
    &s_RevTypeLargePlate_2,   // 5 Large Plate
    &s_RevTypeDrumPlate_2,    // 6 Drum Plate
    &s_RevTypeVocalPlate_2,   // 7 Vocal Plate
    &s_RevTypeChamber_3,      // 8 Chamber
    &s_RevTypeRoom_5,         // 9 Room
    &s_RevTypeAmbience_2,     // 10 Ambience
    &s_RevTypeGated_2,        // 11 Gated Reverb
    &s_RevTypeReverse_2,      // 12 Reverse Reverb
    &s_RevTypeSpring_2,       // 13 Spring
    &s_DelayTypeStudio_2,     // 14 Studio Delay
    &s_DelayTypeMono,         // 15 Mono Delay
    &s_DelayTypePong_3,       // 16 Pong Delay
    &s_DelayType2tap_1,       // 17 2-Tap Delay
    &s_DelayTypeModulated_2,  // 18 Mod Delay
    &s_DelayTypeTape_2,       // 19 Tape Delay
    &s_DelayTypeReverse_2,    // 20 Reverse Delay
    &s_ModTypeChorus_4,       // 21 Chorus
    &s_ModTypeFlange_5,       // 22 Flanger
    &s_ModTypePhase_5,        // 23 Phaser
    &s_ModTypeTremPan_2,      // 24 Tremolo/Pan
    &s_ModTypeRotary_4,       // 25 Rotary Speaker
    &s_ModTypeVibrato_4,      // 26 Vibrato
    &s_ModTypePitch_5,        // 27 Pitch Shift
    &s_ModTypeDetune_5,       // 28 Detune
    &s_ModTypeDeEsser,        // 29 De Esser
    &s_ModTypeCompressor,     // 30 Compressor
}};

// Control n of every whole-processor type, built from the rows; entry 31 stays 0.
constexpr ParamMapArray wholeDNAControlMap(std::size_t control) {
    // The map is zero-initialised, so any entry the loop does not write, such as 31, stays 0.
    // Example: wholeDNAControlMap(2) gives entry 9 (Room) the value s_RevTypeRoom_5[2], 0x78E.
    ParamMapArray map{};
    for (std::size_t type = 0; type < kWholeDNARows.size(); ++type) {
        map[type] = (*kWholeDNARows[type])[control];
    }
    return map;
}

// Control n of the single surround type in entry 0.
constexpr ParamMapArray surroundControlMap(std::size_t control) {
    // Only entry 0 is written; entries 1 to 31 stay 0.
    ParamMapArray map{};
    map[0] = s_RevType_SS[control];
    return map;
}

}  // namespace

// These maps are evaluated at compile time. The argument is the control number minus 1, so it runs
// from 0 to 11. An index past a row's end fails constant evaluation instead of reading past the
// row.
constexpr ParamMapArray s_EngParam1Map_WholeDNA = wholeDNAControlMap(0);
constexpr ParamMapArray s_EngParam2Map_WholeDNA = wholeDNAControlMap(1);
constexpr ParamMapArray s_EngParam3Map_WholeDNA = wholeDNAControlMap(2);
constexpr ParamMapArray s_EngParam4Map_WholeDNA = wholeDNAControlMap(3);
constexpr ParamMapArray s_EngParam5Map_WholeDNA = wholeDNAControlMap(4);
constexpr ParamMapArray s_EngParam6Map_WholeDNA = wholeDNAControlMap(5);
constexpr ParamMapArray s_EngParam7Map_WholeDNA = wholeDNAControlMap(6);
constexpr ParamMapArray s_EngParam8Map_WholeDNA = wholeDNAControlMap(7);
constexpr ParamMapArray s_EngParam9Map_WholeDNA = wholeDNAControlMap(8);
constexpr ParamMapArray s_EngParam10Map_WholeDNA = wholeDNAControlMap(9);
constexpr ParamMapArray s_EngParam11Map_WholeDNA = wholeDNAControlMap(10);
constexpr ParamMapArray s_EngParam12Map_WholeDNA = wholeDNAControlMap(11);

// The surround maps take the same control index as the whole-processor maps. In each one only
// entry 0 can be non-zero.
constexpr ParamMapArray s_EngParam1Map_SS = surroundControlMap(0);
constexpr ParamMapArray s_EngParam2Map_SS = surroundControlMap(1);
constexpr ParamMapArray s_EngParam3Map_SS = surroundControlMap(2);
constexpr ParamMapArray s_EngParam4Map_SS = surroundControlMap(3);
constexpr ParamMapArray s_EngParam5Map_SS = surroundControlMap(4);
constexpr ParamMapArray s_EngParam6Map_SS = surroundControlMap(5);
constexpr ParamMapArray s_EngParam7Map_SS = surroundControlMap(6);
constexpr ParamMapArray s_EngParam8Map_SS = surroundControlMap(7);
constexpr ParamMapArray s_EngParam9Map_SS = surroundControlMap(8);
constexpr ParamMapArray s_EngParam10Map_SS = surroundControlMap(9);
constexpr ParamMapArray s_EngParam11Map_SS = surroundControlMap(10);
constexpr ParamMapArray s_EngParam12Map_SS = surroundControlMap(11);

// Half-processor routing drives four controls per processor.
constexpr ParamMapArray s_EngParam1Map_HalfDNA = {{
    0x789, 0x791, 0x789, 0x791, 0x789, 0x789, 0x789, 0x789, 0x791, 0x791, 0x789,
    0x789, 0x791, 0x791, 0x791, 0x789, 0x753, 0x74C, 0x74C, 0x74C, 0x753, 0x753,
    0x345, 0x386, 0x3C2, 0x484, 0x542, 0x504, 0x6C6, 0x690, 0xC02, 0xCA,
}};
// The half-processor maps use their own list positions. Here the delay IDs sit at entries 16 to
// 21, where the whole-processor list has its delay rows at 14 to 20. An entry must therefore be
// written for this ordering, not copied by position from the whole-processor rows.
constexpr ParamMapArray s_EngParam2Map_HalfDNA = {{
    0x78B, 0x78B, 0x78B, 0x78B, 0x78B, 0x78B, 0x78B, 0x78B, 0x78B, 0x78B, 0x78B,
    0x78B, 0x78B, 0x78C, 0x78C, 0x7A4, 0x74D, 0x74D, 0x74D, 0x74D, 0x74D, 0x74D,
    0x346, 0x387, 0x3C3, 0x483, 0x546, 0x505, 0x6C7, 0x691, 0xC03, 0xC3,
}};
constexpr ParamMapArray s_EngParam3Map_HalfDNA = {{
    0x78D, 0x78D, 0x78D, 0x78D, 0x78D, 0x78D, 0x78D, 0x78D, 0x78D, 0x78D, 0x78D,
    0x78D, 0x78D, 0x78E, 0x78E, 0x78F, 0x747, 0x747, 0x747, 0x747, 0x747, 0x747,
    0x34A, 0x388, 0x3C6, 0x486, 0x549, 0x507, 0x6C8, 0x687, 0xC04, 0xCB,
}};
// Control 4 is set only at entries 16 to 21. Every other type in half-processor routing has three
// controls.
constexpr ParamMapArray s_EngParam4Map_HalfDNA = {{
    0x0,   0x0,   0x0,   0x0,   0x0,   0x0,   0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0,
    0x74E, 0x74E, 0x74F, 0x750, 0x751, 0x74F, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0,
}};
// These maps are value-initialised, so controls 5 to 12 find 0 for every type in half-processor
// routing.
constexpr ParamMapArray s_EngParam5Map_HalfDNA = {};
constexpr ParamMapArray s_EngParam6Map_HalfDNA = {};
constexpr ParamMapArray s_EngParam7Map_HalfDNA = {};
constexpr ParamMapArray s_EngParam8Map_HalfDNA = {};
constexpr ParamMapArray s_EngParam9Map_HalfDNA = {};
constexpr ParamMapArray s_EngParam10Map_HalfDNA = {};
constexpr ParamMapArray s_EngParam11Map_HalfDNA = {};
constexpr ParamMapArray s_EngParam12Map_HalfDNA = {};

// Entries 16 to 21 hold the same IDs as s_EngParam1Map_HalfDNA at those positions, and every other
// entry is 0. A change to one of those entries must be made in both maps.
constexpr ParamMapArray s_EngMapTapTempo = {{
    0x0,   0x0,   0x0,   0x0,   0x0,   0x0,   0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0,
    0x753, 0x74C, 0x74C, 0x74C, 0x753, 0x753, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0,
}};

// This is the whole-processor counterpart. Entries 14 to 20 repeat control 1 of the seven delay
// rows of kWholeDNARows (for example, 15 is 0x74C from s_DelayTypeMono), and the rest are 0.
constexpr ParamMapArray s_EngMapTapTempoWholeDNA = {{
    0x0,   0x0,   0x0,   0x0,   0x0,   0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x753, 0x74C,
    0x74C, 0x753, 0x753, 0x74C, 0x753, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0, 0x0,   0x0,
}};

// The index is the control number minus 1. The three sets keep the same order, so one control
// index picks the same control whichever routing is active.
constexpr std::array<ParamMap, 12> s_EngParamMaps_WholeDNA = {{
    s_EngParam1Map_WholeDNA,
    s_EngParam2Map_WholeDNA,
    s_EngParam3Map_WholeDNA,
    s_EngParam4Map_WholeDNA,
    s_EngParam5Map_WholeDNA,
    s_EngParam6Map_WholeDNA,
    s_EngParam7Map_WholeDNA,
    s_EngParam8Map_WholeDNA,
    s_EngParam9Map_WholeDNA,
    s_EngParam10Map_WholeDNA,
    s_EngParam11Map_WholeDNA,
    s_EngParam12Map_WholeDNA,
}};

// Only the first four half-processor maps hold non-zero IDs.
constexpr std::array<ParamMap, 12> s_EngParamMaps_HalfDNA = {{
    s_EngParam1Map_HalfDNA,
    s_EngParam2Map_HalfDNA,
    s_EngParam3Map_HalfDNA,
    s_EngParam4Map_HalfDNA,
    s_EngParam5Map_HalfDNA,
    s_EngParam6Map_HalfDNA,
    s_EngParam7Map_HalfDNA,
    s_EngParam8Map_HalfDNA,
    s_EngParam9Map_HalfDNA,
    s_EngParam10Map_HalfDNA,
    s_EngParam11Map_HalfDNA,
    s_EngParam12Map_HalfDNA,
}};

// Each surround map has at most one non-zero entry, entry 0.
constexpr std::array<ParamMap, 12> s_EngParamMaps_SS = {{
    s_EngParam1Map_SS,
    s_EngParam2Map_SS,
    s_EngParam3Map_SS,
    s_EngParam4Map_SS,
    s_EngParam5Map_SS,
    s_EngParam6Map_SS,
    s_EngParam7Map_SS,
    s_EngParam8Map_SS,
    s_EngParam9Map_SS,
    s_EngParam10Map_SS,
    s_EngParam11Map_SS,
    s_EngParam12Map_SS,
}};

// These are thirteen consecutive values, 6 to 18. The second list holds the same run shifted by
// 14.
constexpr std::array<std::uint32_t, 13> s_Eng1Type_Dependents_PMap = {{
    6,
    7,
    8,
    9,
    10,
    11,
    12,
    13,
    14,
    15,
    16,
    17,
    18,
}};

// The values run from 20 to 32, each entry the first list's entry plus 14. Both lists keep length
// 13 and the same order.
constexpr std::array<std::uint32_t, 13> s_Eng2Type_Dependents_PMap = {{
    20,
    21,
    22,
    23,
    24,
    25,
    26,
    27,
    28,
    29,
    30,
    31,
    32,
}};
