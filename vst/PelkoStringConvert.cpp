#include "vst/PelkoStringConvert.h"

#include <array>
#include <utility>

namespace {

template <std::size_t... I>
constexpr auto valueTable(std::index_sequence<I...>) {
    return std::array<platform::vst::StringConvertProc, sizeof...(I)>{
        &StringConvertValueOf<int(I)>...};
}
template <std::size_t... I>
constexpr auto labelTable(std::index_sequence<I...>) {
    return std::array<platform::vst::StringConvertProc, sizeof...(I)>{
        &StringConvertLabelOf<int(I)>...};
}

constexpr auto kValues = valueTable(std::make_index_sequence<33>());
constexpr auto kLabels = labelTable(std::make_index_sequence<33>());

bool hasDisplay(int index) {
    return (index >= 3 && index <= 16) || (index >= 19 && index <= 22);
}

}  // namespace

platform::vst::StringConvertProc PelkoValueConvert(int index) {
    return hasDisplay(index) ? kValues[std::size_t(index)] : nullptr;
}

platform::vst::StringConvertProc PelkoLabelConvert(int index) {
    return hasDisplay(index) ? kLabels[std::size_t(index)] : nullptr;
}
