// The editor's connection to one hardware unit: counts the MIDI endpoints of units of its model,
// connects the n-th matching source, keeps the n-th matching destination for sending, hands every
// received packet to the protocol layer and sends complete System Exclusive frames asynchronously.
//
// Each port object has its own client, ports and destination, so two editors in one process never
// dispose or send through each other's MIDI objects.
//
// A unit whose endpoints go away and come back is the same unit (the MIDI layer gives them their
// old references): the port notices both, and a port without a unit notices one that appears.
//
// Threads: the read callback runs on the MIDI thread; it only copies the packet list and posts it
// to the main loop, where ProcessMIDIPacket and everything after it run, in arrival order. Packets
// still queued when the port disconnects or goes away are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "device/protocol/XDeviceMsgIDs.h"
#include "device/protocol/send_window.h"
#include "platform/midi/midi.h"
#include "platform/runloop/runloop.h"

class XDeviceMsgVanta;

class XMidiPortVanta {
public:
    // `namePrefix`: what an endpoint's name or model must start with ("Norvane Pelko").
    explicit XMidiPortVanta(std::string namePrefix = PelkoNamePrefix);
    ~XMidiPortVanta();
    XMidiPortVanta(const XMidiPortVanta&) = delete;
    XMidiPortVanta& operator=(const XMidiPortVanta&) = delete;

    void SetMsgHandler(XDeviceMsgVanta* handler) { mMsgHandler = handler; }
    // Counts (and stores) the sources whose name or model starts with the prefix.
    int CountDevices();
    // Whether the count says what the MIDI system has: false while the system's endpoints were
    // not read yet (a plug-in's host never waits for them; they come as a change).
    bool DevicesListed() const { return platform::midi::endpointsListed(); }
    // 1-based position among the matching units; -1 means "not chosen yet".
    void SetMIDIPortPosition(int position) { mPosition = position; }
    int GetMIDIPortPosition() const { return mPosition; }
    int GetDeviceCount() const { return mDeviceCount; }
    // Connects the chosen unit's source and destination; true once a destination was found.
    bool InitMIDI();
    bool IsDeviceConnected() const { return mConnected; }
    // The connected unit's destination (0 while none was found).
    platform::midi::EndpointRef GetDestination() const { return mMIDIDest; }
    // The source of the unit the port drives, connected or lost and waited for (0: none).
    platform::midi::EndpointRef GetSource() const { return mConnected || mLost ? mMIDISource : 0; }
    // The sources of the units present, in the order their positions count.
    std::vector<platform::midi::EndpointRef> UnitSources() const;
    void SetMIDIEnableFlag(bool enable) { mMIDIEnableFlag = enable; }
    bool GetMIDIEnableFlag() const { return mMIDIEnableFlag; }
    // Sends one complete frame without waiting; the bytes are copied, the caller keeps its own.
    // Frames go out in order, a bounded number at a time (send_window.h); `parameterKey`
    // non-zero: the frame sets that parameter and replaces one of the same key still waiting.
    void Send_Sysex(const unsigned char* bytes, int length, std::uint64_t parameterKey = 0);
    const SendWindow& GetSendWindow() const { return mSendWindow; }
    // Sends bytes (one frame or many) without waiting, and tells `done` on the main loop how the
    // send ended: ok once the last frame has gone out, or why not. Nothing goes out, `done` is
    // never told and the answer is notConnected while no unit is connected or MIDI is off.
    using SendDone = std::function<void(platform::midi::Status status)>;
    platform::midi::Status Send_SysexAndReport(std::span<const std::uint8_t> bytes, SendDone done);

    // What became of the unit's endpoints (FollowEndpoints).
    enum class EndpointChange {
        none,
        lost,   // the connected unit's endpoints went away
        back,   // the lost unit's endpoints are there again
        found,  // a port that had no unit connected one (the unit appeared)
    };
    // Whether the MIDI system said endpoints came or went since the last call (cleared as read).
    bool TakeEndpointsChanged();
    // Asks for a look at the endpoints as if the MIDI system had said they changed (a send found
    // its destination gone).
    void NoteEndpointsChanged() { mEndpointsChanged = true; }
    // Looks at the endpoints: a connected unit whose source or destination is gone is lost (no
    // longer connected, nothing is sent); a lost unit whose endpoints are back is connected again
    // (its source is heard again by itself); a port with a position and no unit connects one that
    // is there now.
    EndpointChange FollowEndpoints();
    bool IsDeviceLost() const { return mLost; }
    // Whether the unit now at the 1-based `position` among the units present is the one this port
    // is connected to (or lost and waiting for).
    bool DrivesUnitAt(int position) const;
    // The unit at the endpoints turned out to be another (it answered as another model or mode):
    // nothing more is sent to it, and it counts as back only when its endpoints come again.
    void UnitNotOurs();
    // One received packet (main loop): passed on while enabled and a handler is registered.
    void ProcessMIDIPacket(const platform::midi::Packet& packet);
    void Disconnect();

    const std::string& GetNamePrefix() const { return mNamePrefix; }
    const std::string& GetClientName() const { return mClientName; }

protected:
    // A model's own port: its prefix and the name of its MIDI client.
    XMidiPortVanta(std::string namePrefix, std::string clientName);

private:
    // Disposes the client (and with it the ports and the source connection) and drops the
    // packets still on their way to the main loop.
    platform::midi::Status ReleaseMIDIObjects();

    static void MyMIDIReadProc(const platform::midi::PacketList& packets, void* readRefCon,
                               void* connRefCon);
    // The MIDI system's word that endpoints came or went (MIDI thread).
    void EndpointsChangedProc();
    // A frame that did not go out whole.
    static void MyMIDICompletionProc(std::uint32_t bytesToSend, platform::midi::Status status);

    int mMIDIPortNumber = 0;
    int mPosition = 1;
    int mDeviceCount = 0;
    bool mConnected = false;
    bool mLost = false;  // connected once, and the unit's endpoints went away
    bool mEndpointsChanged = false;
    bool mMIDIEnableFlag = false;
    XDeviceMsgVanta* mMsgHandler = nullptr;

    std::string mNamePrefix;
    std::string mClientName;
    platform::midi::ClientRef mMIDIClient = 0;
    platform::midi::PortRef mMIDIInputPort = 0;
    platform::midi::PortRef mMIDIOutPort = 0;
    platform::midi::EndpointRef mMIDIDest = 0;
    platform::midi::EndpointRef mMIDISource = 0;

    // Received packet lists reach the main loop through here; a new one per connection, closed
    // when the port disconnects or goes.
    std::unique_ptr<platform::runloop::Mailbox> mMailbox;
    // The word that endpoints changed and the outcomes of sends reach the main loop through here,
    // for the port's whole life (a send may end after the unit was disconnected).
    std::shared_ptr<platform::runloop::Mailbox> mPortMailbox;
    // A client of its own that hears of endpoints coming and going, also before any connection.
    platform::midi::ClientRef mWatchClient = 0;
    SendWindow mSendWindow{&XMidiPortVanta::MyMIDICompletionProc};
};
