/*
 * Finds the attached units by the name or model prefix of their MIDI endpoints, and learns each
 * Vanta unit's mode through a who-am-I SysEx exchange. The constructor counts the sources for each
 * model, then creates the client and its ports. Repeated GetMIDIReadyFlag calls then connect to
 * one Vanta unit at a time, send the request, and wait for the reply or the timeout. Packets are
 * posted from the MIDI thread to the main loop, where ProcessMIDIPacket rebuilds SysEx frames
 * across packets and hands complete replies to ProcessRecieveWHOAMI. That method fills the unit's
 * entry and sets the state that the next GetMIDIReadyFlag call reads before it asks the next unit.
 */
#include "host/XMidiPortDOVidi.h"

#include <exception>
#include <span>

#include "boundary/unit_identity.h"
#include "platform/trace/trace.h"
#include "sysex/QelSysex.h"

namespace midi = platform::midi;
namespace runloop = platform::runloop;

namespace {

constexpr const char* kClientName = "DOVidi";
constexpr const char* kInputPortName = "DOVidi Input port";
constexpr const char* kOutputPortName = "DOVidi Output port";

// Bytes 0xF8 and above are MIDI real-time status bytes, which can be interleaved anywhere, even
// inside a SysEx frame.
constexpr unsigned char kFirstRealTime = 0xF8;

bool StartsWith(const std::optional<std::string>& text, const char* prefix) {
    // rfind starting at 0 can only match at position 0, so this is a prefix test; an absent
    // property never matches.
    return text && text->rfind(prefix, 0) == 0;
}

// A unit's endpoint of a model: its name or its model begins with the model's prefix.
bool IsUnitOf(midi::EndpointRef endpoint, const char* prefix) {
    return StartsWith(midi::stringProperty(endpoint, midi::Property::name), prefix) ||
           StartsWith(midi::stringProperty(endpoint, midi::Property::model), prefix);
}

bool IsUnit(midi::EndpointRef endpoint) {
    for (const char* prefix : {VantaNamePrefix, TarnoNamePrefix, PelkoNamePrefix})
        if (IsUnitOf(endpoint, prefix)) return true;
    return false;
}

}  // namespace

std::vector<XMidiPortDOVidi::UnitEndpoint> XMidiPortDOVidi::ListUnitEndpoints() {
    std::vector<UnitEndpoint> units;
    // Two passes, so all unit sources come before any unit destination, each group in the system's
    // order.
    for (const bool sources : {true, false}) {
        const std::size_t n = sources ? midi::numberOfSources() : midi::numberOfDestinations();
        for (std::size_t i = 0; i < n; ++i) {
            const midi::EndpointRef e = sources ? midi::sourceAt(i) : midi::destinationAt(i);
            if (!IsUnit(e)) continue;
            units.push_back({e, sources, midi::stringProperty(e, midi::Property::name),
                             midi::stringProperty(e, midi::Property::model)});
        }
    }
    return units;
}

XMidiPortDOVidi::XMidiPortDOVidi() : mManufacturerID(kQelManufacturerID), mFamilyID(kQelFamilyID) {
    CountDevices();
    mSendEnabled = true;
    InitMIDI_HostPorts();
}

XMidiPortDOVidi::~XMidiPortDOVidi() {
    // The read callback names this object: the client (with its ports) goes first, and what the
    // MIDI thread already posted is dropped with the mailbox.
    if (mClient != 0) midi::disposeClient(mClient);
    mMailbox.reset();
}

