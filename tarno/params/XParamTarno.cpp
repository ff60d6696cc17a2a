/*
 * Gives Tarno parameter objects their display text. GetParamValueString reads its row's display
 * format. For reverb-time and delay-time formats it first fills the context: a reverb time from
 * Calc_RT60, or the processor's tempo and tempo maximum read through the library. The Tarno
 * converter then writes the text.
 */
#include "tarno/params/XParamTarno.h"

#include <cmath>

#include "device/protocol/XDeviceMsgIDs.h"
#include "tarno/params/tarno_param_bindings.h"
#include "tarno/tables/tarno_reverb_tables.h"

namespace {

constexpr int kIntLimit = ValueToStringConvHelper::kDisplayIntLimit;
// The unit's reverb runs at 44.1 kHz; one feedback step is 637.5 samples per metre of room.
constexpr double kSampleRate = 44100.0;
constexpr double kSamplesPerMetre = 637.5;

// Gives 10 raised to -(roomsize * 637.5) / (seconds * 44100), the per-step coefficient that decays
// to a given time.
double FeedbackCoefficient(double roomsize, double seconds) {
    return std::pow(10.0, -(roomsize * kSamplesPerMetre) / (seconds * kSampleRate));
}

}  // namespace

std::optional<float> XParamTarno::Calc_RT60(float decay) {
    device::ParamLibrary* library = Library();
    float type = 0;
    if (!library ||
        !library->GetScaledParamValueFromIDPosition(kParamID_EffectType, GetPosition(), &type, 0)) {
        // With no library, or when the type lookup fails, the result is 0 rather than none.
        return 0.0f;
    }
    // The type position as it is, truncated.
    const int row = device::truncateToInt(type, kIntLimit);
    if (row < 0 || static_cast<std::size_t>(row) >= tarno::s_TarnoReverbData.size()) return 0.0f;
    const VantaReverbData& data = tarno::s_TarnoReverbData[static_cast<std::size_t>(row)];
    // The gated and reverse reverbs have no data: there is no time to show.
    if (data.roomsize <= 0 || data.rtmin <= 0 || data.rtmax <= 0) return std::nullopt;
    const double coefMin = FeedbackCoefficient(data.roomsize, data.rtmin);
    const double coefMax = FeedbackCoefficient(data.roomsize, data.rtmax);
    // The coefficient is interpolated linearly by `decay`, and the formula is then inverted back
    // to seconds. Decay 0 gives coefMin, which inverts exactly to rtmin; decay 1 gives rtmax.
    const float seconds =
        static_cast<float>((kSamplesPerMetre * data.roomsize) /
                           (-kSampleRate * std::log10(coefMin + (coefMax - coefMin) * decay)));
    if (!std::isfinite(seconds) || seconds <= 0) return std::nullopt;
    return seconds;
}

void XParamTarno::GetParamValueString(std::string& text) {
    const QELParamInfo& row = *GetQELParamInfo();
    DisplayContext context;
    context.prefix = row.prefix;
    context.unitSuffix = row.unitSuffix;
    // The two formats that read more than the value.
    const auto format = static_cast<tarno::DisplayFormat>(row.displayFormat);
    if (format == tarno::DisplayFormat::reverbTime) {
        // Dividing by 99 maps the value range 0..99 onto a fraction of 0..1, so 99 gives the
        // longest time.
        context.reverbTime = Calc_RT60(GetValue() / 99);
    } else if (format == tarno::DisplayFormat::delayTime) {
        // Any position other than kPosition_Proc1 is treated as the second processor.
        const int processor = GetPosition() == kPosition_Proc1 ? 0 : 1;
        device::ParamLibrary* library = Library();
        const float tempo = library ? library->GetParamValue(static_cast<unsigned long>(
                                          tarno::kTempoSlot[static_cast<std::size_t>(processor)]))
                                    : 0.0f;
        context.tempo = device::truncateToInt(tempo, kIntLimit);
        // With no library, both the tempo and its maximum are 0.
        context.tempoMax = library ? library->GetTempoMax(processor) : 0;
    }
    mTarnoConverter.FormatDisplayValue(row.displayFormat, GetValue(), context, text);
}
