// A MIDI client of the framework, told on the main loop when the MIDI setup changes, and a
// destination that is either an endpoint or a callback.
//
// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/midi/midi.h"
#include "platform/runloop/runloop.h"

class XMIDIClient {
public:
    // Throws the status (as a long) when the client cannot be made.
    explicit XMIDIClient(const std::string& name);
    virtual ~XMIDIClient();
    XMIDIClient(const XMIDIClient&) = delete;
    XMIDIClient& operator=(const XMIDIClient&) = delete;

    // Endpoints came or went.
    virtual void MIDIWorldChanged() {}

    platform::midi::ClientRef GetClient() const { return mClient; }

    // Where the MIDI event after the one at `event` starts in the packet's data; never past the
    // end, and the end for a pointer outside the data.
    static const std::uint8_t* NextMIDIEvent(const platform::midi::Packet& packet,
                                             const std::uint8_t* event);

private:
    static void NotifyProc(XMIDIClient* client);

    platform::midi::ClientRef mClient = 0;
    // The notification comes on the MIDI thread and is handed to the main loop through here.
    std::unique_ptr<platform::runloop::Mailbox> mMailbox;
};

class XMIDIDestination {
public:
    using Callback = void (*)(const platform::midi::PacketList& packets, void* context);
    static constexpr std::size_t kNameLength = 64;

    XMIDIDestination() = default;

    // The endpoint, with its name (Mac Roman, at most 63 bytes).
    void Set(platform::midi::EndpointRef endpoint);
    // A callback instead of an endpoint.
    void Set(Callback callback, void* context);
    // Hands the packets to the callback, or sends each one to the endpoint.
    void SendPacketList(const platform::midi::PacketList& packets,
                        platform::midi::PortRef outputPort);

    bool HasCallback() const { return mHasCallback; }
    platform::midi::EndpointRef GetEndpoint() const { return mEndpoint; }
    const char* GetName() const { return mName; }

private:
    void Clear();

    bool mHasCallback = false;
    platform::midi::EndpointRef mEndpoint = 0;
    Callback mCallback = nullptr;
    void* mContext = nullptr;
    char mName[kNameLength] = {};
};