void XMidiPortDOVidi::CountDevices() {
    mNumTarno = mNumPelko = mNumVanta = 0;
    const std::size_t sources = midi::numberOfSources();
    for (std::size_t i = 0; i < sources; ++i) {
        const midi::EndpointRef source = midi::sourceAt(i);
        // The else-if chain counts a source once, under the first prefix it matches in the order
        // Vanta, Tarno, Pelko; destinations are not counted.
        if (IsUnitOf(source, VantaNamePrefix))
            ++mNumVanta;
        else if (IsUnitOf(source, TarnoNamePrefix))
            ++mNumTarno;
        else if (IsUnitOf(source, PelkoNamePrefix))
            ++mNumPelko;
    }
    mNumTotal = mNumTarno + mNumPelko + mNumVanta;
    platform::trace("XMidiPortDOVidi::CountDevices   Tarno %d  Pelko %d  Vanta %d \n", mNumTarno,
                    mNumPelko, mNumVanta);
}

void XMidiPortDOVidi::InitMIDI_HostPorts() {
    // The mailbox is made before the input port whose callback posts into it; `this` goes to the
    // port as the refcon that MyMIDIReadProc casts back.
    mMailbox = std::make_unique<runloop::Mailbox>();
    midi::createClient(kClientName, {}, &mClient);
    midi::createInputPort(mClient, kInputPortName, &XMidiPortDOVidi::MyMIDIReadProc, this,
                          &mInPort);
    midi::createOutputPort(mClient, kOutputPortName, &mOutPort);
}

int XMidiPortDOVidi::AskedVantaCount() const {
    // Caps the asked units at the entry array: with 120 Vanta sources only units 0 to 99 are asked
    // and stored.
    return std::min(mNumVanta, kMaxVantaEntries);
}

// A step machine driven by repeated calls. With two Vanta units, the first call finds
// NeedsToStart, asks unit 0 and answers false. After its reply sets Received, the next call moves
// to index 1 and asks unit 1. After that reply the index becomes 2, which is not below 2, so the
// flag is set. With no Vanta unit, 0 < 0 fails and the first call answers true.
bool XMidiPortDOVidi::GetMIDIReadyFlag() {
    if (mReadyFlag) return true;
    const int asked = AskedVantaCount();
    if (mWhoAmIIndex < asked) {
        if (mWhoAmIState == kWAIState_WaitingFor_WhoAmI) {
            // A unit that never answers must not keep every other unit from being used.
            if (runloop::now() - mAskedAt < kWhoAmIReplyTimeout) return false;
            platform::trace(
                "ERROR XMidiPortDOVidi::GetMIDIReadyFlag   Vanta unit %d did not "
                "answer who-am-I; going on without it \n",
                mWhoAmIIndex);
            // Treated as answered so the branch below moves on; the unit's entry keeps mode 0.
            mWhoAmIState = kWAIState_Recieved_WhoAmI;
        }
        if (mWhoAmIState == kWAIState_Recieved_WhoAmI) {
            ++mWhoAmIIndex;
            if (mWhoAmIIndex < asked) {
                GetVantaTypeFromDevice(mWhoAmIIndex);
                return false;
            }
        } else {
            mWhoAmIIndex = 0;
            GetVantaTypeFromDevice(0);
            return false;
        }
    }
    // Cached, so later calls answer true without touching the exchange.
    mReadyFlag = true;
    return true;
}

int XMidiPortDOVidi::GetVantaDeviceType(int i) const {
    if (i < 0 || i >= AskedVantaCount()) return 0;
    return mEntries[static_cast<std::size_t>(i)].mode;
}

std::optional<std::string> XMidiPortDOVidi::GetVantaDeviceName(int i) const {
    if (i < 0 || i >= AskedVantaCount()) return std::nullopt;
    return mEntries[static_cast<std::size_t>(i)].name;
}

void XMidiPortDOVidi::PrepareToClose() {
    mClosing = 1;
}

void XMidiPortDOVidi::DisconnectCurrentDevice() {
    if (mSource != 0) midi::disconnectSource(mInPort, mSource);
    mSource = 0;
}

void XMidiPortDOVidi::GetVantaTypeFromDevice(int i) {
    ConnectToVanta(i);
    // Set before the request leaves, so the answer can never be overwritten by the wait.
    mWhoAmIState = kWAIState_WaitingFor_WhoAmI;
    // The timeout in GetMIDIReadyFlag counts from here.
    mAskedAt = runloop::now();
    Send_RequestWhoAmI();
}

