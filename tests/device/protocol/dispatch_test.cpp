// Dispatch by proc ID and what each handler hands the library, including the bulk-dump
// diversion, the preset names and the unit's notifications.
#include <stdexcept>

#include "platform/cf/file_ref.h"
#include "platform/runloop/runloop.h"
#include "protocol_test_support.h"

namespace {

using namespace protocol_test;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Receive wraps a payload in a unit frame with the given proc byte and feeds it to msg. The
// handlers report to the recording library, which logs each call as a string in library.events.
class Dispatch : public LayerTest<> {
protected:
    void Receive(std::uint8_t proc, const Bytes& payload) { msg.Feed(UnitFrame(proc, payload)); }
};

// One row per proc: the payload, and the library events expected in order. The `what` field names
// the generated test.
struct DispatchCase {
    const char* what;
    std::uint8_t proc;
    Bytes payload;
    std::vector<std::string> events;
};

class DispatchTable : public LayerTest<::testing::TestWithParam<DispatchCase>> {};

// Each case must produce exactly the listed events and send no reply frame.
TEST_P(DispatchTable, ReachesTheRightHandler) {
    msg.Feed(UnitFrame(GetParam().proc, GetParam().payload));
    EXPECT_EQ(library.events, GetParam().events);
    EXPECT_THAT(msg.sent, IsEmpty());
}

// Worked decodes: globals payload 00 02 announces two entries, each a two-byte ID, a position byte
// and a value byte, so 30 31 00 01 gives "param 3031 0 1". In the preset list, 0C 40 03 82 06 04
// uses form 82, and 0x0604 is 1540. sector_order is a byte, a 16-bit value (01 00 = 256), a count,
// then pairs of 32-bit big-endian offset and length, such as 00010000 = 65536 with length 128.
INSTANTIATE_TEST_SUITE_P(
    Procs, DispatchTable,
    ::testing::Values(
        DispatchCase{
            "whoami", 0x02, {0x00, 0x1A, 0x05, 0x00, 0x04, 'x', 0x00}, {"whoami 0 1a 5 0"}},
        DispatchCase{"config",
                     0x09,
                     {0x01, 0x03, 0x00, 0x02, 0x01, 0x01, 0x07, 0x09},
                     {"config 103 2 1 1 7 9"}},
        DispatchCase{"globals",
                     0x11,
                     {0x00, 0x02, 0x30, 0x31, 0x00, 0x01, 0x30, 0x0A, 0x00, 0x00},
                     {"param 3031 0 1 0", "param 300a 0 0 0"}},
        DispatchCase{"bulk_start", 0x19, {}, {"bulkstart"}},
        DispatchCase{"bulk_end", 0x1B, {0x00}, {"bulkend"}},
        DispatchCase{"names_22",
                     0x22,
                     {0x00, 0x01, 'A', 0x00},
                     {"busy 1", "count 0 1", "name 0 0 A", "combined", "busy 0", "newnames 1"}},
        DispatchCase{"names_29",
                     0x29,
                     {0x01, 0x01, 'B', 0x00},
                     {"busy 1", "count 1 1", "name 1 0 B", "combined", "busy 0", "newnames 1"}},
        // A count that reads as negative announces no entries.
        DispatchCase{"preset_list_negative_count", 0x2D, {0xFF, 0xFF, 0x0C, 0x42, 0x02, 0x32}, {}},
        DispatchCase{"preset_list",
                     0x2D,
                     {0x00, 0x02, 0x0C, 0x42, 0x02, 0x32, 0x0C, 0x40, 0x03, 0x82, 0x06, 0x04},
                     {"param c42 2 50 0", "param c40 3 1540 0"}},
        DispatchCase{"param_value", 0x41, {0x0C, 0x42, 0x03, 0x81, 0xC8}, {"param c42 3 200 0"}},
        DispatchCase{"notification_loaded", 0x70, {0x00, 0x01, 0x05}, {"loaded 1 5"}},
        DispatchCase{"sector_order",
                     0x79,
                     {0x01, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                      0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80},
                     {"sectors 1 256 2 0:256 65536:128"}},
        DispatchCase{"flash_status", 0x7B, {0x05}, {"flash"}},
        DispatchCase{"ack", 0x7E, {0x7A, 0x00}, {"ack 7a 0"}},
        DispatchCase{"nack", 0x7F, {0x39, 0x02}, {"nack 39 2"}},
        DispatchCase{"preset_start_ignored", 0x2B, {0x04, 0x00, 0x00}, {}},
        DispatchCase{"preset_end_ignored", 0x2C, {}, {}},
        DispatchCase{"modifier_list_ignored", 0x3B, {0x00}, {}},
        DispatchCase{"object_names_ignored", 0x51, {0x00}, {}},
        DispatchCase{"unknown_ignored", 0x55, {0x00}, {}}),
    [](const auto& info) { return std::string(info.param.what); });

// The field bytes are appended after the ID 0C 42 and position 02.
struct ValueCase {
    const char* what;
    Bytes field;
    std::vector<std::string> events;
};

class ValueDecoder : public LayerTest<::testing::TestWithParam<ValueCase>> {};

// Value forms: a single byte; 81 plus one byte; 82 plus a signed 16-bit value, so FF FE is -2; 83
// plus an extra byte and a 16-bit value, so 05 00 10 gives value 16 with extra 5.
TEST_P(ValueDecoder, PassesValueAndExtra) {
    Bytes payload = {0x0C, 0x42, 0x02};
    payload.insert(payload.end(), GetParam().field.begin(), GetParam().field.end());
    msg.Feed(UnitFrame(0x41, payload));
    EXPECT_EQ(library.events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ValueDecoder,
    ::testing::Values(ValueCase{"one_byte", {0x7F}, {"param c42 2 127 0"}},
                      ValueCase{"form_81", {0x81, 0xC8}, {"param c42 2 200 0"}},
                      ValueCase{"form_82_negative", {0x82, 0xFF, 0xFE}, {"param c42 2 -2 0"}},
                      ValueCase{"form_82", {0x82, 0x00, 0x80}, {"param c42 2 128 0"}},
                      ValueCase{"form_83_extra", {0x83, 0x05, 0x00, 0x10}, {"param c42 2 16 5"}},
                      // An unknown form or a value cut by the end of the payload is not passed on.
                      ValueCase{"unknown_form", {0x85, 0x01}, {}},
                      ValueCase{"missing_value", {}, {}},
                      ValueCase{"cut_16_bits", {0x82, 0x01}, {}}),
    [](const auto& info) { return std::string(info.param.what); });

// The unknown form 90 uses up only its ID, position and form byte, so parsing picks up again at 0C
// 41. The FF entry is dropped. The trailing 0C 41 03 00 sits past the announced count of four and
// is never read. In the second list, the FE entry also yields no event, and the cut-off 0C 41 is
// ignored.
TEST_F(Dispatch, AnUnknownFormLosesOnlyItsOwnEntry) {
    // Four entries: one good, one with an unknown form, one that follows it, and one whose value
    // is the list encoder's own -1 (the single byte FF).
    Receive(0x2D, {0x00, 0x04, 0x0C, 0x42, 0x02, 0x05, 0x0C, 0x42, 0x03, 0x90, 0x0C,
                   0x41, 0x02, 0x01, 0x0C, 0x42, 0x02, 0xFF, 0x0C, 0x41, 0x03, 0x00});
    EXPECT_THAT(library.events, ElementsAre("param c42 2 5 0", "param c41 2 1 0"));
    library.events.clear();
    // The payload running out still ends the list.
    Receive(0x2D, {0x00, 0x03, 0x0C, 0x42, 0x02, 0xFE, 0x0C, 0x42, 0x03, 0x06, 0x0C, 0x41});
    EXPECT_THAT(library.events, ElementsAre("param c42 3 6 0"));
}

// The list announces five entries but holds two. Parsing stops at the end of the payload, so only
// those two reach the library.
TEST_F(Dispatch, ListAnnouncingMoreEntriesThanItHoldsPassesOnlyThoseThere) {
    Receive(0x2D, {0x00, 0x05, 0x0C, 0x42, 0x02, 0x05, 0x0C, 0x42, 0x03, 0x06});
    EXPECT_THAT(library.events, ElementsAre("param c42 2 5 0", "param c42 3 6 0"));
}

// Fixed-layout handlers drop frames shorter than their layout: whoami at 3 bytes, config at 6, a
// notification at 2 or 0, sector order at 11. An ack is still accepted at one byte, with its
// missing second byte reported as 0.
TEST_F(Dispatch, ShortFixedPayloadsAreRefused) {
    Receive(0x02, {0x00, 0x1A, 0x05});
    Receive(0x09, {0x01, 0x03, 0x00, 0x02, 0x01, 0x01});
    Receive(0x70, {0x00, 0x01});
    Receive(0x70, {});
    Receive(0x79, {0x01, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01});
    EXPECT_THAT(library.events, IsEmpty());
    // Acknowledgements carry no decision: a short one still counts.
    Receive(0x7E, {0x7A});
    EXPECT_THAT(library.events, ElementsAre("ack 7a 0"));
}

// Seven config bytes are enough, and the missing eighth is reported as 0.
TEST_F(Dispatch, AConfigurationAnswerWithoutItsUnusedLastByteCounts) {
    Receive(0x09, {0x01, 0x03, 0x00, 0x02, 0x01, 0x01, 0x07});
    EXPECT_THAT(library.events, ElementsAre("config 103 2 1 1 7 0"));
}

// The library throws on value 13. Feed absorbs the exception, the message buffer is left empty
// (GetMessageLen is 0), and the next frame is processed normally.
TEST_F(Dispatch, AHandlerThatFailsLosesOnlyItsOwnFrame) {
    // A library that cannot take a value: the failure stays in the protocol layer.
    class FailingLibrary : public RecordingLibrary {
    public:
        void SetParamFromDevice(int id, int position, int value, int extra) override {
            if (value == 13) throw std::runtime_error("cannot take 13");
            RecordingLibrary::SetParamFromDevice(id, position, value, extra);
        }
    };
    FailingLibrary failing;
    CapturingMsg layer{&failing};
    EXPECT_NO_THROW(layer.Feed(UnitFrame(0x41, {0x0C, 0x42, 0x02, 13})));
    EXPECT_EQ(layer.GetMessageLen(), 0);
    layer.Feed(UnitFrame(0x41, {0x0C, 0x42, 0x02, 14}));
    EXPECT_THAT(failing.events, ElementsAre("param c42 2 14 0"));
}

// With a null library, a frame for every handled proc is fed a generic payload. Nothing throws and
// no reply is sent.
TEST_F(Dispatch, NothingReachesANullLibrary) {
    CapturingMsg orphan{nullptr};
    for (std::uint8_t proc :
         {0x02, 0x09, 0x11, 0x19, 0x1B, 0x22, 0x2D, 0x41, 0x70, 0x79, 0x7B, 0x7E, 0x7F}) {
        orphan.Feed(UnitFrame(proc, {0x03, 0x01, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00}));
    }
    EXPECT_THAT(orphan.sent, IsEmpty());
}

// --- bulk-dump diversion ---

TEST_F(Dispatch, BulkDumpDiversionKeepsFramesFromTheLibraryUntilBulkEnd) {
    // The counter is preset to 1, as if a dump were running. Bulk start leaves it at 1, and each
    // frame that gets diverted adds one, so 0x41 and 0x22 bring it to 3. The ack adds nothing, and
    // bulk end resets it to 0. The library sees none of these frames.
    msg.SetBulkDumpCounterForTest(1);
    Receive(0x19, {});
    EXPECT_EQ(msg.GetBulkDumpCounter(), 1);
    Receive(0x41, {0x0C, 0x42, 0x02, 0x05});
    Receive(0x22, {0x00, 0x01, 'A', 0x00});
    EXPECT_EQ(msg.GetBulkDumpCounter(), 3);
    Receive(0x7E, {0x00, 0x00});
    EXPECT_EQ(msg.GetBulkDumpCounter(), 3);
    Receive(0x1B, {});
    EXPECT_EQ(msg.GetBulkDumpCounter(), 0);
    EXPECT_THAT(library.events, IsEmpty());
    // After the dump the same frame reaches the library again.
    Receive(0x41, {0x0C, 0x42, 0x02, 0x05});
    EXPECT_THAT(library.events, ElementsAre("param c42 2 5 0"));
}

// During a dump, a NACK resets the counter to 0 and is not passed on to the library, even though a
// NACK outside a dump would be.
TEST_F(Dispatch, NackEndsTheBulkDumpDiversion) {
    msg.SetBulkDumpCounterForTest(4);
    Receive(0x7F, {0x18, 0x01});
    EXPECT_EQ(msg.GetBulkDumpCounter(), 0);
    EXPECT_THAT(library.events, IsEmpty());
}

// An unwritable path makes the call return false. The counter stays 0 and no request is sent.
TEST_F(Dispatch, BulkDumpToAFileThatCannotBeWrittenDoesNotStart) {
    EXPECT_FALSE(
        msg.StartBulkDumpToFile(platform::cf::FileRef("/nonexistent-folder/untitled.syx")));
    EXPECT_EQ(msg.GetBulkDumpCounter(), 0);
    EXPECT_THAT(msg.sent, IsEmpty());
}

// --- preset names ---

Bytes NamesPayload(int bank, int count, const std::vector<std::string>& names) {
    // The count byte is written separately from the names, so tests can announce more or fewer
    // names than they supply. Each name ends with a 0 terminator.
    Bytes payload = {static_cast<std::uint8_t>(bank), static_cast<std::uint8_t>(count)};
    for (const std::string& n : names) {
        payload.insert(payload.end(), n.begin(), n.end());
        payload.push_back(0);
    }
    return payload;
}

// The 20-character name is cut to 16, but the parser still skips to its terminator, so "Next" is
// read from the right offset.
TEST_F(Dispatch, LongNameIsCutTo16AndTheNextNameStillReadsRight) {
    Receive(0x22, NamesPayload(1, 2, {"ABCDEFGHIJKLMNOPQRST", "Next"}));
    EXPECT_THAT(library.events, ElementsAre("busy 1", "count 1 2", "name 1 0 ABCDEFGHIJKLMNOP",
                                            "name 1 1 Next", "combined", "busy 0", "newnames 1"));
}

// 250 names are announced but only 200 are stored. The events are busy, count, 200 names,
// combined, busy 0 and newnames, 205 in all.
TEST_F(Dispatch, CountAbove200StoresTheFirst200) {
    std::vector<std::string> names;
    for (int i = 0; i < 250; ++i)
        names.push_back("N" + std::to_string(i));
    Receive(0x22, NamesPayload(0, 250, names));
    ASSERT_EQ(library.events.size(), 2u + 200u + 3u);
    EXPECT_EQ(library.events[1], "count 0 200");
    EXPECT_EQ(library.events[2 + 199], "name 0 199 N199");
    EXPECT_EQ(library.events[2 + 200], "combined");
}

// Names for banks 2 to 4 are not stored. Only the busy and new-names flags are raised.
TEST_F(Dispatch, NamesOfOtherBanksOnlyRaiseTheFlags) {
    for (int bank : {2, 3, 4}) {
        library.events.clear();
        Receive(0x22, NamesPayload(bank, 10, std::vector<std::string>(10, "X")));
        EXPECT_THAT(library.events, ElementsAre("busy 1", "busy 0", "newnames 1")) << bank;
    }
}

// The name bytes are converted from MacRoman before they reach the library, and the expected text
// is the UTF-8 form of the same characters.
TEST_F(Dispatch, NamesAreDecodedFromMacRoman) {
    Receive(0x22, NamesPayload(0, 1, {"Caf\x8E \xA5"}));
    EXPECT_THAT(library.events, ::testing::Contains("name 0 0 Caf\xC3\xA9 \xE2\x80\xA2"));
}

// Five names are announced but only two are present, so the reported count is 2.
TEST_F(Dispatch, NamesMissingFromTheFrameAreNotCounted) {
    Receive(0x22, NamesPayload(1, 5, {"One", "Two"}));
    EXPECT_THAT(library.events, ElementsAre("busy 1", "count 1 2", "name 1 0 One", "name 1 1 Two",
                                            "combined", "busy 0", "newnames 1"));
}

// With only the bank byte present, the busy flag is set and cleared, and no count or new-names
// event follows.
TEST_F(Dispatch, NamesFrameWithoutCountOnlyClearsTheBusyFlag) {
    Receive(0x22, {0x01});
    EXPECT_THAT(library.events, ElementsAre("busy 1", "busy 0"));
}

// --- notifications ---

TEST_F(Dispatch, ObjectMovedIntoTheEditBufferLoadsThenAsksForNamesAndConfig) {
    // With the clock under manual control, the 2 ms pause between the two requests advances that
    // clock instead of sleeping. Code 03 with destination 01 reports "loaded 1 7", then sends 0x21
    // with payload 01 and then 0x08.
    platform::runloop::ScopedManualClock clock;
    const auto before = clock.clock().now();
    Receive(0x70, {0x03, 0x01, 0x07, 0x04, 0x00});
    EXPECT_THAT(library.events, ElementsAre("loaded 1 7"));
    ASSERT_EQ(msg.sent.size(), 2u);
    EXPECT_EQ(sim::parseFrame(msg.sent[0]).proc, 0x21);
    EXPECT_EQ(Payloads(msg.sent)[0], Bytes{0x01});
    EXPECT_EQ(sim::parseFrame(msg.sent[1]).proc, 0x08);
    // The pause between the two requests goes through the main loop's clock.
    EXPECT_EQ(clock.clock().now() - before, platform::runloop::Duration(2ms));
}

// Code 03 with destination 04 reports nothing to the library but still sends both requests.
TEST_F(Dispatch, ObjectMovedElsewhereOnlyAsksForNamesAndConfig) {
    platform::runloop::ScopedManualClock clock;
    Receive(0x70, {0x03, 0x04, 0x00, 0x02, 0x05});
    EXPECT_THAT(library.events, IsEmpty());
    ASSERT_EQ(msg.sent.size(), 2u);
    EXPECT_EQ(sim::parseFrame(msg.sent[0]).proc, 0x21);
    EXPECT_EQ(sim::parseFrame(msg.sent[1]).proc, 0x08);
}

// Other notification codes, 0x7F included, neither reach the library nor send anything.
TEST_F(Dispatch, OtherNotificationCodesHaveNoEffect) {
    for (std::uint8_t code : {1, 2, 4, 5, 6, 7, 0x7F})
        Receive(0x70, {code, 0x01, 0x02, 0x03, 0x04});
    EXPECT_THAT(library.events, IsEmpty());
    EXPECT_THAT(msg.sent, IsEmpty());
}

}  // namespace
