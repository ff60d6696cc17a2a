// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#include "host/framework/XPreferences.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/app/preferences.h"
#include "platform/cf/mac_roman.h"

namespace cf = platform::cf;
namespace prefs = platform::app::preferences;

namespace {

// A null key becomes the empty key, and every key is converted from Mac Roman to UTF-8 before it
// reaches the store.
std::string KeyOf(const char* key) {
    return cf::macRomanToUtf8(key ? key : "");
}

// Saturates instead of wrapping: with a 64-bit long, 5000000000 becomes 2147483647 and -5000000000
// becomes -2147483648.
std::int32_t To32Bits(long value) {
    return static_cast<std::int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

void SetAppPref(const char* key, long value) {
    prefs::setValue(KeyOf(key), cf::Value(To32Bits(value)));
}

void SetAppPref(const char* key, const cf::Value& value) {
    prefs::setValue(KeyOf(key), value);
}

void SetAppPref(const char* key, const std::vector<std::uint8_t>& bytes) {
    prefs::setValue(KeyOf(key), cf::Value(cf::Data(bytes)));
}

// A null text is stored as the empty string; any other text is stored converted to UTF-8.
void SetAppPref(const char* key, const char* text) {
    prefs::setValue(KeyOf(key), cf::Value(cf::macRomanToUtf8(text ? text : "")));
}

std::optional<cf::Value> GetAppPrefPList(const char* key) {
    return prefs::copyValue(KeyOf(key));
}

std::optional<std::vector<std::uint8_t>> GetAppPrefHandle(const char* key) {
    const auto value = prefs::copyValue(KeyOf(key));
    // Nothing both for an absent key and for a value that is not data; otherwise a copy of its
    // bytes.
    if (!value || !value->data()) return std::nullopt;
    return *value->data();
}

bool GetAppPrefInt(const char* key, long& value) {
    const auto stored = prefs::copyValue(KeyOf(key));
    if (!stored) return false;
    const auto number = stored->number();
    // NaN and infinities give false and leave value untouched; finite numbers are clamped as
    // doubles so the cast cannot overflow, then truncated: 3e9 gives 2147483647, -2.7 gives -2.
    if (!number || !std::isfinite(*number)) return false;
    value = To32Bits(static_cast<long>(std::clamp(*number, -2147483648.0, 2147483647.0)));
    return true;
}