// Pairs the i-th Vanta source with the i-th Vanta destination. When no i-th destination exists,
// mDest stays 0 and SendSysex sends nothing, so that unit is passed over only after the timeout.
void XMidiPortDOVidi::ConnectToVanta(int i) {
    if (mConnected) {
        if (mSource != 0) midi::disconnectSource(mInPort, mSource);
        mSource = 0;
        mDest = 0;
        mConnected = false;
    }
    // A frame half received from the previous unit is not continued by this one.
    mMessageLen = 0;
    int k = 0;
    for (std::size_t s = 0; s < midi::numberOfSources(); ++s) {
        const midi::EndpointRef source = midi::sourceAt(s);
        if (!IsUnitOf(source, VantaNamePrefix)) continue;
        if (k++ == i) {
            midi::connectSource(mInPort, source, nullptr);
            mSource = source;
            break;
        }
    }
    // Sources and destinations are matched independently, by position within their own lists.
    k = 0;
    for (std::size_t d = 0; d < midi::numberOfDestinations(); ++d) {
        const midi::EndpointRef destination = midi::destinationAt(d);
        if (!IsUnitOf(destination, VantaNamePrefix)) continue;
        if (k++ == i) {
            mDest = destination;
            break;
        }
    }
    // Connected means a destination was found; a missing source does not clear it.
    mConnected = mDest != 0;
}

void XMidiPortDOVidi::Send_RequestWhoAmI() {
    // A message-building error is only traced and nothing is sent; the state is already Waiting,
    // so the unit is given up at the timeout.
    try {
        qel::CZizez7TxSysexMsg msg(mManufacturerID, false, kAnyID, mFamilyID, kAnyID,
                                   kProcWhoAmIRequest);
        const unsigned char wildcards[3] = {kAnyID, kAnyID, kAnyID};
        msg.AddData(wildcards, sizeof wildcards);
        msg.Terminate();
        mWaitFlag = false;
        SendSysex(msg.GetData(), static_cast<int>(msg.GetLength()));
    } catch (const qel::IMidiException& e) {
        platform::trace("ERROR XMidiPortDOVidi::Send_RequestWhoAmI   %s \n", e.GetMessage());
    }
}

void XMidiPortDOVidi::SendSysex(const unsigned char* bytes, int length) {
    // Silently drops the send without a destination, with sending disabled, or with an empty or
    // null buffer; a failed send is only traced.
    if (mDest == 0 || !mSendEnabled || length <= 0 || !bytes) return;
    const midi::Status status = midi::sendSysexCopy(
        mDest, std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(length)));
    if (status != midi::Status::ok)
        platform::trace("ERROR SendSysEx returned %ld.\n", static_cast<long>(status));
}

void XMidiPortDOVidi::MyMIDIReadProc(const midi::PacketList& packets, void* readRefCon, void*) {
    auto* port = static_cast<XMidiPortDOVidi*>(readRefCon);
    if (!port || !port->mMailbox || packets.empty()) return;
    // The MIDI thread only copies; everything else happens on the main loop, in arrival order.
    try {
        // Each packet is captured by value, so the posted copy outlives the packet list.
        for (const midi::Packet& packet : packets)
            port->mMailbox->post([port, packet] { port->ProcessMIDIPacket(packet); });
    } catch (const std::exception& e) {
        platform::trace("ERROR XMidiPortDOVidi::MyMIDIReadProc   %s \n", e.what());
    }
}

