// The converters from a parameter value (device units) to the text shown beside a control, in the
// wrappers' displays and through the value-text properties.
//
// Each converter replaces the caller's text as a whole. A list converter whose index falls outside
// its table leaves the text as it was, so the caller keeps showing its previous text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "device/params/param_table_set.h"

namespace device {

// Replaces `text` with the printf-style formatted text; on a formatting error it stays as it was.
void assignFormatted(std::string& text, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// (int)value truncated toward zero, for values from outside: NaN gives 0 and values beyond
// +-limit are held at the limit.
int truncateToInt(double value, int limit);

}  // namespace device

// What some display formats read besides the value: the row's prefix and unit (format 1), the
// unit's milliseconds/BPM flag (9), the reverb time (11, 12) and the tap tempo (27).
struct DisplayContext {
    const char* prefix = "";
    const char* unitSuffix = "";
    bool timeAsBPM = false;
    std::optional<float> reverbTime;  // seconds; none: the time cannot be computed
    int tempo = 0;                    // ms
    int tempoMax = 0;                 // ms
};

class ValueToStringConvHelper {
public:
    // `texts`: how the build's units word the few displays that differ.
    explicit ValueToStringConvHelper(DisplayTexts texts = DisplayTexts::pelko) : mTexts(texts) {}

    // The text of display format `code` for `value` (device units). Codes without a conversion
    // (2..5, 7, 20, 21, 26, 35, 44, 66, 68 and above 79) leave the text unchanged.
    void FormatDisplayValue(std::uint32_t code, float value, const DisplayContext& context,
                            std::string& text) const;

    // Shown when a reverb time cannot be computed.
    static constexpr const char* kNoResultText = "---";

    // The rounding every converter uses: add 0.5 and truncate toward zero (-2.7 gives -2).
    // Non-finite values give 0, and values beyond +-kDisplayIntLimit are held at that limit so the
    // arithmetic of the formats cannot overflow.
    static int GetIntValue(float value);
    static constexpr int kDisplayIntLimit = 100000000;

    // Numbers with an offset or a unit.
    void Conv_Level_n99_99(float value, std::string& text) const;
    void Conv_Regen_n99_99(float value, std::string& text) const;
    void Conv_Voices0to99(float value, std::string& text) const;
    void Conv_Shape_1_64(float value, std::string& text) const;
    void Conv_Stages_4_12(float value, std::string& text) const;
    void Conv_n70_0dB(float value, std::string& text) const;
    void Conv_DuckLevel_n18_0db(float value, std::string& text) const;
    void Conv_AmountV_n24_24(float value, std::string& text) const;
    void Conv_AmountV_n100_100c(float value, std::string& text) const;
    void Shiftm24to24cents(float value, std::string& text, int unused) const;
    void NumVoices1to8(float value, std::string& text) const;
    void Conv_DelayV_0_1000ms(float value, std::string& text) const;
    void Conv_Delay_0_1000ms(float value, std::string& text) const;
    void Conv_ERTime_15_150ms(float value, std::string& text) const;
    void Conv_ERTime_1_100ms(float value, std::string& text) const;
    void Conv_DecayLin_200_800ms(float value, std::string& text) const;
    void Conv_Phase_0_180d(float value, std::string& text) const;
    void Conv_Pan_L99_R99(float value, std::string& text) const;
    void Conv_DelayFeedback_0_RHold(float value, std::string& text) const;
    void Predelay_0_20ms(float value, std::string& text) const;
    void PreDelay200(float value, std::string& text) const;
    // The pre-delay of list value n in ms: 1 ms steps to 50, 2 ms steps to 98, 5 ms steps to 200,
    // 0 from 100 on.
    static int PreDelay200Milliseconds(int n);
    void Attack_1_500ms(float value, std::string& text) const;
    void Conv_Speed_p05_16h(float value, std::string& text) const;
    void Conv_Speed_p05_8h(float value, std::string& text) const;
    void Conv_Speed_p05_8h_Stop(float value, std::string& text) const;
    void Speed04to15hz(float value, std::string& text) const;
    void Conv_DecayExp_700ms_700s(float value, std::string& text) const;
    // `bpm`: the unit shows delay times as beats per minute rather than milliseconds.
    void Conv_DelayTimeBPMms(float value, std::string& text, bool bpm) const;
    // A delay time as a coefficient (0.25 .. 1.0 .. 2.0 over 0..36..72) of the tap tempo (ms).
    void Conv_DelayTimeCoef_p25_2(float value, std::string& text, int tempo, int tempoMax) const;

    // Two states and short lists.
    void Knee_S_H(float value, std::string& text) const;
    void Conv_WaveformTS(float value, std::string& text) const;
    void Conv_Waveform_TS(float value, std::string& text) const;
    void Conv_Speed_S_F(float value, std::string& text) const;
    void Conv_TapSwap_LR_RL(float value, std::string& text) const;
    void Conv_TapSubtype_Dig_Tape(float value, std::string& text) const;
    void Conv_Waveform_STSR(float value, std::string& text) const;
    void Conv_Waveform_TSSR(float value, std::string& text) const;

    // Placeholders: no row selects them; they show their own name.
    void Conv_FeedbackV_0_99(float value, std::string& text) const;
    void Conv_TapLevel_0_99(float value, std::string& text) const;
    void Conv_TapPos_0_100p(float value, std::string& text) const;
    void Conv_Predly_0_200ms_lin(float value, std::string& text) const;
    void Conv_Spread_0_99(float value, std::string& text) const;

    // Table lookups by the rounded value.
    void Conv_Size_8_20m(float value, std::string& text) const;
    void Conv_Size_16_36m(float value, std::string& text) const;
    void Conv_Size_10_24m(float value, std::string& text) const;
    void Conv_Size_4_20m(float value, std::string& text) const;
    void Conv_Size_4_16m(float value, std::string& text) const;
    void Conv_Size__4_40m(float value, std::string& text) const;
    void Conv_Size_RtHiCut_1k_20k(float value, std::string& text) const;
    void Conv_HiCut_1k_20K(float value, std::string& text) const;
    void Release_5_500ms(float value, std::string& text) const;
    void Conv_HpfFreq_Off_20h_20k(float value, std::string& text) const;
    void Conv_LpfFreq_Off_20h_20k(float value, std::string& text) const;
    void Conv_Width_0_Wendel(float value, std::string& text) const;
    void Conv_BassBoost_p2_4(float value, std::string& text) const;
    void Conv_BassFreq_100h_2k(float value, std::string& text) const;
    void Conv_PongTapRatio(float value, std::string& text) const;
    void Conv_HPFreq(float value, std::string& text) const;
    void Conv_DeEsserFreq(float value, std::string& text) const;
    void Conv_DeEsserBW(float value, std::string& text) const;
    void Conv_DeEsserRatio(float value, std::string& text) const;

private:
    DisplayTexts mTexts;
};
