// The generic part of the protocol layer: reassembly, the frame check, the send path and the
// payload readers. Senders and handlers live in their own files.
#include "device/protocol/XDeviceMsgBase.h"

#include <exception>

#include "device/protocol/XMidiPortVanta.h"
#include "platform/cf/mac_roman.h"
#include "platform/runloop/clock.h"
#include "platform/trace/trace.h"
#include "sysex/QelSysex.h"

namespace {

using qel::kEndOfExclusive;
using qel::kFirstRealTime;
using qel::kStartOfExclusive;

// The smallest frame worth parsing: F0, manufacturer, four ID bytes, checksum, F7.
constexpr int kMinFrameLength = 8;

}  // namespace

XDeviceMsgBase::XDeviceMsgBase(device::ProtocolListener* library, XMidiPortVanta* port)
    : mLibrary(library), mPort(port) {}

XDeviceMsgBase::~XDeviceMsgBase() = default;

void XDeviceMsgBase::Initialize() {
    EndFrame(Reassembly::idle);
}

void XDeviceMsgBase::SetIDs(int device, int family, int product) {
    mDeviceID = static_cast<unsigned char>(device & 0xFF);
    mFamilyID = static_cast<unsigned char>(family & 0xFF);
    mProductID = static_cast<unsigned char>(product & 0xFF);
}

// --- reassembly ---

device::DamageLog::Duration XDeviceMsgBase::inputTime() {
    if (!mInputTimeRead) {
        mInputTime = platform::runloop::now();
        mInputTimeRead = true;
    }
    return mInputTime;
}

void XDeviceMsgBase::ProcessMIDIPacket(const platform::midi::Packet& packet) {
    // The time a packet's damage is reported under: read when a report first needs it, at most
    // once a packet (most report nothing, and this runs for every packet that arrives).
    mInputTimeRead = false;
    for (const unsigned char b : packet.data) {
        // A handler may have disabled MIDI handling: the rest of the packet is not ours then.
        if (!mMIDIEnableFlag) return;
        // Clock, active sensing and the other real-time bytes are legal anywhere, even inside a
        // frame; they are none of the protocol's business.
        if (b >= kFirstRealTime) continue;
        if (b == kStartOfExclusive) {
            // A start always begins a new frame; a partial one is dropped.
            if (mReassembly == Reassembly::inFrame) FrameDropped();
            mReassembly = Reassembly::inFrame;
            mMessageLen = 0;
            mMessageBuffer[mMessageLen++] = b;
            continue;
        }
        switch (mReassembly) {
            case Reassembly::inFrame:
                // mMessageLen never exceeds kMIDIBufferSize here, so the store stays inside the
                // buffer (it has room for one byte more).
                mMessageBuffer[mMessageLen++] = b;
                if (b == kEndOfExclusive) {
                    if (mMessageLen >= kMinFrameLength) {
                        HandleCompleteFrame();
                    } else {
                        if (mDamage.admit(inputTime()))
                            platform::trace(
                                "ERROR ->ProcessMIDIPacket  case 0xf7  mMessageLen=%d \n",
                                mMessageLen);
                        FrameDropped();
                    }
                    EndFrame(Reassembly::idle);
                } else if (mMessageLen > kMIDIBufferSize) {
                    // Its remaining bytes are skipped silently.
                    if (mDamage.admit(inputTime()))
                        platform::trace(
                            "ERROR XDeviceMsgBase::ProcessMIDIPacket   mMessageLen > "
                            "kMIDIBufferSize   \n \n");
                    FrameDropped();
                    EndFrame(Reassembly::skipping);
                }
                break;
            case Reassembly::skipping:
                // The rest of an oversized frame; its end leaves nothing to report.
                if (b == kEndOfExclusive) mReassembly = Reassembly::idle;
                break;
            case Reassembly::idle:
                // Bytes outside any frame. An end without a start is a frame whose start was
                // lost.
                if (mDamage.admit(inputTime()))
                    platform::trace(
                        "ERROR XDeviceMsgBase::ProcessMIDIPacket   mMessageBuffer[0] != 0xf0   \n "
                        "\n");
                if (b == kEndOfExclusive) FrameDropped();
                break;
        }
    }
}

void XDeviceMsgBase::EndFrame(Reassembly next) {
    mMessageLen = 0;
    mReassembly = next;
}

