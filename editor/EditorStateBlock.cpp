/*
 * Converts the editor's state block to and from its saved bytes, and builds the ten factory preset
 * records. EncodeStateBlock copies the name bytes as they are and writes each value little-endian
 * at ValueOffset. DecodeStateBlock first checks the length, then reads the values back the same
 * way, and returns no block at all if any value is infinite or not a number.
 */
#include "editor/EditorStateBlock.h"

#include <cmath>
#include <cstring>

#include "platform/cf/byte_order.h"

namespace {

// Where value i starts in the saved bytes: after the name, four bytes each.
constexpr std::size_t ValueOffset(int i) {
    // Value 0 starts at byte 32 and value 33 at 32 + 132 = 164, so the last value ends exactly at
    // byte 168.
    return sizeof(EditorStateBlock::name) + 4 * static_cast<std::size_t>(i);
}

constexpr EZPresetRecord MakeRecord(const char* name) {
    EZPresetRecord record{};
    // At most 31 characters are copied, and the zero-filled record keeps a NUL at the end.
    for (std::size_t i = 0; name[i] != '\0' && i + 1 < sizeof record.name; ++i)
        record.name[i] = name[i];
    record.values[0] = 1.0f;
    record.values[1] = 1.0f;
    return record;
}

}  // namespace

const std::array<EZPresetRecord, 10> asEZ_preset = {
    MakeRecord("Preset 1"), MakeRecord("Preset 2"),  MakeRecord("Preset 3"), MakeRecord("Preset 4"),
    MakeRecord("Preset 5"), MakeRecord("Preset 6"),  MakeRecord("Preset 7"), MakeRecord("Preset 8"),
    MakeRecord("Preset 9"), MakeRecord("Preset 10"),
};

std::array<std::uint8_t, kEditorStateBlockSize> EncodeStateBlock(const EditorStateBlock& block) {
    std::array<std::uint8_t, kEditorStateBlockSize> bytes{};
    std::memcpy(bytes.data(), block.name, sizeof block.name);
    for (int i = 0; i < s_NumParameters; ++i)
        platform::cf::storeLittleEndianFloat(bytes.data() + ValueOffset(i), block.values[i]);
    return bytes;
}

StateBlockRead DecodeStateBlock(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kEditorStateBlockSize) {
        return {std::nullopt, StateBlockCause::wrongSize,
                std::to_string(bytes.size()) + " bytes, not " +
                    std::to_string(kEditorStateBlockSize)};
    }
    EditorStateBlock block{};
    std::memcpy(block.name, bytes.data(), sizeof block.name);
    // Terminates the name even when all 32 saved bytes are non-zero.
    block.name[sizeof block.name - 1] = '\0';
    for (int i = 0; i < s_NumParameters; ++i) {
        const float v = platform::cf::loadLittleEndianFloat(bytes.data() + ValueOffset(i));
        if (!std::isfinite(v)) {
            return {std::nullopt, StateBlockCause::valueNotANumber,
                    "value " + std::to_string(i) + " is not a number"};
        }
        block.values[i] = v;
    }
    return {block, StateBlockCause::none, {}};
}
