/*
 * Tests the MIDI client API against the virtual bus, with no system MIDI involved. Each test adds
 * endpoints through bus functions, reaches them through the midi functions, and uses
 * bus::waitUntilIdle or bus::settle to drain delivery before checking. Listener and Unit are
 * scoped fixtures: Listener owns a client with a recording input port, and Unit owns one source
 * and one destination. The bus is shared by every test, so counts and indices are taken relative
 * to what was listed before.
 */
#include "platform/midi/midi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <span>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/midi/virtual_bus.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"

namespace midi = platform::midi;
namespace bus = platform::midi::bus;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A client with one input port that records what arrives, and on which thread.
struct Listener {
    // Set by createClient and createInputPort in the constructor; a zero here after a failed
    // create is what the destructor passes on.
    midi::ClientRef client = 0;
    midi::PortRef in = 0;
    // Guards the three vectors below, which the callback fills from the MIDI thread: one entry
    // each per packet, in arrival order.
    std::mutex mutex;
    std::vector<Bytes> packets;
    std::vector<std::thread::id> threads;
    std::vector<void*> connRefCons;

    explicit Listener(const char* name) {
        EXPECT_EQ(midi::createClient(name, {}, &client), midi::Status::ok);
        EXPECT_EQ(midi::createInputPort(
                      client, "Input port",
                      [](const midi::PacketList& list, void* self, void* conn) {
                          // The refcon given at registration is this Listener, so the object must
                          // stay alive and unmoved while its client exists.
                          auto* l = static_cast<Listener*>(self);
                          std::lock_guard lock(l->mutex);
                          for (const auto& p : list) {
                              // Each packet of a list is recorded on its own, so a list of three
                              // packets adds three entries.
                              l->packets.push_back(p.data);
                              l->threads.push_back(std::this_thread::get_id());
                              l->connRefCons.push_back(conn);
                          }
                      },
                      this, &in),
                  midi::Status::ok);
    }
    // The destructor body runs before the members are destroyed, so the client and its port go
    // while the vectors still exist.
    ~Listener() { midi::disposeClient(client); }
    // Returns a copy taken under the lock, so the test compares a snapshot while the MIDI thread
    // may still append.
    std::vector<Bytes> received() {
        std::lock_guard lock(mutex);
        return packets;
    }
};

// A device on the bus: a source the test emits from and a destination whose handler records each
// delivered message.
struct Unit {
    midi::EndpointRef source = 0;
    midi::EndpointRef destination = 0;
    std::mutex mutex;
    std::vector<Bytes> received;

    explicit Unit(const char* name) {
        source = bus::addSource({name, "Norvane", "model"});
        // The handler captures this; the destructor removes the destination before the mutex and
        // vector are destroyed.
        destination = bus::addDestination({name, "Norvane", "model"}, [this](auto bytes) {
            std::lock_guard lock(mutex);
            received.emplace_back(bytes.begin(), bytes.end());
        });
    }
    ~Unit() {
        bus::removeEndpoint(source);
        bus::removeEndpoint(destination);
    }
};

TEST(VirtualBus, EndpointsAreListedInTheOrderAddedWithTheirProperties) {
    // Other tests may have left sources on the shared bus, so positions are offsets from this
    // count: with 2 before, a is at 2, lonely at 3, b at 4, and 5 gives 0.
    const auto sourcesBefore = midi::numberOfSources();
    Unit a("Norvane Pelko 1");
    // Only a model is given, so the name property reads as absent rather than empty.
    const auto lonely = bus::addSource({std::nullopt, std::nullopt, "Norvane Pelko"});
    Unit b("Other Synth");
    ASSERT_EQ(midi::numberOfSources(), sourcesBefore + 3);
    EXPECT_EQ(midi::sourceAt(sourcesBefore), a.source);
    EXPECT_EQ(midi::sourceAt(sourcesBefore + 1), lonely);
    EXPECT_EQ(midi::sourceAt(sourcesBefore + 2), b.source);
    EXPECT_EQ(midi::sourceAt(sourcesBefore + 3), 0u);
    EXPECT_EQ(midi::stringProperty(a.source, midi::Property::name), "Norvane Pelko 1");
    EXPECT_FALSE(midi::stringProperty(lonely, midi::Property::name).has_value());
    EXPECT_EQ(midi::stringProperty(lonely, midi::Property::model), "Norvane Pelko");

    // Removal closes the gap: b moves from sourcesBefore + 2 down to + 1, and the removed
    // reference no longer yields properties.
    bus::removeEndpoint(lonely);
    EXPECT_EQ(midi::sourceAt(sourcesBefore + 1), b.source);
    EXPECT_FALSE(midi::stringProperty(lonely, midi::Property::model).has_value());
}

