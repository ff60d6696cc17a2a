// PelkoEditor: device 0x00, family 0x1A, product 0x05, view 'PkDV', preset files "pelkp",
// XML root PelkoPreset, a 50 ms library timer.
#include "editor/builds/EditorBuildSettings.h"

#include "platform/au/types.h"

const EditorBuildSettings& CurrentEditorBuild() {
    static const EditorBuildSettings settings = [] {
        EditorBuildSettings s;
        s.modelWord = "Pelko";
        s.bundleID = "com.norvane.PelkoEditor";
        s.viewSubtype = platform::au::fourCC("PkDV");
        s.handlesHideControlMenu = true;
        s.library.namePrefix = "Norvane Pelko";
        s.library.modelWord = "Pelko";
        s.library.deviceID = 0x00;
        s.library.productID = 0x05;
        s.library.timerInterval = std::chrono::milliseconds(50);
        return s;
    }();
    return settings;
}
