// The vocabulary of the Audio Unit stand-in: status codes, four-character codes, component
// descriptions, scopes, standard property ids, parameter records and presets.
//
// Property data crosses the boundary as in the original interface: an id, a scope, an element, a
// data pointer and a byte size. A property that carries an object passes a pointer to it (8 bytes
// here): a text property passes `std::string*` to a caller-owned string the unit fills; a name
// array comes back as a new `std::vector<std::string>*` the caller owns and deletes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/four_char_code.h"

namespace platform::au {

using OSStatus = std::int32_t;
using PropertyId = std::uint32_t;
using Scope = std::uint32_t;
using Element = std::uint32_t;
using ParameterId = std::uint32_t;
using ParameterValue = float;

inline constexpr OSStatus noErr = 0;
// The two codes the system itself names.
inline constexpr OSStatus kAudioUnitErr_InvalidPropertyValue = -10851;
inline constexpr OSStatus kAudioUnitErr_InvalidProperty = -10879;
// Our own names for the base's other answers.
inline constexpr OSStatus errInvalidParameter = -10878;
inline constexpr OSStatus errInvalidScope = -10866;
inline constexpr OSStatus errInvalidElement = -10877;
inline constexpr OSStatus errPropertyNotWritable = -10865;
inline constexpr OSStatus errInvalidArgument = -50;
inline constexpr OSStatus errOutOfMemory = -108;
inline constexpr OSStatus errUnknown = -1;
inline constexpr OSStatus errComponentNotFound = -2003;
inline constexpr OSStatus errBadComponentInstance = -2005;
inline constexpr OSStatus errBadComponentSelector = -2006;
inline constexpr OSStatus errComponentLoad = -2010;  // the library or its entry is missing

// Scopes.
inline constexpr Scope kScopeGlobal = 0;
inline constexpr Scope kScopeInput = 1;
inline constexpr Scope kScopeOutput = 2;

// Four-character codes are platform/four_char_code.h's ("aufx"_4cc, fourCharCodeChars, ...).

// Component kinds.
inline constexpr std::uint32_t kTypeEffect = "aufx"_4cc;
inline constexpr std::uint32_t kTypeMusicEffect = "aumf"_4cc;
inline constexpr std::uint32_t kTypeView = "auvw"_4cc;

// Five 32-bit words, 20 bytes, as the view list property (18) carries them.
struct ComponentDescription {
    std::uint32_t componentType = 0;
    std::uint32_t componentSubType = 0;
    std::uint32_t componentManufacturer = 0;
    std::uint32_t componentFlags = 0;
    std::uint32_t componentFlagsMask = 0;

    friend bool operator==(const ComponentDescription&, const ComponentDescription&) = default;
};
static_assert(sizeof(ComponentDescription) == 20);

// True when `description` matches `pattern`; a zero type, subtype or manufacturer in the pattern
// matches anything, and the flags are compared under the pattern's mask.
bool matches(const ComponentDescription& pattern, const ComponentDescription& description);
// "aufx PkoD Nrvn"
std::string describe(const ComponentDescription& description);

// Standard properties the base serves.
namespace property {
inline constexpr PropertyId classInfo = 0;      // saved state: cf::Dictionary* (in/out)
inline constexpr PropertyId parameterList = 3;  // ParameterId[count]
inline constexpr PropertyId parameterInfo = 4;  // ParameterInfo (element = parameter id)
inline constexpr PropertyId latency = 12;       // double, seconds
inline constexpr PropertyId parameterValueStrings =
    16;                                           // new std::vector<std::string>* (element = id)
inline constexpr PropertyId viewList = 18;        // ComponentDescription[count]
inline constexpr PropertyId factoryPresets = 24;  // new std::vector<Preset>*
inline constexpr PropertyId presentPreset = 36;   // Preset* (in/out)
}  // namespace property

// Parameter records (hosts read them through property::parameterInfo).
enum class ParameterUnit : std::uint32_t { generic = 0, indexed = 1 };
namespace parameterFlag {
inline constexpr std::uint32_t hasNameString = 1u << 27;
inline constexpr std::uint32_t isReadable = 1u << 30;
inline constexpr std::uint32_t isWritable = 1u << 31;
}  // namespace parameterFlag

struct ParameterInfo {
    std::string name;      // long name
    std::string unitName;  // empty: no unit text
    std::uint32_t clumpID = 0;
    std::string cfNameString;  // short name hosts show
    ParameterUnit unit = ParameterUnit::generic;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float defaultValue = 0.0f;
    std::uint32_t flags = 0;
};

// A preset: a number (factory presets count from 0) and a name.
struct Preset {
    std::int32_t presetNumber = -1;
    std::string presetName;
};

}  // namespace platform::au
