// The vocabulary of the simulated units: parameter keys and maps, presets, identities and the
// message identifiers of the family's protocol as a unit sees them. The protocol's values are the
// family's own (device/protocol/XDeviceMsgIDs.h, header only); what a unit knows of its
// parameters is its own (unit_facts.h).
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "device/protocol/XDeviceMsgIDs.h"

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
    kBankFactory = ::kBankFactory,
    kBankUser = ::kBankUser,
    kBankThird = ::kBankThird,
    kBankEditBuffer = ::kBankEditBuffer,
};

// Message identifiers (proc IDs) the units understand or send: the family's, by the unit's names.
namespace proc {
inline constexpr std::uint8_t kWhoAmIRequest = kProcWhoAmIRequest;
inline constexpr std::uint8_t kWhoAmIAnswer = kProcWhoAmI;
inline constexpr std::uint8_t kConfigRequest = kProcRequestConfig;
inline constexpr std::uint8_t kConfigAnswer = kProcConfig;
inline constexpr std::uint8_t kGlobalsRequest = kProcRequestGlobals;
inline constexpr std::uint8_t kGlobalsAnswer = kProcGlobals;
inline constexpr std::uint8_t kBulkDumpRequest = kProcRequestBulkDump;
inline constexpr std::uint8_t kBulkStart = kProcBulkStart;
inline constexpr std::uint8_t kBulkEnd = kProcBulkEnd;
inline constexpr std::uint8_t kUserPresetTable = kProcUserPresetTable;
inline constexpr std::uint8_t kNamesRequest = kProcRequestNames;
inline constexpr std::uint8_t kNamesAnswer = kProcNames;
inline constexpr std::uint8_t kRename = kProcPresetName;
inline constexpr std::uint8_t kPresetRequest = kProcRequestPreset;
inline constexpr std::uint8_t kPresetStart = kProcPresetStart;
inline constexpr std::uint8_t kPresetEnd = kProcPresetEnd;
inline constexpr std::uint8_t kParamList = kProcParamList;
inline constexpr std::uint8_t kMovePreset = kProcMovePreset;
inline constexpr std::uint8_t kParamRequest = kProcRequestParam;
inline constexpr std::uint8_t kParamValue = kProcParamValue;
inline constexpr std::uint8_t kNotification = kProcNotification;
inline constexpr std::uint8_t kSectorOrderRequest = kProcRequestSectorOrder;
inline constexpr std::uint8_t kSectorOrderAnswer = kProcSectorOrder;
inline constexpr std::uint8_t kSectorData = kProcSectorData;
inline constexpr std::uint8_t kStartDownload = kProcStartOSDownload;  // from the editor
inline constexpr std::uint8_t kFlashStatus = kProcFlashStatus;        // from the unit
inline constexpr std::uint8_t kAck = kProcAck;
inline constexpr std::uint8_t kNack = kProcNack;
}  // namespace proc

// Codes of the unit's notification message.
namespace notification {
inline constexpr std::uint8_t kPresetLoaded = kNotification_PresetLoaded;
inline constexpr std::uint8_t kObjectMoved = kNotification_ObjectMoved;
}  // namespace notification

// Error codes the unit puts in a refusal.
namespace nack {
inline constexpr std::uint8_t kRefused = 1;  // told to refuse (test setting)
inline constexpr std::uint8_t kBadRequest = 2;
inline constexpr std::uint8_t kUnknownParameter = 3;
inline constexpr std::uint8_t kBadValue = 4;
}  // namespace nack

// Device parameters the unit itself acts on.
inline constexpr std::uint16_t kParamGuiMode = kParamID_EnableGUI;
inline constexpr std::uint16_t kParamMsBpm = kParamID_MSorBPM;

}  // namespace sim
