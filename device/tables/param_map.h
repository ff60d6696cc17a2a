// A map from a list position (an effect type position, a routing position, a control's type
// position) to a device value: a device parameter ID, a type ID or an Audio Unit index. The span
// carries the map's own length, and every lookup with a position from outside is bounded by it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

using ParamMap = std::span<const std::uint32_t>;

// The control maps: one device parameter ID per effect type position (0 = none).
constexpr std::size_t kControlMapSize = 32;
using ParamMapArray = std::array<std::uint32_t, kControlMapSize>;

// Entry `position` of `map`, or 0 when the position lies outside it.
constexpr std::uint32_t ParamMapEntry(ParamMap map, long long position) {
    if (position < 0 || static_cast<unsigned long long>(position) >= map.size()) return 0;
    return map[static_cast<std::size_t>(position)];
}
