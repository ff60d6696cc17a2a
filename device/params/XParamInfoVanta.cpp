/*
 * Builds the ID dictionary and row overlay over a ParamTableSet, then answers lookups of
 * device-parameter rows, Audio Unit labels and list texts from them. Initialize maps each
 * parameter ID to the index of its first row and stores the set's row changes by that index. Every
 * ID lookup then goes through FindIndex and Row, so callers get the changed row wherever one
 * exists. Initialize runs from the constructor, so lookups work as soon as the object exists. The
 * effect-type list comes from the table set's mode, or from the library's routing when the mode
 * defers to it.
 */
#include "device/params/XParamInfoVanta.h"

#include <algorithm>
#include <array>

#include "device/tables/type_maps.h"
#include "device/tables/value_strings.h"
#include "platform/trace/trace.h"

namespace {

// Copies each C string of the span into a std::string in order, turning a fixed text table into
// the vector the value-string calls return.
std::vector<std::string> toStrings(std::span<const char* const> texts) {
    return std::vector<std::string>(texts.begin(), texts.end());
}

}  // namespace

XParamInfoVanta::XParamInfoVanta(device::ParamLibrary* library, const ParamTableSet* tables)
    : mLibrary(library), mTables(tables ? *tables : PelkoParamTables()) {
    // The qualified call names this class's Initialize explicitly. The dictionary and overlay must
    // exist before any lookup, since FindIndex and Row read them.
    XParamInfoVanta::Initialize();
}

XParamInfoVanta::~XParamInfoVanta() = default;

void XParamInfoVanta::Initialize() {
    // Some IDs occur twice in the table; the first row keeps the key.
    mIDDictionary.clear();
    mIDDictionary.reserve(mTables.rows.size());
    for (std::size_t row = 0; row < mTables.rows.size(); ++row) {
        // try_emplace leaves an existing key untouched, so an ID found in rows 5 and 9 maps to 5.
        mIDDictionary.try_emplace(mTables.rows[row].paramID, static_cast<int>(row));
    }
    // The build's own rows replace the family's row of their ID (the one lookups find).
    mChangedRows.clear();
    for (const QELParamInfo& change : mTables.rowChanges) {
        // A change whose ID is absent from the rows is dropped. When two changes share an ID, the
        // later one wins, because the assignment overwrites.
        if (const auto found = mIDDictionary.find(change.paramID); found != mIDDictionary.end())
            mChangedRows[found->second] = change;
    }
}

const QELParamInfo& XParamInfoVanta::Row(int index) const {
    const auto changed = mChangedRows.find(index);
    // Row does not check bounds. Callers pass an index that came from the dictionary or that they
    // checked against rows.size().
    return changed != mChangedRows.end() ? changed->second
                                         : mTables.rows[static_cast<std::size_t>(index)];
}

const platform::au::ParameterInfo* XParamInfoVanta::getParamInfoArray() const {
    return mTables.auParams.data();
}

std::optional<int> XParamInfoVanta::FindIndex(int id) const {
    // Negative IDs are rejected before the cast, which would otherwise wrap them to large unsigned
    // keys.
    if (id < 0) return std::nullopt;
    const auto found = mIDDictionary.find(static_cast<std::uint32_t>(id));
    if (found == mIDDictionary.end()) return std::nullopt;
    return found->second;
}

int XParamInfoVanta::GetIndexFromIDOnly(int id) {
    if (const auto index = FindIndex(id)) return *index;
    platform::trace(" XParamInfoVanta::GetIndexFromIDOnly  Not Found  id =%x   \n", id);
    // Returning 0 sends callers to the blank row instead of failing. For a non-empty table, an
    // unknown ID therefore yields row 0 from GetQELParamInfo, not null.
    return 0;
}

std::string XParamInfoVanta::GetParamQELName(int id) const {
    const std::optional<int> index = FindIndex(id);
    if (!index) return {};
    return Row(*index).internalName;
}

