// The parameter-info tables of the Pelko and Vanta editors: the 34 Audio Unit parameters, the
// 437 device parameters with their ID dictionary, and the list texts of the indexed parameters.
// Another unit's tables take their place through its ParamTableSet.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "device/params/XParamInfoBase.h"
#include "device/params/param_library.h"
#include "device/params/param_table_set.h"
#include "device/tables/qel_param_table.h"

class XParamInfoVanta : public XParamInfoBase {
public:
    // The library answers which routing is in force (for the effect-type lists); it may be null,
    // which reads as half-processor routing. `tables`: the build's tables (null: the Pelko unit's).
    explicit XParamInfoVanta(device::ParamLibrary* library, const ParamTableSet* tables = nullptr);
    ~XParamInfoVanta() override;

    void Initialize() override;
    const platform::au::ParameterInfo* getParamInfoArray() const override;
    int getNumberOfPIParams() const override { return static_cast<int>(mTables.auParams.size()); }
    // The row of a device parameter ID; an unknown ID gives the blank row 0.
    const QELParamInfo* GetQELParamInfo(int id);
    int getModDisplayID(int /*a*/, int /*b*/) override { return 0; }
    bool GetIDPositionFromIndex(int /*index*/, int* /*outID*/, int* /*outPosition*/) override {
        return false;
    }
    int GetIndexFromIDPosition(int /*id*/, int /*position*/) override { return -1; }
    // The internal name of a device parameter, for trace lines; empty when the ID is unknown.
    std::string GetParamQELName(int id) const;
    // Row index from the ID dictionary; an unknown ID gives 0 (the blank row) and a trace line.
    int GetIndexFromIDOnly(int id) override;
    const char* getParamsLabelCFString(int index) const override;
    std::optional<std::string> getParamsLongLabelCFString(int index) const override;
    // Accepted for indices 1..33; the tables stay as built.
    void SetParamMinMax(int /*index*/, int /*min*/, int /*max*/) override {}
    std::optional<std::vector<std::string>> GetParameterValueStrings(std::uint32_t id) override;
    // The effect-type list of whole-processor (`whole`) or half-processor routing.
    std::vector<std::string> GetParameterValueStrings_VantaEffectsList(bool whole) const;
    int GetNumberOfQELParams() const override { return static_cast<int>(mTables.rows.size()); }
    const ParamTableSet& GetTables() const { return mTables; }
    ParamMap QELParams_GetMap(int id) override;
    bool QELParams_GetMinMax(int id, int* outMin, int* outMax) override;
    bool IsValidDeviceValue(int id, int value) override;

private:
    // Row index of an ID without the trace line; none when the ID is not in the table.
    std::optional<int> FindIndex(int id) const;

    device::ParamLibrary* mLibrary;
    const ParamTableSet& mTables;
    // The row at an index: the build's own row where it has one, else the family's.
    const QELParamInfo& Row(int index) const;

    // The build's own rows, by the index of the family's row they replace.
    std::map<int, QELParamInfo> mChangedRows;
    std::unordered_map<std::uint32_t, int> mIDDictionary;
};
