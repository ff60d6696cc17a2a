// QV-Edit's own MIDI object: counts the attached units of each model from the names of the MIDI
// sources, once, and asks the Vanta units one after the other which mode they run in (a Vanta
// unit offers one editor per mode, and two toolbar items in Dual Stereo mode). Tarno and Pelko
// units are only counted. Once every Vanta unit has answered (or been given up), the host closes
// it and it ignores all MIDI input.
//
// Threads: the read callback runs on the MIDI thread and only posts the packets to the main loop
// (through a mailbox, so nothing runs after the object goes); reassembly, the replies, the
// who-am-I state and the entries are all touched on the main loop.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boundary/unit_identity.h"
#include "platform/midi/midi.h"
#include "platform/runloop/clock.h"
#include "platform/runloop/runloop.h"

namespace qel {
class CZizez7RxSysexMsg;
}

// The who-am-I exchange.
enum : int {
    kWAIState_NeedsToStart = 0,
    kWAIState_WaitingFor_WhoAmI = 1,
    kWAIState_Recieved_WhoAmI = 2,
};

class XMidiPortDOVidi {
public:
    // An endpoint of a unit (of any model) as the MIDI system lists it.
    struct UnitEndpoint {
        platform::midi::EndpointRef ref = 0;
        bool source = false;
        std::optional<std::string> name;
        std::optional<std::string> model;
        bool operator==(const UnitEndpoint&) const = default;
    };
    // The units' endpoints listed now, sources first, in the system's order. Units came or went
    // when it changed; endpoints of anything else (QV-Edit's own ports among them) never change it.
    static std::vector<UnitEndpoint> ListUnitEndpoints();

    // Vanta units whose mode is asked; more are counted but get no entry.
    static constexpr int kMaxVantaEntries = 100;
    // A unit that has not answered who-am-I after this long is given up.
    static constexpr platform::runloop::Duration kWhoAmIReplyTimeout = std::chrono::seconds(3);
    static constexpr int kMIDIBufferSize = 3100;
    // Longest frame kept; the bytes of a longer one are dropped.
    static constexpr int kMaxFrameLength = 3000;
    // Frames this short (or shorter) carry no message.
    static constexpr int kMinFrameLength = 8;
    static constexpr int kNameLength = 200;

    XMidiPortDOVidi();
    ~XMidiPortDOVidi();
    XMidiPortDOVidi(const XMidiPortDOVidi&) = delete;
    XMidiPortDOVidi& operator=(const XMidiPortDOVidi&) = delete;

    int getNumberOfDevicesTotal() const { return mNumTotal; }
    int GetNumberOfTarno() const { return mNumTarno; }
    int GetNumberOfPelko() const { return mNumPelko; }
    int GetNumberOfVanta() const { return mNumVanta; }

    // One step of the identification, once per timer tick; true once every Vanta unit has
    // answered or been given up (at once when there is none).
    bool GetMIDIReadyFlag();
    // The product ID of Vanta unit i's answer, which names its mode (VantaModeOfProduct); 0
    // when it has none (not asked, given up, i out of range).
    int GetVantaDeviceType(int i) const;
    // The name from unit i's answer; nothing when its answer had none or i is out of range.
    std::optional<std::string> GetVantaDeviceName(int i) const;
    // From now on every packet is dropped.
    void PrepareToClose();
    bool IsClosing() const { return mClosing != 0; }

    // Kept without callers: the wait flag nothing sets and a disconnect of the source.
    bool WaitFor_WhoAmI() const { return mWaitFlag; }
    void DisconnectCurrentDevice();

    int GetWhoAmIState() const { return mWhoAmIState; }
    int GetWhoAmIIndex() const { return mWhoAmIIndex; }

private:
    struct VantaEntry {
        int mode = 0;
        std::optional<std::string> name;
        std::array<std::uint8_t, 16> data{};
    };

    void CountDevices();
    void InitMIDI_HostPorts();
    // Vanta units that get an entry: the count, at most kMaxVantaEntries.
    int AskedVantaCount() const;
    void GetVantaTypeFromDevice(int i);
    void ConnectToVanta(int i);
    void Send_RequestWhoAmI();
    void SendSysex(const unsigned char* bytes, int length);

    static void MyMIDIReadProc(const platform::midi::PacketList& packets, void* readRefCon,
                               void* connRefCon);
    void ProcessMIDIPacket(const platform::midi::Packet& packet);
    void ProcessNewMessage(qel::CZizez7RxSysexMsg& msg);
    void ProcessRecieveWHOAMI(qel::CZizez7RxSysexMsg& msg);

    int mClosing = 0;
    platform::midi::PortRef mOutPort = 0;
    platform::midi::EndpointRef mDest = 0;
    platform::midi::PortRef mInPort = 0;
    platform::midi::EndpointRef mSource = 0;
    platform::midi::ClientRef mClient = 0;

    int mNumTarno = 0;
    int mNumPelko = 0;
    int mNumVanta = 0;
    int mNumTotal = 0;

    std::array<VantaEntry, kMaxVantaEntries> mEntries{};

    bool mSendEnabled = false;
    bool mConnected = false;
    unsigned char mManufacturerID;
    unsigned char mFamilyID;
    bool mWaitFlag = false;

    unsigned char mMessageBuffer[kMIDIBufferSize] = {};
    int mMessageLen = 0;

    int mWhoAmIIndex = 0;
    bool mReadyFlag = false;
    int mWhoAmIState = kWAIState_NeedsToStart;
    platform::runloop::Duration mAskedAt{0};

    // Packets reach the main loop through here; closed when the object goes.
    std::unique_ptr<platform::runloop::Mailbox> mMailbox;
};
