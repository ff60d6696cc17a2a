// The Audio Unit parameters the editor publishes to hosts (IDs 65000 + index).
//
// AudioUnitParameterInfo is the record a host reads for each parameter; it lives here until the
// Audio Unit stand-in takes it over.
#pragma once

#include <array>
#include <cstdint>

enum AudioUnitParameterUnit : std::uint32_t {
    kAudioUnitParameterUnit_Generic = 0,
    kAudioUnitParameterUnit_Indexed = 1,
};

enum : std::uint32_t {
    kAudioUnitParameterFlag_HasCFNameString = 1u << 27,
    kAudioUnitParameterFlag_IsReadable = 1u << 30,
    kAudioUnitParameterFlag_IsWritable = 1u << 31,
};

struct AudioUnitParameterInfo {
    char name[52];         // long name, ASCII
    const char* unitName;  // null: no unit text
    std::uint32_t clumpID;
    const char* cfNameString;  // short name hosts show
    AudioUnitParameterUnit unit;
    float minValue;
    float maxValue;
    float defaultValue;
    std::uint32_t flags;
};

// Hosts see Audio Unit parameter `index` under the ID kPublishedParamIDBase + index.
constexpr std::uint32_t kPublishedParamIDBase = 65000;

constexpr int s_NumParameters = 34;
extern const std::array<AudioUnitParameterInfo, s_NumParameters> s_AUParamInfoArray;
