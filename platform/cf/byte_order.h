// Little-endian 32-bit words and floats in byte buffers, for the byte-exact saved formats (state
// blocks, parameter data). The buffers carry the bytes in this order whatever the host's order.
#pragma once

#include <bit>
#include <cstdint>

namespace platform::cf {

constexpr std::uint32_t loadLittleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

constexpr void storeLittleEndian32(std::uint8_t* bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// IEEE-754 single precision, bit for bit (a NaN stays the same NaN).
constexpr float loadLittleEndianFloat(const std::uint8_t* bytes) {
    return std::bit_cast<float>(loadLittleEndian32(bytes));
}

constexpr void storeLittleEndianFloat(std::uint8_t* bytes, float value) {
    storeLittleEndian32(bytes, std::bit_cast<std::uint32_t>(value));
}

}  // namespace platform::cf
