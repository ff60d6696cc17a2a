/*
 * Holds one program's parameter values and name: single-index reads and writes check the range,
 * while the bulk copies move exactly size() floats, so the caller's buffer must hold that many.
 */
#include "vst/WrapperProgram.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/vst/audio_effect.h"

WrapperProgram::WrapperProgram(int numParams) : mValues(static_cast<std::size_t>(numParams)) {
    zeroAllParams();
    setName("Init");
}

float WrapperProgram::getParameter(int index) const {
    // An index outside 0..size()-1 reads as 0.0 instead of failing.
    return index >= 0 && index < size() ? mValues[std::size_t(index)] : 0.0f;
}

void WrapperProgram::setParameter(int index, float value) {
    if (index >= 0 && index < size()) mValues[std::size_t(index)] = value;
}

void WrapperProgram::getAllParams(float* out) const {
    std::copy(mValues.begin(), mValues.end(), out);
}

void WrapperProgram::setAllParams(const float* in) {
    // Reads exactly size() floats from in, with no bounds check.
    std::copy(in, in + mValues.size(), mValues.begin());
}

void WrapperProgram::zeroAllParams() {
    std::fill(mValues.begin(), mValues.end(), 0.0f);
}

void WrapperProgram::setName(const char* name) {
    // A null name leaves the current name unchanged.
    if (!name) return;
    // Whole characters only, always terminated.
    platform::vst::copyHostText(mName, std::string_view(name, ::strnlen(name, 255)), kNameSize);
}
