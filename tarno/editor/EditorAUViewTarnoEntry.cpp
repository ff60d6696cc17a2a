// The component entry of TarnoEditor's view.
#include "tarno/editor/EditorAUViewTarno.h"

extern "C" __attribute__((visibility("default"))) platform::au::OSStatus EditorAUViewTarnoEntry(
    platform::au::EntryCall* call) {
    return platform::au::dispatchComponentEntry<EditorAUViewTarno>(call);
}
