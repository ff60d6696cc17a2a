/*
 * Each accessor builds its unit's table set once, as a function-local static on first call, and
 * returns a reference that lasts for the program's life. Pelko passes no row changes; only
 * Surround swaps in the reduced Audio Unit table and its own list texts and sets
 * surroundReverbTime.
 */
#include "device/params/param_table_set.h"

#include "device/tables/value_strings.h"
#include "device/tables/vanta_tables.h"

const ParamTableSet& PelkoParamTables() {
    static const ParamTableSet set{{}, s_AUParamInfoArray, ppVal_EMode};
    return set;
}

const ParamTableSet& VantaDualStereoParamTables() {
    static const ParamTableSet set{s_VantaRowChanges, s_AUParamInfoArray, ppVal_EMode,
                                   EffectLists::byRouting, DisplayTexts::vanta};
    return set;
}

const ParamTableSet& VantaStereoParamTables() {
    static const ParamTableSet set{s_VantaRowChanges, s_AUParamInfoArray, ppVal_EMode,
                                   EffectLists::alwaysWhole, DisplayTexts::vanta};
    return set;
}

const ParamTableSet& VantaSurroundParamTables() {
    static const ParamTableSet set{s_VantaSurroundRowChanges, s_AUParamInfoArray_SS, ppVal_EModeSS,
                                   EffectLists::surround,     DisplayTexts::vanta,   true};
    return set;
}
