// The Vanta unit's older protocol on the wire: how the who-am-I request and a program are
// addressed, the preset start without its repeated fields, list values without the 24-bit form,
// and engine B's own device ID; and, on the way in, only the own engine's answers count.
#include "device/library/XDeviceLibVantaMode.h"
#include "tests/device/protocol/protocol_test_support.h"

namespace {

using namespace protocol_test;

// The Vanta editor's protocol object for a device ID (engine A or B), MIDI handling on.
class VantaMsg : public CapturingMsg {
public:
    VantaMsg(XDeviceLibBase* library, unsigned char device) : CapturingMsg(library) {
        const auto settings = XDeviceLibVantaMode::Settings(VantaMode::dualStereo, device);
        SetIDs(settings.deviceID, kQelFamilyID, settings.productID);
        SetDialect(settings.protocol);
    }
};

class VantaSenders : public ::testing::Test {
protected:
    platform::ScopedTraceCapture traces;
    RecordingLibrary library;
    VantaMsg engineA{&library, kDeviceID_EngineA};
    VantaMsg engineB{&library, kDeviceID_EngineB};
};

Bytes Header(const Bytes& frame) {
    return Bytes(frame.begin() + 2, frame.begin() + 6);  // device, family, product, proc
}

TEST_F(VantaSenders, AnyUnitAnswersWhoAmIAndAProgramGoesToAnyDeviceOfTheFamily) {
    for (VantaMsg* msg : {&engineA, &engineB}) {
        msg->Send_RequestWhoAmI();
        msg->Send_PresetStart(kBankEditBuffer, 0, nullptr, false, kProgramNumber);
        msg->SendParamMessage(0, nullptr);
        msg->Send_PresetEnd();
        msg->Send_RequestConfig();
        msg->Send_Ack();
    }
    ASSERT_EQ(engineA.sent.size(), 6u);
    ASSERT_EQ(engineB.sent.size(), 6u);
    const Bytes expected[] = {
        {0x7F, 0x7F, 0x7F, 0x01}, {0x7F, 0x1A, 0x7F, 0x2B}, {0x7F, 0x1A, 0x7F, 0x2D},
        {0x7F, 0x1A, 0x7F, 0x2C}, {0x00, 0x1A, 0x02, 0x08}, {0x7F, 0x1A, 0x7F, 0x7E},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(Header(engineA.sent[i]), expected[i]) << "frame " << i;
        // Engine B is device 1 wherever a frame carries its own IDs, and the wildcard elsewhere.
        Bytes b = expected[i];
        if (b[0] == 0x00) b[0] = 0x01;
        EXPECT_EQ(Header(engineB.sent[i]), b) << "frame " << i;
    }
    EXPECT_EQ(engineA.sent[0], Wire({0x7D, 0x7F, 0x7F, 0x7F, 0x01, 0x00, 0x7F, 0x7F, 0x7F}));
}

TEST_F(VantaSenders, ThePresetStartEndsWithOneFlagAndOneNumber) {
    engineA.Send_PresetStart(kBankEditBuffer, 0, nullptr, false, kProgramNumber);
    ASSERT_EQ(engineA.sent.size(), 1u);
    const Bytes userPreset{'U', 's', 'e', 'r', 'P', 'r', 'e', 's', 'e', 't', 0x00};
    Bytes payload{0x04, 0x00};
    payload.insert(payload.end(), userPreset.begin(), userPreset.end());
    payload.insert(payload.end(), {0x00, 0x02});
    EXPECT_EQ(Payloads(engineA.sent)[0], payload);
}

TEST_F(VantaSenders, ListValuesHaveNoTwentyFourBitForm) {
    struct Case {
        int value;
        Bytes encoded;
    };
    const Case cases[] = {
        {126, {0x7E}},
        {127, {0x82, 0x00, 0x7F}},
        {200, {0x82, 0x00, 0xC8}},
        {0xFFFF, {0x82, 0xFF, 0xFF}},
        {0x12345, {0x82, 0x23, 0x45}},  // the low 16 bits, as a single value is written
        {-1, {0xFF}},
    };
    for (const Case& c : cases) {
        engineA.sent.clear();
        const int entry[] = {kParamID_EffectMix, kPosition_Proc1, c.value};
        engineA.SendParamMessage(1, entry);
        ASSERT_EQ(engineA.sent.size(), 1u);
        Bytes expected{0x00, 0x01, 0x0C, 0x42, 0x02};
        expected.insert(expected.end(), c.encoded.begin(), c.encoded.end());
        EXPECT_EQ(Payloads(engineA.sent)[0], expected) << "value " << c.value;
    }
}

TEST_F(VantaSenders, AnswersOfTheOtherEngineAreDropped) {
    // Both engines report a mix on one cable; each editor takes only its own device's.
    const auto frame = [](std::uint8_t device, int value) {
        return sim::buildFrame(sim::FrameHeader{device, kQelFamilyID, 0x02, 0x41},
                               {0x0C, 0x42, 0x02, static_cast<std::uint8_t>(value)});
    };
    for (VantaMsg* msg : {&engineA, &engineB}) {
        msg->Feed(frame(0x00, 11));
        msg->Feed(frame(0x01, 22));
    }
    EXPECT_EQ(library.events, (std::vector<std::string>{"param c42 2 11 0", "param c42 2 22 0"}));
}

TEST_F(VantaSenders, AnObjectMovePausesAfterBothRequests) {
    platform::runloop::ScopedManualClock clock;
    const auto start = platform::runloop::now();
    engineA.Feed(sim::buildFrame(sim::FrameHeader{0x00, kQelFamilyID, 0x02, 0x70},
                                 {0x03, 0x04, 0x00, 0x01, 0x05}));
    const Bytes names = Header(engineA.sent.at(0));
    EXPECT_EQ(names, (Bytes{0x00, 0x1A, 0x02, 0x21}));
    EXPECT_EQ(Header(engineA.sent.at(1)), (Bytes{0x00, 0x1A, 0x02, 0x08}));
    EXPECT_EQ(platform::runloop::now() - start, std::chrono::milliseconds(4));
}

}  // namespace
