// Fakes and helpers shared by the protocol layer's tests: a library that records every call the
// protocol layer makes, a protocol object that keeps the frames it would send, and frame
// builders.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "device/library/XDeviceLibBase.h"
#include "device/protocol/XDeviceMsgVanta.h"
#include "platform/trace/trace.h"
#include "sim/frame_codec.h"
#include "sysex/QelSysex.h"

namespace protocol_test {

using Bytes = std::vector<std::uint8_t>;

inline std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string Format(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Records every call of the protocol layer as one readable line.
class RecordingLibrary : public XDeviceLibBase {
public:
    std::vector<std::string> events;

    void HandleMsg_WHOAMI(unsigned char d, unsigned char f, unsigned char p,
                          unsigned char download) override {
        events.push_back(Format("whoami %x %x %x %x", d, f, p, download));
    }
    void HandleMsg_RecieveConfig(int os, int processor, int protocol, int bank, int preset,
                                 int last) override {
        events.push_back(
            Format("config %x %x %d %d %d %d", os, processor, protocol, bank, preset, last));
    }
    void SetParamFromDevice(int id, int position, int value, int extra) override {
        events.push_back(Format("param %x %d %d %d", id, position, value, extra));
    }
    void SetPresetNamesBusyFlag(bool busy) override {
        events.push_back(Format("busy %d", busy));
        XDeviceLibBase::SetPresetNamesBusyFlag(busy);
    }
    void SetPresetNameCount(int bank, int count) override {
        events.push_back(Format("count %d %d", bank, count));
    }
    void SetPresetName(int bank, int index, std::string name) override {
        events.push_back(Format("name %d %d %s", bank, index, name.c_str()));
    }
    void CreateCombinedPresetNames() override { events.push_back("combined"); }
    void SetNewNamesFlag(bool flag) override {
        events.push_back(Format("newnames %d", flag));
        XDeviceLibBase::SetNewNamesFlag(flag);
    }
    void HandleMsg_DeviceNotification_PresetLoaded(int bank, int preset) override {
        events.push_back(Format("loaded %d %d", bank, preset));
    }
    void HandleMsg_RecieveBulkStart() override { events.push_back("bulkstart"); }
    void HandleMsg_RecieveBulkEnd() override { events.push_back("bulkend"); }
    void HandleMsg_RecievePresetStart() override { events.push_back("presetstart"); }
    void HandleMsg_RecievePresetEnd() override { events.push_back("presetend"); }
    void HandleMsg_RecieveSectorOrder(int version, int maxDataSize, int numSectors,
                                      const std::int32_t* addresses,
                                      const std::int32_t* sizes) override {
        std::string line = Format("sectors %d %d %d", version, maxDataSize, numSectors);
        for (int i = 0; i < numSectors; ++i)
            line += Format(" %d:%d", addresses[i], sizes[i]);
        events.push_back(line);
    }
    void HandleMsg_ACK(unsigned char a, unsigned char b) override {
        events.push_back(Format("ack %x %x", a, b));
    }
    void HandleMsg_NACK(unsigned char procID, unsigned char error) override {
        events.push_back(Format("nack %x %d", procID, error));
    }
    void HandleMsg_FLASHSTATUS() override { events.push_back("flash"); }
    std::string GetParamQELName(int id) override {
        return id == kParamID_EffectMix ? "EffectMix_1" : "";
    }
};

// A protocol object that keeps the frames it sends instead of handing them to a port, with the
// Pelko editor's identity and MIDI handling enabled.
class CapturingMsg : public XDeviceMsgVanta {
public:
    explicit CapturingMsg(XDeviceLibBase* library) : XDeviceMsgVanta(library, nullptr) {
        SetIDs(0x00, kQelFamilyID, 0x05);
        SetMIDIEnableFlag(true);
    }

    std::vector<Bytes> sent;

    void Send_Sysex(qel::CZizez7TxSysexMsg* msg) override {
        sent.emplace_back(msg->GetData(), msg->GetData() + msg->GetLength());
    }

    void Feed(const Bytes& bytes) { ProcessMIDIPacket(platform::midi::Packet{0, bytes}); }
    void SetBulkDumpCounterForTest(int counter) { mBulkDumpCounter = counter; }
};

// A capturing protocol object with a recording library, traces kept from the output. `Base` is
// ::testing::Test or a parameterised test.
template <typename Base = ::testing::Test>
class LayerTest : public Base {
protected:
    platform::ScopedTraceCapture traces;
    RecordingLibrary library;
    CapturingMsg msg{&library};
};

// The unpacked payloads of frames.
inline std::vector<Bytes> Payloads(const std::vector<Bytes>& frames) {
    std::vector<Bytes> payloads;
    for (const Bytes& f : frames)
        payloads.push_back(sim::parseFrame(f).payload);
    return payloads;
}

// A frame from the Pelko unit (device 0, product 5).
inline Bytes UnitFrame(std::uint8_t proc, const Bytes& payload) {
    return sim::buildFrame(sim::FrameHeader{0x00, kQelFamilyID, 0x05, proc}, payload);
}

// A frame on the wire from its bytes after the F0 (header and packed payload): the checksum and
// the F7 are appended by the family's rule.
inline Bytes Wire(std::initializer_list<std::uint8_t> afterStart) {
    Bytes frame{0xF0};
    std::uint8_t sum = 0;
    for (std::uint8_t b : afterStart) {
        frame.push_back(b);
        sum ^= b;
    }
    frame.push_back(sum & 0x7F);
    frame.push_back(0xF7);
    return frame;
}

}  // namespace protocol_test
