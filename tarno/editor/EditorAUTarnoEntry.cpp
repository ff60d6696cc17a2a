// The component entry of TarnoEditor's Audio Unit.
#include "tarno/editor/EditorAUTarno.h"

extern "C" __attribute__((visibility("default"))) platform::au::OSStatus EditorAUTarnoEntry(
    platform::au::EntryCall* call) {
    return platform::au::dispatchComponentEntry<EditorAUTarno>(call);
}
