// TarnoEditor: device 0x7E, family 0x1A, product 0x01, view 'TrnV', preset files "tnp", XML root
// TarnoPreset, a 50 ms library timer.
#include "editor/builds/EditorBuildSettings.h"
#include "platform/au/types.h"
#include "tarno/library/XDeviceLibTarno.h"

using platform::operator""_4cc;

const EditorBuildSettings& CurrentEditorBuild() {
    static const EditorBuildSettings settings = [] {
        EditorBuildSettings s;
        s.modelWord = "Tarno";
        s.bundleID = "com.norvane.tarno";
        s.viewSubtype = "TrnV"_4cc;
        s.handlesHideControlMenu = true;
        s.library = XDeviceLibTarno::TarnoSettings();
        s.view.presetExtension = "tnp";
        s.view.storeItemText = "Store Program in Tarno";
        s.view.renameItemText = "Rename Program in Tarno";
        s.view.errorSheetShowsMessage = true;
        return s;
    }();
    return settings;
}
