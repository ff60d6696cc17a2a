/*
 * Defines the ten factory preset records that MakeFactoryPresets builds for s_NumParameters
 * values.
 */
#include "tarno/editor/TarnoStateBlock.h"

namespace tarno {

const std::array<EditorStateBlock, 10> asEZ_preset = MakeFactoryPresets<s_NumParameters>();

}  // namespace tarno
