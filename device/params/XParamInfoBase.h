// The parameter-info tables of a product: the Audio Unit parameters hosts see, the unit's device
// parameters and the list texts of the indexed parameters. Each product derives its own class; the
// defaults here answer "nothing there".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/params/au_parameter_table.h"
#include "device/tables/param_map.h"

class XParamInfoBase {
public:
    XParamInfoBase() = default;
    virtual ~XParamInfoBase() = 0;
    XParamInfoBase(const XParamInfoBase&) = delete;
    XParamInfoBase& operator=(const XParamInfoBase&) = delete;

    virtual void Initialize() {}
    // The Audio Unit parameter table and its length.
    virtual const platform::au::ParameterInfo* getParamInfoArray() const { return nullptr; }
    virtual int getNumberOfPIParams() const { return 0; }
    virtual int getModDisplayID(int /*a*/, int /*b*/) { return 0; }
    virtual bool GetIDPositionFromIndex(int index, int* outID, int* outPosition);
    virtual int GetIndexFromIDPosition(int /*id*/, int /*position*/) { return -1; }
    // Row index of a device parameter ID in the device parameter table.
    virtual int GetIndexFromIDOnly(int /*id*/) { return -1; }
    // Short name of an Audio Unit parameter (static text; null outside the table).
    virtual const char* getParamsLabelCFString(int /*index*/) const { return nullptr; }
    virtual std::optional<std::string> getParamsLongLabelCFStringFromModIDPosition(int id,
                                                                                   int position);
    // Long name of an Audio Unit parameter (a new string; none outside the table).
    virtual std::optional<std::string> getParamsLongLabelCFString(int /*index*/) const {
        return std::nullopt;
    }
    virtual bool getParamsMinMaxFromModIDPosition(int id, int position, int* outMin, int* outMax);
    virtual void SetParamMinMax(int /*index*/, int /*min*/, int /*max*/) {}
    // The list texts of an indexed parameter by its published ID (65000 + index): a new list
    // owned by the caller, or none for a parameter without texts.
    virtual std::optional<std::vector<std::string>> GetParameterValueStrings(std::uint32_t /*id*/) {
        return std::nullopt;
    }
    virtual int getFirstModID() { return 0; }
    virtual int getLastModID() { return 0; }
    virtual void Print() {}
    virtual int GetNumberOfQELParams() const { return 0; }
    // The type map of a device parameter's row (empty when it has none or the ID is unknown).
    virtual ParamMap QELParams_GetMap(int /*id*/) { return {}; }
    // The range of a device parameter's row as integers; false (nothing written) when unknown.
    virtual bool QELParams_GetMinMax(int /*id*/, int* /*outMin*/, int* /*outMax*/) { return false; }
    // Whether the unit's parameter `id` takes `value`: a known parameter, and the value inside its
    // row's range or, for a type selector, a type ID of its list. Without tables: anything.
    virtual bool IsValidDeviceValue(int /*id*/, int /*value*/) { return true; }
};
