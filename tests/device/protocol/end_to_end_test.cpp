// The protocol layer against the simulated Pelko unit over the virtual bus, on a manual clock:
// requests go out through the port, the unit answers on the MIDI thread, and the answers reach
// the library on the main loop.
#include "device/protocol/XMidiPortVanta.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "protocol_test_support.h"
#include "sim/simulated_unit.h"

namespace {

using namespace protocol_test;
namespace bus = platform::midi::bus;
namespace runloop = platform::runloop;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The members are built in declaration order, so the unit's endpoints exist before the constructor
// body calls InitMIDI, and msg is built last because it keeps pointers to library and port.
// Destruction runs in reverse, so msg and port go before the unit.
class EndToEnd : public ::testing::Test {
protected:
    EndToEnd() {
        // Gives the layer the identity the simulated unit uses in its frames: device 0 and product
        // 5, as in the support header's UnitFrame.
        msg.SetIDs(0x00, kQelFamilyID, 0x05);
        port.SetMsgHandler(&msg);
        EXPECT_TRUE(port.InitMIDI());
        // Both flags are needed. The port's flag gates traffic in both directions, and the layer's
        // flag decides whether arriving packets are used.
        port.SetMIDIEnableFlag(true);
        msg.SetMIDIEnableFlag(true);
    }

    // Waits until the library has seen `count` calls (or everything in flight has settled).
    bool AwaitEvents(std::size_t count) {
        // Runs the main loop on the manual clock until the predicate holds. It returns false when
        // everything has settled without reaching the count.
        return runloop::runUntil([&] { return library.events.size() >= count; });
    }
    void Settle() { ASSERT_TRUE(bus::settle()); }

