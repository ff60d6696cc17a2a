// The editor's connection to one hardware unit: counts the MIDI endpoints of units of its model,
// connects the n-th matching source, keeps the n-th matching destination for sending, hands every
// received packet to the protocol layer and sends complete System Exclusive frames asynchronously.
//
// Each port object has its own client, ports and destination, so two editors in one process never
// dispose or send through each other's MIDI objects.
//
// Threads: the read callback runs on the MIDI thread; it only copies the packet list and posts it
// to the main loop, where ProcessMIDIPacket and everything after it run, in arrival order. Packets
// still queued when the port disconnects or goes away are dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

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
    // 1-based position among the matching units; -1 means "not chosen yet".
    void SetMIDIPortPosition(int position) { mPosition = position; }
    int GetMIDIPortPosition() const { return mPosition; }
    int GetDeviceCount() const { return mDeviceCount; }
    // Connects the chosen unit's source and destination; true once a destination was found.
    bool InitMIDI();
    bool IsDeviceConnected() const { return mConnected; }
    void SetMIDIEnableFlag(bool enable) { mMIDIEnableFlag = enable; }
    bool GetMIDIEnableFlag() const { return mMIDIEnableFlag; }
    // Sends one complete frame without waiting; the bytes are copied, the caller keeps its own.
    // Frames go out in order, a bounded number at a time (send_window.h); `parameterKey`
    // non-zero: the frame sets that parameter and replaces one of the same key still waiting.
    void Send_Sysex(const unsigned char* bytes, int length, std::uint64_t parameterKey = 0);
    const SendWindow& GetSendWindow() const { return mSendWindow; }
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
    // A frame that did not go out whole.
    static void MyMIDICompletionProc(std::uint32_t bytesToSend, platform::midi::Status status);

    int mMIDIPortNumber = 0;
    int mPosition = 1;
    int mDeviceCount = 0;
    bool mConnected = false;
    bool mMIDIEnableFlag = false;
    XDeviceMsgVanta* mMsgHandler = nullptr;

    std::string mNamePrefix;
    std::string mClientName;
    platform::midi::ClientRef mMIDIClient = 0;
    platform::midi::PortRef mMIDIInputPort = 0;
    platform::midi::PortRef mMIDIOutPort = 0;
    platform::midi::EndpointRef mMIDIDest = 0;

    // Received packet lists reach the main loop through here; a new one per connection, closed
    // when the port disconnects or goes.
    std::unique_ptr<platform::runloop::Mailbox> mMailbox;
    SendWindow mSendWindow{&XMidiPortVanta::MyMIDICompletionProc};
};
