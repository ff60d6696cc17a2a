// What one VST wrapper of an editor Audio Unit is, as data: its identity, its parameters and how
// each travels to and from the Audio Unit, the order of the read-back, its factory programs and
// the Audio Unit it wraps. APelko and ATarno differ here, and in a few small overrides.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/vst/aeffect.h"

// How a VST parameter travels. Every value on the host's side is 0..1, as the interface requires;
// the Audio Unit's value is that times the parameter's top value.
enum class WrapperParamKind {
    indexed,     // a list position (routing, type): sent rounded to a whole position
    continuous,  // a knob: sent as the exact product
    tap,         // a tempo: only exactly 1.0 sends, and then one tap; read back as the tempo,
                 // always below 1.0 (a host replaying what it recorded must not tap)
    toggle,      // a switch: 0 or 1
};

struct WrapperParam {
    const char* name;
    std::uint32_t auId;  // the Audio Unit parameter it stands for (plain index, global scope)
    WrapperParamKind kind;
    float auMax;     // the Audio Unit's value for the host's 1.0
    bool readBack;   // copied back from the Audio Unit in the full update
    bool announced;  // the host is told when the unit changes it
};

struct WrapperFactoryProgram {
    const char* name;
    std::vector<float> values;  // host values (0..1), one per parameter
};

struct WrapperSettings {
    platform::vst::VstInt32 uniqueID;
    const char* effectName;
    const char* vendorString;
    const char* productString;
    platform::vst::VstInt32 vendorVersion;
    std::span<const WrapperParam> params;
    // VST indexes in the order the full update reads them.
    std::span<const int> readBackOrder;
    std::span<const WrapperFactoryProgram> factoryPrograms;
    // The wrapped editor Audio Unit.
    std::uint32_t editorSubType;
    std::uint32_t editorManufacturer;
    // VST indexes with a role.
    int routingIndex;
    int typeIndex[2];   // engine 1 and engine 2 types
    int tempoIndex[2];  // the tap parameters
    // The preset menu's entry while the unit is busy with another editor.
    const char* busyEntry;
    // The class name the trace lines carry ("APelko", "ATarno").
    const char* className;
    // A trace line on entry to the host's calls and the poll's steps (ATarno's diagnostics).
    bool traceCalls;
};

// The parameter index the editor's preset menu sends (not published to the host); its value is a
// combined preset index.
inline constexpr int kPresetMenuTag = -3;
inline constexpr int kNumWrapperPrograms = 11;
