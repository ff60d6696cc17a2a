// Which device parameter sits behind each generic control for each effect type, by routing; the
// tap-tempo maps; and the Audio Unit parameters a type selector re-points when its type changes.
#pragma once

#include <array>
#include <cstdint>

#include "device/tables/param_map.h"

// The twelve control parameters of one whole-processor effect type (0 = no parameter).
using EffectTypeRow = std::array<std::uint32_t, 12>;

extern const EffectTypeRow s_RevType_SmallHall_2;
extern const EffectTypeRow s_RevType_LargeHall_2;
extern const EffectTypeRow s_RevType_DrumHall_2;
extern const EffectTypeRow s_RevType_VocalHall_2;
extern const EffectTypeRow s_RevTypeSmallPlate_2;
extern const EffectTypeRow s_RevTypeLargePlate_2;
extern const EffectTypeRow s_RevTypeDrumPlate_2;
extern const EffectTypeRow s_RevTypeVocalPlate_2;
extern const EffectTypeRow s_RevTypeChamber_3;
extern const EffectTypeRow s_RevTypeRoom_5;
extern const EffectTypeRow s_RevTypeAmbience_2;
extern const EffectTypeRow s_RevTypeGated_2;
extern const EffectTypeRow s_RevTypeReverse_2;
extern const EffectTypeRow s_RevTypeSpring_2;
extern const EffectTypeRow s_DelayTypeStudio_2;
extern const EffectTypeRow s_DelayTypeMono;
extern const EffectTypeRow s_DelayTypePong_3;
extern const EffectTypeRow s_DelayType2tap_1;
extern const EffectTypeRow s_DelayTypeModulated_2;
extern const EffectTypeRow s_DelayTypeTape_2;
extern const EffectTypeRow s_DelayTypeReverse_2;
extern const EffectTypeRow s_ModTypeChorus_4;
extern const EffectTypeRow s_ModTypeFlange_5;
extern const EffectTypeRow s_ModTypePhase_5;
extern const EffectTypeRow s_ModTypeTremPan_2;
extern const EffectTypeRow s_ModTypeRotary_4;
extern const EffectTypeRow s_ModTypeVibrato_4;
extern const EffectTypeRow s_ModTypePitch_5;
extern const EffectTypeRow s_ModTypeDetune_5;
extern const EffectTypeRow s_ModTypeDeEsser;
extern const EffectTypeRow s_ModTypeCompressor;
extern const EffectTypeRow s_RevType_SS;

// Control n (1..12) by type position, for whole-processor routing (built from the rows above),
// half-processor routing (controls 5..12 all zero) and the surround build (entry 0 only).
extern const ParamMapArray s_EngParam1Map_WholeDNA;
extern const ParamMapArray s_EngParam2Map_WholeDNA;
extern const ParamMapArray s_EngParam3Map_WholeDNA;
extern const ParamMapArray s_EngParam4Map_WholeDNA;
extern const ParamMapArray s_EngParam5Map_WholeDNA;
extern const ParamMapArray s_EngParam6Map_WholeDNA;
extern const ParamMapArray s_EngParam7Map_WholeDNA;
extern const ParamMapArray s_EngParam8Map_WholeDNA;
extern const ParamMapArray s_EngParam9Map_WholeDNA;
extern const ParamMapArray s_EngParam10Map_WholeDNA;
extern const ParamMapArray s_EngParam11Map_WholeDNA;
extern const ParamMapArray s_EngParam12Map_WholeDNA;

extern const ParamMapArray s_EngParam1Map_HalfDNA;
extern const ParamMapArray s_EngParam2Map_HalfDNA;
extern const ParamMapArray s_EngParam3Map_HalfDNA;
extern const ParamMapArray s_EngParam4Map_HalfDNA;
extern const ParamMapArray s_EngParam5Map_HalfDNA;
extern const ParamMapArray s_EngParam6Map_HalfDNA;
extern const ParamMapArray s_EngParam7Map_HalfDNA;
extern const ParamMapArray s_EngParam8Map_HalfDNA;
extern const ParamMapArray s_EngParam9Map_HalfDNA;
extern const ParamMapArray s_EngParam10Map_HalfDNA;
extern const ParamMapArray s_EngParam11Map_HalfDNA;
extern const ParamMapArray s_EngParam12Map_HalfDNA;

extern const ParamMapArray s_EngParam1Map_SS;
extern const ParamMapArray s_EngParam2Map_SS;
extern const ParamMapArray s_EngParam3Map_SS;
extern const ParamMapArray s_EngParam4Map_SS;
extern const ParamMapArray s_EngParam5Map_SS;
extern const ParamMapArray s_EngParam6Map_SS;
extern const ParamMapArray s_EngParam7Map_SS;
extern const ParamMapArray s_EngParam8Map_SS;
extern const ParamMapArray s_EngParam9Map_SS;
extern const ParamMapArray s_EngParam10Map_SS;
extern const ParamMapArray s_EngParam11Map_SS;
extern const ParamMapArray s_EngParam12Map_SS;

// The twelve control maps of each routing in control order, for installing them in one loop.
extern const std::array<ParamMap, 12> s_EngParamMaps_WholeDNA;
extern const std::array<ParamMap, 12> s_EngParamMaps_HalfDNA;
extern const std::array<ParamMap, 12> s_EngParamMaps_SS;

// The tap-tempo parameter of each type (0 = the type has no tempo).
extern const ParamMapArray s_EngMapTapTempo;
extern const ParamMapArray s_EngMapTapTempoWholeDNA;

// Audio Unit indices re-pointed by processor 1's and processor 2's type selector: the twelve
// controls and the tempo.
extern const std::array<std::uint32_t, 13> s_Eng1Type_Dependents_PMap;
extern const std::array<std::uint32_t, 13> s_Eng2Type_Dependents_PMap;
