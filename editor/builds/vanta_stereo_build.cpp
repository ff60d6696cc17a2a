// The VantaStereo bundle's build.
#include "editor/builds/EditorBuildSettings.h"

const EditorBuildSettings& CurrentEditorBuild() {
    return VantaEditorBuild(VantaMode::stereo, kDeviceID_EngineA);
}
