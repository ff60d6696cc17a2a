// The application's preferences: values by key for the running program. They are kept in
// memory for the process's life and never written to disk (the system reads no preference
// files); a program that wants them kept stores them elsewhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/cf/value.h"

namespace platform::app::preferences {

void setValue(std::string_view key, platform::cf::Value value);
// A copy of the stored value, or nothing.
std::optional<platform::cf::Value> copyValue(std::string_view key);
void removeValue(std::string_view key);
// Forgets every value (tests).
void clear();

}  // namespace platform::app::preferences
