/*
 * Defines the ten factory preset records, filled by MakeFactoryPresets for this build's parameter
 * count.
 */
#include "editor/au/EditorStateBlock.h"

const std::array<EZPresetRecord, 10> asEZ_preset = MakeFactoryPresets<s_NumParameters>();
