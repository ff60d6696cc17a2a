// The editor Audio Unit's saved data: a 32-byte name and the 34 parameter values. In the saved
// state it travels as 168 bytes: the name, then each value as a little-endian IEEE-754 float.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "device/params/au_parameter_table.h"

constexpr std::size_t kEditorStateBlockSize = 168;

struct EditorStateBlock {
    char name[32];
    float values[s_NumParameters];
};
static_assert(sizeof(EditorStateBlock) == kEditorStateBlockSize);

// A factory preset record has the state block's layout.
using EZPresetRecord = EditorStateBlock;

// "Preset 1" .. "Preset 10": values 1.0, 1.0, then 32 zeros.
extern const std::array<EZPresetRecord, 10> asEZ_preset;

// The 168 saved bytes of a block.
std::array<std::uint8_t, kEditorStateBlockSize> EncodeStateBlock(const EditorStateBlock& block);
// Why saved bytes are not a state block.
enum class StateBlockCause {
    none,
    wrongSize,        // not exactly kEditorStateBlockSize bytes
    valueNotANumber,  // a value is infinite or not a number
};

// A decoded block, or why there is none (and a text that says which value or how many bytes).
struct StateBlockRead {
    std::optional<EditorStateBlock> block;
    StateBlockCause cause = StateBlockCause::none;
    std::string text;

    explicit operator bool() const { return block.has_value(); }
    const EditorStateBlock& operator*() const { return *block; }
    const EditorStateBlock* operator->() const { return &*block; }
};

// A block from saved bytes: refused unless there are exactly 168 bytes and every value is
// finite. The name is always NUL-terminated.
StateBlockRead DecodeStateBlock(std::span<const std::uint8_t> bytes);
