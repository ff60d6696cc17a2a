// What differs between the builds of the shared editor code: identities, the view's subtype, the
// saved-state keys and the device library's settings. Each deliverable links exactly one
// definition of CurrentEditorBuild() (builds/<build>_build.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "device/library/XDeviceLibVanta.h"

struct EditorBuildSettings {
    std::string modelWord;               // "Pelko": state keys "PelkoEditor-DATA-KEY", ...
    std::string bundleID;                // the bundle's identifier, "com.norvane.PelkoEditor"
    std::uint32_t viewSubtype = 0;       // 'PkDV'
    bool handlesHideControlMenu = true;  // property 95016 (the Vanta builds refuse it)
    std::string presetFileExtension = "pelkp";  // preset files, without the dot
    XDeviceLibVanta::BuildSettings library;

    std::string DataKey() const { return modelWord + "Editor-DATA-KEY"; }
    std::string DeviceIndexKey() const { return modelWord + "Editor-MIDIDeviceIndex"; }
};

const EditorBuildSettings& CurrentEditorBuild();
