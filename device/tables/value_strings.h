// The list texts of the indexed Audio Unit parameters. The leading blanks (two for the routings)
// belong to the display.
#pragma once

#include <array>

extern const std::array<const char*, 20> ppVal_PNum;            // " P1" .. " P20"
extern const std::array<const char*, 5> ppVal_EMode;            // routings
extern const std::array<const char*, 2> ppVal_EModeSS;          // surround routings
extern const std::array<const char*, 32> ppVal_EType_WholeDNA;  // position 31 is a placeholder
extern const std::array<const char*, 32> ppVal_EType_HalfDNA;
extern const std::array<const char*, 1> ppVal_EType_SS;
extern const std::array<const char*, 2> ppVal_EBypase;
extern const std::array<const char*, 2> ppVal_OnOff;  // kept with the lists; nothing shows it
