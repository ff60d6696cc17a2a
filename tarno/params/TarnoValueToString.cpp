/*
 * Turns a Tarno parameter's device value into its display text. FormatDisplayValue sends each
 * Tarno display format either to the device core's formatter, under the core's own code number, or
 * to one of the converters here. Most converters first pass the value through GetTruncatedValue,
 * then format the whole number or pick an entry from a lookup table. A lookup whose index falls
 * outside its table leaves the caller's text as it was.
 */
#include "tarno/params/TarnoValueToString.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "device/tables/converter_lookups.h"
#include "tarno/tables/tarno_converter_lookups.h"

namespace tarno {

namespace {

using device::assignFormatted;

// The de-esser reaches 10 kHz: the first 41 frequencies of the high-pass list.
constexpr std::size_t kDeEsserFrequencies = 41;
// The linear decay: 200 ms at 0, 800 ms at the top of its range (60).
constexpr double kDecayLinStartMs = 200.0;
// With these three constants, value 30 gives 200 + 600 * 30 / 60 = 500 ms.
constexpr double kDecayLinSpanMs = 600.0;
constexpr double kDecayLinRange = 60.0;
// Feedback values from 100 upward are shown as "Hold" instead of a number.
constexpr int kHoldFeedback = 100;

// Replaces the whole text rather than appending to what the caller passed in.
void SetText(std::string& text, std::string_view value) {
    text.clear();
    text.append(value);
}

// Entry n of the first `count` entries of a table; outside them the text stays as it was.
template <std::size_t N>
void AssignLookup(const std::array<const char*, N>& table, int n, std::string& text,
                  std::size_t count = N) {
    // The bound is the smaller of `count` and the table size, so a `count` larger than the table
    // cannot read past it. A negative or too large `n` returns before the text is touched.
    if (n < 0 || static_cast<std::size_t>(n) >= std::min(count, N)) return;
    SetText(text, table[static_cast<std::size_t>(n)]);
}

// The formats the Tarno build shares with the device core, under the core's numbers.
enum : std::uint32_t {
    // These numbers are not the Tarno ones. For example, Tarno's number (9) goes to the core as
    // 10, reverbTime (10) as 11, downUp (13) as 16 and delayTime (23) as 27.
    kCoreNone = 0,
    kCorePlain = 1,
    kCoreBalance = 6,
    kCoreMilliseconds = 8,
    kCoreNumber = 10,
    kCoreReverbTime = 11,
    kCoreDownUp = 16,
    kCoreDelayTimeCoef = 27,
    kCoreDecayExp = 30,
};

}  // namespace

// A value that is not finite skips the snapping and goes straight to truncateToInt.
int ValueToStringConvHelper::GetTruncatedValue(float value) {
    if (!std::isfinite(value)) return device::truncateToInt(value, kDisplayIntLimit);
    const double nearest = std::nearbyint(static_cast<double>(value));
    // Only a value within the tolerance snaps to the nearest whole number. For example, 34.99998
    // is 0.00002 from 35 and becomes 35. 69.9 is 0.1 from 70, so it stays 69.9 and truncates to
    // 69.
    const double v =
        std::fabs(value - nearest) < kWholeNumberTolerance ? nearest : static_cast<double>(value);
    return device::truncateToInt(v, kDisplayIntLimit);
}

void ValueToStringConvHelper::Conv_n70_0dB(float value, std::string& text) const {
    // The value is offset by 70 and padded to width 3. For example, 0 gives "-70dB" and 70 gives "
    // 0dB".
    assignFormatted(text, "%3ddB", GetTruncatedValue(value) - 70);
}

void ValueToStringConvHelper::Shiftm24to24cents(float value, std::string& text,
                                                int /*unused*/) const {
    // The value is offset by 24. For example, 0 gives "-24cents", 24 gives "  0cents" and 48 gives
    // " 24cents".
    assignFormatted(text, "%3dcents", GetTruncatedValue(value) - 24);
}

void ValueToStringConvHelper::NumVoices1to8(float value, std::string& text) const {
    SetText(text, std::to_string(GetTruncatedValue(value)));
}

void ValueToStringConvHelper::PreDelay200(float value, std::string& text) const {
    // The truncated step is turned into milliseconds by PreDelay200Milliseconds, and "ms" is
    // appended.
    SetText(text, std::to_string(PreDelay200Milliseconds(GetTruncatedValue(value))) + "ms");
}

void ValueToStringConvHelper::Conv_PongTapRatio(float value, std::string& text) const {
    AssignLookup(s_PongTapRatio_Lookup, GetTruncatedValue(value), text);
}

void ValueToStringConvHelper::Conv_DeEsserFreq(float value, std::string& text) const {
    // This shares the high-pass table but stops at 41 entries. Index 41 or more leaves the text
    // unchanged, while Conv_HPFreq would still name it.
    AssignLookup(s_PitchHPfreq_Lookup, GetTruncatedValue(value), text, kDeEsserFrequencies);
}

void ValueToStringConvHelper::Conv_DeEsserBW(float value, std::string& text) const {
    AssignLookup(s_DeEsserBW_Lookup, GetTruncatedValue(value), text);
}

void ValueToStringConvHelper::Conv_DeEsserRatio(float value, std::string& text) const {
    AssignLookup(s_DeEsserRatio_Lookup, GetTruncatedValue(value), text);
}

void ValueToStringConvHelper::Conv_HPFreq(float value, std::string& text) const {
    AssignLookup(s_PitchHPfreq_Lookup, GetTruncatedValue(value), text);
}

void ValueToStringConvHelper::Conv_DecayLin_200_800ms(float value, std::string& text) const {
    // From the value as it is (a host's value lies between the device's steps); only the time
    // is cut to whole milliseconds.
    const double ms =
        kDecayLinStartMs + kDecayLinSpanMs * static_cast<double>(value) / kDecayLinRange;
    // Only the final time is truncated. For example, 29.99 gives 200 + 600 * 29.99 / 60 = 499.9,
    // shown as "499ms".
    SetText(text, std::to_string(GetTruncatedValue(static_cast<float>(ms))) + "ms");
}

void ValueToStringConvHelper::Conv_DelayFeedback_0_RHold(float value, std::string& text) const {
    // This uses GetIntValue rather than GetTruncatedValue; at 100 and above the number is replaced
    // by "Hold".
    const int n = GetIntValue(value);
    if (n < kHoldFeedback) {
        assignFormatted(text, "%d", n);
    } else {
        SetText(text, "Hold");
    }
}

void ValueToStringConvHelper::FormatDisplayValue(std::uint32_t format, float value,
                                                 const DisplayContext& context,
                                                 std::string& text) const {
    // The base-class reference reaches the core's FormatDisplayValue, whose name the Tarno
    // overload hides in this class.
    const ::ValueToStringConvHelper& core = *this;
    // Every format is named here, none by a default: the compiler names a missing one.
    switch (static_cast<DisplayFormat>(format)) {
        case DisplayFormat::none:
            return core.FormatDisplayValue(kCoreNone, value, context, text);
        case DisplayFormat::plain:
            return core.FormatDisplayValue(kCorePlain, value, context, text);
        case DisplayFormat::balance:
            return core.FormatDisplayValue(kCoreBalance, value, context, text);
        case DisplayFormat::milliseconds:
            return core.FormatDisplayValue(kCoreMilliseconds, value, context, text);
        case DisplayFormat::number:
            return core.FormatDisplayValue(kCoreNumber, value, context, text);
        case DisplayFormat::reverbTime:
            return core.FormatDisplayValue(kCoreReverbTime, value, context, text);
        case DisplayFormat::highPassFrequency:
            return Conv_HPFreq(value, text);
        case DisplayFormat::preDelay200:
            return PreDelay200(value, text);
        case DisplayFormat::downUp:
            return core.FormatDisplayValue(kCoreDownUp, value, context, text);
        case DisplayFormat::voices:
            return NumVoices1to8(value, text);
        case DisplayFormat::cents:
            return Shiftm24to24cents(value, text, 0);
        case DisplayFormat::deEsserRatio:
            return Conv_DeEsserRatio(value, text);
        case DisplayFormat::deEsserFrequency:
            return Conv_DeEsserFreq(value, text);
        case DisplayFormat::deEsserBandwidth:
            return Conv_DeEsserBW(value, text);
        case DisplayFormat::decibels:
            return Conv_n70_0dB(value, text);
        case DisplayFormat::delayTime:
            return core.FormatDisplayValue(kCoreDelayTimeCoef, value, context, text);
        case DisplayFormat::decayLinear:
            return Conv_DecayLin_200_800ms(value, text);
        case DisplayFormat::pongTapRatio:
            return Conv_PongTapRatio(value, text);
        case DisplayFormat::decayExponential:
            return core.FormatDisplayValue(kCoreDecayExp, value, context, text);
        case DisplayFormat::delayFeedback:
            return Conv_DelayFeedback_0_RHold(value, text);
    }
    // A code without a conversion: the text stays.
}

}  // namespace tarno
