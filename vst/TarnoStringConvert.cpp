#include "vst/TarnoStringConvert.h"

#include <algorithm>

namespace tarno {
namespace {

// The mix, the balance and the engines' three controls.
constexpr int kDisplayed[] = {1, 2, 4, 5, 6, 10, 11, 12};

bool hasDisplay(int index) {
    return std::ranges::find(kDisplayed, index) != std::end(kDisplayed);
}

}  // namespace

platform::vst::StringConvertProc TarnoValueConvert(int index) {
    return hasDisplay(index) ? string_convert::valueConvert(index) : nullptr;
}

platform::vst::StringConvertProc TarnoLabelConvert(int index) {
    return hasDisplay(index) ? string_convert::labelConvert(index) : nullptr;
}

}  // namespace tarno
