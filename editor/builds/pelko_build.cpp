// PelkoEditor: device 0x00, family 0x1A, product 0x05, view 'PkDV', preset files "pelkp",
// XML root PelkoPreset, a 50 ms library timer.
#include "editor/builds/EditorBuildSettings.h"

#include "platform/au/types.h"

using platform::operator""_4cc;

const EditorBuildSettings& CurrentEditorBuild() {
    static const EditorBuildSettings settings = [] {
        EditorBuildSettings s;
        s.modelWord = PelkoModelWord;
        s.bundleID = "com.norvane.PelkoEditor";
        s.viewSubtype = "PkDV"_4cc;
        s.handlesHideControlMenu = true;
        s.presetFileExtension = "pelkp";
        s.library.namePrefix = PelkoNamePrefix;
        s.library.modelWord = PelkoModelWord;
        s.library.deviceID = 0x00;
        s.library.productID = 0x05;
        s.library.timerInterval = std::chrono::milliseconds(50);
        return s;
    }();
    return settings;
}
