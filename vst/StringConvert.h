// The display callbacks of the VST editors: each display of a parameter shows the text the editor
// Audio Unit gives for it (value or label). The value handed to a callback is ignored; its user
// data is the effect. With null user data a callback leaves the text alone.
#pragma once

#include <string>
#include <string_view>

#include "platform/vst/gui/param_display.h"

// The callback that writes VST parameter `index`'s value text, and its label text.
template <int index>
void StringConvertValueOf(float value, char* text, void* effect);
template <int index>
void StringConvertLabelOf(float value, char* text, void* effect);

namespace string_convert {
void valueText(int index, char* text, void* effect);
void labelText(int index, char* text, void* effect);

// The most parameters a plug-in here has.
inline constexpr int kMaxParams = 33;

// StringConvertValueOf<index> (StringConvertLabelOf<index>) for an index known only when the
// editor runs (0 to kMaxParams - 1), else null.
platform::vst::StringConvertProc valueConvert(int index);
platform::vst::StringConvertProc labelConvert(int index);

// The label a host shows after a parameter's display text: `unit` when the display is a bare
// number ("81"), nothing when the display already carries a unit ("81ms", "-3dB", "1:12") or is a
// name ("Small Hall", "Left 12").
std::string unitLabel(std::string_view display, std::string_view unit);
}  // namespace string_convert

template <int index>
void StringConvertValueOf(float, char* text, void* effect) {
    string_convert::valueText(index, text, effect);
}
template <int index>
void StringConvertLabelOf(float, char* text, void* effect) {
    string_convert::labelText(index, text, effect);
}

// Callbacks that nothing in the plug-ins installs, kept with the others.
void StringConvert_Default(float value, char* text, void* userData);
// value <= 0: "-∞"; otherwise float2string of 20 log10(value). `macRomanInfinity` writes the
// infinity sign as the one Mac Roman byte (0xB0) instead of UTF-8.
void dB2string(float value, char* text, bool macRomanInfinity = false);
// Decimal text of at most 8 characters of sign, digits and point.
void float2string(float value, char* text);
void Hz2string(float value, char* text);
void ms2string(float value, char* text);
// Values below 100000000 as "%7d", larger ones "Huge!".
void long2string(long value, char* text);
