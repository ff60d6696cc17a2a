// APelko's display callbacks (StringConvert.h): the value and label texts of the mix, the balance
// and the engines' controls.
#pragma once

#include "vst/StringConvert.h"

inline constexpr auto StringConvert_MixVal = &StringConvertValueOf<3>;
inline constexpr auto StringConvert_MixLab = &StringConvertLabelOf<3>;
inline constexpr auto StringConvert_BalVal = &StringConvertValueOf<4>;
inline constexpr auto StringConvert_BalLab = &StringConvertLabelOf<4>;
inline constexpr auto StringConvert_Eng1C1Val = &StringConvertValueOf<5>;
inline constexpr auto StringConvert_Eng1C1Lab = &StringConvertLabelOf<5>;
inline constexpr auto StringConvert_Eng1C12Val = &StringConvertValueOf<16>;
inline constexpr auto StringConvert_Eng1C12Lab = &StringConvertLabelOf<16>;
inline constexpr auto StringConvert_Eng2C1Val = &StringConvertValueOf<19>;
inline constexpr auto StringConvert_Eng2C1Lab = &StringConvertLabelOf<19>;
inline constexpr auto StringConvert_Eng2C4Val = &StringConvertValueOf<22>;
inline constexpr auto StringConvert_Eng2C4Lab = &StringConvertLabelOf<22>;

// The callback of a VST parameter's value and label display (3 to 16 and 19 to 22), else null.
platform::vst::StringConvertProc PelkoValueConvert(int index);
platform::vst::StringConvertProc PelkoLabelConvert(int index);
