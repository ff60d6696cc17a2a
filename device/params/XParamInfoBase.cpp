/*
 * Gives the base class of a product's parameter-info tables its shared behaviour. The two lookups
 * by module ID and position turn the pair into a row index through the virtual
 * GetIndexFromIDPosition, then read the derived class's tables.
 */
#include "device/params/XParamInfoBase.h"

#include "platform/trace/trace.h"

// A pure virtual destructor still needs a body, since every derived destructor calls it.
XParamInfoBase::~XParamInfoBase() = default;

bool XParamInfoBase::GetIDPositionFromIndex(int index, int* /*outID*/, int* /*outPosition*/) {
    // The index is printed in hex, and the output pointers are left unwritten.
    platform::trace("ERROR Not Found XParamInfoBase::GetIDPositionFromIndex id=%x  \n", index);
    return false;
}

std::optional<std::string> XParamInfoBase::getParamsLongLabelCFStringFromModIDPosition(
    int id, int position) {
    const int index = GetIndexFromIDPosition(id, position);
    if (index < 0) return std::nullopt;
    return getParamsLongLabelCFString(index);
}

bool XParamInfoBase::getParamsMinMaxFromModIDPosition(int id, int position, int* outMin,
                                                      int* outMax) {
    const int index = GetIndexFromIDPosition(id, position);
    // This rejects a negative index, one past the count, or a missing table before indexing. Null
    // output pointers are skipped, and the stored limits are truncated toward zero to int.
    if (index < 0 || index >= getNumberOfPIParams() || !getParamInfoArray()) return false;
    const platform::au::ParameterInfo& info = getParamInfoArray()[index];
    if (outMin) *outMin = static_cast<int>(info.minValue);
    if (outMax) *outMax = static_cast<int>(info.maxValue);
    return true;
}
