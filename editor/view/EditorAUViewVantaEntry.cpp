// The component entry of the editor view, compiled into each editor bundle.
#include "editor/view/EditorAUViewVanta.h"

extern "C" __attribute__((visibility("default"))) platform::au::OSStatus EditorAUViewVantaEntry(
    platform::au::EntryCall* call) {
    return platform::au::dispatchComponentEntry<EditorAUViewVanta>(call);
}
