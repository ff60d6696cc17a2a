// What the state-restore fuzz targets share: an editor Audio Unit opened once from its real
// bundle, as a host opens it, and one input restored into it. The first byte chooses what the rest
// is: a host's whole document (property-list text), the parameter block inside an otherwise sound
// document, or the saved device index. What the unit accepts must save, write as a property list,
// read back and restore to the same state; what it refuses leaves it unchanged.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_targets.h"
#include "platform/au/audio_unit.h"
#include "platform/au/registry.h"
#include "platform/cf/property_list.h"
#include "platform/runloop/runloop.h"

namespace fuzz::state_restore {

namespace au = platform::au;
namespace cf = platform::cf;

// An editor: its component's name and the keys of its saved document.
struct Editor {
    const char* componentName;
    const char* dataKey;
    const char* deviceIndexKey;
};

// Opens and initialises the editor (traps when its bundle is missing: the target would mean
// nothing). Opening a bundle is the slow part: a target keeps the instance for the process.
inline au::ComponentInstance Open(const Editor& editor) {
    QuietProcess();
#ifdef QV_FUZZ_PLUGIN_DIR
    ::setenv(au::kPluginPathVariable, QV_FUZZ_PLUGIN_DIR, 0);
#endif
    au::rescanComponents();
    au::ComponentInstance instance = nullptr;
    const au::Component component = au::findComponentByName(editor.componentName);
    if (!component || au::openComponent(component, &instance) != au::noErr ||
        au::initialize(instance) != au::noErr) {
        __builtin_trap();
    }
    return instance;
}

inline std::string SavedText(au::ComponentInstance unit) {
    const auto state = au::saveState(unit);
    if (!state) __builtin_trap();
    return cf::formatPropertyList(cf::Value(*state));
}

// Saves the state, writes it as property-list text, reads it back and restores it; the text.
inline std::string RoundTrip(au::ComponentInstance unit) {
    const std::string text = SavedText(unit);
    const auto read = cf::parsePropertyList(text);
    if (!read || !read.value->dictionary()) __builtin_trap();
    if (au::restoreState(unit, *read.value->dictionary()) != au::noErr) __builtin_trap();
    return text;
}

// The editor's parameter block in saved text.
inline cf::Data Block(const Editor& editor, const std::string& text) {
    const auto read = cf::parsePropertyList(text);
    const cf::Data* block =
        read ? cf::findData(*read.value->dictionary(), editor.dataKey) : nullptr;
    if (!block) __builtin_trap();
    return *block;
}

inline int Run(const Editor& editor, au::ComponentInstance unit, const std::uint8_t* data,
               std::size_t size) {
    QuietProcess();
    if (size < 1) return 0;
    const std::uint8_t control = data[0];
    ++data;
    --size;
    const auto saved = au::saveState(unit);
    if (!saved) __builtin_trap();

    std::optional<cf::Dictionary> document;
    switch (control % 3) {
        case 0: {
            const auto read =
                cf::parsePropertyList(std::string_view(reinterpret_cast<const char*>(data), size));
            if (read && read.value->dictionary()) document = *read.value->dictionary();
            break;
        }
        case 1:
            document = *saved;
            (*document)[editor.dataKey] = cf::Value(cf::Data(data, data + size));
            break;
        default: {
            document = *saved;
            std::int32_t index = 0;
            std::memcpy(&index, data, std::min(size, sizeof index));
            (*document)[editor.deviceIndexKey] = cf::Value(index);
            break;
        }
    }
    if (!document) return 0;
    const std::string before = SavedText(unit);
    if (au::restoreState(unit, *document) != au::noErr) {
        // Refused before anything changed.
        if (SavedText(unit) != before) __builtin_trap();
        return 0;
    }
    // Accepted: save, through property-list text, and restore again. The editor's own block
    // holds from the first save on; the base's store of the same values (which keeps parameter 0
    // as the host gave it, while the block keeps the unit's preset) settles one round later.
    const std::string first = RoundTrip(unit);
    const std::string second = RoundTrip(unit);
    if (Block(editor, first) != Block(editor, second)) __builtin_trap();
    if (RoundTrip(unit) != second) __builtin_trap();
    platform::runloop::runPending();
    return 0;
}

}  // namespace fuzz::state_restore
