// The MIDI port on the virtual bus: which endpoints it takes for a unit, connecting and
// reconnecting, the enable flag, packets reaching the protocol layer on the main loop in order,
// and two ports that each talk only to their own unit.
#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "device/protocol/XMidiPortVanta.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "protocol_test_support.h"
#include "sim/simulated_unit.h"

namespace {

using namespace protocol_test;
using namespace std::chrono_literals;
namespace bus = platform::midi::bus;
namespace runloop = platform::runloop;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A protocol object that only records the packets the port hands it.
class PacketRecorder : public XDeviceMsgVanta {
public:
    PacketRecorder() : XDeviceMsgVanta(nullptr, nullptr) {}
    std::vector<Bytes> packets;
    void ProcessMIDIPacket(const platform::midi::Packet& packet) override {
        packets.push_back(packet.data);
    }
};

// An endpoint pair that is not a Pelko unit.
struct OtherDevice {
    platform::midi::EndpointRef source;
    platform::midi::EndpointRef destination;
    explicit OtherDevice(platform::midi::EndpointInfo info) {
        source = bus::addSource(info);
        destination = bus::addDestination(info, [](auto) {});
    }
    ~OtherDevice() {
        bus::removeEndpoint(source);
        bus::removeEndpoint(destination);
    }
};

class Port : public ::testing::Test {
protected:
    platform::ScopedTraceCapture quiet;
    runloop::ScopedManualClock clock;

    // Delivers everything in flight: the MIDI thread, then the main loop.
    static void Settle() { ASSERT_TRUE(bus::settle()); }

    static void Send(XMidiPortVanta& port, const Bytes& frame) {
        port.Send_Sysex(frame.data(), static_cast<int>(frame.size()));
    }

    // Connects `port` to the unit at `position`, with `recorder` (if any) taking its packets,
    // and enables it; false when it found no unit there.
    static bool Open(XMidiPortVanta& port, PacketRecorder* recorder, int position = 1) {
        if (recorder) port.SetMsgHandler(recorder);
        port.SetMIDIPortPosition(position);
        if (!port.InitMIDI()) return false;
        port.SetMIDIEnableFlag(true);
        return true;
    }

