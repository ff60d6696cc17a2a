// The application's preferences as the framework reaches them: keys given as Mac Roman C
// strings. Values live for the process (nothing is written to disk).
//
// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/cf/value.h"

// Stores a 32-bit number.
void SetAppPref(const char* key, long value);
void SetAppPref(const char* key, const platform::cf::Value& value);
// Stores the bytes as data.
void SetAppPref(const char* key, const std::vector<std::uint8_t>& bytes);
void SetAppPref(const char* key, const char* text);

// A copy of the stored value, or nothing.
std::optional<platform::cf::Value> GetAppPrefPList(const char* key);
// The bytes of a stored data value; nothing for any other kind or none.
std::optional<std::vector<std::uint8_t>> GetAppPrefHandle(const char* key);
// True (and `value` set) when the stored value is a number.
bool GetAppPrefInt(const char* key, long& value);
