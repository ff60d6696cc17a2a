/*
 * Maps parameter indices to the template callbacks and supplies text helpers. The tables
 * instantiate StringConvertValueOf and StringConvertLabelOf once for each index, so a runtime
 * index finds its function pointer. Each callback then asks the effect for its text.
 */
#include "vst/StringConvert.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "vst/WrapperEffect.h"

namespace string_convert {
namespace {

template <std::size_t... I>
constexpr auto valueTable(std::index_sequence<I...>) {
    // This expands to one pointer for each index 0 to kMaxParams - 1, at compile time.
    return std::array<platform::vst::StringConvertProc, sizeof...(I)>{
        &StringConvertValueOf<int(I)>...};
}
template <std::size_t... I>
constexpr auto labelTable(std::index_sequence<I...>) {
    return std::array<platform::vst::StringConvertProc, sizeof...(I)>{
        &StringConvertLabelOf<int(I)>...};
}

constexpr auto kValues = valueTable(std::make_index_sequence<kMaxParams>());
constexpr auto kLabels = labelTable(std::make_index_sequence<kMaxParams>());

bool inTable(int index) {
    return index >= 0 && index < kMaxParams;
}

}  // namespace

platform::vst::StringConvertProc valueConvert(int index) {
    return inTable(index) ? kValues[std::size_t(index)] : nullptr;
}

platform::vst::StringConvertProc labelConvert(int index) {
    return inTable(index) ? kLabels[std::size_t(index)] : nullptr;
}

std::string unitLabel(std::string_view display, std::string_view unit) {
    while (!display.empty() && display.front() == ' ')
        display.remove_prefix(1);
    while (!display.empty() && display.back() == ' ')
        display.remove_suffix(1);
    if (!display.empty() && (display.front() == '-' || display.front() == '+'))
        display.remove_prefix(1);
    bool digit = false, point = false;
    for (const char c : display) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return {};
        }
    }
    return digit ? std::string(unit) : std::string();
}

void valueText(int index, char* text, void* effect) {
    // With null user data, `text` is left untouched.
    if (effect) static_cast<WrapperEffect*>(effect)->GetParamValueStrFromDevLib(text, index);
}

void labelText(int index, char* text, void* effect) {
    if (effect) static_cast<WrapperEffect*>(effect)->GetParamLabelFromDevLib(text, index);
}

}  // namespace string_convert

// Writes "0.0 default" whatever the value.
void StringConvert_Default(float, char* text, void*) {
    std::sprintf(text, "%1.1f default", 0.0);
}

void float2string(float value, char* text) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", double(value));
    // Sign, digits and point: at most 8 characters, no trailing point.
    std::size_t n = std::min<std::size_t>(std::strlen(buffer), 8);
    if (n > 0 && buffer[n - 1] == '.') --n;
    std::memcpy(text, buffer, n);
    text[n] = 0;
}

void dB2string(float value, char* text, bool macRomanInfinity) {
    if (value <= 0) {
        std::strcpy(text, macRomanInfinity ? "-\xB0" : "-\u221E");
        return;
    }
    // For example, 0.5 gives 20 log10(0.5) ≈ -6.0206, shown as "-6.02060".
    float2string(20.0f * std::log10(value), text);
}

void Hz2string(float, char*) {}
void ms2string(float, char*) {}

void long2string(long value, char* text) {
    if (value >= 100000000L)
        std::strcpy(text, "Huge!");
    else
        std::sprintf(text, "%7ld", value);
}
