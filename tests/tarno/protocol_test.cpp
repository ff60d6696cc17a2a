// TarnoEditor's port and protocol layer: its header IDs and the Tarno form of its frames as golden
// bytes, the port that waits for a position, and two editors that each talk to their own unit.
#include <gmock/gmock.h>

#include <initializer_list>

#include "sim/frame_codec.h"
#include "sysex/QelSysex.h"
#include "tarno/protocol/XDeviceMsgTarno.h"
#include "tarno/protocol/XMidiPortTarno.h"
#include "tarno_test_support.h"
#include "tests/device/protocol/protocol_test_support.h"

namespace tarno_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A Tarno protocol object that keeps the frames it sends, MIDI handling enabled.
class CapturingTarnoMsg : public XDeviceMsgTarno {
public:
    // The base gets a null library and a null second argument, and MIDI is switched on here
    // because Send_Parameter sends nothing while the flag is off, as
    // ASingleValueGoesOnlyWhileMIDIIsOn shows.
    CapturingTarnoMsg() : XDeviceMsgTarno(nullptr, nullptr) { SetMIDIEnableFlag(true); }
    std::vector<Bytes> sent;
    void Send_Sysex(qel::CZizez7TxSysexMsg* msg) override {
        // The frame is copied out by GetData and GetLength, so the test holds its bytes after the
        // send call returns.
        sent.emplace_back(msg->GetData(), msg->GetData() + msg->GetLength());
    }
};

using protocol_test::Wire;

// gtest builds a new fixture for each test, so every test starts with an empty sent list.
class TarnoFrames : public ::testing::Test {
protected:
    // Traces from the protocol layer are captured for the fixture's lifetime and not printed.
    platform::ScopedTraceCapture quiet;
    CapturingTarnoMsg msg;
};

TEST_F(TarnoFrames, OwnHeaderIDsAreFixedAtConstruction) {
    EXPECT_EQ(msg.GetManufacturerID(), kQelManufacturerID);
    EXPECT_EQ(msg.GetDeviceID(), 0x7E);
    EXPECT_EQ(msg.GetFamilyID(), 0x1A);
    EXPECT_EQ(msg.GetProductID(), 0x01);
}

