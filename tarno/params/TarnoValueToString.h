// The Tarno build's value-to-text conversions: its own numbering of the display formats, and the
// converters whose result differs from the device core's (ValueToStringConvHelper): several take
// the value truncated rather than rounded, two have texts of their own and two lookups differ.
//
// Truncation and float noise: a value a host sets arrives scaled into the device's range and may
// land a hair below a whole number (34.99998 for 35). A value within kWholeNumberTolerance of a
// whole number counts as that number before it is truncated, so a text never shows one step below
// the value the unit holds; a real fraction (69.9) still truncates (69).
#pragma once

#include <cstdint>
#include <string>

#include "device/params/ValueToStringConvHelper.h"

namespace tarno {

// The Tarno build's display formats, by the numbers the display format column of its parameter
// table holds (tarno/tables/tarno_param_table.cpp). The numbers between them (2..5, 7, 16, 17, 22)
// and those above 27 are codes without a conversion: the text stays as it is.
enum class DisplayFormat : std::uint32_t {
    none = 0,                // " "
    plain = 1,               // the number, with the row's prefix and unit
    balance = 6,             // centre, left, right
    milliseconds = 8,        // milliseconds, from 1000 seconds
    number = 9,              // the number alone
    reverbTime = 10,         // the reverb time of the processor's type and the decay
    highPassFrequency = 11,  // Conv_HPFreq
    preDelay200 = 12,        // PreDelay200
    downUp = 13,             // "Down", "Up"
    voices = 14,             // NumVoices1to8
    cents = 15,              // Shiftm24to24cents
    deEsserRatio = 18,       // Conv_DeEsserRatio
    deEsserFrequency = 19,   // Conv_DeEsserFreq
    deEsserBandwidth = 20,   // Conv_DeEsserBW
    decibels = 21,           // Conv_n70_0dB
    delayTime = 23,          // Conv_DelayTimeCoef_p25_2, against the processor's tempo
    decayLinear = 24,        // Conv_DecayLin_200_800ms
    pongTapRatio = 25,       // Conv_PongTapRatio
    decayExponential = 26,   // Conv_DecayExp_700ms_700s
    delayFeedback = 27,      // Conv_DelayFeedback_0_RHold
};

class ValueToStringConvHelper : public ::ValueToStringConvHelper {
public:
    static constexpr double kWholeNumberTolerance = 1e-3;

    // The text of display format `format` (a row's code, DisplayFormat) for `value` (device
    // units). A code without a conversion leaves the text unchanged.
    void FormatDisplayValue(std::uint32_t format, float value, const DisplayContext& context,
                            std::string& text) const;

    // The value truncated toward zero (see above); 0 for a value that is not a number, held at
    // +-kDisplayIntLimit.
    static int GetTruncatedValue(float value);

    // The converters that take the value truncated.
    void Conv_n70_0dB(float value, std::string& text) const;
    void Shiftm24to24cents(float value, std::string& text, int unused) const;
    void NumVoices1to8(float value, std::string& text) const;
    void PreDelay200(float value, std::string& text) const;
    void Conv_PongTapRatio(float value, std::string& text) const;
    void Conv_DeEsserFreq(float value, std::string& text) const;
    void Conv_DeEsserBW(float value, std::string& text) const;
    void Conv_DeEsserRatio(float value, std::string& text) const;
    void Conv_HPFreq(float value, std::string& text) const;
    // 200 + 600 * value / 60, truncated, and "ms".
    void Conv_DecayLin_200_800ms(float value, std::string& text) const;
    // The rounded value; "Hold" from 100.
    void Conv_DelayFeedback_0_RHold(float value, std::string& text) const;
};

}  // namespace tarno
