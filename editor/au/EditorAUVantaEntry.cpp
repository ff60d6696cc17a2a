// The component entry of the editor Audio Unit, compiled into each editor bundle.
#include "editor/au/EditorAUVanta.h"

extern "C" __attribute__((visibility("default"))) platform::au::OSStatus EditorAUVantaEntry(
    platform::au::EntryCall* call) {
    return platform::au::dispatchComponentEntry<EditorAUVanta>(call);
}