    platform::ScopedTraceCapture quiet;
    runloop::ScopedManualClock clock;
    sim::SimulatedUnit unit;
    RecordingLibrary library;
    XMidiPortVanta port;
    XDeviceMsgVanta msg{&library, &port};
};

TEST_F(EndToEnd, WhoAmIAndConfiguration) {
    msg.Send_RequestWhoAmI();
    msg.Send_RequestConfig();
    ASSERT_TRUE(AwaitEvents(2));
    // The library prints in hex: family 0x1a, product 5, download flag 0. The configuration line
    // reads OS 0x103, processor 2, protocol 1, bank 0, preset 0, last 0.
    EXPECT_THAT(library.events, ElementsAre("whoami 0 1a 5 0", "config 103 2 1 0 0 0"));
}

TEST_F(EndToEnd, UnitInDownloadModeSaysSo) {
    unit.setDownloadMode(true);
    msg.Send_RequestWhoAmI();
    ASSERT_TRUE(AwaitEvents(1));
    EXPECT_EQ(library.events[0], "whoami 0 1a 5 1");
}

TEST_F(EndToEnd, GuiModeAlreadyOnIsReported) {
    unit.setGuiMode(true);
    msg.Send_RequestGUIMode();
    ASSERT_TRUE(AwaitEvents(1));
    // GUI mode comes back as parameter 0x300a at position 0 with value 1.
    EXPECT_EQ(library.events[0], "param 300a 0 1 0");
    // Switching it off reaches the unit.
    msg.Send_EnableGUIMode(0);
    // The unit does not answer the switch, so the test settles and checks the unit's state instead
    // of waiting for an event.
    Settle();
    EXPECT_FALSE(unit.guiMode());
}

TEST_F(EndToEnd, FactoryAndUserNamesArrive) {
    msg.Send_RequestPresetNames(0);
    msg.Send_RequestPresetNames(1);
    // Each bank gives 99 name calls plus five more calls, so the two banks give 208 events.
    ASSERT_TRUE(AwaitEvents(2 * (99 + 5)));
    EXPECT_THAT(library.events, Contains("count 0 99"));
    EXPECT_THAT(library.events, Contains("count 1 99"));
    EXPECT_THAT(library.events, Contains("name 0 0 Large Hall 1"));
    // Indexes start at zero, so 98 is the last of the 99 user names.
    EXPECT_THAT(library.events, Contains("name 1 98 User 99"));
}

TEST_F(EndToEnd, EditBufferArrivesEntryByEntry) {
    unit.setParameter({kParamID_EffectMix, kPosition_Proc1}, 200);
    unit.setParameter({0x0C43, 1}, 0x12345);
    msg.Send_RequestPreset(4, 0);
    const std::size_t entries = unit.editBuffer().size();
    ASSERT_TRUE(AwaitEvents(entries));
    // Each edit-buffer entry arrives as exactly one parameter call, with nothing extra.
    EXPECT_EQ(library.events.size(), entries);
    EXPECT_THAT(library.events, Contains("param c42 2 200 0"));
    // The 24-bit form reaches the library as its low 16 bits and the high byte apart.
    EXPECT_THAT(library.events, Contains("param c43 1 9029 1"));
}

TEST_F(EndToEnd, ParameterChangesReachTheUnit) {
    msg.Send_ParameterAsValue(kParamID_EffectMix, kPosition_Proc2, 99);
    msg.Send_ParameterAsType(kParamID_EffectType, kPosition_Proc1, 0x605);
    // Neither parameter frame is answered, so the test settles and then reads the unit's values.
    Settle();
    EXPECT_EQ(unit.parameter({kParamID_EffectMix, kPosition_Proc2}), 99);
    EXPECT_EQ(unit.parameter({kParamID_EffectType, kPosition_Proc1}), 0x605);
}

TEST_F(EndToEnd, ProgramSequenceFillsTheEditBuffer) {
    msg.Send_PresetStart(4, 0, nullptr, false, 2);
    // Flat triples of id, position and value, two entries in all.
    const int entries[] = {kParamID_Routing,   kPosition_Global, 0x604,
                           kParamID_EffectMix, kPosition_Proc1,  12};
    msg.SendParamMessage(2, entries);
    msg.Send_PresetEnd();
    Settle();
    EXPECT_EQ(unit.parameter({kParamID_Routing, kPosition_Global}), 0x604);
    EXPECT_EQ(unit.parameter({kParamID_EffectMix, kPosition_Proc1}), 12);
    const auto procs = [&] {
        std::vector<int> p;
        for (const auto& f : unit.received())
            p.push_back(f.proc);
        return p;
    }();
    // The unit gets three frames in the order they were sent: start, parameters, end.
    EXPECT_THAT(procs, ElementsAre(0x2B, 0x2D, 0x2C));
}

TEST_F(EndToEnd, LoadByMoveNotifiesAndRefreshes) {
    msg.Send_MovePreset(1, 7, 4, 0, nullptr, 1);
    // Notification 3 into the edit buffer: loaded, then names of bank 1 and the configuration.
    ASSERT_TRUE(runloop::runUntil([&] {
        return std::find(library.events.begin(), library.events.end(), "config 103 2 1 1 7 0") !=
               library.events.end();
    }));
    EXPECT_EQ(library.events[0], "loaded 1 7");
    EXPECT_THAT(library.events, Contains("count 1 99"));
    EXPECT_EQ(unit.currentBank(), 1);
    EXPECT_EQ(unit.currentPreset(), 7);
}

TEST_F(EndToEnd, FrontPanelActionsReachTheLibrary) {
    unit.frontPanelLoadPreset(0, 12);
    unit.frontPanelSetParameter({kParamID_EffectMix, kPosition_Proc1}, 33);
    ASSERT_TRUE(AwaitEvents(2));
    EXPECT_THAT(library.events, ElementsAre("loaded 0 12", "param c42 2 33 0"));
}

TEST_F(EndToEnd, SplitFramesWithRealTimeBytesArriveWhole) {
    unit.setOutputSplit(4, true);
    msg.Send_RequestWhoAmI();
    msg.Send_RequestParam(0x3031, 0);
    ASSERT_TRUE(AwaitEvents(2));
    // The split output must still yield two whole answers, in order.
    EXPECT_THAT(library.events, ElementsAre("whoami 0 1a 5 0", "param 3031 0 0 0"));
}

TEST_F(EndToEnd, BrokenFramesFromTheUnitAreDroppedAndTheNextOneCounts) {
    unit.emitCorruptFrame();
    unit.emitShortFrame();
    unit.emitOversizeFrame();
    unit.emitForeignFrame();
    unit.frontPanelSetParameter({kParamID_EffectMix, kPosition_Proc1}, 44);
    ASSERT_TRUE(AwaitEvents(1));
    // Settling after the first event shows that the broken frames produced nothing later, so
    // exactly one event is seen.
    Settle();
    EXPECT_THAT(library.events, ElementsAre("param c42 2 44 0"));
}

TEST_F(EndToEnd, SilenceAndRefusal) {
    // The first configuration request goes unanswered; the repeat below is answered.
    unit.setSilentTo(0x08, 1);
    msg.Send_RequestConfig();
    Settle();
    EXPECT_THAT(library.events, IsEmpty());
    msg.Send_RequestConfig();
    ASSERT_TRUE(AwaitEvents(1));

    // Clearing the events makes the NACK the first event.
    library.events.clear();
    unit.answerNack(0x2A, 1, 5);
    msg.Send_RequestPreset(4, 0);
    ASSERT_TRUE(AwaitEvents(1));
    // The procedure is printed in hex and the error in decimal.
    EXPECT_EQ(library.events[0], "nack 2a 5");
}

TEST_F(EndToEnd, FirmwareMessages) {
    unit.setSectorLayout(100, {{0, 250}, {0x10000, 100}});
    msg.Send_StartOSDownload();
    msg.Send_RequestSectorOrder();
    ASSERT_TRUE(AwaitEvents(2));
    // The 100 comes back as the maximum data size, and 0x10000 prints as 65536.
    EXPECT_THAT(library.events, ElementsAre("ack 7b 0", "sectors 1 100 2 0:250 65536:100"));
    const unsigned char chunk[3] = {1, 2, 3};
    msg.Send_SectorData(1, 0x10000, 3, chunk);
    ASSERT_TRUE(AwaitEvents(3));
    EXPECT_EQ(library.events[2], "ack 7a 0");
    EXPECT_EQ(unit.firmwareChunks().at(0x10000), (Bytes{1, 2, 3}));
}

TEST_F(EndToEnd, PacketsQueuedWhenTheLayerIsDisabledAreIgnored) {
    msg.SetMIDIEnableFlag(false);
    unit.frontPanelSetParameter({kParamID_EffectMix, kPosition_Proc1}, 21);
    Settle();
    // While the layer is disabled, packets are dropped, not held. Only the value 22, sent after
    // re-enabling, ever arrives.
    EXPECT_THAT(library.events, IsEmpty());
    msg.SetMIDIEnableFlag(true);
    unit.frontPanelSetParameter({kParamID_EffectMix, kPosition_Proc1}, 22);
    ASSERT_TRUE(AwaitEvents(1));
    EXPECT_THAT(library.events, ElementsAre("param c42 2 22 0"));
}

}  // namespace
