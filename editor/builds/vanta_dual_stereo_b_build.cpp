// The VantaDualStereoB bundle's build.
#include "editor/builds/EditorBuildSettings.h"

const EditorBuildSettings& CurrentEditorBuild() {
    return VantaEditorBuild(VantaMode::dualStereo, kDeviceID_EngineB);
}
