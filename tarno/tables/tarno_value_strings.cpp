// The Tarno unit's effect types and processor modes as hosts and the view show them.
#include "tarno/tables/tarno_value_strings.h"

namespace tarno {

constexpr std::array<const char*, 32> ppVal_EType = {{
    " Small Hall",  " Large Hall",    " Small Plate",   " Large Plate", " Room",
    " Chamber",     " Gated",         " Reverse",       " Vocal Hall",  " Vocal Plate",
    " Drum Hall",   " Drum Plate",    " Ambience",      " Studio",      " Arena",
    " Spring",      " Studio Delay",  " Digital Delay", " Tape Delay",  " Pong Delay",
    " Mod Delay",   " Reverse Delay", " De Esser",      " Compressor",  " Chorus",
    " Flanger",     " Phaser",        " Tremolo/Pan",   " Rotary",      " Vibrato",
    " Pitch Shift", " Detune",
}};

constexpr std::array<const char*, 4> ppVal_EMode = {{
    "  Mono",
    "  Cascade",
    "  Dual Stereo",
    "  Mono Split",
}};

}  // namespace tarno