    // A parameter set: the unit takes it without answering.
    const Bytes request = Wire({0x7D, 0x00, 0x1A, 0x05, 0x41, 0x00, 0x0C, 0x42, 0x02, 0x05});
};

sim::EndpointNames Names(std::optional<std::string> name, std::optional<std::string> model,
                         std::string manufacturer = "Norvane") {
    sim::EndpointNames names;
    names.name = name;
    names.withoutName = !name;
    names.model = model;
    names.withoutModel = !model;
    names.manufacturer = std::move(manufacturer);
    return names;
}

TEST_F(Port, MatchesByNameOrByModel) {
    struct Case {
        const char* what;
        sim::EndpointNames names;
        int count;
    };
    const Case cases[] = {
        {"name", Names("Norvane Pelko 1", "X"), 1},
        {"model_only", Names("USB MIDI", PelkoNamePrefix), 1},
        {"no_name_model", Names(std::nullopt, PelkoNamePrefix), 1},
        {"name_no_model", Names(PelkoNamePrefix, std::nullopt), 1},
        {"neither", Names("Norvane Vanta", "Norvane Tarno"), 0},
        {"case_matters", Names("norvane pelko", "NORVANE PELKO"), 0},
        {"manufacturer_is_not_matched", Names("Synth", "Synth", PelkoNamePrefix), 0},
        {"nothing_at_all", Names(std::nullopt, std::nullopt), 0},
    };
    for (const Case& c : cases) {
        sim::SimulatedUnit unit(sim::pelkoPersonality(), c.names);
        XMidiPortVanta port;
        EXPECT_EQ(port.GetDeviceCount(), c.count) << c.what;
        EXPECT_EQ(port.InitMIDI(), c.count == 1) << c.what;
    }
}

TEST_F(Port, NoUnitCountsZeroAndCannotConnect) {
    XMidiPortVanta port;
    EXPECT_EQ(port.GetDeviceCount(), 0);
    EXPECT_EQ(port.GetMIDIPortPosition(), 1);
    EXPECT_FALSE(port.InitMIDI());
    EXPECT_FALSE(port.IsDeviceConnected());
}

TEST_F(Port, TwoUnitsLeaveThePositionToBeChosen) {
    sim::SimulatedUnit a(sim::pelkoPersonality(), sim::EndpointNames::named("Norvane Pelko A"));
    sim::SimulatedUnit b(sim::pelkoPersonality(), sim::EndpointNames::named("Norvane Pelko B"));
    XMidiPortVanta port;
    EXPECT_EQ(port.GetDeviceCount(), 2);
    EXPECT_EQ(port.GetMIDIPortPosition(), -1);
    EXPECT_FALSE(port.InitMIDI());
    port.SetMIDIPortPosition(2);
    EXPECT_TRUE(port.InitMIDI());
}

TEST_F(Port, PositionCountsOnlyMatchingEndpointsAmongOthers) {
    OtherDevice first({std::string("Other Synth"), std::string("Maker"), std::string("S1")});
    sim::SimulatedUnit a(sim::pelkoPersonality(), sim::EndpointNames::named("Norvane Pelko A"));
    OtherDevice middle({std::string("IAC Bus 1"), std::nullopt, std::nullopt});
    sim::SimulatedUnit b(sim::pelkoPersonality(), sim::EndpointNames::named("Norvane Pelko B"));
    OtherDevice last({std::nullopt, std::nullopt, std::nullopt});

    XMidiPortVanta port;
    PacketRecorder recorder;
    ASSERT_TRUE(Open(port, &recorder, 2));

    Send(port, request);
    a.emitRaw({0xF0, 0x01, 0xF7});
    b.emitRaw({0xF0, 0x02, 0xF7});
    Settle();
    EXPECT_EQ(a.received().size(), 0u);
    ASSERT_EQ(b.received().size(), 1u);
    EXPECT_EQ(b.received()[0].raw, request);
    EXPECT_THAT(recorder.packets, ElementsAre(Bytes{0xF0, 0x02, 0xF7}));
}

TEST_F(Port, EnableFlagGatesBothDirections) {
    sim::SimulatedUnit unit;
    XMidiPortVanta port;
    PacketRecorder recorder;
    port.SetMsgHandler(&recorder);
    ASSERT_TRUE(port.InitMIDI());

    Send(port, request);
    unit.emitRaw({0xF0, 0x01, 0xF7});
    Settle();
    EXPECT_THAT(unit.received(), IsEmpty());
    EXPECT_THAT(recorder.packets, IsEmpty());

    port.SetMIDIEnableFlag(true);
    Send(port, request);
    unit.emitRaw({0xF0, 0x03, 0xF7});
    Settle();
    EXPECT_EQ(unit.received().size(), 1u);
    EXPECT_THAT(recorder.packets, ElementsAre(Bytes{0xF0, 0x03, 0xF7}));
}

TEST_F(Port, PacketsOfAListArriveOnTheMainLoopOneByOneInOrder) {
    sim::SimulatedUnit unit;
    XMidiPortVanta port;
    PacketRecorder recorder;
    ASSERT_TRUE(Open(port, &recorder));

    unit.emitPackets({{0xF0, 0x7D}, {0x00}, {0x1A, 0x05}});
    unit.emitRaw({0x7B});
    ASSERT_TRUE(bus::waitUntilIdle());
    // Nothing runs on the MIDI thread: the packets wait for the main loop.
    EXPECT_THAT(recorder.packets, IsEmpty());
    runloop::runPending();
    EXPECT_THAT(recorder.packets,
                ElementsAre(Bytes{0xF0, 0x7D}, Bytes{0x00}, Bytes{0x1A, 0x05}, Bytes{0x7B}));
}

TEST_F(Port, SendCopiesTheFrameSoTheCallerMayDropItAtOnce) {
    sim::SimulatedUnit unit;
    XMidiPortVanta port;
    ASSERT_TRUE(Open(port, nullptr));
    {
        auto frame = std::make_unique<Bytes>(request);
        Send(port, *frame);
    }  // gone before the MIDI thread sends it
    Settle();
    ASSERT_EQ(unit.received().size(), 1u);
    EXPECT_EQ(unit.received()[0].raw, request);
}

TEST_F(Port, RefusesFramesThatAreNotThere) {
    sim::SimulatedUnit unit;
    XMidiPortVanta port;
    ASSERT_TRUE(Open(port, nullptr));
    port.Send_Sysex(nullptr, 5);
    port.Send_Sysex(request.data(), -1);
    Settle();
    EXPECT_THAT(unit.received(), IsEmpty());
    // The port still sends what is there.
    Send(port, request);
    Settle();
    EXPECT_EQ(unit.received().size(), 1u);
}

TEST_F(Port, DisconnectDropsPacketsStillOnTheirWay) {
    sim::SimulatedUnit unit;
    XMidiPortVanta port;
    PacketRecorder recorder;
    ASSERT_TRUE(Open(port, &recorder));

    unit.emitRaw({0xF0, 0x01, 0xF7});
    ASSERT_TRUE(bus::waitUntilIdle());  // posted to the main loop, not yet run
    port.Disconnect();
    runloop::runPending();
    EXPECT_THAT(recorder.packets, IsEmpty());
    EXPECT_FALSE(port.IsDeviceConnected());

    // After a reconnect packets flow again.
    ASSERT_TRUE(port.InitMIDI());
    unit.emitRaw({0xF0, 0x02, 0xF7});
    Settle();
    EXPECT_THAT(recorder.packets, ElementsAre(Bytes{0xF0, 0x02, 0xF7}));
}

TEST_F(Port, APortThatGoesAwayNeverSeesItsQueuedPackets) {
    sim::SimulatedUnit unit;
    PacketRecorder recorder;
    {
        XMidiPortVanta port;
        ASSERT_TRUE(Open(port, &recorder));
        unit.emitRaw({0xF0, 0x01, 0xF7});
        ASSERT_TRUE(bus::waitUntilIdle());
    }
    runloop::runPending();
    EXPECT_THAT(recorder.packets, IsEmpty());
}

TEST_F(Port, ReconnectWithoutAUnitReportsFailureAndSendsNothing) {
    auto unit = std::make_unique<sim::SimulatedUnit>();
    XMidiPortVanta port;
    ASSERT_TRUE(Open(port, nullptr));
    port.Disconnect();
    unit.reset();
    sim::SimulatedUnit other(sim::pelkoPersonality(), Names("Other Synth", "Other", "Maker"));
    EXPECT_FALSE(port.InitMIDI());
    EXPECT_FALSE(port.IsDeviceConnected());
    Send(port, request);
    Settle();
    EXPECT_THAT(other.received(), IsEmpty());
}

TEST_F(Port, TwoPortsEachTalkOnlyToTheirOwnUnit) {
    sim::SimulatedUnit a(sim::pelkoPersonality(), sim::EndpointNames::named("Norvane Pelko A"));
    sim::SimulatedUnit b(sim::pelkoPersonality(), sim::EndpointNames::named("Norvane Pelko B"));
    XMidiPortVanta portA;
    XMidiPortVanta portB;
    PacketRecorder recorderA;
    PacketRecorder recorderB;
    ASSERT_TRUE(Open(portA, &recorderA, 1));
    ASSERT_TRUE(Open(portB, &recorderB, 2));

    const Bytes toA = Wire({0x7D, 0x00, 0x1A, 0x05, 0x41, 0x00, 0x0C, 0x42, 0x02, 0x0A});
    const Bytes toB = Wire({0x7D, 0x00, 0x1A, 0x05, 0x41, 0x00, 0x0C, 0x42, 0x02, 0x0B});
    Send(portA, toA);
    Send(portB, toB);
    a.emitRaw({0xF0, 0x0A, 0xF7});
    b.emitRaw({0xF0, 0x0B, 0xF7});
    Settle();
    ASSERT_EQ(a.received().size(), 1u);
    ASSERT_EQ(b.received().size(), 1u);
    EXPECT_EQ(a.received()[0].raw, toA);
    EXPECT_EQ(b.received()[0].raw, toB);
    EXPECT_THAT(recorderA.packets, ElementsAre(Bytes{0xF0, 0x0A, 0xF7}));
    EXPECT_THAT(recorderB.packets, ElementsAre(Bytes{0xF0, 0x0B, 0xF7}));

    // One port's disconnect leaves the other working.
    portA.Disconnect();
    Send(portB, toB);
    b.emitRaw({0xF0, 0x0C, 0xF7});
    Settle();
    EXPECT_EQ(b.received().size(), 2u);
    EXPECT_EQ(recorderB.packets.size(), 2u);
}

// A unit behind a slow way: its receiving end stays busy until the test lets it go on, while a
// host sets two parameters 10,000 times each and the editor asks for the configuration now and
// then. A bounded number of sends is with the MIDI system; what waits is one frame per parameter,
// the latest, in its place among the requests. The unit then gets every request, in order, and
// the last value of each parameter.
TEST_F(Port, FramesWaitingForASlowUnitKeepTheLatestValueOfEachParameter) {
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        std::vector<Bytes> frames;
    };
    auto gate = std::make_shared<Gate>();
    const platform::midi::EndpointInfo info{std::string("Norvane Pelko slow"),
                                            std::string("Norvane"), std::string("Pelko")};
    const auto source = bus::addSource(info);
    const auto destination = bus::addDestination(info, [gate](std::span<const std::uint8_t> b) {
        std::unique_lock lock(gate->mutex);
        gate->opened.wait(lock, [&] { return gate->open; });
        gate->frames.emplace_back(b.begin(), b.end());
    });
    XMidiPortVanta port;
    ASSERT_TRUE(Open(port, nullptr));
    XDeviceMsgVanta msg(nullptr, &port);
    msg.SetIDs(0x00, kQelFamilyID, 0x05);
    msg.SetMIDIEnableFlag(true);
    constexpr int kMix = 0x0C, kBalance = 0x0D;
    // The frames, as the protocol layer builds them: each parameter frame by its value.
    CapturingMsg expected(nullptr);
    std::map<Bytes, std::pair<int, int>> parameterFrames;
    for (const int id : {kMix, kBalance})
        for (int value = 0; value < 100; ++value) {
            expected.Send_ParameterAsValue(id, 1, value);
            parameterFrames[expected.sent.back()] = {id, value};
        }
    expected.Send_RequestConfig();
    const Bytes config = expected.sent.back();
    for (int i = 0; i < 10'000; ++i) {
        msg.Send_ParameterAsValue(kMix, 1, i % 100);
        msg.Send_ParameterAsValue(kBalance, 1, (i * 7) % 100);
        if (i % 2500 == 0) msg.Send_RequestConfig();
    }
    msg.Send_ParameterAsValue(kMix, 1, 42);
    msg.Send_ParameterAsValue(kBalance, 1, 17);
    EXPECT_LE(port.GetSendWindow().inFlight(), SendWindow::kMaxSendsInFlight);
    EXPECT_LE(port.GetSendWindow().waiting(), 2u + 4u);
    {
        std::lock_guard lock(gate->mutex);
        gate->open = true;
    }
    gate->opened.notify_all();
    Settle();

    std::vector<Bytes> frames;
    {
        std::lock_guard lock(gate->mutex);
        frames = gate->frames;
    }
    EXPECT_LT(frames.size(), 100u) << "frames were not replaced while they waited";
    EXPECT_EQ(std::count(frames.begin(), frames.end(), config), 4);
    std::map<int, int> last;
    for (const Bytes& frame : frames) {
        const auto it = parameterFrames.find(frame);
        if (it != parameterFrames.end())
            last[it->second.first] = it->second.second;
        else
            EXPECT_EQ(frame, config);
    }
    EXPECT_EQ(last, (std::map<int, int>{{kMix, 42}, {kBalance, 17}}));
    // A newer value goes where it was sent, after the frames sent before it: the last request
    // does not overtake the last values.
    const auto lastConfig = std::find(frames.rbegin(), frames.rend(), config);
    ASSERT_NE(lastConfig, frames.rend());
    EXPECT_GE(std::distance(frames.rbegin(), lastConfig), 2);
    EXPECT_EQ(port.GetSendWindow().inFlight(), 0);
    EXPECT_EQ(port.GetSendWindow().waiting(), 0u);
    bus::removeEndpoint(source);
    bus::removeEndpoint(destination);
}

}  // namespace
