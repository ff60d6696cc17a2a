// ATarno's display callbacks (StringConvert.h): the value and label texts of the mix, the
// balance and the engines' three controls. In namespace tarno: APelko's callbacks of the same
// names stand for other parameters.
#pragma once

#include "vst/StringConvert.h"

namespace tarno {

inline constexpr auto StringConvert_MixVal = &StringConvertValueOf<1>;
inline constexpr auto StringConvert_MixLab = &StringConvertLabelOf<1>;
inline constexpr auto StringConvert_BalVal = &StringConvertValueOf<2>;
inline constexpr auto StringConvert_BalLab = &StringConvertLabelOf<2>;
inline constexpr auto StringConvert_Eng1C1Val = &StringConvertValueOf<4>;
inline constexpr auto StringConvert_Eng1C1Lab = &StringConvertLabelOf<4>;
inline constexpr auto StringConvert_Eng1C2Val = &StringConvertValueOf<5>;
inline constexpr auto StringConvert_Eng1C2Lab = &StringConvertLabelOf<5>;
inline constexpr auto StringConvert_Eng1C3Val = &StringConvertValueOf<6>;
inline constexpr auto StringConvert_Eng1C3Lab = &StringConvertLabelOf<6>;
inline constexpr auto StringConvert_Eng2C1Val = &StringConvertValueOf<10>;
inline constexpr auto StringConvert_Eng2C1Lab = &StringConvertLabelOf<10>;
inline constexpr auto StringConvert_Eng2C2Val = &StringConvertValueOf<11>;
inline constexpr auto StringConvert_Eng2C2Lab = &StringConvertLabelOf<11>;
inline constexpr auto StringConvert_Eng2C3Val = &StringConvertValueOf<12>;
inline constexpr auto StringConvert_Eng2C3Lab = &StringConvertLabelOf<12>;

// The callback of a VST parameter's value and label display (1, 2, 4 to 6, 10 to 12), else null.
platform::vst::StringConvertProc TarnoValueConvert(int index);
platform::vst::StringConvertProc TarnoLabelConvert(int index);

// The Tarno's decibel text: the infinity sign is the one Mac Roman byte, as the unit writes it.
inline void dB2string(float value, char* text) {
    ::dB2string(value, text, true);
}

}  // namespace tarno
