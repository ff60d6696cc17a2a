// The four Vanta editors' settings: one per mode of the unit, Dual Stereo twice (engine A is
// device 0, engine B device 1). What they share is set once; the table below holds what differs.
//
// clang-format off
// | editor           | device | product | view   | bundle identifier   | preset files | root        |
// | VantaDualStereoA | 0x00   | 0x02    | 'VnDV' | com.norvane.vantaDS | vantadsp     | VantaDual...|
// | VantaDualStereoB | 0x01   | 0x02    | 'VnBV' | com.norvane.vantaDS | vantadsp     | VantaDual...|
// | VantaStereo      | 0x00   | 0x03    | 'VnSV' | com.norvane.vantaS  | vntstp       | VantaStereo.|
// | VantaSurround    | 0x00   | 0x04    | 'VnRV' | com.norvane.vantaSS | vantasrp     | VantaSurr...|
// clang-format on
#include "device/library/XDeviceLibVantaMode.h"
#include "editor/builds/EditorBuildSettings.h"
#include "platform/au/types.h"

using platform::operator""_4cc;

namespace {

template <VantaMode kMode>
std::unique_ptr<XDeviceLibVanta> MakeVantaLibrary(device::LibraryOwner* owner,
                                                  const XDeviceLibVanta::BuildSettings& settings) {
    return std::make_unique<XDeviceLibVantaMode>(owner, settings, kMode);
}

EditorBuildSettings VantaSettings(VantaMode mode, unsigned char deviceID, std::uint32_t viewSubtype,
                                  const char* bundleID, const char* extension) {
    EditorBuildSettings s;
    s.modelWord = VantaModelWord;
    s.bundleID = bundleID;
    s.viewSubtype = viewSubtype;
    s.handlesHideControlMenu = false;
    s.tellsHostOfUnitChanges = true;
    s.library = XDeviceLibVantaMode::Settings(mode, deviceID);
    switch (mode) {
        case VantaMode::dualStereo:
            s.makeLibrary = &MakeVantaLibrary<VantaMode::dualStereo>;
            break;
        case VantaMode::stereo:
            s.makeLibrary = &MakeVantaLibrary<VantaMode::stereo>;
            break;
        case VantaMode::surround:
            s.makeLibrary = &MakeVantaLibrary<VantaMode::surround>;
            break;
    }
    s.view.vantaMode = mode;
    s.view.presetExtension = extension;
    s.view.storeItemText = "Store Program in Vanta";
    s.view.renameItemText = "Rename Program in Vanta";
    s.view.waitsForUnit = false;
    s.view.checksForUnit = true;
    s.view.redrawsShownAndHidden = true;
    s.view.backgroundFollowsRefresh = true;
    s.view.initialTempoInterval = std::chrono::seconds(1);
    s.view.presetPopupShowsNoPreset = true;
    s.view.presetPopupShowsToneName = false;
    s.view.reportsUnknownCommands = true;
    s.view.errorSheetShowsMessage = true;
    return s;
}

}  // namespace

const EditorBuildSettings& VantaEditorBuild(VantaMode mode, unsigned char deviceID) {
    static const EditorBuildSettings dualStereoA = VantaSettings(
        VantaMode::dualStereo, kDeviceID_EngineA, "VnDV"_4cc, "com.norvane.vantaDS", "vantadsp");
    static const EditorBuildSettings dualStereoB = VantaSettings(
        VantaMode::dualStereo, kDeviceID_EngineB, "VnBV"_4cc, "com.norvane.vantaDS", "vantadsp");
    static const EditorBuildSettings stereo = VantaSettings(
        VantaMode::stereo, kDeviceID_EngineA, "VnSV"_4cc, "com.norvane.vantaS", "vntstp");
    static const EditorBuildSettings surround = VantaSettings(
        VantaMode::surround, kDeviceID_EngineA, "VnRV"_4cc, "com.norvane.vantaSS", "vantasrp");
    switch (mode) {
        case VantaMode::dualStereo:
            return deviceID == kDeviceID_EngineB ? dualStereoB : dualStereoA;
        case VantaMode::stereo:
            return stereo;
        case VantaMode::surround:
            break;
    }
    return surround;
}