const QELParamInfo* XParamInfoVanta::GetQELParamInfo(int id) {
    const int index = GetIndexFromIDOnly(id);
    if (index < 0 || static_cast<std::size_t>(index) >= mTables.rows.size()) return nullptr;
    return &Row(index);
}

const char* XParamInfoVanta::getParamsLabelCFString(int index) const {
    // The index is bounded by the size of auParams; an index out of range gives null.
    if (index < 0 || index >= getNumberOfPIParams()) return nullptr;
    return mTables.auParams[static_cast<std::size_t>(index)].cfNameString.c_str();
}

std::optional<std::string> XParamInfoVanta::getParamsLongLabelCFString(int index) const {
    if (index < 0 || index >= getNumberOfPIParams()) return std::nullopt;
    return mTables.auParams[static_cast<std::size_t>(index)].name;
}

std::optional<std::vector<std::string>> XParamInfoVanta::GetParameterValueStrings(
    std::uint32_t id) {
    if (id < kPublishedParamIDBase) return std::nullopt;
    // IDs are offsets from kPublishedParamIDBase. For example, base+2 and base+3 both give the
    // effect-type list, and base+19 and base+33 both give the bypass texts.
    switch (id - kPublishedParamIDBase) {
        case 0:
            return toStrings(ppVal_PNum);
        case 1:
            return toStrings(mTables.routingNames);
        case 2:
        case 3:
            return GetParameterValueStrings_VantaEffectsList(mLibrary &&
                                                             mLibrary->IsRoutingWholeDNA());
        case 19:
        case 33:
            return toStrings(ppVal_EBypase);
        default:
            return std::nullopt;
    }
}

std::vector<std::string> XParamInfoVanta::GetParameterValueStrings_VantaEffectsList(
    bool whole) const {
    // The table set's mode decides first; only byRouting falls through to the `whole` flag.
    switch (mTables.effectLists) {
        case EffectLists::alwaysWhole:
            return toStrings(ppVal_EType_WholeDNA);
        case EffectLists::surround:
            return toStrings(ppVal_EType_SS);
        case EffectLists::byRouting:
            break;
    }
    return whole ? toStrings(ppVal_EType_WholeDNA) : toStrings(ppVal_EType_HalfDNA);
}

ParamMap XParamInfoVanta::QELParams_GetMap(int id) {
    const QELParamInfo* row = GetQELParamInfo(id);
    return row ? row->typeMap : ParamMap{};
}

bool XParamInfoVanta::IsValidDeviceValue(int id, int value) {
    const std::optional<int> index = FindIndex(id);
    if (!index || *index == 0) return false;  // the blank row stands for no parameter
    const QELParamInfo& row = Row(*index);
    if (!row.typeMap.empty()) {
        auto listed = [value](ParamMap map) {
            // A listed value must be positive and present in the map, so 0 is rejected even if a
            // map contains it.
            return value > 0 && std::find(map.begin(), map.end(),
                                          static_cast<std::uint32_t>(value)) != map.end();
        };
        if (IsRoutingDependentTypeMap(row.typeMap)) {
            // For a routing-dependent map, a value from either routing's list is accepted, because
            // this check does not ask the library which routing is in force.
            return listed(s_EngMapType_HalfDNA) || listed(s_EngMapType_WholeDNA);
        }
        return listed(row.typeMap);
    }
    // Without a type map, the value is checked against the row's inclusive range. With min 0 and
    // max 99, the value 99 passes and 100 fails.
    return static_cast<float>(value) >= row.minValue && static_cast<float>(value) <= row.maxValue;
}

bool XParamInfoVanta::QELParams_GetMinMax(int id, int* outMin, int* outMax) {
    const QELParamInfo* row = GetQELParamInfo(id);
    if (!row) return false;
    // The int cast truncates the float limits toward zero. A null out-pointer is skipped, and the
    // call still returns true.
    if (outMin) *outMin = static_cast<int>(row->minValue);
    if (outMax) *outMax = static_cast<int>(row->maxValue);
    return true;
}
