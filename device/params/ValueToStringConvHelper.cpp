/*
 * Turns a parameter value in device units into the text shown for it. FormatDisplayValue is the
 * entry point: its switch handles the codes that need a DisplayContext or build their text in
 * place, and every other code goes through kConverters, a compile-time table of member-function
 * pointers indexed by code. Most converters first round with GetIntValue, then print with
 * assignFormatted, pick from a short choice list, or look up a row of an external text table.
 * mTexts is fixed at construction and selects the wording where the units differ.
 */
#include "device/params/ValueToStringConvHelper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "device/tables/converter_lookups.h"
#include "device/tables/vanta_tables.h"

namespace device {

// The first pass formats into a 96-byte stack buffer and returns the full length the text needs.
// Only when that length does not fit does a second pass format into a heap string of the exact
// size. A negative length means a formatting error, and then neither branch runs.
void assignFormatted(std::string& text, const char* format, ...) {
    char buffer[96];
    va_list args;
    va_start(args, format);
    va_list again;
    // A va_list is consumed by the first vsnprintf, so the copy keeps the arguments intact for the
    // second pass; it must be ended on every path, which the final va_end does.
    va_copy(again, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // Equal to the buffer size does not fit, because vsnprintf needs one byte for the terminator:
    // a 96-character result truncates in the buffer and takes the longer path.
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof buffer) {
        text.assign(buffer, static_cast<std::size_t>(length));
    } else if (length >= 0) {
        // The extra byte holds the terminator that vsnprintf writes; the resize below drops it so
        // the string's size equals the printed length.
        std::string longer(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(longer.data(), longer.size(), format, again);
        longer.resize(static_cast<std::size_t>(length));
        text.swap(longer);
    }
    va_end(again);
}

// The comparisons against the limit run before the cast, so a huge value or an infinity never
// reaches an out-of-range double-to-int conversion. For example, 3e9 with a limit of 100000000
// returns 100000000, and -7.9 returns -7.
int truncateToInt(double value, int limit) {
    if (std::isnan(value)) return 0;
    if (value >= limit) return limit;
    if (value <= -limit) return -limit;
    return static_cast<int>(value);
}

}  // namespace device

namespace {

using device::assignFormatted;

// Replaces the text. (Written as clear and append: assigning a literal trips a false overlap
// warning of g++ 12 in optimised builds.)
void setText(std::string& text, std::string_view value) {
    text.clear();
    text.append(value);
}

// Entry n of the first `count` entries of a table; outside them the text stays as it was.
template <std::size_t N>
void assignLookup(const std::array<const char*, N>& table, int n, std::string& text,
                  std::size_t count = N) {
    // count lets a caller use only a prefix of a table, and min keeps a count larger than N from
    // reading past the array. A negative n or one past the bound returns without writing, so the
    // previous text stays.
    if (n < 0 || static_cast<std::size_t>(n) >= std::min(count, N)) return;
    setText(text, table[static_cast<std::size_t>(n)]);
}

// Entry n of a short list whose last entry stands for every other value (negative ones too).
template <std::size_t N>
void assignChoice(const std::array<const char*, N>& choices, int n, std::string& text) {
    // Any n that is not a listed index, including negatives, maps to the last entry. With two
    // choices, 0 gives the first and every other value gives the second; with four, 0..2 are
    // listed and 3, 7 or -1 all give the fourth.
    const bool listed = n >= 0 && static_cast<std::size_t>(n) < N - 1;
    setText(text, choices[listed ? static_cast<std::size_t>(n) : N - 1]);
}

constexpr std::array<const char*, 2> kSoftHard = {{"Soft", "Hard"}};
constexpr std::array<const char*, 2> kTriangleSine = {{"Triangle", "Sine"}};
constexpr std::array<const char*, 2> kSlowFast = {{"Slow", "Fast"}};
constexpr std::array<const char*, 2> kTapSwap = {{"L>R", "R>L"}};
constexpr std::array<const char*, 2> kTapSubtype = {{"Digital", "Tape"}};
constexpr std::array<const char*, 2> kDownUp = {{"Down", "Up"}};
constexpr std::array<const char*, 4> kWaveforms_STSR = {{"Sine", "Triangle", "Step", "Random"}};
constexpr std::array<const char*, 4> kWaveforms_TSSR = {{"Triangle", "Sine", "Step", "Random"}};

// Two linear pieces. Below 95 the steps are 0.01 Hz from 0.05 Hz, so 0 gives "0.05Hz" and 94 gives
// "0.99Hz". From 95 the steps are 0.1 Hz from 1.0 Hz, so 95 gives "1.0Hz" and 100 gives "1.5Hz".
void assignSpeedHz(float value, std::string& text) {
    if (value < 95) {
        assignFormatted(text, "%2.2fHz", 0.05 + 0.01 * value);
    } else {
        assignFormatted(text, "%2.1fHz", 1.0 + 0.1 * (value - 95));
    }
}

}  // namespace

// The addition is done in double before truncation, unlike the float addition in
// FormatDisplayValue, so the two can differ for values near a half.
int ValueToStringConvHelper::GetIntValue(float value) {
    return device::truncateToInt(static_cast<double>(value) + 0.5, kDisplayIntLimit);
}

// --- numbers with an offset or a unit ---

void ValueToStringConvHelper::Conv_Level_n99_99(float value, std::string& text) const {
    assignFormatted(text, "%2d", GetIntValue(value) - 99);
}

void ValueToStringConvHelper::Conv_Regen_n99_99(float value, std::string& text) const {
    assignFormatted(text, "%2d", GetIntValue(value) - 99);
}

void ValueToStringConvHelper::Conv_Voices0to99(float value, std::string& text) const {
    assignFormatted(text, "%2d", GetIntValue(value));
}

void ValueToStringConvHelper::Conv_Shape_1_64(float value, std::string& text) const {
    assignFormatted(text, "%2d", GetIntValue(value) + 1);
}

// Each step adds four: 0 gives 4, 1 gives 8 and 2 gives 12.
void ValueToStringConvHelper::Conv_Stages_4_12(float value, std::string& text) const {
    assignFormatted(text, "%2d", 4 + 4 * GetIntValue(value));
}

void ValueToStringConvHelper::Conv_n70_0dB(float value, std::string& text) const {
    assignFormatted(text, "%3ddB", GetIntValue(value) - 70);
}

void ValueToStringConvHelper::Conv_DuckLevel_n18_0db(float value, std::string& text) const {
    assignFormatted(text, "%2ddB", GetIntValue(value) - 18);
}

void ValueToStringConvHelper::Conv_AmountV_n24_24(float value, std::string& text) const {
    assignFormatted(text, "%2dSemi", GetIntValue(value) - 24);
}

void ValueToStringConvHelper::Conv_AmountV_n100_100c(float value, std::string& text) const {
    assignFormatted(text, mTexts == DisplayTexts::vanta ? "%3dCents" : "%3dcents",
                    GetIntValue(value) - 100);
}

void ValueToStringConvHelper::Shiftm24to24cents(float value, std::string& text,
                                                int /*unused*/) const {
    assignFormatted(text, "%3dcents", GetIntValue(value) - 24);
}

void ValueToStringConvHelper::NumVoices1to8(float value, std::string& text) const {
    setText(text, std::to_string(GetIntValue(value)));
}

void ValueToStringConvHelper::Conv_DelayV_0_1000ms(float value, std::string& text) const {
    assignFormatted(text, "%4dms", GetIntValue(value));
}

void ValueToStringConvHelper::Conv_Delay_0_1000ms(float value, std::string& text) const {
    // Truncates without adding 0.5, unlike Conv_DelayV_0_1000ms, so 12.9 shows "  12ms" rather
    // than 13.
    assignFormatted(text, "%4dms", device::truncateToInt(value, kDisplayIntLimit));
}

void ValueToStringConvHelper::Conv_ERTime_15_150ms(float value, std::string& text) const {
    assignFormatted(text, "%3dms", GetIntValue(value) + 1);
}

void ValueToStringConvHelper::Conv_ERTime_1_100ms(float value, std::string& text) const {
    assignFormatted(text, "%3dms", GetIntValue(value) + 1);
}

void ValueToStringConvHelper::Conv_DecayLin_200_800ms(float value, std::string& text) const {
    assignFormatted(text, "%3dms", 200 + 10 * GetIntValue(value));
}

void ValueToStringConvHelper::Conv_Phase_0_180d(float value, std::string& text) const {
    assignFormatted(text, "%3d\u00B0", 2 * GetIntValue(value));
}

void ValueToStringConvHelper::Conv_Pan_L99_R99(float value, std::string& text) const {
    // 99 is the centre. 50 gives " 49Left", and 120 gives " 21Right".
    const int n = GetIntValue(value);
    if (n == 99) {
        setText(text, mTexts == DisplayTexts::vanta ? "0 " : "0");
    } else if (n < 99) {
        assignFormatted(text, "%3dLeft", 99 - n);
    } else {
        assignFormatted(text, "%3dRight", n - 99);
    }
}

// 0..99 are printed as plain numbers, and 100 and anything above show "RHold".
void ValueToStringConvHelper::Conv_DelayFeedback_0_RHold(float value, std::string& text) const {
    const int n = GetIntValue(value);
    if (n < 100) {
        assignFormatted(text, "%d", n);
    } else {
        setText(text, "RHold");
    }
}

void ValueToStringConvHelper::Predelay_0_20ms(float value, std::string& text) const {
    // The division is done in float before widening, so 200 gives "20.0ms".
    assignFormatted(text, "%2.1fms", static_cast<double>(value / 10.0f));
}

// Three linear pieces that join at their ends: 50 gives 50, 74 gives (24*2)+50 = 98, 75 gives 100,
// and 60 gives (10*2)+50 = 70. Negative n falls into the first branch and is returned unchanged.
int ValueToStringConvHelper::PreDelay200Milliseconds(int n) {
    if (n <= 50) return n;
    if (n <= 74) return (n - 50) * 2 + 50;
    if (n <= 99) return (n - 75) * 5 + 100;
    return 0;
}

void ValueToStringConvHelper::PreDelay200(float value, std::string& text) const {
    setText(text, std::to_string(PreDelay200Milliseconds(GetIntValue(value))) + "ms");
}

void ValueToStringConvHelper::Attack_1_500ms(float value, std::string& text) const {
    const int n = GetIntValue(value);
    // From 9 on, whole milliseconds count up from 1 (9 gives "   1ms"). Below 9 the steps are
    // tenths of a millisecond from 0.1 ms, so 4 gives "0.5ms".
    if (n >= 9) {
        assignFormatted(text, "%4dms", n - 8);
    } else {
        assignFormatted(text, "%0.1fms", 0.1 + n / 10.0);
    }
}

void ValueToStringConvHelper::Conv_Speed_p05_16h(float value, std::string& text) const {
    assignSpeedHz(value, text);
}

void ValueToStringConvHelper::Conv_Speed_p05_8h(float value, std::string& text) const {
    assignSpeedHz(value, text);
}

void ValueToStringConvHelper::Conv_Speed_p05_8h_Stop(float value, std::string& text) const {
    // Only an exact 0 shows "Stop". Every other value is shifted down one step, so 1 shows the
    // same speed as 0 in Conv_Speed_p05_8h, "0.05Hz".
    if (value == 0) {
        setText(text, "Stop");
    } else {
        assignSpeedHz(value - 1, text);
    }
}

void ValueToStringConvHelper::Speed04to15hz(float value, std::string& text) const {
    // A single linear scale over 0..99 that is not rounded first: 0 gives "0.04Hz" and 99 gives
    // "15.00Hz".
    assignFormatted(text, "%2.2fHz", 0.04 + 14.96 * value / 99);
}

void ValueToStringConvHelper::Conv_DecayExp_700ms_700s(float value, std::string& text) const {
    // Exponential decay from 0.70 s (0) to 7.00 s (99).
    const float seconds = 0.1241f / -std::log10(0.6648f + 0.2952f * value / 99.0f);
    // Values under one second print as whole milliseconds. For example, 0 yields 0.1241 / 0.1773 =
    // 0.700 s, shown as "700ms", while 99 yields 0.1241 / 0.01773 = 7.00 s, shown as "7.00s".
    if (seconds < 1) {
        assignFormatted(text, "%3.0fms", seconds * 1000.0);
    } else {
        assignFormatted(text, "%1.2fs", static_cast<double>(seconds));
    }
}

void ValueToStringConvHelper::Conv_DelayTimeBPMms(float value, std::string& text, bool bpm) const {
    if (!bpm) {
        // In milliseconds mode, 1000 and above switch to seconds with three decimals (1500 gives
        // "1.500sec"), and below that the value is truncated, not rounded.
        if (value > 999) {
            assignFormatted(text, "%1.3fsec", value / 1000.0);
        } else {
            assignFormatted(text, "%4dms", device::truncateToInt(value, kDisplayIntLimit));
        }
        return;
    }
    // A delay of 0 ms divides to infinity in double precision and prints as such.
    const double beats = 60.0 / GetIntValue(value) * 1000.0;
    // The precision thresholds test the raw value while the division uses the rounded one. For
    // example, 500 gives 60000 / 500 = "120.0B", and 1000 gives "60.00B".
    if (value <= 60) {
        assignFormatted(text, "%5.0fB", beats);
    } else if (value <= 600) {
        assignFormatted(text, "%3.1fB", beats);
    } else {
        assignFormatted(text, "%2.2fB", beats);
    }
}

void ValueToStringConvHelper::Conv_DelayTimeCoef_p25_2(float value, std::string& text, int tempo,
                                                       int tempoMax) const {
    const int v = GetIntValue(value);
    int ms = tempo;
    // Piecewise linear around 36, which stands for the tempo itself. Below 36 it runs from a
    // quarter of the tempo up to the whole; above 36 it adds one tempo per 36 steps. With a tempo
    // of 500, 18 gives 500 * 0.625 = 312 and 72 gives 1000.
    if (v < 36) {
        ms = device::truncateToInt(tempo * (0.25 + 0.75 * v / 36.0), kDisplayIntLimit);
    } else if (v > 36) {
        ms = device::truncateToInt(tempo * (1.0 + (v - 36) / 36.0), kDisplayIntLimit);
    }
    if (ms <= 999) {
        setText(text, std::to_string(ms) + "ms");
    } else {
        // The tempoMax cap applies only on the seconds path. With a tempo of 500 and 72 (1000 ms),
        // a tempoMax of 800 shows "0.80sec", while results up to 999 are never capped.
        ms = std::min(ms, tempoMax);
        assignFormatted(text, "%2.2fsec", ms / 1000.0);
    }
}

// --- two states and short lists ---

void ValueToStringConvHelper::Knee_S_H(float value, std::string& text) const {
    assignChoice(kSoftHard, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_WaveformTS(float value, std::string& text) const {
    assignChoice(kTriangleSine, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_Waveform_TS(float value, std::string& text) const {
    assignChoice(kTriangleSine, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_Speed_S_F(float value, std::string& text) const {
    assignChoice(kSlowFast, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_TapSwap_LR_RL(float value, std::string& text) const {
    assignChoice(kTapSwap, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_TapSubtype_Dig_Tape(float value, std::string& text) const {
    assignChoice(kTapSubtype, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_Waveform_STSR(float value, std::string& text) const {
    assignChoice(kWaveforms_STSR, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_Waveform_TSSR(float value, std::string& text) const {
    assignChoice(kWaveforms_TSSR, GetIntValue(value), text);
}

// --- placeholders ---

void ValueToStringConvHelper::Conv_FeedbackV_0_99(float /*value*/, std::string& text) const {
    setText(text, "Conv_FeedbackV_0_99");
}

void ValueToStringConvHelper::Conv_TapLevel_0_99(float /*value*/, std::string& text) const {
    setText(text, "Conv_TapLevel_0_99");
}

void ValueToStringConvHelper::Conv_TapPos_0_100p(float /*value*/, std::string& text) const {
    setText(text, "Conv_TapPos_0_100p");
}

void ValueToStringConvHelper::Conv_Predly_0_200ms_lin(float /*value*/, std::string& text) const {
    setText(text, "Conv_Predly_0_200ms_lin");
}

void ValueToStringConvHelper::Conv_Spread_0_99(float /*value*/, std::string& text) const {
    setText(text, "Conv_Spread_0_99");
}

// --- table lookups ---

void ValueToStringConvHelper::Conv_Size_8_20m(float value, std::string& text) const {
    assignLookup(s_ReverbSize_8_20_Lookup, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_Size_16_36m(float value, std::string& text) const {
    assignLookup(s_ReverbSize_16_36_Lookup, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_Size_10_24m(float value, std::string& text) const {
    assignLookup(s_ReverbSize_10_24_Lookup, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_Size_4_20m(float value, std::string& text) const {
    assignLookup(s_ReverbSize_4_20_Lookup, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_Size_4_16m(float value, std::string& text) const {
    assignLookup(s_ReverbSize_4_16_Lookup, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_Size__4_40m(float value, std::string& text) const {
    if (mTexts == DisplayTexts::vanta) {
        assignLookup(s_ReverbSize_4_40_LookupVanta, GetIntValue(value), text);
    } else {
        assignLookup(s_ReverbSize_4_40_Lookup, GetIntValue(value), text);
    }
}

void ValueToStringConvHelper::Conv_Size_RtHiCut_1k_20k(float value, std::string& text) const {
    assignLookup(s_ReverbHiCut_1k_20k_Lookup, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_HiCut_1k_20K(float value, std::string& text) const {
    assignLookup(s_ReverbHiCut_1k_20k_Lookup, GetIntValue(value), text);
}

void ValueToStringConvHelper::Release_5_500ms(float value, std::string& text) const {
    assignLookup(s_ComprRelease_360_5_Lookup, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_HpfFreq_Off_20h_20k(float value, std::string& text) const {
    assignLookup(s_DelayHPfFreq_Lookup, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_LpfFreq_Off_20h_20k(float value, std::string& text) const {
    assignLookup(s_DelayLPfFreq_Lookup, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_Width_0_Wendel(float value, std::string& text) const {
    assignLookup(s_ReverbWidth_0_Wendel_Lookup, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_BassBoost_p2_4(float value, std::string& text) const {
    assignLookup(s_ReverbBassBoost_2_4, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_BassFreq_100h_2k(float value, std::string& text) const {
    const int n = GetIntValue(value);
    // The Vanta unit's bass frequency has one step more than there are texts: that step shows
    // that it has none rather than the text of whatever was shown before.
    if (mTexts == DisplayTexts::vanta &&
        n == static_cast<int>(s_ReverbBassFreq_100h_2k_Lookup.size())) {
        setText(text, kNoResultText);
        return;
    }
    assignLookup(s_ReverbBassFreq_100h_2k_Lookup, n, text);
}

void ValueToStringConvHelper::Conv_PongTapRatio(float value, std::string& text) const {
    assignLookup(s_PongTapRatio_Lookup, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_HPFreq(float value, std::string& text) const {
    assignLookup(s_PitchHPfreq_Lookup, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_DeEsserFreq(float value, std::string& text) const {
    // The de-esser reaches 10 kHz: the first 41 frequencies of the pitch high-pass list.
    constexpr std::size_t kDeEsserFrequencies = 41;
    // 41 is passed as the count, so 41 and above leave the previous text instead of reading the
    // later entries of the shared list.
    assignLookup(s_PitchHPfreq_Lookup, GetIntValue(value), text, kDeEsserFrequencies);
}

void ValueToStringConvHelper::Conv_DeEsserBW(float value, std::string& text) const {
    assignLookup(s_DeEsserBW_Lookup, GetIntValue(value), text);
}

void ValueToStringConvHelper::Conv_DeEsserRatio(float value, std::string& text) const {
    assignLookup(s_DeEsserRatio_Lookup, GetIntValue(value), text);
}

// --- display formats ---

namespace {

using Converter = void (ValueToStringConvHelper::*)(float, std::string&) const;

// The display formats a converter of the value alone serves, by code; the formats that read the
// context or compute their text in place are handled in FormatDisplayValue.
constexpr std::size_t kDisplayFormatCodes = 80;
// Built by an immediately invoked constexpr lambda, so the table is filled at compile time.
// Value-initialisation leaves every unassigned code as a null pointer, which the default branch of
// FormatDisplayValue checks before calling. Two codes, 45 and 56, share the same pan converter.
constexpr std::array<Converter, kDisplayFormatCodes> kConverters = [] {
    using H = ValueToStringConvHelper;
    std::array<Converter, kDisplayFormatCodes> table{};
    table[13] = &H::Conv_HPFreq;
    table[14] = &H::PreDelay200;
    table[15] = &H::Predelay_0_20ms;
    table[17] = &H::NumVoices1to8;
    table[18] = &H::Conv_Voices0to99;
    table[22] = &H::Conv_DeEsserRatio;
    table[23] = &H::Conv_DeEsserFreq;
    table[24] = &H::Conv_DeEsserBW;
    table[25] = &H::Conv_n70_0dB;
    table[28] = &H::Conv_DecayLin_200_800ms;
    table[29] = &H::Conv_PongTapRatio;
    table[30] = &H::Conv_DecayExp_700ms_700s;
    table[31] = &H::Conv_DelayFeedback_0_RHold;
    table[32] = &H::Conv_Speed_p05_16h;
    table[33] = &H::Conv_HpfFreq_Off_20h_20k;
    table[34] = &H::Conv_Waveform_TS;
    table[36] = &H::Conv_Stages_4_12;
    table[37] = &H::Conv_Waveform_STSR;
    table[38] = &H::Conv_Waveform_TSSR;
    table[39] = &H::Conv_Regen_n99_99;
    table[40] = &H::Conv_Phase_0_180d;
    table[41] = &H::Conv_Speed_S_F;
    table[42] = &H::Conv_Speed_p05_8h;
    table[43] = &H::Conv_Speed_p05_8h_Stop;
    table[45] = &H::Conv_Pan_L99_R99;
    table[46] = &H::Conv_FeedbackV_0_99;
    table[47] = &H::Conv_AmountV_n100_100c;
    table[48] = &H::Conv_AmountV_n24_24;
    table[49] = &H::Conv_DelayV_0_1000ms;
    table[50] = &H::Conv_LpfFreq_Off_20h_20k;
    table[51] = &H::Conv_DuckLevel_n18_0db;
    table[52] = &H::Conv_TapSwap_LR_RL;
    table[53] = &H::Conv_TapSubtype_Dig_Tape;
    table[54] = &H::Conv_TapLevel_0_99;
    table[55] = &H::Conv_TapPos_0_100p;
    table[56] = &H::Conv_Pan_L99_R99;
    table[57] = &H::Conv_Predly_0_200ms_lin;
    table[58] = &H::Conv_Shape_1_64;
    table[59] = &H::Conv_Spread_0_99;
    table[60] = &H::Conv_HiCut_1k_20K;
    table[61] = &H::Conv_Width_0_Wendel;
    table[62] = &H::Conv_BassBoost_p2_4;
    table[63] = &H::Conv_BassFreq_100h_2k;
    table[64] = &H::Conv_ERTime_15_150ms;
    table[65] = &H::Conv_ERTime_1_100ms;
    table[67] = &H::Conv_WaveformTS;
    table[69] = &H::Attack_1_500ms;
    table[70] = &H::Release_5_500ms;
    table[71] = &H::Knee_S_H;
    table[72] = &H::Conv_Size_16_36m;
    table[73] = &H::Conv_Size_10_24m;
    table[74] = &H::Conv_Size_4_20m;
    table[75] = &H::Conv_Size_4_16m;
    table[76] = &H::Conv_Size_8_20m;
    table[77] = &H::Conv_Size__4_40m;
    table[78] = &H::Conv_Size_RtHiCut_1k_20k;
    table[79] = &H::Conv_Level_n99_99;
    return table;
}();

}  // namespace

void ValueToStringConvHelper::FormatDisplayValue(std::uint32_t code, float value,
                                                 const DisplayContext& context,
                                                 std::string& text) const {
    // The parameter's own rounding (float arithmetic) for the plain numeric formats.
    const int rounded = device::truncateToInt(value + 0.5f, kDisplayIntLimit);
    switch (code) {
        case 0:
            setText(text, " ");
            return;
        case 1:
            // A null prefix or unit suffix is skipped rather than appended. With the prefix "+",
            // 12.4 and the unit "%", the text is "+12%".
            setText(text, context.prefix ? context.prefix : "");
            text += std::to_string(rounded);
            if (context.unitSuffix) text += context.unitSuffix;
            return;
        case 6:
            if (rounded == 99) {
                setText(text, "Center ");
            } else if (rounded < 99) {
                setText(text, "Left " + std::to_string(99 - rounded));
            } else {
                setText(text, "Right " + std::to_string(rounded - 99));
            }
            return;
        case 8:
            if (value > 999) {
                // Whole seconds and hundredths, both truncated.
                float whole = 0;
                // modf splits the seconds into whole and fractional parts, and the fraction is
                // truncated to hundredths, so 1234.5 becomes 1.2345 and is shown as "1.23sec".
                const float fraction = std::modf(value / 1000, &whole);
                assignFormatted(text, "%d.%02dsec", device::truncateToInt(whole, kDisplayIntLimit),
                                device::truncateToInt(fraction * 100, kDisplayIntLimit));
            } else {
                setText(text, std::to_string(rounded) + "ms");
            }
            return;
        case 9:
            Conv_DelayTimeBPMms(value, text, context.timeAsBPM);
            return;
        case 10:
            setText(text, std::to_string(rounded));
            return;
        case 11:
        case 12:
            // Without a computed time, the placeholder is shown. Exactly 1.0 s takes the
            // millisecond branch, which rounds to nearest: 1.0 gives "1000ms" and 0.2504 gives
            // "250ms".
            if (!context.reverbTime) {
                setText(text, kNoResultText);
            } else if (*context.reverbTime > 1.0f) {
                assignFormatted(text, "%4.2fs ", static_cast<double>(*context.reverbTime));
            } else {
                const double ms = *context.reverbTime * 1000.0 + 0.5;
                setText(text, std::to_string(device::truncateToInt(ms, kDisplayIntLimit)) + "ms");
            }
            return;
        case 16:
            // Any rounded value other than 0, including negatives, shows "Up".
            assignChoice(kDownUp, rounded, text);
            return;
        case 19:
            Shiftm24to24cents(value, text, 0);
            return;
        case 27:
            Conv_DelayTimeCoef_p25_2(value, text, context.tempo, context.tempoMax);
            return;
        default:
            // The size check keeps codes of 80 and above from indexing past the table, and the
            // null check skips codes with no converter. Either way the text is not touched.
            if (code < kConverters.size() && kConverters[code]) {
                (this->*kConverters[code])(value, text);
            }
            return;
    }
}
