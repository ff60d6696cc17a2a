// The editor Audio Unit's state restore, through the real PelkoEditor bundle as a host opens it.
// The first byte chooses what the rest is: a host's whole document (property-list text), the
// parameter block inside an otherwise sound document, or the saved device index. What the unit
// accepts must save, write as a property list, read back and restore to the same state.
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

namespace {

namespace au = platform::au;
namespace cf = platform::cf;

constexpr const char* kDataKey = "PelkoEditor-DATA-KEY";
constexpr const char* kDeviceIndexKey = "PelkoEditor-MIDIDeviceIndex";

// One editor for the process: opening a bundle is the slow part, and a loaded bundle stays.
au::ComponentInstance Editor() {
    static au::ComponentInstance unit = [] {
#ifdef QV_FUZZ_PLUGIN_DIR
        ::setenv(au::kPluginPathVariable, QV_FUZZ_PLUGIN_DIR, 0);
#endif
        au::rescanComponents();
        au::ComponentInstance instance = nullptr;
        const au::Component component = au::findComponentByName("NORVANE: Pelko");
        if (!component || au::openComponent(component, &instance) != au::noErr ||
            au::initialize(instance) != au::noErr) {
            __builtin_trap();  // the bundle must be there for this target to mean anything
        }
        return instance;
    }();
    return unit;
}

std::string SavedText(au::ComponentInstance unit) {
    const auto state = au::saveState(unit);
    if (!state) __builtin_trap();
    return cf::formatPropertyList(cf::Value(*state));
}

// Saves the state, writes it as property-list text, reads it back and restores it; the text.
std::string RoundTrip(au::ComponentInstance unit) {
    const std::string text = SavedText(unit);
    const auto read = cf::parsePropertyList(text);
    if (!read || !read.value->dictionary()) __builtin_trap();
    if (au::restoreState(unit, *read.value->dictionary()) != au::noErr) __builtin_trap();
    return text;
}

// The editor's parameter block in saved text.
cf::Data Block(const std::string& text) {
    const auto read = cf::parsePropertyList(text);
    const cf::Data* block = read ? cf::findData(*read.value->dictionary(), kDataKey) : nullptr;
    if (!block) __builtin_trap();
    return *block;
}

}  // namespace

namespace fuzz {

int StateRestore(const std::uint8_t* data, std::size_t size) {
    QuietProcess();
    if (size < 1) return 0;
    const std::uint8_t control = data[0];
    ++data;
    --size;
    au::ComponentInstance unit = Editor();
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
            (*document)[kDataKey] = cf::Value(cf::Data(data, data + size));
            break;
        default: {
            document = *saved;
            std::int32_t index = 0;
            std::memcpy(&index, data, std::min(size, sizeof index));
            (*document)[kDeviceIndexKey] = cf::Value(index);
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
    if (Block(first) != Block(second)) __builtin_trap();
    if (RoundTrip(unit) != second) __builtin_trap();
    platform::runloop::runPending();
    return 0;
}

}  // namespace fuzz

QV_FUZZ_ENTRY(StateRestore)
