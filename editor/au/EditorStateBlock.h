// The editor Audio Unit's saved data: a 32-byte name and the parameter values (34 in the Pelko and
// Vanta builds; a build with other parameters has its own count). In the saved state it travels as
// the name followed by each value as a little-endian IEEE-754 float: 168 bytes for 34 values.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device/params/au_parameter_table.h"
#include "platform/cf/byte_order.h"

constexpr std::size_t kStateBlockNameSize = 32;

template <int N>
struct StateBlockOf {
    static constexpr int kValues = N;
    static constexpr std::size_t kBytes = kStateBlockNameSize + 4 * static_cast<std::size_t>(N);
    char name[kStateBlockNameSize];
    float values[N];
};

using EditorStateBlock = StateBlockOf<s_NumParameters>;
constexpr std::size_t kEditorStateBlockSize = EditorStateBlock::kBytes;
static_assert(sizeof(EditorStateBlock) == kEditorStateBlockSize);
static_assert(kEditorStateBlockSize == 168);

// A factory preset record has the state block's layout.
using EZPresetRecord = EditorStateBlock;

// "Preset 1" .. "Preset 10": values 1.0, 1.0, then 32 zeros.
extern const std::array<EZPresetRecord, 10> asEZ_preset;

// Why saved bytes are not a state block.
enum class StateBlockCause {
    none,
    wrongSize,        // not exactly the block's size
    valueNotANumber,  // a value is infinite or not a number
};

// A decoded block, or why there is none (and a text that says which value or how many bytes).
template <int N>
struct StateBlockReadOf {
    std::optional<StateBlockOf<N>> block;
    StateBlockCause cause = StateBlockCause::none;
    std::string text;

    explicit operator bool() const { return block.has_value(); }
    const StateBlockOf<N>& operator*() const { return *block; }
    const StateBlockOf<N>* operator->() const { return &*block; }
};
using StateBlockRead = StateBlockReadOf<s_NumParameters>;

// The saved bytes of a block.
template <int N>
std::array<std::uint8_t, StateBlockOf<N>::kBytes> EncodeStateBlockOf(const StateBlockOf<N>& block) {
    std::array<std::uint8_t, StateBlockOf<N>::kBytes> bytes{};
    std::memcpy(bytes.data(), block.name, kStateBlockNameSize);
    for (int i = 0; i < N; ++i) {
        platform::cf::storeLittleEndianFloat(
            bytes.data() + kStateBlockNameSize + 4 * static_cast<std::size_t>(i), block.values[i]);
    }
    return bytes;
}

// A block from saved bytes: refused unless there are exactly the block's bytes and every value is
// finite. The name is always NUL-terminated.
template <int N>
StateBlockReadOf<N> DecodeStateBlockOf(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t size = StateBlockOf<N>::kBytes;
    if (bytes.size() != size) {
        return {std::nullopt, StateBlockCause::wrongSize,
                std::to_string(bytes.size()) + " bytes, not " + std::to_string(size)};
    }
    StateBlockOf<N> block{};
    std::memcpy(block.name, bytes.data(), kStateBlockNameSize);
    block.name[kStateBlockNameSize - 1] = '\0';
    for (int i = 0; i < N; ++i) {
        const float v = platform::cf::loadLittleEndianFloat(bytes.data() + kStateBlockNameSize +
                                                            4 * static_cast<std::size_t>(i));
        if (!std::isfinite(v)) {
            return {std::nullopt, StateBlockCause::valueNotANumber,
                    "value " + std::to_string(i) + " is not a number"};
        }
        block.values[i] = v;
    }
    return {block, StateBlockCause::none, {}};
}

// The 168 saved bytes of the editor's block, and the block from them.
inline std::array<std::uint8_t, kEditorStateBlockSize> EncodeStateBlock(
    const EditorStateBlock& block) {
    return EncodeStateBlockOf(block);
}
inline StateBlockRead DecodeStateBlock(std::span<const std::uint8_t> bytes) {
    return DecodeStateBlockOf<s_NumParameters>(bytes);
}

// Factory preset records "Preset 1" .. "Preset 10" of a block: the preset number 1 and the first
// processor's effect type at position 1, every other value 0.
template <int N>
constexpr std::array<StateBlockOf<N>, 10> MakeFactoryPresets() {
    std::array<StateBlockOf<N>, 10> records{};
    for (std::size_t r = 0; r < records.size(); ++r) {
        const std::string_view stem = "Preset ";
        std::size_t i = 0;
        for (; i < stem.size(); ++i)
            records[r].name[i] = stem[i];
        const std::size_t number = r + 1;
        if (number >= 10) records[r].name[i++] = static_cast<char>('0' + number / 10);
        records[r].name[i] = static_cast<char>('0' + number % 10);
        records[r].values[0] = 1.0f;
        records[r].values[1] = 1.0f;
    }
    return records;
}
