/*
 * Builds the Tarno parameter-info object and serves the list texts of its indexed parameters. The
 * constructor hands the base class one table set holding the Tarno Audio Unit rows and device
 * rows. GetParameterValueStrings turns a published ID into a slot and returns that slot's texts,
 * or nothing.
 */
#include "tarno/params/XParamInfoTarno.h"

#include "device/params/au_parameter_table.h"
#include "device/tables/value_strings.h"
#include "tarno/params/tarno_au_parameter_table.h"
#include "tarno/params/tarno_param_bindings.h"
#include "tarno/tables/tarno_param_table.h"
#include "tarno/tables/tarno_value_strings.h"

namespace {

// Copies each C string of the table into a new std::string.
template <std::size_t N>
std::vector<std::string> Strings(const std::array<const char*, N>& texts) {
    return std::vector<std::string>(texts.begin(), texts.end());
}

// The Tarno unit's own device and Audio Unit parameters; its list texts are served below.
const ParamTableSet& TarnoParamTables() {
    // The set is built once, on the first call, and has static lifetime, so the pointer the
    // constructor passes on stays valid.
    static const ParamTableSet set = [] {
        ParamTableSet tables;
        tables.auParams = tarno::s_AUParamInfoArray;
        tables.rows = tarno::s_QELParamInfo;
        return tables;
    }();
    return set;
}

}  // namespace

XParamInfoTarno::XParamInfoTarno() : XParamInfoVanta(nullptr, &TarnoParamTables()) {}

std::optional<std::vector<std::string>> XParamInfoTarno::GetParameterValueStrings(
    std::uint32_t id) {
    // IDs below the base return nothing. The slot is the ID minus the base, so base + 1 selects
    // kType1.
    if (id < kPublishedParamIDBase) return std::nullopt;
    switch (static_cast<int>(id - kPublishedParamIDBase)) {
        case tarno::slot::kPresetNumber:
            return Strings(ppVal_PNum);
        case tarno::slot::kType1:
        case tarno::slot::kType2:
            // Both processors' type slots share one list of effect-type names.
            return Strings(tarno::ppVal_EType);
        case tarno::slot::kBypass1:
        case tarno::slot::kBypass2:
            return Strings(ppVal_EBypase);
        case tarno::slot::kProcessorMode:
            return Strings(tarno::ppVal_EMode);
        default:
            return std::nullopt;
    }
}
