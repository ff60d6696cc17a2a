/*
 * Keeps preference values in one process-wide map from key to value, with a mutex that each
 * function holds for its whole body. The comparator is transparent, so lookups take a string_view
 * directly; only setValue builds a std::string key.
 */
#include "platform/app/preferences.h"

#include <map>
#include <mutex>

namespace platform::app::preferences {

namespace {

struct Store {
    std::mutex mutex;
    std::map<std::string, platform::cf::Value, std::less<>> values;
};

Store& store() {
    // Allocated once and never deleted, so the store is still usable during static destruction.
    static Store* s = new Store;
    return *s;
}

}  // namespace

void setValue(std::string_view key, platform::cf::Value value) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.values.insert_or_assign(std::string(key), std::move(value));
}

std::optional<platform::cf::Value> copyValue(std::string_view key) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    const auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    return it->second;
}

void removeValue(std::string_view key) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (const auto it = s.values.find(key); it != s.values.end()) s.values.erase(it);
}

void clear() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.values.clear();
}

}  // namespace platform::app::preferences
