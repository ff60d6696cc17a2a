/*
 * Points the component registry at this build's plugin folder, and lets tests settle the virtual
 * bus through one call.
 */
#include "tests/support/in_process_editor.h"

#include <cstdlib>

#include "platform/au/registry.h"
#include "platform/midi/virtual_bus.h"

namespace view_support {

void useBuiltBundles() {
    ::setenv(platform::au::kPluginPathVariable, QV_BUILT_PLUGIN_DIR, 1);
    platform::au::rescanComponents();
}

bool settle() {
    return platform::midi::bus::settle();
}

}  // namespace view_support