TEST(VirtualBus, TwoClientsOnOneSourceBothReceiveEveryPacketInOrderOnTheMidiThread) {
    Unit unit("Norvane Pelko");
    Listener first("Vanta Editor"), second("DOVidi");
    // The address of marker is the connection refcon for the first listener and must come back
    // with its packets; the second connects with nullptr.
    int marker = 0;
    ASSERT_EQ(midi::connectSource(first.in, unit.source, &marker), midi::Status::ok);
    ASSERT_EQ(midi::connectSource(second.in, unit.source, nullptr), midi::Status::ok);

    // Three packets and one emitBytes give four packets to each connected port, in emission order.
    midi::PacketList list{{0, {0xF0, 0x01}}, {0, {0xF8}}, {0, {0x02, 0xF7}}};
    bus::emit(unit.source, list);
    bus::emitBytes(unit.source, Bytes{0xFE});
    ASSERT_TRUE(bus::waitUntilIdle());

    const std::vector<Bytes> expected{{0xF0, 0x01}, {0xF8}, {0x02, 0xF7}, {0xFE}};
    EXPECT_EQ(first.received(), expected);
    EXPECT_EQ(second.received(), expected);
    for (auto id : first.threads)
        EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(first.connRefCons.front(), &marker);

    // Disconnected ports hear nothing more.
    ASSERT_EQ(midi::disconnectSource(second.in, unit.source), midi::Status::ok);
    // Only the first port still hears this, so it reaches 5 packets while the second stays at 4.
    bus::emitBytes(unit.source, Bytes{0xFA});
    ASSERT_TRUE(bus::waitUntilIdle());
    EXPECT_EQ(first.received().size(), 5u);
    EXPECT_EQ(second.received().size(), 4u);
}

// Written by the completion on the MIDI thread and read by the test thread, hence atomics.
struct SendRecord {
    std::atomic<int> completions{0};
    std::atomic<bool> sawComplete{false};
};

// The completion finds its record through the request's refcon and notes the request's complete
// flag as seen at that moment.
void recordCompletion(midi::SysexSendRequest* request) {
    auto* record = static_cast<SendRecord*>(request->completionRefCon);
    record->sawComplete = request->complete;
    ++record->completions;
}

