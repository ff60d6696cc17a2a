/*
 * Hands out the shared StringConvert callbacks only for APelko's displayed parameters, 3 to 16 and
 * 19 to 22, and null for any other index.
 */
#include "vst/PelkoStringConvert.h"

namespace {

bool hasDisplay(int index) {
    return (index >= 3 && index <= 16) || (index >= 19 && index <= 22);
}

}  // namespace

platform::vst::StringConvertProc PelkoValueConvert(int index) {
    return hasDisplay(index) ? string_convert::valueConvert(index) : nullptr;
}

platform::vst::StringConvertProc PelkoLabelConvert(int index) {
    return hasDisplay(index) ? string_convert::labelConvert(index) : nullptr;
}
