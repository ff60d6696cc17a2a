// The fixed values of the family's protocol, as the editor and the units both know them: message
// identifiers (proc IDs), banks, parameter positions, the device parameters with a role of their
// own, the routing whose processors run one effect, and the notification codes. The units'
// endpoint names, the who-am-I pair, the any-unit ID, the product and engine device IDs and the
// Vanta unit's modes come from boundary/unit_identity.h.
//
// Header only and free of everything else in the device core: the simulated units name these
// values from here too (their tables of parameters and effect types are their own).
#pragma once

#include "boundary/unit_identity.h"

// Message identifiers (the who-am-I pair is in boundary/unit_identity.h). A switch over them names
// every one where each needs a decision (MayBeInABackup), so a new one is placed there too.
enum ProcID : unsigned char {
    kProcRequestConfig = 0x08,
    kProcConfig = 0x09,
    kProcRequestGlobals = 0x10,
    kProcGlobals = 0x11,
    kProcRequestBulkDump = 0x18,
    kProcBulkStart = 0x19,
    kProcBulkEnd = 0x1B,
    kProcUserPresetTable = 0x20,
    kProcRequestNames = 0x21,
    kProcNames = 0x22,
    kProcPresetName = 0x29,
    kProcRequestPreset = 0x2A,
    kProcPresetStart = 0x2B,
    kProcPresetEnd = 0x2C,
    kProcParamList = 0x2D,
    kProcMovePreset = 0x39,
    kProcRequestModifiers = 0x3A,
    kProcModifierList = 0x3B,
    kProcRequestParam = 0x40,
    kProcParamValue = 0x41,
    kProcRequestObjectNames = 0x50,
    kProcObjectNames = 0x51,
    kProcRequestObject = 0x54,
    kProcMoveObject = 0x56,
    kProcDeleteObject = 0x57,
    kProcNotification = 0x70,
    kProcRequestSectorOrder = 0x78,
    kProcSectorOrder = 0x79,
    kProcSectorData = 0x7A,
    kProcStartOSDownload = 0x7B,  // from the editor
    kProcFlashStatus = 0x7B,      // from the unit
    kProcAck = 0x7E,
    kProcNack = 0x7F,
};

// Banks of the preset messages.
enum : int {
    kBankFactory = 0,
    kBankUser = 1,
    kBankThird = 3,       // reachable through the combined index only
    kBankEditBuffer = 4,  // index 0 is the preset being edited
};

// Codes of the unit's notification message.
enum : int {
    kNotification_PresetLoaded = 0,
    kNotification_ObjectMoved = 3,
};

// Positions of a parameter entry: a unit-wide setting, the program's global parameters (the
// routing), processor 1, processor 2.
enum : int {
    kPosition_Unit = 0,
    kPosition_Global = 1,
    kPosition_Proc1 = 2,
    kPosition_Proc2 = 3,
};

// Device parameters with a role of their own to the editor.
enum : int {
    // The effect block of a processor (at its position) and the routing (at the global position).
    kParamID_EffectType = 0xC40,      // "EffectType_1": the processor's effect, as a type ID
    kParamID_EffectEnable = 0xC41,    // "EffectEnable_1": the processor's bypass
    kParamID_EffectMix = 0xC42,       // "EffectMix_1"
    kParamID_EffectConfig1 = 0xC43,   // "EffectConfig_1"
    kParamID_Routing = 0xC44,         // "EffectConfig_2": the routing, as a type ID
    kParamID_EffectMixFront = 0xC45,  // "EffectMixFront_1" (surround)
    kParamID_EffectMixRear = 0xC46,   // "EffectMixRear_1" (surround)
    // Unit-wide settings.
    kParamID_EnableGUI = 0x300A,
    kParamID_MSorBPM = 0x3031,
    // Values the unit reports that the editor takes and keeps nothing of.
    kParamID_Global2142 = 0x2142,
    kParamID_Global2143 = 0x2143,
    kParamID_Global2144 = 0x2144,
};

// The routing, by its position in the unit's list of routings, in which both processors run one
// effect together (the other positions give each processor an effect of its own).
inline constexpr int kRoutingWholeDNA = 4;

// The value the preset start of every program carries.
inline constexpr int kProgramNumber = 2;

// Presets a bank holds at the most, and the characters kept of a received name.
constexpr int kMaxPresetsPerBank = 200;
constexpr int kPresetNameChars = 16;

// The model word of the Pelko unit: its tone name and its answer to who-am-I.
inline constexpr const char* PelkoModelWord = "Pelko";
// The model word of the Vanta unit.
inline constexpr const char* VantaModelWord = "Vanta";