bool XDeviceMsgBase::IsOurFrame() const {
    // One-byte form: F0 id dev fam ...; three-byte form: F0 00 hi lo dev fam ...
    unsigned char family;
    if (mMessageBuffer[1] == mManufID && mManufID != 0) {
        family = mMessageBuffer[3];
    } else if (mMessageBuffer[1] == 0x00 && mMessageBuffer[2] == 0x00 &&
               mMessageBuffer[3] == mManufID) {
        family = mMessageBuffer[5];
    } else {
        return false;
    }
    return family == kQelFamilyID;
}

void XDeviceMsgBase::HandleCompleteFrame() {
    // Another maker's System Exclusive on the same cable is not a message of ours. Garbage often
    // looks like it, so it is noted as sparingly as damage.
    if (!IsOurFrame()) {
        if (mForeign.admit(inputTime()))
            platform::trace(
                "XDeviceMsgBase::ProcessMIDIPacket   dropped a frame of another maker or family  "
                "manuf=%x  len=%d \n",
                mMessageBuffer[1], mMessageLen);
        return;
    }
    // Nothing the unit sends may escape into the main loop: a frame that does not parse is
    // reported and dropped, and so is one whose handler fails; the next frame starts afresh.
    qel::CZizez7RxSysexMsg msg;
    try {
        msg.AddData(mMessageBuffer, static_cast<unsigned long>(mMessageLen));
        if (!msg.IsTerminated()) {
            throw qel::CSysexException(qel::CSysexException::kIncomplete);
        }
    } catch (const qel::IMidiException& e) {
        if (mDamage.admit(inputTime()))
            platform::trace("ERROR XDeviceMsgBase::ProcessMIDIPacket   %s \n", e.GetMessage());
        FrameDropped();
        return;
    } catch (const std::exception& e) {
        if (mDamage.admit(inputTime()))
            platform::trace("ERROR XDeviceMsgBase::ProcessMIDIPacket   %s \n", e.what());
        FrameDropped();
        return;
    }
    // A good frame: whatever was damaged before it is over.
    mDamage.goodInput();
    mForeign.goodInput();
    try {
        ProcessNewMessage(&msg);
    } catch (const qel::IMidiException& e) {
        platform::trace("ERROR XDeviceMsgBase::ProcessMIDIPacket   %s \n", e.GetMessage());
    } catch (const std::exception& e) {
        platform::trace("ERROR XDeviceMsgBase::ProcessMIDIPacket   %s \n", e.what());
    }
}

// --- send path ---

void XDeviceMsgBase::SendFrame(unsigned char proc, Address address, const FrameFiller& fill,
                               bool extended) {
    unsigned char device = mDeviceID;
    unsigned char family = mFamilyID;
    unsigned char product = mProductID;
    if (address != Address::own) device = product = kAnyID;
    if (address == Address::anyUnit) family = kAnyID;
    try {
        qel::CZizez7TxSysexMsg msg(mManufID, extended, device, family, product, proc);
        if (fill) fill(msg);
        msg.Terminate();
        Send_Sysex(&msg);
    } catch (const qel::IMidiException& e) {
        platform::trace("ERROR XDeviceMsgBase::SendFrame  proc=%x  %s \n", proc, e.GetMessage());
    }
}

void XDeviceMsgBase::Send_Sysex(qel::CZizez7TxSysexMsg* msg) {
    if (!mPort || !msg) return;
    mPort->Send_Sysex(msg->GetData(), static_cast<int>(msg->GetLength()), mParameterKey);
}

void XDeviceMsgBase::AddName(qel::CZizez7TxSysexMsg& msg, const std::string& utf8,
                             std::size_t maxBytes) {
    // Converted into a fresh buffer: a name that does not convert in full goes out as far as it
    // converted, never with bytes of an earlier name.
    const platform::cf::MacRomanText text = platform::cf::utf8ToMacRoman(utf8, maxBytes);
    if (!text.complete) {
        platform::trace("XDeviceMsgBase  name cut to %d bytes for the unit \n",
                        static_cast<int>(text.bytes.size()));
    }
    msg.AddString(text.bytes.c_str());
}

unsigned char XDeviceMsgBase::CalcChecksum(const unsigned char* bytes, int length) {
    unsigned char sum = 0;
    for (int i = 0; bytes && i < length; ++i)
        sum ^= bytes[i];
    return sum & 0x7F;
}

