// The fixed values of the family's protocol: message identifiers (proc IDs), banks, the
// unit-wide parameters the editor itself uses, and the sizes of preset names.
#pragma once

// Message identifiers.
enum : unsigned char {
    kProcWhoAmIRequest = 0x01,
    kProcWhoAmI = 0x02,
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

// Unit-wide device parameters with a meaning of their own to the editor.
enum : int {
    kParamID_EnableGUI = 0x300A,
    kParamID_MSorBPM = 0x3031,
};

// Presets a bank holds at the most, and the characters kept of a received name.
constexpr int kMaxPresetsPerBank = 200;
constexpr int kPresetNameChars = 16;
