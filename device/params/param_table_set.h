// The parameter tables of one build's units: the family's device parameter table with the rows
// those units define differently, the Audio Unit parameters hosts see, the list texts of the
// indexed parameters and the rules of the displays. The Pelko unit uses the family's tables as
// they stand; each Vanta mode names its own differences here, as data; another unit gives its own
// tables.
#pragma once

#include <array>
#include <span>

#include "device/params/au_parameter_table.h"
#include "device/tables/qel_param_table.h"

// The texts of the few displays the units word differently.
enum class DisplayTexts { pelko, vanta };

// Which list the effect-type parameters (2 and 3) show.
enum class EffectLists {
    byRouting,    // the whole-processor list in whole-processor routing, else the half list
    alwaysWhole,  // the whole-processor list (the Vanta unit's Stereo mode)
    surround,     // the one surround reverb
};

struct ParamTableSet {
    // Rows that replace the family table's row of the same device parameter ID.
    std::span<const QELParamInfo> rowChanges;
    std::span<const platform::au::ParameterInfo> auParams = s_AUParamInfoArray;
    std::span<const char* const> routingNames;
    EffectLists effectLists = EffectLists::byRouting;
    DisplayTexts texts = DisplayTexts::pelko;
    // The reverb time of the surround reverb: its size from the 4..40 m control, its own gains.
    bool surroundReverbTime = false;
    // The family's device parameter table (another unit's table where the build has one).
    std::span<const QELParamInfo> rows = s_QELParamInfo;
};

const ParamTableSet& PelkoParamTables();
const ParamTableSet& VantaDualStereoParamTables();
const ParamTableSet& VantaStereoParamTables();
const ParamTableSet& VantaSurroundParamTables();
