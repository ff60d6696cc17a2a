// What differs between the builds of the shared editor code: identities, the view's subtype, the
// saved-state keys, the device library and its settings, and what the view does differently. Each
// deliverable links exactly one definition of CurrentEditorBuild() (builds/<build>_build.cpp).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "boundary/unit_identity.h"
#include "device/library/XDeviceLibVanta.h"

struct EditorViewSettings {
    // The Vanta unit's mode the view lays its engines out for: Dual Stereo two engines or the
    // whole unit, Stereo engine 1 from the whole-unit tables and engine 2 beside it, Surround the
    // nib's fixed layout (only the rear mix follows the routing). None: PelkoEditor, whose two
    // engines are laid out as in Dual Stereo mode at the Pelko unit's places.
    std::optional<VantaMode> vantaMode;
    std::string presetExtension = "pelkp";
    // The control menu's store and rename items.
    std::string storeItemText = "Store Program";
    std::string renameItemText = "Rename Program";
    // While no unit is present and none is connected, Idle does nothing more (commands wait).
    bool waitsForUnit = true;
    // Once, 50 idle ticks after the library is known, a missing or doubled unit is reported.
    bool checksForUnit = false;
    // Controls the view hides or shows are drawn again at once.
    bool redrawsShownAndHidden = false;
    // The background picture also follows the library's refresh request: the library raises no
    // changed flag for a routing the view or the host sets, so that flag alone would leave the
    // picture of the old routing (PelkoEditor's library raises it).
    bool backgroundFollowsRefresh = false;
    // The tempo lights blink at this interval until the unit's tempo is known.
    std::chrono::milliseconds initialTempoInterval{250};
    // No current preset known: the preset popup selects nothing (else it is left as it is).
    bool presetPopupShowsNoPreset = false;
    // The preset popup shows the tone name and hands a chosen name to the library (else it
    // shows the chosen item's text and knows no library).
    bool presetPopupShowsToneName = true;
    // A command word the view does not know is reported.
    bool reportsUnknownCommands = false;
    // The error sheet shows a message under one warning picture (else its picture tells the
    // error and it has no message).
    bool errorSheetShowsMessage = false;
};

struct EditorBuildSettings {
    std::string modelWord;               // "Pelko": state keys "PelkoEditor-DATA-KEY", ...
    std::string bundleID;                // the bundle's identifier, "com.norvane.PelkoEditor"
    std::uint32_t viewSubtype = 0;       // 'PkDV'
    bool handlesHideControlMenu = true;  // property 95016 (the Vanta builds refuse it)
    // Changes from the unit reach the host's parameter listeners (through the host's own
    // parameter call), not only the view's poll.
    bool tellsHostOfUnitChanges = false;
    XDeviceLibVanta::BuildSettings library;
    // Makes the build's device library (null: the Pelko unit's XDeviceLibVanta).
    std::unique_ptr<XDeviceLibVanta> (*makeLibrary)(
        device::LibraryOwner* owner, const XDeviceLibVanta::BuildSettings& settings) = nullptr;
    EditorViewSettings view;

    std::string DataKey() const { return modelWord + "Editor-DATA-KEY"; }
    std::string DeviceIndexKey() const { return modelWord + "Editor-MIDIDeviceIndex"; }
    std::unique_ptr<XDeviceLibVanta> MakeLibrary(device::LibraryOwner* owner) const {
        return makeLibrary ? makeLibrary(owner, library)
                           : std::make_unique<XDeviceLibVanta>(owner, library);
    }
};

const EditorBuildSettings& CurrentEditorBuild();

// The settings of each build (builds/*_build.cpp hand one of them out). A Vanta editor edits one
// mode of the unit and, in Dual Stereo mode, one engine (kDeviceID_EngineA or kDeviceID_EngineB;
// the other modes have engine A only).
const EditorBuildSettings& PelkoEditorBuild();
const EditorBuildSettings& VantaEditorBuild(VantaMode mode, unsigned char deviceID);
