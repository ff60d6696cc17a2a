// TarnoEditor's saved data: a 32-byte name and its 16 parameter values, 96 bytes in the saved
// state; and its ten factory preset records.
#pragma once

#include <array>

#include "editor/au/EditorStateBlock.h"
#include "tarno/params/tarno_au_parameter_table.h"

namespace tarno {

using EditorStateBlock = StateBlockOf<s_NumParameters>;
using StateBlockRead = StateBlockReadOf<s_NumParameters>;
static_assert(EditorStateBlock::kBytes == 96);

// "Preset 1" .. "Preset 10": values 1.0, 1.0, then 14 zeros.
extern const std::array<EditorStateBlock, 10> asEZ_preset;

}  // namespace tarno
