// The PelkoEditor bundle's build.
#include "editor/builds/EditorBuildSettings.h"

const EditorBuildSettings& CurrentEditorBuild() {
    return PelkoEditorBuild();
}
