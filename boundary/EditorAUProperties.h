// The custom Audio Unit properties of the editor Audio Unit: the one catalogue its view, QV-Edit
// and the VST wrappers use. All live in the global scope; getters ignore scope and element.
//
// Data: a 4-byte word unless noted. Pointer-carrying properties are 8 bytes (a pointer):
//   64000         float* to the six-float hardware-insert block (owned by the Audio Unit)
//   70003, 70004  const platform::cf::FileRef* to the caller's file reference
//   70009         XDeviceLibVanta* (owned by the Audio Unit)
//   70014, 95001, 95009, 95010
//                 a new std::vector<std::string>* the caller owns and deletes
//   80000 + p, 90000 + p
//                 std::string* to the caller's string, which the Audio Unit fills
#pragma once

#include <cstdint>

enum : std::uint32_t {
    kQovProperty_HardwareInsertBlock = 64000,
    kQovProperty_ParamsChangedFlag = 70000,
    kQovProperty_ViewCommand = 70001,
    kQovProperty_MIDIEnable = 70002,
    kQovProperty_OpenPresetFile = 70003,
    kQovProperty_SavePresetFile = 70004,
    kQovProperty_LoadPreset = 70005,
    kQovProperty_NewPresetNamesFlag = 70008,
    kQovProperty_LibPtr = 70009,
    kQovProperty_Initialized = 70011,
    kQovProperty_IOLibCommand = 70012,
    kQovProperty_ModeWord = 70013,
    kQovProperty_EffectNames = 70014,
    kQovProperty_ParamValueTextBase = 80000,
    kQovProperty_ParamLabelTextBase = 90000,
    kQovProperty_CombinedPresetNames = 95001,
    kQovProperty_TempoEngine0 = 95002,
    kQovProperty_TempoEngine1 = 95003,
    kQovProperty_MIDIConnState = 95004,
    kQovProperty_PIPrgramLoadStart = 95005,
    kQovProperty_PIPrgramLoadEnd = 95006,
    kQovProperty_NamesLoadedFlag = 95007,
    kQovProperty_PresetNum = 95008,
    kQovProperty_UserPresetNames = 95009,
    kQovProperty_FactoryPresetNames = 95010,
    kQovProperty_HostNewNamesFlag = 95011,
    kQovProperty_CurrentPreset = 95012,
    kQovProperty_CombinedNamesCount = 95013,
    kQovProperty_MIDIDeviceIndex = 95014,
    kQovProperty_GUIModeOff = 95015,
    kQovProperty_HideControlMenu = 95016,
    // Read only: 1 while a restore of the unit's memory is going out to it (QV-Edit asks before
    // it quits then), else 0.
    kQovProperty_RestoreRunning = 95017,
};