TEST(VirtualBus, SysexSendReturnsAtOnceAndCompletesOnceOnTheMidiThread) {
    Unit unit("Norvane Pelko");
    SendRecord record;
    // Hold the MIDI thread in a callback so the send cannot be delivered before it returns.
    Listener blocker("blocker");
    ASSERT_EQ(midi::connectSource(blocker.in, unit.source, nullptr), midi::Status::ok);
    std::atomic<bool> release{false};
    // The slow port's callback spins until release, holding the MIDI thread once the 0xF8 below
    // reaches it; while it spins, the send can be neither delivered nor completed.
    midi::ClientRef slowClient = 0;
    midi::PortRef slowPort = 0;
    ASSERT_EQ(midi::createClient("slow", {}, &slowClient), midi::Status::ok);
    ASSERT_EQ(midi::createInputPort(
                  slowClient, "in",
                  [&](const midi::PacketList&, void*, void*) {
                      while (!release)
                          std::this_thread::sleep_for(1ms);
                  },
                  nullptr, &slowPort),
              midi::Status::ok);
    ASSERT_EQ(midi::connectSource(slowPort, unit.source, nullptr), midi::Status::ok);
    bus::emitBytes(unit.source, Bytes{0xF8});

    // The frame is on the heap and outlives the request: request.data points into it until the
    // completion has run.
    auto frame = std::make_unique<Bytes>(Bytes{0xF0, 0x7D, 0x00, 0x1A, 0x05, 0x01, 0x00, 0xF7});
    midi::SysexSendRequest request;
    request.destination = unit.destination;
    request.data = frame->data();
    request.bytesToSend = static_cast<std::uint32_t>(frame->size());
    request.completionProc = recordCompletion;
    request.completionRefCon = &record;
    EXPECT_EQ(midi::sendSysex(&request), midi::Status::ok);
    // Both checks pass only because the MIDI thread is held: sendSysex returned without delivering
    // or completing.
    EXPECT_EQ(record.completions, 0);
    {
        std::lock_guard lock(unit.mutex);
        EXPECT_TRUE(unit.received.empty());
    }
    release = true;
    ASSERT_TRUE(bus::waitUntilIdle());
    // Exactly one completion, with complete set, and the destination saw the frame byte for byte.
    EXPECT_EQ(record.completions, 1);
    EXPECT_TRUE(record.sawComplete);
    std::lock_guard lock(unit.mutex);
    ASSERT_EQ(unit.received.size(), 1u);
    EXPECT_EQ(unit.received[0], *frame);
    midi::disposeClient(slowClient);
}

TEST(VirtualBus, SendToAVanishedDestinationStillCompletes) {
    SendRecord record;
    const Bytes frame{0xF0, 0xF7};
    midi::EndpointRef gone;
    {
        // The Unit is destroyed at the end of this scope, so gone names a destination that was
        // removed.
        Unit unit("Norvane Pelko");
        gone = unit.destination;
    }
    midi::SysexSendRequest request{gone, frame.data(), 2, false, recordCompletion, &record};
    // The send is rejected as unknownEndpoint, yet its completion still runs once; a null request
    // is rejected with nothing to complete.
    EXPECT_EQ(midi::sendSysex(&request), midi::Status::unknownEndpoint);
    ASSERT_TRUE(bus::waitUntilIdle());
    EXPECT_EQ(record.completions, 1);
    EXPECT_EQ(midi::sendSysex(nullptr), midi::Status::invalidArgument);
}

TEST(VirtualBus, RefusedSendsNeverCompleteAndMisaddressedOnesStillDo) {
    Unit unit("Norvane Pelko");
    const Bytes frame{0xF0, 0xF7};
    const struct {
        const char* what;
        midi::EndpointRef destination;
        const std::uint8_t* data;
        midi::Status status;
        // A fresh record per case, so each count is for that case alone.
        int completions;  // a refused request stays with its caller, who frees it
    } cases[] = {
        {"bytes without data", unit.destination, nullptr, midi::Status::invalidArgument, 0},
        {"a source as destination", unit.source, frame.data(), midi::Status::wrongEndpointType, 1},
    };
    for (const auto& c : cases) {
        SendRecord record;
        midi::SysexSendRequest request{c.destination, c.data, 2, false, recordCompletion, &record};
        EXPECT_EQ(midi::sendSysex(&request), c.status) << c.what;
        ASSERT_TRUE(bus::waitUntilIdle());
        EXPECT_EQ(record.completions, c.completions) << c.what;
    }
    std::lock_guard lock(unit.mutex);
    EXPECT_TRUE(unit.received.empty());
}