TEST_F(TarnoFrames, GoldenFrames) {
    struct Case {
        const char* name;
        // std::function lets lambdas of different types sit in one array of cases.
        std::function<void(CapturingTarnoMsg&)> send;
        Bytes frame;
    };
    const Case cases[] = {
        {"who-am-I", [](auto& m) { m.Send_RequestWhoAmI(); },
         Wire({0x7D, 0x7F, 0x1A, 0x7F, 0x01, 0x00, 0x7F, 0x7F, 0x7F})},
        {"GUI mode on", [](auto& m) { m.Send_EnableGUIMode(1); },
         Wire({0x7D, 0x7E, 0x1A, 0x01, 0x41, 0x00, 0x30, 0x0A, 0x00, 0x01})},
        {"configuration request", [](auto& m) { m.Send_RequestConfig(); },
         Wire({0x7D, 0x7E, 0x1A, 0x01, 0x08})},
        // 04 00 "UserPreset" 00, flag 00, number 02: once.
        {"preset start", [](auto& m) { m.SendPresetStart(4, 0, nullptr, false, 2); },
         Wire({0x7D, 0x7F, 0x1A, 0x7F, 0x2B, 0x00, 0x04, 0x00, 0x55, 0x73, 0x65, 0x72,
               0x50, 0x00, 0x72, 0x65, 0x73, 0x65, 0x74, 0x00, 0x00, 0x00, 0x02})},
        {"preset start by the core's name",
         [](auto& m) { m.Send_PresetStart(4, 0, nullptr, false, 2); },
         Wire({0x7D, 0x7F, 0x1A, 0x7F, 0x2B, 0x00, 0x04, 0x00, 0x55, 0x73, 0x65, 0x72,
               0x50, 0x00, 0x72, 0x65, 0x73, 0x65, 0x74, 0x00, 0x00, 0x00, 0x02})},
        {"preset end", [](auto& m) { m.SendPresetEnd(); }, Wire({0x7D, 0x7F, 0x1A, 0x7F, 0x2C})},
        // 126 in one byte, 127 and 0x12345 as 82 and the low 16 bits.
        {"parameter list",
         [](auto& m) {
             // Three entries of three ints each, matching the count of 3 passed below; the three
             // values sit on each side of the one-byte limit the comment above describes.
             const int entries[] = {0x74C, 2, 126, 0x74C, 2, 127, 0x74C, 2, 0x12345};
             m.SendParamMessage(3, entries);
         },
         Wire({0x7D, 0x7F, 0x1A, 0x7F, 0x2D, 0x00, 0x00, 0x03, 0x07, 0x4C, 0x02, 0x7E, 0x07,
               0x10, 0x4C, 0x02, 0x02, 0x00, 0x7F, 0x07, 0x4C, 0x20, 0x02, 0x02, 0x23, 0x45})},
        {"start of a download", [](auto& m) { m.Send_StartOSDownload(); },
         Wire({0x7D, 0x7F, 0x1A, 0x7F, 0x7B, 0x00, 0x00})},
        {"sector order request", [](auto& m) { m.Send_RequestSectorOrder(); },
         Wire({0x7D, 0x7F, 0x1A, 0x7F, 0x78})},
        {"sector data",
         [](auto& m) {
             const unsigned char data[] = {0xAA, 0x01};
             // The address 0x10000 needs more than 16 bits, so the frame has to carry its upper
             // part as well.
             m.Send_SectorData(1, 0x10000, 2, data);
         },
         Wire({0x7D, 0x7F, 0x1A, 0x7F, 0x7A, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x2A, 0x00,
               0x01})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is cleared for each case so that the size check counts only the frames this
        // case sent.
        msg.sent.clear();
        c.send(msg);
        // ASSERT rather than EXPECT, so sent[0] is never read when nothing was sent.
        ASSERT_EQ(msg.sent.size(), 1u);
        EXPECT_EQ(msg.sent[0], c.frame);
    }
}

TEST_F(TarnoFrames, ASingleValueGoesOnlyWhileMIDIIsOn) {
    // The ID and the value are both above 127, so each must be split across 7-bit bytes.
    msg.Send_Parameter(0xC42, 0x1F5);
    ASSERT_EQ(msg.sent.size(), 1u);
    EXPECT_EQ(msg.sent[0], Wire({0x7D, 0x7E, 0x1A, 0x01, 0x41, 0x10, 0x0C, 0x42, 0x75}));
    // With the flag off, the second call adds no frame, so the count stays at the one from before.
    msg.SetMIDIEnableFlag(false);
    msg.Send_Parameter(0xC42, 1);
    EXPECT_EQ(msg.sent.size(), 1u);
}

TEST_F(TarnoFrames, AFrameWithABadChecksumIsDroppedAndTheNextOneCounts) {
    // A frame from the unit whose checksum is wrong, then a sound one: only the second arrives.
    struct Library : XDeviceLibBase {
        std::vector<int> values;
        void SetParamFromDevice(int, int, int value, int) override { values.push_back(value); }
    } library;
    // This protocol object hands every value it parses to the library's SetParamFromDevice.
    XDeviceMsgTarno receiving(&library, nullptr);
    receiving.SetMIDIEnableFlag(true);
    Bytes bad = sim::buildFrame({0x7E, 0x1A, 0x01, 0x41},
                                sim::PayloadWriter().entry({0xC42, 2}, 33).data());
    // Flipping one bit of this byte makes the frame's checksum no longer match its contents.
    bad[bad.size() - 2] ^= 0x01;
    const Bytes good = sim::buildFrame({0x7E, 0x1A, 0x01, 0x41},
                                       sim::PayloadWriter().entry({0xC42, 2}, 44).data());
    // The bad frame is sent first, so the test also shows that dropping it leaves the parser ready
    // for the good frame that follows.
    receiving.ProcessMIDIPacket(platform::midi::Packet{0, bad});
    receiving.ProcessMIDIPacket(platform::midi::Packet{0, good});
    // Exactly one element: the 33 from the bad frame never reaches the library.
    EXPECT_THAT(library.values, ::testing::ElementsAre(44));
}

// --- the port ---

class TarnoPort : public TarnoTest {};

TEST_F(TarnoPort, WaitsForAPositionThenConnectsTheFirstUnit) {
    AddUnit();
    XMidiPortTarno port;
    EXPECT_EQ(port.GetDeviceCount(), 1);
    // A position of -1 means none has been chosen, and until one is, InitMIDI fails and nothing
    // connects.
    EXPECT_EQ(port.GetMIDIPortPosition(), -1);
    EXPECT_EQ(port.GetClientName(), "Tarno Editor");
    EXPECT_FALSE(port.InitMIDI());
    EXPECT_FALSE(port.IsDeviceConnected());
    // Position 1 selects the first of the units on the bus.
    port.SetMIDIPortPosition(1);
    EXPECT_TRUE(port.InitMIDI());
    EXPECT_TRUE(port.IsDeviceConnected());
}

TEST_F(TarnoPort, TwoEditorsEachTalkToTheirOwnUnit) {
    sim::SimulatedUnit& first = AddUnit();
    sim::SimulatedUnit& second = AddUnit();
    auto a = NewLibrary();
    auto b = NewLibrary();
    // Indices 1 and 2 select the first and second units added above, so each library is bound to a
    // different unit.
    a->ConnectMIDIDeviceIndex(1);
    b->ConnectMIDIDeviceIndex(2);
    // Six 50 ms ticks, as Started uses, are enough for identification, names and the edit buffer
    // to arrive.
    Tick(6);
    ASSERT_TRUE(a->GetNamesLoadedFlag());
    ASSERT_TRUE(b->GetNamesLoadedFlag());
    // Received frames are cleared so that the Count checks below see only the frames caused by the
    // two edits.
    first.clearReceived();
    second.clearReceived();
    // Values that differ from what each unit holds, so both go out.
    const int mixA = a->GetParamValue(static_cast<unsigned long>(slot::kMix1)) == 99 ? 98 : 99;
    const int mixB = b->GetParamValue(static_cast<unsigned long>(slot::kMix2)) == 0 ? 1 : 0;
    a->SetParamFromPlugin(slot::kMix1, static_cast<float>(mixA));
    b->SetParamFromPlugin(slot::kMix2, static_cast<float>(mixB));
    Settle();
    EXPECT_EQ(first.parameter({kParamID_EffectMix, kPosition_Proc1}), mixA);
    // A single value frame for each unit shows that neither editor's edit reached the other unit.
    EXPECT_EQ(Count(first, sim::proc::kParamValue), 1);
    EXPECT_EQ(second.parameter({kParamID_EffectMix, kPosition_Proc2}), mixB);
    EXPECT_EQ(Count(second, sim::proc::kParamValue), 1);
    // One editor going away leaves the other talking.
    a.reset();
    second.clearReceived();
    b->SetParamFromPlugin(slot::kMix2, 50.0f);
    Settle();
    EXPECT_EQ(second.parameter({kParamID_EffectMix, kPosition_Proc2}), 50);
    EXPECT_FALSE(first.guiMode());  // the editor that went took its unit out of GUI mode
    EXPECT_TRUE(second.guiMode());
}

}  // namespace
}  // namespace tarno_test
