// The host's own MIDI object against simulated units: counting, the who-am-I exchange one unit
// after the other, what an answer leaves, a silent unit, and the reassembly of what arrives.
#include <algorithm>
#include <optional>

#include "device/protocol/XDeviceMsgIDs.h"
#include "host/XMidiPortDOVidi.h"
#include "sim/frame_codec.h"
#include "sysex/QelManufacturer.h"
#include "tests/host/host_fixture.h"

namespace host_test {
namespace {

// The family byte used in scripted answers, checked to be the family in the request as well.
constexpr std::uint8_t kFamily = 0x1A;

class Identification : public HostFixture {
protected:
    // Calls GetMIDIReadyFlag once per tick until it answers true; the tick it did, or -1.
    int readyTick(XMidiPortDOVidi& port, int limit = 100) {
        // Checks before ticking, so a port that is ready at once reports tick 1.
        for (int t = 1; t <= limit; ++t) {
            if (port.GetMIDIReadyFlag()) return t;
            tick();
        }
        return -1;
    }

    // A Vanta unit whose answers the test writes: its source and the requests it received.
    struct ScriptedVanta {
        // The unit's source, on which its answers are emitted, and its destination, whose
        // deliveries are stored one vector per delivery; 0 until added.
        platform::midi::EndpointRef source = 0;
        platform::midi::EndpointRef destination = 0;
        // Shared pointers, so the lambda's copies stay valid after the struct is copied out of
        // addScriptedVanta.
        std::shared_ptr<std::vector<std::vector<std::uint8_t>>> received =
            std::make_shared<std::vector<std::vector<std::uint8_t>>>();
        std::shared_ptr<std::mutex> lock = std::make_shared<std::mutex>();
    };
    ScriptedVanta addScriptedVanta() {
        ScriptedVanta v;
        platform::midi::EndpointInfo info;
        info.name = "Norvane Vanta scripted";
        v.source = platform::midi::bus::addSource(info);
        auto received = v.received;
        auto lock = v.lock;
        v.destination = platform::midi::bus::addDestination(
            info, [received, lock](std::span<const std::uint8_t> bytes) {
                std::lock_guard g(*lock);
                received->emplace_back(bytes.begin(), bytes.end());
            });
        // Registered as raw endpoints, so they are removed at teardown or when a test clears that
        // list.
        mRawEndpoints.emplace_back(v.source);
        mRawEndpoints.emplace_back(v.destination);
        return v;
    }
    // Builds a who-am-I answer frame from this device, product and the family; with named, the
    // payload also holds a version string, the name, a 16-byte serial and an empty string; without
    // it, only the mode part is given.
    static sim::Bytes answer(std::uint8_t device, std::uint8_t product, bool named,
                             const std::string& name = "Vanta") {
        sim::PayloadWriter w;
        w.u8(device).u8(kFamily).u8(product).u8(0);
        if (named) {
            w.u8(4).str("2.01").str(name);
            const sim::Bytes serial(16, 7);
            w.bytes(serial).str("");
        } else {
            w.u8(1);
        }
        return sim::buildFrame({device, kFamily, product, kProcWhoAmI}, w.data());
    }
};

// Two Pelko units by name plus one by its model make 3; the two Tarno sources count as Tarno;
// "Some Synth" counts as nothing; 6 in all.
TEST_F(Identification, CountsUnitsByTheNameOrModelOfTheirSources) {
    addPelko();
    addVanta(sim::VantaMode::stereo);
    addSourceNamed("Norvane Tarno 1");
    addSourceNamed("Norvane Tarno 2");
    addSourceNamed("Some Synth");
    addPelko();
    // Named otherwise, but its model says Pelko.
    mUnits.push_back(std::make_unique<sim::SimulatedUnit>(
        sim::pelkoPersonality(), sim::EndpointNames::named("USB MIDI Interface")));
    // The counts come from the sources present when the port is made.
    XMidiPortDOVidi port;
    EXPECT_EQ(port.GetNumberOfPelko(), 3);
    EXPECT_EQ(port.GetNumberOfTarno(), 2);
    EXPECT_EQ(port.GetNumberOfVanta(), 1);
    EXPECT_EQ(port.getNumberOfDevicesTotal(), 6);
}

TEST_F(Identification, AsksEveryVantaUnitInTurnAndKeepsItsMode) {
    sim::SimulatedUnit& stereo = addVanta(sim::VantaMode::stereo);
    sim::SimulatedUnit& dual = addVanta(sim::VantaMode::dualStereo);
    XMidiPortDOVidi port;
    // Each call of GetMIDIReadyFlag after a tick moves on: the first call asks unit 0, the next
    // asks unit 1, and the third, with all answered, reports ready.
    EXPECT_FALSE(port.GetMIDIReadyFlag());  // tick 1: unit 0 asked
    tick();
    EXPECT_EQ(stereo.received(sim::proc::kWhoAmIRequest).size(), 1u);
    EXPECT_TRUE(dual.received(sim::proc::kWhoAmIRequest).empty());
    EXPECT_FALSE(port.GetMIDIReadyFlag());  // tick 2: unit 1 asked
    tick();
    EXPECT_EQ(dual.received(sim::proc::kWhoAmIRequest).size(), 1u);
    EXPECT_TRUE(port.GetMIDIReadyFlag());  // tick 3: ready
    // The type comes from the answer's product byte and the name from its extended part.
    EXPECT_EQ(port.GetVantaDeviceType(0), kProductID_VantaStereo);
    EXPECT_EQ(port.GetVantaDeviceType(1), kProductID_VantaDualStereo);
    EXPECT_EQ(port.GetVantaDeviceName(1), "Vanta");
    // The request: any device and product of the family, proc 1, payload 7F 7F 7F.
    const sim::ReceivedFrame request = stereo.received(sim::proc::kWhoAmIRequest).front();
    EXPECT_EQ(request.manufacturer, kQelManufacturerID);
    EXPECT_FALSE(request.extended);
    EXPECT_EQ(request.device, 0x7F);
    EXPECT_EQ(request.family, kFamily);
    EXPECT_EQ(request.product, 0x7F);
    EXPECT_EQ(request.payload, (sim::Bytes{0x7F, 0x7F, 0x7F}));
    // Bounds: only Vanta units that were asked have an entry.
    EXPECT_EQ(port.GetVantaDeviceType(-1), 0);
    EXPECT_EQ(port.GetVantaDeviceType(2), 0);
    EXPECT_FALSE(port.GetVantaDeviceName(2));
}

TEST_F(Identification, NoVantaUnitIsReadAtOnceAndNothingIsSent) {
    sim::SimulatedUnit& pelko = addPelko();
    XMidiPortDOVidi port;
    // Without Vanta units, the port is ready at the first call, and nothing is sent even after a
    // tick.
    EXPECT_TRUE(port.GetMIDIReadyFlag());
    tick();
    EXPECT_TRUE(pelko.received().empty());
}

TEST_F(Identification, ASilentUnitIsGivenUpAfterThreeSecondsAndTheNextIsAsked) {
    sim::SimulatedUnit& silent = addVanta(sim::VantaMode::surround);
    silent.setSilent(true);
    sim::SimulatedUnit& next = addVanta(sim::VantaMode::stereo);
    XMidiPortDOVidi port;
    int asked = -1;
    // The loop stops at the tick on which the second unit was first asked.
    for (int t = 1; t <= 40 && asked < 0; ++t) {
        EXPECT_FALSE(port.GetMIDIReadyFlag());
        tick();
        if (!next.received(sim::proc::kWhoAmIRequest).empty()) asked = t;
    }
    // Asked at tick 1 and given up 3 s later, at tick 31, when the next unit is asked.
    EXPECT_EQ(asked, 31);  // asked at tick 1 (0.1 s), given up at 3.1 s
    EXPECT_TRUE(port.GetMIDIReadyFlag());
    // The given-up unit's entry keeps type 0.
    EXPECT_EQ(port.GetVantaDeviceType(0), 0);
    EXPECT_EQ(port.GetVantaDeviceType(1), kProductID_VantaStereo);
}

TEST_F(Identification, EngineBAloneDoesNotMoveOn) {
    ScriptedVanta v = addScriptedVanta();
    XMidiPortDOVidi port;
    EXPECT_FALSE(port.GetMIDIReadyFlag());
    // An answer from device 1 fills entry 0's name but leaves the state waiting; only the device-0
    // answer lets it move on.
    platform::midi::bus::emitBytes(v.source,
                                   answer(1, kProductID_VantaDualStereo, true, "Engine B"));
    tick();
    EXPECT_FALSE(port.GetMIDIReadyFlag());
    EXPECT_EQ(port.GetWhoAmIState(), kWAIState_WaitingFor_WhoAmI);
    EXPECT_EQ(port.GetVantaDeviceName(0), "Engine B");  // kept in the entry all the same
    platform::midi::bus::emitBytes(v.source,
                                   answer(0, kProductID_VantaDualStereo, true, "Engine A"));
    tick();
    EXPECT_TRUE(port.GetMIDIReadyFlag());
    EXPECT_EQ(port.GetVantaDeviceType(0), kProductID_VantaDualStereo);
    EXPECT_EQ(port.GetVantaDeviceName(0), "Engine A");
}

TEST_F(Identification, AnAnswerWithoutTheExtendedPartKeepsOnlyTheMode) {
    ScriptedVanta v = addScriptedVanta();
    XMidiPortDOVidi port;
    port.GetMIDIReadyFlag();
    // An answer without the extended part sets the type but leaves no name.
    platform::midi::bus::emitBytes(v.source, answer(0, kProductID_VantaSurround, false));
    tick();
    EXPECT_TRUE(port.GetMIDIReadyFlag());
    EXPECT_EQ(port.GetVantaDeviceType(0), kProductID_VantaSurround);
    EXPECT_FALSE(port.GetVantaDeviceName(0));
}

TEST_F(Identification, ReassemblyOfWhatArrives) {
    // Each row: what the unit sends; whether the identification then goes on.
    struct Row {
        const char* what;
        std::function<std::vector<sim::Bytes>()> packets;
        bool moves;
    };
    const sim::Bytes good = answer(0, kProductID_VantaStereo, true);
    // A whole answer of exactly `length` bytes (its name makes up the length).
    auto sized = [&](std::size_t length) {
        for (std::size_t n = 1; n < length; ++n) {
            const sim::Bytes frame = answer(0, kProductID_VantaStereo, true, std::string(n, 'v'));
            if (frame.size() == length) return frame;
        }
        ADD_FAILURE() << "no answer of " << length << " bytes";
        return sim::Bytes{};
    };
    const Row rows[] = {
        {"a whole answer", [&] { return std::vector<sim::Bytes>{good}; }, true},
        {"split in three packets",
         [&] {
             // Cut at offsets 3 and 9, so the frame must be joined across packets.
             return std::vector<sim::Bytes>{{good.begin(), good.begin() + 3},
                                            {good.begin() + 3, good.begin() + 9},
                                            {good.begin() + 9, good.end()}};
         },
         true},
        {"a clock byte inside",
         [&] {
             sim::Bytes b = good;
             // A clock byte at offset 5 inside the frame is skipped, and the answer is still read.
             b.insert(b.begin() + 5, 0xF8);
             return std::vector<sim::Bytes>{b};
         },
         true},
        {"seven bytes",
         [] {
             return std::vector<sim::Bytes>{{0xF0, 0x7D, 0, 0x1A, 3, 2, 0xF7}};
         },
         false},
        {"a corrupt frame, then a good one",
         [&] {
             sim::Bytes bad = good;
             // Flipping the low bit of the byte before the end breaks the checksum; the bad frame
             // is dropped without blocking the good one that follows.
             bad[bad.size() - 2] ^= 0x01;  // the checksum
             return std::vector<sim::Bytes>{bad, good};
         },
         true},
        {"only a corrupt frame",
         [&] {
             sim::Bytes bad = good;
             bad[bad.size() - 2] ^= 0x01;
             return std::vector<sim::Bytes>{bad};
         },
         false},
        {"bytes before a frame start",
         [&] {
             // Stray bytes before the frame start are ignored.
             sim::Bytes b{0x12, 0x34};
             b.insert(b.end(), good.begin(), good.end());
             return std::vector<sim::Bytes>{b};
         },
         true},
        {"3000 bytes are read", [&] { return std::vector<sim::Bytes>{sized(3000)}; }, true},
        {"3002 bytes are lost", [&] { return std::vector<sim::Bytes>{sized(3002)}; }, false},
        {"after a lost frame the next starts afresh",
         [&] {
             // A dropped oversized frame does not spoil the good frame that follows it.
             return std::vector<sim::Bytes>{sized(3002), good};
         },
         true},
    };
    // Each row gets a fresh unit and port; clearing mRawEndpoints at the end removes that row's
    // endpoints before the next row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptedVanta v = addScriptedVanta();
        XMidiPortDOVidi port;
        port.GetMIDIReadyFlag();
        // All packets of a row go out in one packet list.
        platform::midi::bus::emit(v.source, [&] {
            platform::midi::PacketList list;
            for (const sim::Bytes& b : row.packets())
                list.push_back({0, b});
            return list;
        }());
        tick();
        EXPECT_EQ(port.GetMIDIReadyFlag(), row.moves);
        mRawEndpoints.clear();
    }
}

TEST_F(Identification, ClosedPortIgnoresEverything) {
    ScriptedVanta v = addScriptedVanta();
    XMidiPortDOVidi port;
    port.GetMIDIReadyFlag();
    // After PrepareToClose, an answer changes nothing: the state stays waiting and entry 0 keeps
    // type 0.
    port.PrepareToClose();
    platform::midi::bus::emitBytes(v.source, answer(0, kProductID_VantaStereo, true));
    tick();
    EXPECT_EQ(port.GetWhoAmIState(), kWAIState_WaitingFor_WhoAmI);
    EXPECT_EQ(port.GetVantaDeviceType(0), 0);
}

TEST_F(Identification, MoreThanAHundredVantaUnitsAreCountedButOnlyAHundredAsked) {
    // 102 sources whose names say Vanta are counted, but only kMaxVantaEntries of them get
    // entries.
    for (int i = 0; i < 102; ++i)
        addSourceNamed("Norvane Vanta " + std::to_string(i));
    XMidiPortDOVidi port;
    EXPECT_EQ(port.GetNumberOfVanta(), 102);
    // None answers: each is given up after 3 s, and the asking stops after the hundredth.
    int ticks = 0;
    // Only the clock is advanced, since no unit answers; the bound allows 100 timeouts of about 31
    // ticks each, plus some slack.
    while (!port.GetMIDIReadyFlag() && ticks < 100 * 31 + 10) {
        platform::runloop::advance(std::chrono::milliseconds(100));
        ++ticks;
    }
    EXPECT_TRUE(port.GetMIDIReadyFlag());
    // Asking stops at the entry limit, and index 100 lies outside it, so it gives 0.
    EXPECT_EQ(port.GetWhoAmIIndex(), XMidiPortDOVidi::kMaxVantaEntries);
    EXPECT_EQ(port.GetVantaDeviceType(100), 0);
}

// QV-Edit identifies the units again when units come or go, and only then: endpoints of anything
// else, and ports and connections of other clients (its editors' among them), leave it be.
TEST_F(Identification, OnlyUnitsComingOrGoingIdentifyThemAgain) {
    addVanta(sim::VantaMode::stereo);
    AppController* controller = start();
    ASSERT_NE(controller, nullptr);
    // Waits until the auto-launch was tried, then lets 10 more ticks pass; one identification is
    // expected by then.
    ASSERT_GE(tickUntil([&] { return controller->hasTriedAutoLaunch(); }), 0);
    tick(10);
    EXPECT_EQ(controller->identifications(), 1);

    // A source of another kind and another client's port connected to the first source leave the
    // count at 1.
    addSourceNamed("Some Synth");
    platform::midi::ClientRef client = 0;
    platform::midi::PortRef port = 0;
    platform::midi::createClient(
        "another program", [] {}, &client);
    platform::midi::createInputPort(
        client, "its input", [](const auto&, void*, void*) {}, nullptr, &port);
    platform::midi::connectSource(port, platform::midi::sourceAt(0), nullptr);
    tick(10);
    EXPECT_EQ(controller->identifications(), 1);
    platform::midi::disposeClient(client);
    // Removes the "Some Synth" source added last; removing it does not identify the units again
    // either.
    mRawEndpoints.pop_back();
    tick(10);
    EXPECT_EQ(controller->identifications(), 1);

    // A Tarno source coming makes 2 identifications and its going makes 3; after that the Tarno
    // count is back to 0.
    addSourceNamed("Norvane Tarno 1");
    tick(10);
    EXPECT_EQ(controller->identifications(), 2);
    mRawEndpoints.pop_back();
    tick(10);
    EXPECT_EQ(controller->identifications(), 3);
    EXPECT_EQ(controller->midiPort()->GetNumberOfTarno(), 0);
}

// What a who-am-I answer's product ID says of a Vanta unit's mode: the three modes, and nothing
// for any other byte (the Pelko unit's product among them) or a value no byte holds.
TEST(VantaModes, AProductIDNamesAModeOrNone) {
    // 0x102 gives no mode although its low byte is 0x02, so the whole value is compared, not only
    // its low byte.
    const struct {
        int product;
        std::optional<VantaMode> mode;
    } cases[] = {
        {0x02, VantaMode::dualStereo}, {0x03, VantaMode::stereo},
        {0x04, VantaMode::surround},   {0x00, std::nullopt},
        {0x01, std::nullopt},          {kProductID_Pelko, std::nullopt},
        {0x7F, std::nullopt},          {-1, std::nullopt},
        {0x102, std::nullopt},  // 0x02 in its low byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(VantaModeOfProduct(c.product), c.mode) << "product " << c.product;
}

}  // namespace
}  // namespace host_test
