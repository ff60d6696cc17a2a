// The build of the in-process Vanta editors: whichever the test chose.
#include "tests/editor/vanta_view_fixture.h"

namespace vanta_view_test {
const EditorBuildSettings* gBuild = &VantaEditorBuild(VantaMode::dualStereo, kDeviceID_EngineA);
}  // namespace vanta_view_test

const EditorBuildSettings& CurrentEditorBuild() {
    return *vanta_view_test::gBuild;
}