// --- payload readers ---

unsigned char XDeviceMsgBase::ReadU8(qel::CZizez7RxSysexMsg* msg) {
    unsigned char b = 0;
    if (!msg->ReadData(&b, 1)) {
        mPayloadShort = true;
        return 0;
    }
    return b;
}

int XDeviceMsgBase::ReadI16(qel::CZizez7RxSysexMsg* msg) {
    unsigned char b[2] = {};
    if (!msg->ReadData(b, sizeof b)) {
        mPayloadShort = true;
        return 0;
    }
    return static_cast<std::int16_t>((b[0] << 8) | b[1]);
}

int XDeviceMsgBase::ReadI32(qel::CZizez7RxSysexMsg* msg) {
    unsigned char b[4] = {};
    if (!msg->ReadData(b, sizeof b)) {
        mPayloadShort = true;
        return 0;
    }
    return static_cast<std::int32_t>((std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                                     (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]});
}

int XDeviceMsgBase::ReadMag7(qel::CZizez7RxSysexMsg* msg, int* value, unsigned char* extra) {
    const bool shortBefore = mPayloadShort;
    mPayloadShort = false;
    int v = 0;
    unsigned char x = 0;
    int form = 0;
    const unsigned char f = ReadU8(msg);
    if (!mPayloadShort) {
        if (f < 0x80) {
            v = f;
            form = 1;
        } else {
            switch (f & 0x7F) {
                case 1:
                    v = ReadU8(msg);
                    form = 1;
                    break;
                case 2:
                    v = ReadI16(msg);
                    form = 2;
                    break;
                case 3:
                    // The high byte travels apart; the library gets it as `extra`.
                    x = ReadU8(msg);
                    v = ReadI16(msg);
                    form = 3;
                    break;
                default:
                    platform::trace(
                        "ERROR>>>>>> ProcessRecievePresetMessage ReadMag7  count = %d \n",
                        f & 0x7F);
                    break;
            }
        }
    }
    if (mPayloadShort || form == 0) {
        v = 0;
        x = 0;
        form = 0;
    }
    mPayloadShort = mPayloadShort || shortBefore;
    if (value) *value = v;
    if (extra) *extra = x;
    return form;
}

bool XDeviceMsgBase::ReadString(qel::CZizez7RxSysexMsg* msg, char* buffer, unsigned long size) {
    bool any = false;
    unsigned long stored = 0;
    for (;;) {
        unsigned char b = 0;
        if (!msg->ReadData(&b, 1)) break;
        any = true;
        if (b == 0) break;
        // Characters that do not fit are read and dropped, so the next string starts right.
        if (buffer && size > 0 && stored < size - 1) buffer[stored++] = static_cast<char>(b);
    }
    if (buffer && size > 0) buffer[stored] = '\0';
    return any;
}

bool XDeviceMsgBase::ReadParamEntry(qel::CZizez7RxSysexMsg* msg, ParamEntry& entry) {
    entry.id = ReadI16(msg) & 0xFFFF;
    entry.position = ReadU8(msg);
    return !PayloadShort() && ReadMag7(msg, &entry.value, &entry.extra) != 0;
}

void XDeviceMsgBase::ReadParamList(qel::CZizez7RxSysexMsg* msg, const char* what) {
    BeginPayload();
    int count = ReadI16(msg);
    if (PayloadShort()) {
        platform::trace("ERROR %s   the payload has no count \n", what);
        return;
    }
    if (count < 0) {
        platform::trace("ERROR %s   count=%d \n", what, count);
        count = 0;
    }
    for (int i = 0; i < count; ++i) {
        ParamEntry entry;
        if (!ReadParamEntry(msg, entry)) {
            if (PayloadShort()) {
                platform::trace("ERROR %s   the payload ends in entry %d of %d \n", what, i, count);
                return;
            }
            // An unknown form byte is a value of one byte (the list encoder writes negative values
            // so): only this entry is lost, the next one starts right after it.
            platform::trace("ERROR %s   entry %d of %d has no readable value; skipped \n", what, i,
                            count);
            continue;
        }
        if (mLibrary)
            mLibrary->SetParamFromDevice(entry.id, entry.position, entry.value, entry.extra);
    }
}