// The trace capture collects whatever the bus reports about the thrown exceptions.
TEST(VirtualBus, AnExceptionFromACallbackStopsNeitherTheMidiThreadNorTheOtherPorts) {
    platform::ScopedTraceCapture quiet;
    Unit unit("Norvane Pelko");
    std::atomic<int> faultyCalls{0};
    midi::ClientRef faultyClient = 0;
    midi::PortRef faulty = 0;
    ASSERT_EQ(midi::createClient("faulty", {}, &faultyClient), midi::Status::ok);
    ASSERT_EQ(midi::createInputPort(
                  faultyClient, "in",
                  [&](const midi::PacketList&, void*, void*) {
                      ++faultyCalls;
                      throw std::runtime_error("read");
                  },
                  nullptr, &faulty),
              midi::Status::ok);
    Listener healthy("healthy");
    // Its port is the older one, so its callback runs before the healthy one's.
    ASSERT_EQ(midi::connectSource(faulty, unit.source, nullptr), midi::Status::ok);
    ASSERT_EQ(midi::connectSource(healthy.in, unit.source, nullptr), midi::Status::ok);
    bus::emitBytes(unit.source, Bytes{0xF8});
    bus::emitBytes(unit.source, Bytes{0xFE});
    ASSERT_TRUE(bus::waitUntilIdle());
    // Two calls prove the MIDI thread kept running after the first throw, and the later port still
    // received both bytes.
    EXPECT_EQ(faultyCalls, 2);
    EXPECT_EQ(healthy.received(), (std::vector<Bytes>{{0xF8}, {0xFE}}));

    // A receive handler that throws: the send still completes, so its owner can free it.
    SendRecord record;
    // The handler throws on every message; the send still returns ok and completes once.
    const midi::EndpointRef throwing = bus::addDestination(
        {"Throwing", "Norvane", "model"},
        [](std::span<const std::uint8_t>) { throw std::runtime_error("receive"); });
    const Bytes frame{0xF0, 0xF7};
    midi::SysexSendRequest request{throwing, frame.data(), 2, false, recordCompletion, &record};
    EXPECT_EQ(midi::sendSysex(&request), midi::Status::ok);
    ASSERT_TRUE(bus::waitUntilIdle());
    EXPECT_EQ(record.completions, 1);
    bus::removeEndpoint(throwing);
    midi::disposeClient(faultyClient);
}

TEST(VirtualBus, NoCallbackRunsAfterItsPortIsDisposed) {
    Unit unit("Norvane Pelko");
    std::atomic<int> calls{0};
    // lateCall records any callback that starts after disposePort has returned, which is when
    // disposed is set.
    std::atomic<bool> inside{false}, release{false}, disposed{false}, lateCall{false};
    midi::ClientRef client = 0;
    midi::PortRef port = 0;
    ASSERT_EQ(midi::createClient("c", {}, &client), midi::Status::ok);
    ASSERT_EQ(midi::createInputPort(
                  client, "in",
                  [&](const midi::PacketList&, void*, void*) {
                      if (disposed) lateCall = true;
                      if (++calls == 1) {
                          // Dispose while this callback is running.
                          inside = true;
                          // The first call blocks until released and then sleeps 5ms more, so
                          // disposePort is entered while this callback still runs and 199 clock
                          // bytes wait in the queue.
                          while (!release)
                              std::this_thread::sleep_for(100us);
                          std::this_thread::sleep_for(5ms);
                      }
                  },
                  nullptr, &port),
              midi::Status::ok);
    ASSERT_EQ(midi::connectSource(port, unit.source, nullptr), midi::Status::ok);
    for (int i = 0; i < 200; ++i)
        bus::emitBytes(unit.source, Bytes{0xF8});
    while (!inside)
        std::this_thread::sleep_for(100us);
    release = true;
    // Waits for the running callback; the packets still queued are never delivered.
    EXPECT_EQ(midi::disposePort(port), midi::Status::ok);
    disposed = true;
    ASSERT_TRUE(bus::waitUntilIdle());
    EXPECT_FALSE(lateCall);
    // A second dispose of the same port is refused as invalidPort.
    EXPECT_EQ(midi::disposePort(port), midi::Status::invalidPort);
    midi::disposeClient(client);
}

