// The requests on the wire: golden frames for the exchanges that matter most, and the value
// encoders and the name conversion checked byte by byte.
#include <functional>

#include "device/files/XMLPresetHelper.h"
#include "protocol_test_support.h"

namespace {

using namespace protocol_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test drives the fixture's msg, whose sent list holds every frame it put out, in order.
class Senders : public LayerTest<> {};

TEST_F(Senders, WhoAmIRequestIsTheDocumentedFrame) {
    msg.Send_RequestWhoAmI();
    ASSERT_EQ(msg.sent.size(), 1u);
    // Wire takes the bytes that follow the start byte. This header is 7D 7F 1A 7F with function
    // 01, one byte away from the OS-update request's 7D 7F 7F 7F 01 checked below.
    EXPECT_EQ(msg.sent[0], Wire({0x7D, 0x7F, 0x1A, 0x7F, 0x01, 0x00, 0x7F, 0x7F, 0x7F}));
}

TEST_F(Senders, GuiModeOnIsTheDocumentedFrame) {
    msg.Send_EnableGUIMode(1);
    ASSERT_EQ(msg.sent.size(), 1u);
    // The last payload byte is the on or off value: gui_off sends 00 there and the GUI-mode
    // request leaves it out.
    EXPECT_EQ(msg.sent[0], Wire({0x7D, 0x00, 0x1A, 0x05, 0x41, 0x00, 0x30, 0x0A, 0x00, 0x01}));
}

// A preset goes out as three frames in order, with functions 0x2B, 0x2D and 0x2C.
TEST_F(Senders, ProgramSequenceIsStartListEnd) {
    msg.Send_PresetStart(4, 0, nullptr, false, 2);
    // Entries are flat triples of ID, position and value, so a count of 2 reads six ints.
    const int entries[] = {kParamID_Routing,   kPosition_Global, 0x604,
                           kParamID_EffectMix, kPosition_Proc1,  50};
    msg.SendParamMessage(2, entries);
    msg.Send_PresetEnd();
    ASSERT_EQ(msg.sent.size(), 3u);
    // 04 00 "UserPreset" 00, flag 00, number 02, flag and number again.
    EXPECT_EQ(msg.sent[0], Wire({0x7D, 0x00, 0x1A, 0x05, 0x2B,                    //
                                 0x00, 0x04, 0x00, 0x55, 0x73, 0x65, 0x72, 0x50,  //
                                 0x00, 0x72, 0x65, 0x73, 0x65, 0x74, 0x00, 0x00,  //
                                 0x00, 0x02, 0x00, 0x02}));
    EXPECT_EQ(msg.sent[1], Wire({0x7D, 0x00, 0x1A, 0x05, 0x2D,                    //
                                 0x02, 0x00, 0x02, 0x0C, 0x44, 0x01, 0x02, 0x06,  //
                                 0x00, 0x04, 0x0C, 0x42, 0x02, 0x32}));
    // The end frame carries no payload after its function byte.
    EXPECT_EQ(msg.sent[2], Wire({0x7D, 0x00, 0x1A, 0x05, 0x2C}));
}

TEST_F(Senders, HeaderAddressingFollowsTheCatalogue) {
    msg.Send_RequestWhoAmI_OSUpdate();
    msg.Send_Ack();
    msg.Send_RequestObjectNames(1, 2);
    msg.Send_RequestConfig();
    const unsigned char table[] = {9, 8};
    msg.Send_ReceiveUserPresetTable(table, 2);
    ASSERT_EQ(msg.sent.size(), 5u);
    // The first six bytes are the start byte, the one-byte manufacturer, three addressing bytes
    // and the function.
    auto header = [](const Bytes& f) { return Bytes(f.begin(), f.begin() + 6); };
    EXPECT_EQ(header(msg.sent[0]), (Bytes{0xF0, 0x7D, 0x7F, 0x7F, 0x7F, 0x01}));
    EXPECT_EQ(header(msg.sent[1]), (Bytes{0xF0, 0x7D, 0x7F, 0x1A, 0x7F, 0x7E}));
    EXPECT_EQ(header(msg.sent[2]), (Bytes{0xF0, 0x7D, 0x7F, 0x1A, 0x7F, 0x50}));
    // The configuration request is addressed 00 1A 05, like the GUI and parameter frames, not 7F
    // 1A 7F like the three above.
    EXPECT_EQ(header(msg.sent[3]), (Bytes{0xF0, 0x7D, 0x00, 0x1A, 0x05, 0x08}));
    // The one three-byte manufacturer frame: 00, then the ID as a 16-bit value.
    EXPECT_EQ(msg.sent[4], Wire({0x00, 0x00, 0x7D, 0x7F, 0x1A, 0x7F, 0x20,  //
                                 0x00, 0x01, 0x02, 0x09, 0x08}));
}

// send acts on the fixture's layer. payload is the frame's payload only, as Payloads gives it, so
// the header does not enter these comparisons.
struct PayloadCase {
    const char* what;
    std::function<void(XDeviceMsgBase&)> send;
    Bytes payload;
};

class SenderPayloads : public LayerTest<::testing::TestWithParam<PayloadCase>> {};

TEST_P(SenderPayloads, CarryTheDocumentedBytes) {
    GetParam().send(msg);
    ASSERT_EQ(msg.sent.size(), 1u);
    EXPECT_EQ(Payloads(msg.sent)[0], GetParam().payload);
}

// A one-entry list: count 1, then 0C 42 02 before the value field.
const Bytes kListHead = {0x00, 0x01, 0x0C, 0x42, 0x02};

// a is taken by value, so appending to kListHead leaves the shared constant as it is.
Bytes Append(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Sends a one-entry list for EffectMix on processor 1 and expects kListHead followed by the
// value's field.
PayloadCase ListValue(const char* what, int value, Bytes field) {
    return {what,
            [value](XDeviceMsgBase& m) {
                const int entry[] = {kParamID_EffectMix, kPosition_Proc1, value};
                m.SendParamMessage(1, entry);
            },
            Append(kListHead, field)};
}

// The single-value form has no count, so its payload starts at the ID and position, 0C 42 02.
PayloadCase SingleValue(const char* what, int value, Bytes field) {
    return {what,
            [value](XDeviceMsgBase& m) {
                m.Send_ParameterAsValue(kParamID_EffectMix, kPosition_Proc1, value);
            },
            Append(Bytes{0x0C, 0x42, 0x02}, field)};
}

// In a list, values up to 0x7F take one byte (-1 gives FF). 0x80 gives 82 00 80 and 0x10000 gives
// 83 01 00 00. The single-value form switches earlier: 126 is 7E but 127 is 82 00 7F. 0x12345
// keeps only its low two bytes, giving 82 23 45.
INSTANTIATE_TEST_SUITE_P(
    Encoders, SenderPayloads,
    ::testing::Values(
        ListValue("list_7F", 0x7F, {0x7F}), ListValue("list_80", 0x80, {0x82, 0x00, 0x80}),
        ListValue("list_FFFF", 0xFFFF, {0x82, 0xFF, 0xFF}),
        ListValue("list_10000", 0x10000, {0x83, 0x01, 0x00, 0x00}),
        ListValue("list_minus1", -1, {0xFF}), SingleValue("single_126", 126, {0x7E}),
        SingleValue("single_127", 127, {0x82, 0x00, 0x7F}),
        SingleValue("single_12345", 0x12345, {0x82, 0x23, 0x45}),
        PayloadCase{"type_5",
                    [](XDeviceMsgBase& m) {
                        // The type goes out in the 82 form, 82 00 05, even though 5 would fit in
                        // one byte.
                        m.Send_ParameterAsType(kParamID_EffectType, kPosition_Proc1, 5);
                    },
                    {0x0C, 0x40, 0x02, 0x82, 0x00, 0x05}},
        PayloadCase{"gui_off",
                    [](XDeviceMsgBase& m) { m.Send_EnableGUIMode(0); },
                    {0x30, 0x0A, 0x00, 0x00}},
        PayloadCase{
            "gui_request", [](XDeviceMsgBase& m) { m.Send_RequestGUIMode(); }, {0x30, 0x0A, 0x00}},
        PayloadCase{"param_request",
                    [](XDeviceMsgBase& m) { m.Send_RequestParam(0x3031, 0); },
                    {0x30, 0x31, 0x00}},
        PayloadCase{"sector_data",
                    [](XDeviceMsgBase& m) {
                        const unsigned char data[] = {0xAA, 0x01};
                        // The payload holds the address 0x10020 as 00 01 00 20, the length 00 02
                        // and then the data. The first argument, 3, does not appear in it.
                        m.Send_SectorData(3, 0x10020, 2, data);
                    },
                    {0x00, 0x01, 0x00, 0x20, 0x00, 0x02, 0xAA, 0x01}},
        PayloadCase{"move_without_name",
                    [](XDeviceMsgBase& m) { m.Send_MovePreset(1, 5, 4, 0, nullptr, 1); },
                    {0x01, 0x05, 0x04, 0x00, 0x00, 0x01}},
        // Names travel as Mac Roman (é is 0x8E), at most 19 bytes for a preset name.
        PayloadCase{"rename_mac_roman",
                    [](XDeviceMsgBase& m) { m.Send_ReceivePresetName(1, 3, "Caf\xC3\xA9"); },
                    {0x01, 0x03, 'C', 'a', 'f', 0x8E, 0x00}},
        PayloadCase{
            "rename_cut_to_19",
            [](XDeviceMsgBase& m) { m.Send_ReceivePresetName(1, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"); },
            {0x01, 0x00, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I',
             'J',  'K',  'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 0x00}},
        // What does not convert is not sent, and nothing else takes its place.
        PayloadCase{"rename_unconvertible_tail",
                    [](XDeviceMsgBase& m) {
                        // The five ASCII bytes convert; both CJK characters are dropped, and the
                        // terminator follows at once.
                        m.Send_ReceivePresetName(1, 2, "Hall \xE6\x97\xA5\xE6\x9C\xAC");
                    },
                    {0x01, 0x02, 'H', 'a', 'l', 'l', ' ', 0x00}},
        PayloadCase{"store_with_name",
                    [](XDeviceMsgBase& m) { m.Send_MovePreset(4, 0, 1, 5, "Hall", 1); },
                    {0x04, 0x00, 0x01, 0x05, 'H', 'a', 'l', 'l', 0x00, 0x01}},
        PayloadCase{"request_object",
                    [](XDeviceMsgBase& m) { m.Send_RequestObject(1, 2, 0x345); },
                    {0x01, 0x02, 0x03, 0x45}},
        PayloadCase{"move_object",
                    [](XDeviceMsgBase& m) { m.Send_MoveObject(1, 2, 0x345, 4, -2, "Ab"); },
                    {0x01, 0x02, 0x03, 0x45, 0x04, 0xFF, 0xFE, 'A', 'b', 0x00}},
        PayloadCase{"delete_object",
                    [](XDeviceMsgBase& m) { m.Send_DeleteObject(7, 8, 9); },
                    {0x07, 0x08, 0x00, 0x09}}),
    [](const auto& info) { return std::string(info.param.what); });

// These four senders check the layer's flag, so none of them puts a frame out while it is off.
TEST_F(Senders, ParameterAndGuiModeSendersAreSilentWhileDisabled) {
    msg.SetMIDIEnableFlag(false);
    msg.Send_ParameterAsValue(kParamID_EffectMix, kPosition_Proc1, 5);
    msg.Send_ParameterAsType(kParamID_EffectType, kPosition_Proc1, 5);
    msg.Send_EnableGUIMode(1);
    msg.Send_RequestGUIMode();
    EXPECT_THAT(msg.sent, IsEmpty());
    // Other requests do not depend on the flag (the port has its own).
    msg.Send_RequestConfig();
    // One frame proves the configuration request ignores the flag.
    EXPECT_EQ(msg.sent.size(), 1u);
}

// 16777216 is 0x1000000, one byte more than the three-byte 0x83 form can carry. -126 is 0x82 as a
// byte, which the unit would read as a form byte.
TEST_F(Senders, AFilesValuesTheListCannotCarryAreLeftOut) {
    // A reader without tables keeps them; the send must not turn -126 into a form byte (0x82)
    // that shifts every later entry on the unit.
    XMLPresetHelper file(nullptr);
    ASSERT_TRUE(file.ReadPresetXML(
        "<PelkoPreset><Params>"
        "<Param><ID>3138</ID><Position>2</Position><Value>-126</Value></Param>"
        "<Param><ID>3138</ID><Position>3</Position><Value>16777216</Value></Param>"
        "<Param><ID>3137</ID><Position>2</Position><Value>1</Value></Param>"
        "</Params></PelkoPreset>"));
    // The reader keeps all three entries, so the two values are left out by the send, not by the
    // reader.
    ASSERT_EQ(file.GetParamCount(), 3);
    msg.Send_ReceivePresetParamsFromXML(&file);
    ASSERT_EQ(msg.sent.size(), 1u);
    // What remains is a count of 1 and entry 0xC41 (3137) at position 2 with value 1.
    EXPECT_EQ(Payloads(msg.sent)[0], (Bytes{0x00, 0x01, 0x0C, 0x41, 0x02, 0x01}));
}

// A negative count, and null data with a nonzero count, are refused before anything is sent.
TEST_F(Senders, RefusesListsItCannotExpress) {
    msg.SendParamMessage(-1, nullptr);
    msg.SendParamMessage(2, nullptr);
    msg.Send_SectorData(1, 0, 4, nullptr);
    msg.Send_ReceiveUserPresetTable(nullptr, 2);
    // Counts beyond the 16-bit count field; nothing is read from the data.
    const int entry[] = {kParamID_EffectMix, kPosition_Proc1, 5};
    // The entry is valid, yet a count of 0x8000 still sends nothing.
    msg.SendParamMessage(0x8000, entry);
    const unsigned char data[] = {1};
    msg.Send_SectorData(1, 0, 0x8000, data);
    // None of the six calls above produced a frame.
    EXPECT_THAT(msg.sent, IsEmpty());
}

}  // namespace
