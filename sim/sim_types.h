// The vocabulary of the simulated units: parameter keys and maps, presets, identities and the
// message identifiers of the family's protocol as a unit sees them.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace sim {

// A device parameter: its 16-bit ID and the position (0 unit-wide, 1 global, 2 and 3 the
// processors).
struct ParamKey {
    std::uint16_t id = 0;
    std::uint8_t position = 0;
    auto operator<=>(const ParamKey&) const = default;
};

using ParamMap = std::map<ParamKey, int>;

// The unit keeps 16 characters of a preset name.
inline constexpr std::size_t kPresetNameLength = 16;

struct Preset {
    std::string name;  // Mac Roman bytes as the unit keeps them, at most kPresetNameLength
    ParamMap params;
};

// A name as the unit stores it.
inline std::string cutPresetName(std::string name) {
    if (name.size() > kPresetNameLength) name.resize(kPresetNameLength);
    return name;
}

// The header IDs a unit (or one engine of it) answers with.
struct Identity {
    std::uint8_t device = 0;
    std::uint8_t product = 0;
};

// Banks of the unit.
enum Bank : std::uint8_t {
    kBankFactory = 0,
    kBankUser = 1,
    kBankThird = 3,
    kBankEditBuffer = 4,
};

// Message identifiers (proc IDs) the units understand or send.
namespace proc {
inline constexpr std::uint8_t kWhoAmIRequest = 0x01;
inline constexpr std::uint8_t kWhoAmIAnswer = 0x02;
inline constexpr std::uint8_t kConfigRequest = 0x08;
inline constexpr std::uint8_t kConfigAnswer = 0x09;
inline constexpr std::uint8_t kGlobalsRequest = 0x10;
inline constexpr std::uint8_t kGlobalsAnswer = 0x11;
inline constexpr std::uint8_t kBulkDumpRequest = 0x18;
inline constexpr std::uint8_t kBulkStart = 0x19;
inline constexpr std::uint8_t kBulkData = 0x1A;  // the unit's own dump records
inline constexpr std::uint8_t kBulkEnd = 0x1B;
inline constexpr std::uint8_t kUserPresetTable = 0x20;
inline constexpr std::uint8_t kNamesRequest = 0x21;
inline constexpr std::uint8_t kNamesAnswer = 0x22;
inline constexpr std::uint8_t kRename = 0x29;
inline constexpr std::uint8_t kPresetRequest = 0x2A;
inline constexpr std::uint8_t kPresetStart = 0x2B;
inline constexpr std::uint8_t kPresetEnd = 0x2C;
inline constexpr std::uint8_t kParamList = 0x2D;
inline constexpr std::uint8_t kMovePreset = 0x39;
inline constexpr std::uint8_t kParamRequest = 0x40;
inline constexpr std::uint8_t kParamValue = 0x41;
inline constexpr std::uint8_t kNotification = 0x70;
inline constexpr std::uint8_t kSectorOrderRequest = 0x78;
inline constexpr std::uint8_t kSectorOrderAnswer = 0x79;
inline constexpr std::uint8_t kSectorData = 0x7A;
inline constexpr std::uint8_t kStartDownload = 0x7B;  // from the editor
inline constexpr std::uint8_t kFlashStatus = 0x7B;    // from the unit
inline constexpr std::uint8_t kAck = 0x7E;
inline constexpr std::uint8_t kNack = 0x7F;
}  // namespace proc

// Codes of the unit's notification message.
namespace notification {
inline constexpr std::uint8_t kPresetLoaded = 0;
inline constexpr std::uint8_t kObjectMoved = 3;
}  // namespace notification

// Error codes the unit puts in a refusal.
namespace nack {
inline constexpr std::uint8_t kRefused = 1;  // told to refuse (test setting)
inline constexpr std::uint8_t kBadRequest = 2;
inline constexpr std::uint8_t kUnknownParameter = 3;
inline constexpr std::uint8_t kBadValue = 4;
}  // namespace nack

// Device parameters the unit itself acts on.
inline constexpr std::uint16_t kParamGuiMode = 0x300A;
inline constexpr std::uint16_t kParamMsBpm = 0x3031;

}  // namespace sim
