// Each processor's effect type, mix, three controls (by the effect type's map), tempo and bypass;
// the processor mode is a plain value of the program's global position.
#include "tarno/params/tarno_param_bindings.h"

#include "device/protocol/XDeviceMsgIDs.h"
#include "tarno/tables/tarno_type_maps.h"

namespace tarno {

// clang-format off
constinit const std::array<ParamBinding, kNumParamBindings> s_ParamBindings = {{
    {slot::kType1, kParamID_EffectType, kPosition_Proc1, kParamKind_TypeSelector, s_Eng1Type_Dependents_PMap},
    {slot::kType2, kParamID_EffectType, kPosition_Proc2, kParamKind_TypeSelector, s_Eng2Type_Dependents_PMap},
    {slot::kMix1, kParamID_EffectMix, kPosition_Proc1, kParamKind_Plain, {}},
    {slot::kMix2, kParamID_EffectMix, kPosition_Proc2, kParamKind_Plain, {}},
    {slot::kControl1_1 + 0, 0, kPosition_Proc1, kParamKind_Mapped, s_EngParam1Map},
    {slot::kControl1_1 + 1, 0, kPosition_Proc1, kParamKind_Mapped, s_EngParam2Map},
    {slot::kControl1_1 + 2, 0, kPosition_Proc1, kParamKind_Mapped, s_EngParam3Map},
    {slot::kTempo1, 0, kPosition_Proc1, kParamKind_Mapped, s_EngMapTapTempo},
    {slot::kBypass1, kParamID_EffectEnable, kPosition_Proc1, kParamKind_Plain, {}},
    {slot::kControl1_2 + 0, 0, kPosition_Proc2, kParamKind_Mapped, s_EngParam1Map},
    {slot::kControl1_2 + 1, 0, kPosition_Proc2, kParamKind_Mapped, s_EngParam2Map},
    {slot::kControl1_2 + 2, 0, kPosition_Proc2, kParamKind_Mapped, s_EngParam3Map},
    {slot::kTempo2, 0, kPosition_Proc2, kParamKind_Mapped, s_EngMapTapTempo},
    {slot::kBypass2, kParamID_EffectEnable, kPosition_Proc2, kParamKind_Plain, {}},
    {slot::kProcessorMode, kParamID_EffectConfig1, kPosition_Global, kParamKind_Plain, {}},
}};
// clang-format on

}  // namespace tarno
