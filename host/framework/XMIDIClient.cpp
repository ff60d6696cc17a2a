// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#include "host/framework/XMIDIClient.h"

#include <cstring>

#include "host/framework/XController.h"
#include "platform/cf/mac_roman.h"
#include "platform/trace/trace.h"

namespace midi = platform::midi;

XMIDIClient::XMIDIClient(const std::string& name)
    : mMailbox(std::make_unique<platform::runloop::Mailbox>()) {
    const midi::Status status = midi::createClient(
        name, [this] { NotifyProc(this); }, &mClient);
    if (status != midi::Status::ok) ThrowIfError(static_cast<long>(status));
}

XMIDIClient::~XMIDIClient() {
    // After this no notification runs, and none still queued reaches the object.
    if (mClient != 0) midi::disposeClient(mClient);
    mMailbox.reset();
}

void XMIDIClient::NotifyProc(XMIDIClient* client) {
    // On the MIDI thread: the change is handled on the main loop.
    client->mMailbox->post([client] { client->MIDIWorldChanged(); });
}

const std::uint8_t* XMIDIClient::NextMIDIEvent(const midi::Packet& packet,
                                               const std::uint8_t* event) {
    const std::uint8_t* begin = packet.data.data();
    const std::uint8_t* end = begin + packet.data.size();
    if (!event || event < begin || event >= end) return end;
    const std::uint8_t status = *event;
    std::size_t step = 1;
    if (status < 0x80 || status == 0xF0) {
        // Running status or System Exclusive: on to the next byte with its top bit set.
        const std::uint8_t* p = event + 1;
        while (p < end && *p < 0x80)
            ++p;
        return p;
    }
    switch (status & 0xF0) {
        case 0x80:
        case 0x90:
        case 0xA0:
        case 0xB0:
        case 0xE0:
            step = 3;
            break;
        case 0xC0:
        case 0xD0:
            step = 2;
            break;
        default:  // 0xF1 .. 0xFF
            step = (status == 0xF1 || status == 0xF3) ? 2 : status == 0xF2 ? 3 : 1;
            break;
    }
    return static_cast<std::size_t>(end - event) <= step ? end : event + step;
}

// ---- XMIDIDestination

void XMIDIDestination::Clear() {
    mHasCallback = false;
    mEndpoint = 0;
    mCallback = nullptr;
    mContext = nullptr;
    std::memset(mName, 0, sizeof mName);
}

void XMIDIDestination::Set(midi::EndpointRef endpoint) {
    Clear();
    mEndpoint = endpoint;
    const auto name = midi::stringProperty(endpoint, midi::Property::name);
    const platform::cf::MacRomanText text =
        platform::cf::utf8ToMacRoman(name.value_or(""), kNameLength - 1);
    std::memcpy(mName, text.bytes.data(), text.bytes.size());
}

void XMIDIDestination::Set(Callback callback, void* context) {
    Clear();
    mHasCallback = true;
    mCallback = callback;
    mContext = context;
}

void XMIDIDestination::SendPacketList(const midi::PacketList& packets, midi::PortRef) {
    if (mHasCallback) {
        if (mCallback) mCallback(packets, mContext);
        return;
    }
    if (mEndpoint == 0) return;
    // The MIDI services send asynchronously (and have no plain packet send here): each packet
    // goes out as a copy of its own.
    for (const midi::Packet& packet : packets)
        if (!packet.data.empty()) midi::sendSysexCopy(mEndpoint, packet.data);
}
