// The VantaSurround bundle's build.
#include "editor/builds/EditorBuildSettings.h"

const EditorBuildSettings& CurrentEditorBuild() {
    return VantaEditorBuild(VantaMode::surround, kDeviceID_EngineA);
}