void XMidiPortDOVidi::ProcessMIDIPacket(const midi::Packet& packet) {
    // Drops the whole packet while closing or without a destination; a partial frame keeps its
    // bytes.
    if (mOutPort == 0 || mDest == 0 || mClosing) return;
    for (const std::uint8_t byte : packet.data) {
        if (byte >= kFirstRealTime) continue;  // real-time bytes may come inside a frame
        // A new start discards any frame in progress.
        if (byte == qel::kStartOfExclusive) {
            mMessageLen = 0;
            mMessageBuffer[mMessageLen++] = byte;
        } else if (byte == qel::kEndOfExclusive) {
            if (mMessageLen == 0) continue;  // an end without a start
            mMessageBuffer[mMessageLen++] = byte;
            // For a 20-byte F0…F7 frame, length is 20 and the buffer is reset before parsing, so a
            // parse failure cannot leave it half-used.
            const int length = mMessageLen;
            mMessageLen = 0;
            // Frames under 8 bytes, start and end included, are not parsed.
            if (length < kMinFrameLength) continue;
            try {
                qel::CZizez7RxSysexMsg msg;
                msg.AddData(mMessageBuffer, static_cast<unsigned long>(length));
                if (msg.IsTerminated()) ProcessNewMessage(msg);
            } catch (const qel::IMidiException& e) {
                // A frame that does not parse is dropped; the next one starts afresh.
                platform::trace("ERROR XMidiPortDOVidi::ProcessMIDIPacket   %s \n", e.GetMessage());
            } catch (const std::exception& e) {
                platform::trace("ERROR XMidiPortDOVidi::ProcessMIDIPacket   %s \n", e.what());
            }
            // A close requested while the frame was handled stops the rest of this packet.
            if (mClosing) return;
        } else if (mMessageLen > 0 && mMessageBuffer[0] == qel::kStartOfExclusive) {
            // At length 3000 the append writes index 3000, inside the 3100-byte buffer, before the
            // reset below.
            mMessageBuffer[mMessageLen++] = byte;
            // The oversized frame is lost.
            if (mMessageLen > kMaxFrameLength) mMessageLen = 0;
        } else {
            // Bytes outside any frame are ignored.
            mMessageLen = 0;
        }
    }
}

void XMidiPortDOVidi::ProcessNewMessage(qel::CZizez7RxSysexMsg& msg) {
    // Only who-am-I replies are acted on; other frames are parsed and dropped.
    if (msg.GetProcID() == kProcWhoAmI) ProcessRecieveWHOAMI(msg);
}

void XMidiPortDOVidi::ProcessRecieveWHOAMI(qel::CZizez7RxSysexMsg& msg) {
    // The device byte is checked below for the engine; the product byte becomes the entry's mode.
    const unsigned char device = msg.ReadByte();
    msg.ReadByte();  // family
    const unsigned char product = msg.ReadByte();
    msg.ReadByte();  // the unit's download flag: not the host's business
    const unsigned char count = msg.ReadByte();

    // Only the units asked have an entry.
    if (mWhoAmIIndex < 0 || mWhoAmIIndex >= AskedVantaCount()) return;
    VantaEntry& entry = mEntries[static_cast<std::size_t>(mWhoAmIIndex)];
    entry.mode = product;
    // With a count above 1, the reply also carries the version, the name, 16 data bytes and a last
    // string, in that order; the version and the last string are read only to step past them.
    if (count > 1) {
        char text[kNameLength];
        msg.ReadString(text, sizeof text);  // the version
        msg.ReadString(text, sizeof text);
        std::string name(text);
        for (char& c : name)
            if (static_cast<unsigned char>(c) >= 0x80) c = '?';  // the name is ASCII
        entry.name = std::move(name);
        msg.ReadData(entry.data.data(), entry.data.size());
        msg.ReadString(text, sizeof text);
    }
    // Who-am-I goes to every engine of the addressed unit: engine B of a unit in Dual Stereo mode
    // answers too; engine A's answer moves on.
    if (VantaModeOfProduct(product) == VantaMode::dualStereo && device == kDeviceID_EngineB) return;
    // Only this moves the exchange on; the next GetMIDIReadyFlag call asks the following unit.
    mWhoAmIState = kWAIState_Recieved_WhoAmI;
}
