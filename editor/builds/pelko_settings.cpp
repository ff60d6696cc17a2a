// PelkoEditor's settings: device 0x00, family 0x1A, product 0x05, view 'PkDV', preset files
// "pelkp", XML root PelkoPreset, a 50 ms library timer.
#include "editor/builds/EditorBuildSettings.h"

#include "platform/au/types.h"

using platform::operator""_4cc;

const EditorBuildSettings& PelkoEditorBuild() {
    static const EditorBuildSettings settings = [] {
        EditorBuildSettings s;
        s.modelWord = PelkoModelWord;
        s.bundleID = "com.norvane.PelkoEditor";
        s.viewSubtype = "PkDV"_4cc;
        s.handlesHideControlMenu = true;
        s.library.namePrefix = PelkoNamePrefix;
        s.library.modelWord = PelkoModelWord;
        s.library.deviceID = 0x00;
        s.library.productID = kProductID_Pelko;
        s.library.timerInterval = std::chrono::milliseconds(50);
        return s;
    }();
    return settings;
}
