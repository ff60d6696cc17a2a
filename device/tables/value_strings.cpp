// The list texts hosts and the view show for the indexed parameters. The blanks in front belong
// to the display.
#include "device/tables/value_strings.h"

// Twenty preset-slot texts: index k holds the text of slot k+1, so index 0 is " P1" and index 19
// is " P20".
constexpr std::array<const char*, 20> ppVal_PNum = {{
    " P1",  " P2",  " P3",  " P4",  " P5",  " P6",  " P7",  " P8 ", " P9",  " P10",
    " P11", " P12", " P13", " P14", " P15", " P16", " P17", " P18", " P19", " P20",
}};

// Five routing texts by routing value, from 0 for Dual Mono to 4 for Stereo.
constexpr std::array<const char*, 5> ppVal_EMode = {{
    "  Dual Mono",
    "  Cascade",
    "  Parallel",
    "  Mono Split",
    "  Stereo",
}};

constexpr std::array<const char*, 2> ppVal_EModeSS = {{
    "  2in 4out",
    "  4in 4out",
}};

// The order differs from the HalfDNA list, so one index names different effects in the two lists:
// index 2 is Drum Hall here but Small Plate there.
constexpr std::array<const char*, 32> ppVal_EType_WholeDNA = {{
    " Small Hall",     " Large Hall",     " Drum Hall",    " Vocal Hall",
    " Small Plate",    " Large Plate",    " Drum Plate",   " Vocal Plate",
    " Chamber",        " Room",           " Ambience",     " Gated Reverb",
    " Reverse Reverb", " Spring",         " Studio Delay", " Mono Delay",
    " Pong Delay",     " 2-Tap Delay",    " Mod Delay",    " Tape Delay",
    " Reverse Delay",  " Chorus",         " Flanger",      " Phaser",
    " Tremolo/Pan",    " Rotary Speaker", " Vibrato",      " Pitch Shift",
    " Detune",         " De Esser",       " Compressor",   "  ",
}};

// All thirty-two entries name an effect, against thirty-one and a blank in the WholeDNA list.
constexpr std::array<const char*, 32> ppVal_EType_HalfDNA = {{
    " Small Hall",  " Large Hall",     " Small Plate", " Large Plate",  " Chamber",
    " Room",        " Studio",         " Ambience",    " Vocal Hall",   " Vocal Plate",
    " Drum Hall",   " Drum Plate",     " Arena",       " Gated Reverb", " Reverse Reverb",
    " Spring",      " Studio Delay",   " Mono Delay",  " Tape Delay",   " Pong Delay",
    " Mod  Delay",  " Reverse Delay",  " Chorus",      " Flanger",      " Phaser",
    " Tremolo/Pan", " Rotary Speaker", " Vibrato",     " Pitch Shift",  " Detune",
    " De Esser",    " Compressor",
}};

// A single entry, so the only valid index is 0.
constexpr std::array<const char*, 1> ppVal_EType_SS = {{
    " Surround Hall",
}};

// Index 0 is Bypass Off and index 1 is Bypass On.
constexpr std::array<const char*, 2> ppVal_EBypase = {{
    " Bypass Off",
    " Bypass On",
}};

// The order is the reverse of the bypass list: index 0 is On and index 1 is Off.
constexpr std::array<const char*, 2> ppVal_OnOff = {{
    " On",
    " Off",
}};