TEST(VirtualBus, SettleRunsEveryExchangeTheLoopAndTheBusCauseEachOther) {
    // An echo unit answers every send; the loop sends again on each answer, five times.
    midi::EndpointRef source = bus::addSource({"Echo", {}, {}});
    // The destination echoes every message back out through the source, so each send produces one
    // input callback.
    midi::EndpointRef destination = bus::addDestination(
        {"Echo", {}, {}}, [&](std::span<const std::uint8_t> b) { bus::emitBytes(source, b); });
    std::vector<std::uint8_t> frame{0xF0, 0xF7};
    int answers = 0;
    std::function<void()> send = [&] {
        // Each request is heap-allocated and deleted by its own completion, since sendSysex
        // returns before completing.
        auto* request = new midi::SysexSendRequest{
            destination, frame.data(), 2, false, [](midi::SysexSendRequest* r) { delete r; },
            nullptr};
        midi::sendSysex(request);
    };
    midi::ClientRef client = 0;
    midi::PortRef in = 0;
    ASSERT_EQ(midi::createClient("settle", {}, &client), midi::Status::ok);
    ASSERT_EQ(midi::createInputPort(
                  client, "in",
                  [&](const midi::PacketList&, void*, void*) {
                      // The answer is handled on the run loop, not the MIDI thread, so settle has
                      // to alternate between loop and bus until neither has work; five round trips
                      // give answers == 5.
                      platform::runloop::post([&] {
                          if (++answers < 5) send();
                      });
                  },
                  nullptr, &in),
              midi::Status::ok);
    ASSERT_EQ(midi::connectSource(in, source, nullptr), midi::Status::ok);
    send();
    EXPECT_TRUE(bus::settle());
    EXPECT_EQ(answers, 5);
    midi::disposeClient(client);
    bus::removeEndpoint(source);
    bus::removeEndpoint(destination);
}

TEST(VirtualBus, ClientsAreToldWhenEndpointsComeAndGo) {
    std::atomic<int> changes{0};
    midi::ClientRef client = 0;
    // The change callback counts every endpoint addition and removal on the bus.
    ASSERT_EQ(midi::createClient(
                  "watcher", [&] { ++changes; }, &client),
              midi::Status::ok);
    { Unit unit("Norvane Tarno"); }
    ASSERT_TRUE(bus::waitUntilIdle());
    // Unit adds a source and a destination and removes both, giving four changes.
    EXPECT_EQ(changes, 4);  // two endpoints added, two removed
    midi::disposeClient(client);
}

TEST(VirtualBus, PortsOfAnUnknownClientOrEndpointAreRefused) {
    midi::PortRef port = 0;
    // 999999 is not a client created here, so the port is refused with invalidClient.
    EXPECT_EQ(midi::createOutputPort(999999, "x", &port), midi::Status::invalidClient);
    midi::ClientRef client = 0;
    ASSERT_EQ(midi::createClient("c", {}, &client), midi::Status::ok);
    ASSERT_EQ(midi::createOutputPort(client, "out", &port), midi::Status::ok);
    Unit unit("Norvane Pelko");
    // An output port cannot be connected to a source; only input ports can, so this is
    // invalidPort.
    EXPECT_EQ(midi::connectSource(port, unit.source, nullptr), midi::Status::invalidPort);
    midi::PortRef in = 0;
    ASSERT_EQ(midi::createInputPort(client, "in", {}, nullptr, &in), midi::Status::ok);
    EXPECT_EQ(midi::connectSource(in, unit.destination, nullptr), midi::Status::wrongEndpointType);
    // A zero endpoint reference is never a listed endpoint, giving unknownEndpoint.
    EXPECT_EQ(midi::connectSource(in, 0, nullptr), midi::Status::unknownEndpoint);
    EXPECT_EQ(midi::disposeClient(client), midi::Status::ok);
    // Disposing the client disposed its ports, so in is no longer valid.
    EXPECT_EQ(midi::disposePort(in), midi::Status::invalidPort);  // went with its client
}

}  // namespace
