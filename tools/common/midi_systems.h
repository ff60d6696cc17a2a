// The MIDI systems a tool's --midi option takes, by the platform's names of its backends
// (platform::midi::backendName), and "auto", the platform's own pick: a backend the platform adds
// is taken and listed without a change here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/midi/midi.h"

namespace cmdline {

// What --midi takes besides the backends' names.
inline constexpr std::string_view kAutoMidiSystem = "auto";

// Which backends a tool takes: every one, or only those of the system's MIDI (a tool whose ports
// other programs use: the virtual bus leads nowhere outside its process).
enum class MidiBackends { every, systemOnly };

// The backends `which` takes, in the platform's order.
inline std::vector<platform::midi::BackendKind> midiBackends(MidiBackends which) {
    std::vector<platform::midi::BackendKind> kinds;
    for (const platform::midi::BackendKind kind : platform::midi::backendKinds())
        if (which == MidiBackends::every || kind != platform::midi::BackendKind::virtualBus)
            kinds.push_back(kind);
    return kinds;
}

// The backend of that name among `which`; nothing for any other name ("auto" included).
inline std::optional<platform::midi::BackendKind> midiBackendNamed(std::string_view name,
                                                                   MidiBackends which) {
    for (const platform::midi::BackendKind kind : midiBackends(which))
        if (name == platform::midi::backendName(kind)) return kind;
    return std::nullopt;
}

// Whether --midi takes `name`: a backend's among `which`, or "auto".
inline bool takesMidiSystem(std::string_view name, MidiBackends which) {
    return name == kAutoMidiSystem || midiBackendNamed(name, which);
}

// What --midi takes, for the usage and the errors: "virtual, alsa, jack or auto".
inline std::string midiSystemNames(MidiBackends which) {
    std::string names;
    for (const platform::midi::BackendKind kind : midiBackends(which))
        names += platform::midi::backendName(kind) + std::string(", ");
    if (!names.empty()) names.resize(names.size() - 2);
    return names + " or " + std::string(kAutoMidiSystem);
}

}  // namespace cmdline
