// The endpoints of the system's MIDI as the neutral interface shows them (internal to
// platform/midi): a reference for each port the system lists, kept while the port stays listed,
// and the name shown for it.
//
// Port names come from other programs and devices: any bytes, any length. The name shown is
// UTF-8 with every invalid byte and control character replaced by U+FFFD, cut to
// kMaxEndpointNameBytes; the system's own name stays the key that opens the port.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/midi/midi.h"
#include "platform/midi/system_probe.h"
#include "platform/midi/system_rtmidi.h"

namespace platform::midi::system {

inline constexpr std::size_t kMaxEndpointNameBytes = 255;

// Why a name was changed for display (nothing when it was shown as it came).
enum class NameRepair { none, invalidBytes, controlCharacters, tooLong };

struct DisplayName {
    std::string text;
    NameRepair repair = NameRepair::none;  // the first reason, when there were several
};

// The name shown for a port the system lists as `systemName`: without ALSA's trailing client
// and port numbers, then repaired as above.
DisplayName displayName(Api api, std::string_view systemName);
// Any text from the system as shown: repaired as above.
DisplayName displayText(std::string_view text);

struct SystemEndpoint {
    EndpointRef ref = 0;
    bool isSource = false;
    std::string systemName;  // as the system lists it: what opens the port
    // The name shown ("client:port"); as the model, the port's own name, which is what a bridge
    // between two MIDI systems (a JACK client for ALSA's ports) keeps of the device's name. The
    // system knows no maker.
    EndpointInfo info;
};

// Not thread-safe: the backend locks around it.
class EndpointDirectory {
public:
    using NewRef = std::function<EndpointRef()>;
    EndpointDirectory(Api api, NewRef newRef) : mApi(api), mNewRef(std::move(newRef)) {}

    // Takes a new listing of the sources (or destinations), in the system's order. A port listed
    // before keeps its reference; a port no longer listed is away, and when a port is listed
    // again under its system name (the same client and port names) it is that endpoint again,
    // with its old reference. True when the list differs from the previous one.
    bool update(bool sources, const std::vector<ListedPort>& ports);

    std::size_t count(bool sources) const { return order(sources).size(); }
    EndpointRef at(bool sources, std::size_t index) const;
    // An endpoint of the latest listings; nothing for one that has gone.
    const SystemEndpoint* find(EndpointRef ref) const;

private:
    const std::vector<EndpointRef>& order(bool sources) const {
        return sources ? mSourceOrder : mDestinationOrder;
    }

    Api mApi;
    NewRef mNewRef;
    std::map<EndpointRef, SystemEndpoint> mEndpoints;
    // Endpoints that went away, in the order they went: one comes back under its system name.
    std::vector<SystemEndpoint> mGone;
    std::vector<EndpointRef> mSourceOrder;
    std::vector<EndpointRef> mDestinationOrder;
};

}  // namespace platform::midi::system
