// What every backend of the MIDI services promises (midi.h), on the virtual bus, the ALSA
// sequencer (where this machine has one) and a JACK server; then what only the virtual bus does.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <stdexcept>

#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "tests/platform/midi/midi_test_support.h"

namespace midi_test {
namespace {

using Contract = OnEveryBackend;

INSTANTIATE_TEST_SUITE_P(Backends, Contract,
                         ::testing::Values(BackendCase{"VirtualBus", midi::BackendKind::virtualBus},
                                           BackendCase{"Alsa", midi::BackendKind::alsa},
                                           BackendCase{"Jack", midi::BackendKind::jack}),
                         backendLabel);

TEST_P(Contract, EndpointsAreListedWithTheirNamesUntilTheyGo) {
    // Each test of this suite runs once for each of the three backends, and each instance is
    // labelled by backendLabel. Both suites share the fixture OnEveryBackend, and kind() hands
    // each test the backend of its instance.
    auto peer = Peer::make(kind());
    ASSERT_NE(peer->source(), 0u);
    ASSERT_NE(peer->destination(), 0u);
    EXPECT_NE(peer->source(), peer->destination());
    const auto name = midi::stringProperty(peer->source(), midi::Property::name);
    ASSERT_TRUE(name);
    // Only the start of the listed name must match the peer's name. Anything the backend puts
    // after it still passes.
    EXPECT_EQ(name->compare(0, peer->name().size(), peer->name()), 0) << *name;

    const midi::EndpointRef source = peer->source();
    const midi::EndpointRef destination = peer->destination();
    const std::string client = peer->name();
    peer.reset();
    // The endpoints leave the listings only after the peer is gone, and not always at once. So the
    // test polls both lists for the client's name until neither has it.
    EXPECT_TRUE(eventually(
        [&] { return findListed(true, client) == 0 && findListed(false, client) == 0; }));
    // The stale references kept from before the reset answer no property at all.
    EXPECT_FALSE(midi::stringProperty(source, midi::Property::name).has_value());
    EXPECT_FALSE(midi::stringProperty(destination, midi::Property::name).has_value());
}

TEST_P(Contract, TwoClientsOnOneSourceBothReceiveEveryByteInOrderOnAMidiThread) {
    auto peer = Peer::make(kind());
    Listener first("Vanta Editor"), second("DOVidi");
    // The address of marker goes with the first connection only, so the test can see that this
    // value comes back to that port's callback. The second port gets nullptr.
    int marker = 0;
    ASSERT_EQ(midi::connectSource(first.in, peer->source(), &marker), midi::Status::ok);
    ASSERT_EQ(midi::connectSource(second.in, peer->source(), nullptr), midi::Status::ok);

    // Frames, real-time bytes between them, and a frame as long as the protocol's longest.
    const std::vector<Bytes> sent{{0xF0, 0x7D, 0x01, 0x02, 0xF7}, {0xF8}, frame(3000, 9), {0xFE}};
    for (const Bytes& b : sent)
        peer->emit(b);
    // Both listeners must receive exactly this byte stream: every send in the order emitted, with
    // no byte added or lost.
    const Bytes expected = concat(sent);
    // The wait uses at least as many bytes as expected. The exact comparisons below then show a
    // surplus as a mismatch, not as a timeout.
    ASSERT_TRUE(eventually([&] {
        return first.bytes().size() >= expected.size() && second.bytes().size() >= expected.size();
    }));
    EXPECT_EQ(first.bytes(), expected);
    EXPECT_EQ(second.bytes(), expected);
    // Only the virtual bus keeps the packets as they were emitted. On the system backends a packet
    // may be split or joined, so only the byte stream is compared there.
    if (onBus()) {
        EXPECT_EQ(first.received(), sent);  // the bus keeps the sender's packets
    }
    {
        // The listener's records are filled from the MIDI thread, so they are read under its
        // mutex.
        std::lock_guard lock(first.mutex);
        // Every thread that delivered to the first listener must differ from the test's own
        // thread.
        for (auto id : first.threads)
            EXPECT_NE(id, std::this_thread::get_id());
        EXPECT_EQ(first.connRefCons.front(), &marker);
    }

    // Disconnected ports hear nothing more.
    ASSERT_EQ(midi::disconnectSource(second.in, peer->source()), midi::Status::ok);
    // Disconnecting twice is not silent: the second call reports notConnected.
    EXPECT_EQ(midi::disconnectSource(second.in, peer->source()), midi::Status::notConnected);
    peer->emit({0xFA});
    // Waiting until the first listener has the extra byte gives the disconnected port the same
    // time to hear it, so its unchanged stream proves it was left out.
    ASSERT_TRUE(eventually([&] { return first.bytes().size() == expected.size() + 1; }));
    EXPECT_EQ(second.bytes(), expected);
}

// MIDI lets a real-time byte stand anywhere, inside a frame too, and a frame may come in pieces:
// every byte arrives, in order, however the sender cut the stream.
TEST_P(Contract, RealTimeBytesInsideAFrameInPiecesArriveInOrder) {
    // One peer and one listener take the two streams one after the other.
    auto peer = Peer::make(kind());
    Listener listener("Vanta Editor");
    ASSERT_EQ(midi::connectSource(listener.in, peer->source(), nullptr), midi::Status::ok);
    const std::vector<std::vector<Bytes>> streams{
        // Each later piece led by a clock byte, active sensing after the frame.
        {{0xF0, 0x7D, 0x01}, {0xF8, 0x02, 0x03}, {0xF8, 0x04, 0xF7}, {0xFE}},
        // Real-time bytes in the middle and at the end of pieces, and a whole frame after them.
        {{0xF0, 0x05, 0xFE, 0x06},
         {0x07, 0xF8, 0xF8},
         {0x08, 0xF7, 0xF8},
         {0xF0, 0x7D, 0x09, 0xF7}},
    };
    // Each stream arrives on its own, not only once something after it comes.
    Bytes expected;
    // expected grows stream by stream. The first stream is 3+3+3+1 = 10 bytes, and the second adds
    // 4+3+3+4 = 14, for 24 bytes after both.
    for (const auto& pieces : streams) {
        for (const Bytes& piece : pieces)
            peer->emit(piece);
        const Bytes all = concat(pieces);
        expected.insert(expected.end(), all.begin(), all.end());
        // Nothing follows a stream until its check is done. A backend that held bytes back until
        // later input came would fail here.
        ASSERT_TRUE(eventually([&] { return listener.bytes().size() >= expected.size(); }))
            << listener.bytes().size() << " of " << expected.size() << " bytes";
        // The check is exact equality after each stream, so bytes from any earlier stream out of
        // place fail too.
        EXPECT_EQ(listener.bytes(), expected);
    }
}

TEST_P(Contract, SendsArriveIntactAndCompleteOnceOffTheCallersThread) {
    std::atomic<int> arrivals{0};
    // The peer is built with a callback that counts arrivals.
    auto peer = Peer::make(kind(), [&] { ++arrivals; });
    // One frame; the longest frame of the protocol; a bulk restore of many frames in one send.
    Bytes restore;
    // The bulk restore is 40 frames of the longest kind laid end to end and given to one send.
    for (int i = 0; i < 40; ++i) {
        const Bytes f = frame(3000, static_cast<std::uint8_t>(i));
        restore.insert(restore.end(), f.begin(), f.end());
    }
    const std::vector<Bytes> sends{frame(8), frame(3000, 3), restore};
    // One record for each send, kept next to its request. The pointer to the record becomes the
    // request's refCon, so each completion updates its own entry.
    std::vector<SendRecord> records(sends.size());
    // The requests live in a vector sized before the first send, and sendSysex takes their
    // addresses. They must stay where they are until each completes, so the vector is never
    // resized while sends are in flight.
    std::vector<midi::SysexSendRequest> requests(sends.size());
    for (std::size_t i = 0; i < sends.size(); ++i) {
        requests[i] = midi::SysexSendRequest{peer->destination(),
                                             sends[i].data(),
                                             static_cast<std::uint32_t>(sends[i].size()),
                                             false,
                                             recordCompletion,
                                             &records[i]};
        // The sends go one after the other without waiting, so all three are queued in the backend
        // together.
        ASSERT_EQ(midi::sendSysex(&requests[i]), midi::Status::ok);
    }
    const Bytes expected = concat(sends);
    // The wait covers both the bytes and the completion of the last send. Because the sends are
    // queued in order, that completion comes after the earlier ones.
    ASSERT_TRUE(eventually([&] {
        return concat(peer->received()).size() >= expected.size() &&
               records.back().completions == 1;
    }));
    EXPECT_EQ(concat(peer->received()), expected);
    // Each send must complete exactly once, with a complete flag and ok, and never on the thread
    // that called sendSysex.
    for (const SendRecord& r : records) {
        EXPECT_EQ(r.completions, 1);
        EXPECT_TRUE(r.sawComplete);
        EXPECT_EQ(r.status, midi::Status::ok);
        EXPECT_FALSE(r.onCallerThread);
    }
}

TEST_P(Contract, SendToAVanishedDestinationCompletesWithAnError) {
    auto peer = Peer::make(kind());
    const Bytes f = frame(16);
    // Once through, so the way to the destination is open when it goes.
    SendRecord first;
    // A 16-byte frame made by frame(16). The fourth field stays false in every request of this
    // file.
    midi::SysexSendRequest request{peer->destination(), f.data(), 16, false,
                                   recordCompletion,    &first};
    ASSERT_EQ(midi::sendSysex(&request), midi::Status::ok);
    ASSERT_TRUE(eventually([&] { return first.completions == 1; }));
    ASSERT_EQ(first.status, midi::Status::ok);

    // The reference is kept before the peer goes, so a send can be aimed at it afterwards.
    const midi::EndpointRef gone = peer->destination();
    peer.reset();
    SendRecord record;
    midi::SysexSendRequest late{gone, f.data(), 16, false, recordCompletion, &record};
    midi::sendSysex(&late);  // may or may not know yet that the destination went
    // Whether the call above returned ok or an error, the completion must still come exactly once
    // and say unknownEndpoint.
    ASSERT_TRUE(eventually([&] { return record.completions == 1; }));
    EXPECT_TRUE(record.sawComplete);
    EXPECT_EQ(record.status, midi::Status::unknownEndpoint);

    // Once the lists have been read again, the send is refused at once and still completes.
    midi::numberOfDestinations();
    SendRecord refused;
    midi::SysexSendRequest again{gone, f.data(), 16, false, recordCompletion, &refused};
    // Now sendSysex returns the error itself, and the completion still runs once with the same
    // status.
    EXPECT_EQ(midi::sendSysex(&again), midi::Status::unknownEndpoint);
    ASSERT_TRUE(eventually([&] { return refused.completions == 1; }));
    EXPECT_EQ(refused.status, midi::Status::unknownEndpoint);
    // A null request has nothing to complete, so the caller only gets invalidArgument.
    EXPECT_EQ(midi::sendSysex(nullptr), midi::Status::invalidArgument);
}

TEST_P(Contract, RefusedSendsNeverCompleteAndMisaddressedOnesStillDo) {
    auto peer = Peer::make(kind());
    const Bytes f{0xF0, 0xF7};
    // Each case pairs a bad request with the status sendSysex must return and the number of
    // completions it must cause.
    const struct {
        const char* what;
        midi::EndpointRef destination;
        const std::uint8_t* data;
        midi::Status status;
        int completions;  // a refused request stays with its caller, who frees it
    } cases[] = {
        {"bytes without data", peer->destination(), nullptr, midi::Status::invalidArgument, 0},
        {"a source as destination", peer->source(), f.data(), midi::Status::wrongEndpointType, 1},
    };
    for (const auto& c : cases) {
        SendRecord record;
        // The length is 2 in both cases, even where data is nullptr. The first case is refused for
        // its missing bytes, not for its length.
        midi::SysexSendRequest request{c.destination, c.data, 2, false, recordCompletion, &record};
        EXPECT_EQ(midi::sendSysex(&request), c.status) << c.what;
        // A refused request must not complete, while one sent to a source completes once with
        // wrongEndpointType.
        EXPECT_TRUE(eventually([&] { return record.completions == c.completions; })) << c.what;
        if (c.completions) {
            // When the case completes, the completion reports the same status that sendSysex
            // returned.
            EXPECT_EQ(record.status, c.status) << c.what;
        }
    }
    // Neither bad request may have delivered any bytes to the peer.
    EXPECT_TRUE(peer->received().empty());
}

// What a copied send's failure report saw (it runs on the MIDI thread).
std::atomic<int> gCopyFailures{0};
// The size the failure report carried, read by the test once gCopyFailures shows a report.
std::atomic<std::uint32_t> gCopyFailedBytes{0};
// The size is stored before the count is raised. When the test sees the count change, the size of
// that same report is already there.
void noteCopyFailure(std::uint32_t bytes, midi::Status) {
    gCopyFailedBytes = bytes;
    ++gCopyFailures;
}

TEST_P(Contract, ACopiedSendCarriesTheBytesAsTheyWereAndReportsOnlyAFailure) {
    auto peer = Peer::make(kind());
    // The counter is global and shared by every backend instance of this test, so it starts at
    // zero each time.
    gCopyFailures = 0;
    Bytes f = frame(24);
    // The bytes as they were at the call, kept apart from f so that f can be overwritten below.
    const Bytes sent = f;
    ASSERT_EQ(midi::sendSysexCopy(peer->destination(), f, noteCopyFailure), midi::Status::ok);
    // The caller's bytes are its own again at once.
    std::fill(f.begin() + 1, f.end() - 1, 0x55);
    // The peer must get the bytes as they were before the fill. This shows the copy was taken
    // inside sendSysexCopy.
    ASSERT_TRUE(eventually([&] { return concat(peer->received()) == sent; }));

    const midi::EndpointRef gone = peer->destination();
    peer.reset();
    // As in the test above, reading the destination count makes the backend notice that the
    // destination went.
    midi::numberOfDestinations();
    // The return value is not checked. The test looks only for the failure report.
    midi::sendSysexCopy(gone, sent, noteCopyFailure);
    ASSERT_TRUE(eventually([&] { return gCopyFailures == 1; }));
    // The report carries the size of the whole send that failed.
    EXPECT_EQ(gCopyFailedBytes, sent.size());
}

TEST_P(Contract, AnExceptionFromACallbackStopsNeitherTheMidiThreadNorTheOtherPorts) {
    // The trace is captured so the logged error can be checked below, and it stays out of the
    // test's output.
    platform::ScopedTraceCapture quiet;
    auto peer = Peer::make(kind());
    std::atomic<int> faultyCalls{0};
    midi::ClientRef faultyClient = 0;
    midi::PortRef faulty = 0;
    ASSERT_EQ(midi::createClient("faulty", {}, &faultyClient), midi::Status::ok);
    // This port's callback counts each call and then throws on every one.
    ASSERT_EQ(midi::createInputPort(
                  faultyClient, "in",
                  [&](const midi::PacketList&, void*, void*) {
                      ++faultyCalls;
                      throw std::runtime_error("read");
                  },
                  nullptr, &faulty),
              midi::Status::ok);
    Listener healthy("healthy");
    // Both ports listen to the same source, so a throw in one callback must not keep the other
    // from being called.
    ASSERT_EQ(midi::connectSource(faulty, peer->source(), nullptr), midi::Status::ok);
    ASSERT_EQ(midi::connectSource(healthy.in, peer->source(), nullptr), midi::Status::ok);
    // One after the other, so the second comes in a list of its own: the faulty port is called
    // again after it threw.
    peer->emit({0xF8});
    ASSERT_TRUE(eventually([&] { return healthy.bytes().size() == 1 && faultyCalls == 1; }));
    peer->emit({0xFE});
    ASSERT_TRUE(eventually([&] { return healthy.bytes().size() == 2 && faultyCalls == 2; }));
    EXPECT_EQ(healthy.bytes(), (Bytes{0xF8, 0xFE}));
    // The callback's exception is logged as an error with its message rather than passed on.
    EXPECT_TRUE(quiet.contains("ERROR MIDI read callback raised: read"));

    // A completion that throws: the next send still goes out and completes.
    const Bytes f = frame(8);
    // A completion that throws, with no refCon.
    midi::SysexSendRequest throwing{peer->destination(),
                                    f.data(),
                                    8,
                                    false,
                                    [](midi::SysexSendRequest*) { throw std::runtime_error("x"); },
                                    nullptr};
    SendRecord record;
    midi::SysexSendRequest after{peer->destination(), f.data(), 8, false,
                                 recordCompletion,    &record};
    // Both sends are queued before either completes, so the second one is handled after the first
    // completion has thrown.
    ASSERT_EQ(midi::sendSysex(&throwing), midi::Status::ok);
    ASSERT_EQ(midi::sendSysex(&after), midi::Status::ok);
    ASSERT_TRUE(eventually([&] { return record.completions == 1; }));
    EXPECT_EQ(record.status, midi::Status::ok);
    // The faulty client is disposed by hand because it was not made through a helper that cleans
    // up.
    midi::disposeClient(faultyClient);
}

TEST_P(Contract, NoCallbackRunsAfterItsPortIsDisposed) {
    auto peer = Peer::make(kind());
    std::atomic<int> calls{0};
    // inside says the first call is under way, release lets it finish, disposed marks that
    // disposePort has returned, and lateCall records any call after that.
    std::atomic<bool> inside{false}, release{false}, disposed{false}, lateCall{false};
    midi::ClientRef client = 0;
    midi::PortRef port = 0;
    ASSERT_EQ(midi::createClient("c", {}, &client), midi::Status::ok);
    ASSERT_EQ(midi::createInputPort(
                  client, "in",
                  [&](const midi::PacketList&, void*, void*) {
                      // This check comes before the count, so a call that arrives after disposal
                      // is caught even though it would not enter the slow branch.
                      if (disposed) lateCall = true;
                      if (++calls == 1) {
                          // Disposed while this callback is running.
                          inside = true;
                          while (!release)
                              std::this_thread::sleep_for(100us);
                          // After release the callback still runs 5 ms longer. This makes it
                          // likely that disposePort below is entered while the callback is
                          // running.
                          std::this_thread::sleep_for(5ms);
                      }
                  },
                  nullptr, &port),
              midi::Status::ok);
    ASSERT_EQ(midi::connectSource(port, peer->source(), nullptr), midi::Status::ok);
    // 200 clock bytes queue up behind the blocked first call, so deliveries are still pending when
    // the port is disposed.
    for (int i = 0; i < 200; ++i)
        peer->emit({0xF8});
    ASSERT_TRUE(eventually([&] { return inside.load(); }));
    // release is set before disposePort. disposePort waits for the running callback, and the
    // callback would never return if release were still false.
    release = true;
    // Waits for the running callback; what is still on its way is never delivered.
    EXPECT_EQ(midi::disposePort(port), midi::Status::ok);
    // Set only after disposePort has returned. Any callback that sees it set ran after disposal.
    disposed = true;
    // More bytes are emitted after disposal, which would reach the port if it still listened.
    for (int i = 0; i < 20; ++i)
        peer->emit({0xF8});
    // The peer's bytes still flow to a second listener, so the first had every chance to be
    // called late.
    Listener witness("witness");
    ASSERT_EQ(midi::connectSource(witness.in, peer->source(), nullptr), midi::Status::ok);
    peer->emit({0xFA});
    ASSERT_TRUE(
        eventually([&] { return !witness.bytes().empty() && witness.bytes().back() == 0xFA; }));
    EXPECT_FALSE(lateCall);
    // A second disposal finds no such port.
    EXPECT_EQ(midi::disposePort(port), midi::Status::invalidPort);
    midi::disposeClient(client);
}

TEST_P(Contract, ClientsAreToldWhenEndpointsComeAndGo) {
    std::atomic<int> changes{0};
    midi::ClientRef client = 0;
    // A client whose change callback counts each notice about the endpoints.
    ASSERT_EQ(midi::createClient(
                  "watcher", [&] { ++changes; }, &client),
              midi::Status::ok);
    auto peer = Peer::make(kind());
    ASSERT_TRUE(eventually([&] { return changes >= 1; }));
    // The count after the peer came is kept, so its going can be told apart from the notices of
    // its coming.
    const int afterComing = changes;
    peer.reset();
    ASSERT_TRUE(eventually([&] { return changes > afterComing; }));
    if (onBus()) {
        EXPECT_EQ(changes, 4);  // two endpoints added, two removed
    }
    midi::disposeClient(client);
}

TEST_P(Contract, AnEndpointThatComesBackIsTheSameEndpointAndIsHeardAgain) {
    auto peer = Peer::make(kind());
    const std::string name = peer->name();
    const midi::EndpointRef source = peer->source();
    const midi::EndpointRef destination = peer->destination();
    Listener listener("Vanta Editor");
    ASSERT_EQ(midi::connectSource(listener.in, source, nullptr), midi::Status::ok);
    peer->emit({0xF8});
    ASSERT_TRUE(eventually([&] { return listener.bytes() == Bytes{0xF8}; }));
    EXPECT_TRUE(midi::endpointPresent(source));
    EXPECT_TRUE(midi::endpointPresent(destination));

    peer.reset();
    EXPECT_TRUE(eventually(
        [&] { return !midi::endpointPresent(source) && !midi::endpointPresent(destination); }));
    // The reference 0 is never a present endpoint.
    EXPECT_FALSE(midi::endpointPresent(0));

    // Back under the same name: the same references, heard again without a new connection.
    peer = Peer::make(kind(), {}, name);
    EXPECT_EQ(peer->source(), source);
    EXPECT_EQ(peer->destination(), destination);
    EXPECT_TRUE(midi::endpointPresent(source));
    // The listener's connection to the old source reference was never renewed, yet it hears the
    // new peer.
    peer->emit({0xFA});
    ASSERT_TRUE(eventually([&] {
        return listener.bytes() == Bytes{0xF8, 0xFA};
    })) << ::testing::PrintToString(listener.bytes());
    // Sends to the old reference reach it.
    const Bytes f = frame(16);
    SendRecord record;
    // The request uses the destination reference taken before the peer went away.
    midi::SysexSendRequest request{destination, f.data(), 16, false, recordCompletion, &record};
    ASSERT_EQ(midi::sendSysex(&request), midi::Status::ok);
    ASSERT_TRUE(eventually([&] { return record.completions == 1; }));
    EXPECT_EQ(record.status, midi::Status::ok);
    EXPECT_TRUE(eventually([&] { return concat(peer->received()) == f; }));
}

TEST_P(Contract, ASendReportsHowItEndedOnceItsLastFrameWentOut) {
    auto peer = Peer::make(kind());
    // 20 frames in one restore, handed to sendSysexCopyAndReport as one send.
    Bytes restore;
    for (int i = 0; i < 20; ++i) {
        const Bytes f = frame(2000, static_cast<std::uint8_t>(i));
        restore.insert(restore.end(), f.begin(), f.end());
    }
    ReportedOutcome outcome;
    ASSERT_EQ(midi::sendSysexCopyAndReport(peer->destination(), restore, outcome.proc()),
              midi::Status::ok);
    // The outcome is told once, for the whole send.
    ASSERT_TRUE(eventually([&] { return outcome.count() == 1; }));
    EXPECT_EQ(outcome.status(), midi::Status::ok);
    // Everything had arrived when the outcome was told (on the system's MIDI the other program
    // reads it in its own time).
    if (onBus()) {
        EXPECT_EQ(concat(peer->received()), restore);
    }
    // On every backend, all the bytes arrive in the end.
    EXPECT_TRUE(eventually([&] { return concat(peer->received()) == restore; }));

    // To an endpoint that went, the outcome says so.
    const midi::EndpointRef gone = peer->destination();
    peer.reset();
    // The same ReportedOutcome takes a second report, so its count goes to 2 and status() gives
    // the latest report.
    midi::sendSysexCopyAndReport(gone, restore, outcome.proc());
    ASSERT_TRUE(eventually([&] { return outcome.count() == 2; }));
    EXPECT_EQ(outcome.status(), midi::Status::unknownEndpoint);
}

TEST_P(Contract, PortsOfAnUnknownClientOrEndpointAreRefused) {
    midi::PortRef port = 0;
    // A client reference that was never created is refused.
    EXPECT_EQ(midi::createOutputPort(999999, "x", &port), midi::Status::invalidClient);
    midi::ClientRef client = 0;
    ASSERT_EQ(midi::createClient("c", {}, &client), midi::Status::ok);
    ASSERT_EQ(midi::createOutputPort(client, "out", &port), midi::Status::ok);
    auto peer = Peer::make(kind());
    // An output port cannot listen to a source, so the connection is refused with invalidPort.
    EXPECT_EQ(midi::connectSource(port, peer->source(), nullptr), midi::Status::invalidPort);
    midi::PortRef in = 0;
    ASSERT_EQ(midi::createInputPort(client, "in", {}, nullptr, &in), midi::Status::ok);
    // A destination cannot be connected to as a source.
    EXPECT_EQ(midi::connectSource(in, peer->destination(), nullptr),
              midi::Status::wrongEndpointType);
    // The reference 0 names no endpoint.
    EXPECT_EQ(midi::connectSource(in, 0, nullptr), midi::Status::unknownEndpoint);
    EXPECT_EQ(midi::disposeClient(client), midi::Status::ok);
    EXPECT_EQ(midi::disposePort(in), midi::Status::invalidPort);  // went with its client
    // Disposing the same client again finds nothing.
    EXPECT_EQ(midi::disposeClient(client), midi::Status::invalidClient);
}

// --- what only the system's MIDI shows ---

using SystemContract = OnEveryBackend;

// Only the system backends run these tests. Pacing and long sends that go out over time do not
// happen on the virtual bus.
INSTANTIATE_TEST_SUITE_P(Backends, SystemContract,
                         ::testing::Values(BackendCase{"Alsa", midi::BackendKind::alsa},
                                           BackendCase{"Jack", midi::BackendKind::jack}),
                         backendLabel);

TEST_P(SystemContract, ALargeSendReturnsLongBeforeItHasGoneOut) {
    auto peer = Peer::make(kind());
    // 100 frames: far more than the way to the destination takes at once, so the pacing holds the
    // rest back while the caller goes on.
    Bytes restore;
    for (int i = 0; i < 100; ++i) {
        const Bytes f = frame(3000, static_cast<std::uint8_t>(i));
        restore.insert(restore.end(), f.begin(), f.end());
    }
    SendRecord record;
    midi::SysexSendRequest request{
        peer->destination(), restore.data(), static_cast<std::uint32_t>(restore.size()), false,
        recordCompletion,    &record};
    ASSERT_EQ(midi::sendSysex(&request), midi::Status::ok);
    // Right after sendSysex returns, the send has not yet completed: the rest is still held back
    // by the pacing.
    EXPECT_EQ(record.completions, 0);
    // The wait is 60 s, because 100 long frames take far longer than the usual wait of eventually.
    ASSERT_TRUE(eventually([&] { return record.completions == 1; }, 60s));
    EXPECT_EQ(record.status, midi::Status::ok);
    ASSERT_TRUE(eventually([&] { return concat(peer->received()).size() >= restore.size(); }));
    EXPECT_EQ(concat(peer->received()), restore);
}

TEST_P(SystemContract, ADestinationThatGoesDuringALongSendFailsIt) {
    auto peer = Peer::make(kind());
    // About three seconds of frames on the way.
    Bytes restore;
    // 500 frames in one restore.
    for (int i = 0; i < 500; ++i) {
        const Bytes f = frame(2000, static_cast<std::uint8_t>(i));
        restore.insert(restore.end(), f.begin(), f.end());
    }
    ReportedOutcome outcome;
    // The failure of the send is traced, and capturing keeps that out of the test's output.
    platform::ScopedTraceCapture quiet;
    ASSERT_EQ(midi::sendSysexCopyAndReport(peer->destination(), restore, outcome.proc()),
              midi::Status::ok);
    // The peer goes only once a third of the bytes have arrived, so the send fails in the middle
    // and not at its start.
    ASSERT_TRUE(eventually([&] { return concat(peer->received()).size() >= restore.size() / 3; }));
    peer.reset();  // its ports close a third of the way through
    // The outcome comes once and names the vanished endpoint.
    ASSERT_TRUE(eventually([&] { return outcome.count() == 1; }, 60s));
    EXPECT_EQ(outcome.status(), midi::Status::unknownEndpoint);
}

TEST_P(SystemContract, AFrameLongerThanTheWayCarriesFailsTheSendAndStopsIt) {
    auto peer = Peer::make(kind());
    // The middle frame is far longer than what the way to the destination carries at once. The
    // frames around it are short.
    const Bytes before = frame(100, 1), tooLong = frame(20000, 2), after = frame(100, 3);
    const Bytes bytes = concat({before, tooLong, after});
    SendRecord record;
    platform::ScopedTraceCapture quiet;
    midi::SysexSendRequest request{
        peer->destination(), bytes.data(), static_cast<std::uint32_t>(bytes.size()), false,
        recordCompletion,    &record};
    // sendSysex accepts the request at first. The too-long frame is found later and reported
    // through the completion with messageTooLong.
    ASSERT_EQ(midi::sendSysex(&request), midi::Status::ok);
    ASSERT_TRUE(eventually([&] { return record.completions == 1; }));
    EXPECT_EQ(record.status, midi::Status::messageTooLong);
    // What came before went out; nothing after the refused frame did.
    ASSERT_TRUE(eventually([&] { return concat(peer->received()).size() >= before.size(); }));
    // A new send after the failed one shows that the output still works.
    const Bytes next = frame(10, 4);
    SendRecord nextRecord;
    midi::SysexSendRequest nextRequest{peer->destination(), next.data(), 10, false,
                                       recordCompletion,    &nextRecord};
    ASSERT_EQ(midi::sendSysex(&nextRequest), midi::Status::ok);
    ASSERT_TRUE(eventually([&] { return concat(peer->received()).size() >= before.size() + 10; }));
    // The peer holds exactly the frame before the failed one and then the new frame. The frame
    // after the failed one never went out.
    EXPECT_EQ(concat(peer->received()), concat({before, next}));
}

// Sends queued together go out one after the other, each completing as it is handed to the
// system: the output pauses only where the way is full, never once per send (each pause is a
// context switch; the caller who waits for the wire is the one that asked how it ended).
TEST_P(SystemContract, SendsQueuedTogetherGoOutWithoutAPauseForEach) {
    auto peer = Peer::make(kind());
    // The same 16-byte frame is used for a first send and for all 200 queued sends.
    const Bytes f = frame(16);
    ASSERT_EQ(midi::sendSysexCopy(peer->destination(), f), midi::Status::ok);
    // This first send must arrive before counting starts, so that setting up the way to the
    // destination is not counted among the pauses.
    ASSERT_TRUE(eventually([&] { return concat(peer->received()) == f; }));

    constexpr int kSends = 200;
    // The counter is shared with the completions on the MIDI thread and waited on by the test.
    struct Count {
        std::mutex mutex;
        std::condition_variable all;
        int done = 0;
    } count;
    // The requests stay in this vector until all have completed, because sendSysex holds their
    // addresses.
    std::vector<midi::SysexSendRequest> requests(kSends);
    // The count of voluntary context switches is read before the sends, to be compared with the
    // count after them.
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    for (auto& r : requests) {
        r = midi::SysexSendRequest{peer->destination(),
                                   f.data(),
                                   16,
                                   false,
                                   [](midi::SysexSendRequest* done) {
                                       // The completion finds the counter through its refCon.
                                       auto* c = static_cast<Count*>(done->completionRefCon);
                                       std::lock_guard lock(c->mutex);
                                       // Only the last of the 200 completions wakes the waiting
                                       // test.
                                       if (++c->done == kSends) c->all.notify_all();
                                   },
                                   &count};
        ASSERT_EQ(midi::sendSysex(&r), midi::Status::ok);
    }
    {
        std::unique_lock lock(count.mutex);
        // The wait returns false if not all 200 completions come within 30 s.
        ASSERT_TRUE(count.all.wait_for(lock, 30s, [&] { return count.done == kSends; }));
    }
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    // The whole process, every thread of it: far fewer pauses than sends.
    EXPECT_LT(after.ru_nvcsw - before.ru_nvcsw, kSends / 4);
    // All 200 sends plus the first one must arrive: (200 + 1) × 16 = 3216 bytes.
    EXPECT_TRUE(eventually([&] { return concat(peer->received()).size() == (kSends + 1) * 16; }));
}

// --- the virtual bus's own ---

TEST(VirtualBus, EndpointsAreListedInTheOrderAddedWithTheirProperties) {
    // These tests call the bus directly, so the virtual bus is chosen first.
    ASSERT_EQ(midi::chooseBackend("virtual").status, midi::Status::ok);
    // Earlier tests may have left sources behind, so the positions are counted from this number.
    const auto sourcesBefore = midi::numberOfSources();
    auto a = Peer::make(midi::BackendKind::virtualBus);
    // A source added straight to the bus without a name, giving only a model.
    const auto lonely = bus::addSource({std::nullopt, std::nullopt, "Norvane Pelko"});
    auto b = Peer::make(midi::BackendKind::virtualBus);
    // Three sources were added: the two peers and the source without a name, in that order.
    ASSERT_EQ(midi::numberOfSources(), sourcesBefore + 3);
    EXPECT_EQ(midi::sourceAt(sourcesBefore), a->source());
    EXPECT_EQ(midi::sourceAt(sourcesBefore + 1), lonely);
    EXPECT_EQ(midi::sourceAt(sourcesBefore + 2), b->source());
    // An index past the last source gives 0.
    EXPECT_EQ(midi::sourceAt(sourcesBefore + 3), 0u);
    EXPECT_EQ(midi::stringProperty(a->source(), midi::Property::name), a->name());
    EXPECT_EQ(midi::stringProperty(a->source(), midi::Property::manufacturer), "Norvane");
    // A source added without a name has no name property at all.
    EXPECT_FALSE(midi::stringProperty(lonely, midi::Property::name).has_value());
    EXPECT_EQ(midi::stringProperty(lonely, midi::Property::model), "Norvane Pelko");

    bus::removeEndpoint(lonely);
    // Removing an endpoint moves those added after it one place forward.
    EXPECT_EQ(midi::sourceAt(sourcesBefore + 1), b->source());
    EXPECT_FALSE(midi::stringProperty(lonely, midi::Property::model).has_value());
}

TEST(VirtualBus, PacketListsArriveAsEmitted) {
    auto peer = Peer::make(midi::BackendKind::virtualBus);
    Listener listener("Vanta Editor");
    ASSERT_EQ(midi::connectSource(listener.in, peer->source(), nullptr), midi::Status::ok);
    midi::PacketList list{{0, {0xF0, 0x01}}, {0, {0xF8}}, {0, {0x02, 0xF7}}};
    // A packet list of three packets goes to the bus at once.
    bus::emit(peer->source(), list);
    // The bus is drained before the check, so no polling is needed.
    ASSERT_TRUE(bus::waitUntilIdle());
    // The packets arrive one for one as they were emitted, with no merging.
    EXPECT_EQ(listener.received(), (std::vector<Bytes>{{0xF0, 0x01}, {0xF8}, {0x02, 0xF7}}));
}

TEST(VirtualBus, SysexSendReturnsAtOnceAndCompletesOnceOnTheMidiThread) {
    auto unit = Peer::make(midi::BackendKind::virtualBus);
    SendRecord record;
    // Hold the MIDI thread in a callback so the send cannot be delivered before it returns.
    std::atomic<bool> release{false};
    midi::ClientRef slowClient = 0;
    midi::PortRef slowPort = 0;
    ASSERT_EQ(midi::createClient("slow", {}, &slowClient), midi::Status::ok);
    ASSERT_EQ(midi::createInputPort(
                  slowClient, "in",
                  [&](const midi::PacketList&, void*, void*) {
                      // This callback keeps the MIDI thread busy until release is set.
                      while (!release)
                          std::this_thread::sleep_for(1ms);
                  },
                  nullptr, &slowPort),
              midi::Status::ok);
    ASSERT_EQ(midi::connectSource(slowPort, unit->source(), nullptr), midi::Status::ok);
    // A clock byte starts the slow callback, which then holds the MIDI thread.
    unit->emit({0xF8});

    auto f = std::make_unique<Bytes>(Bytes{0xF0, 0x7D, 0x00, 0x1A, 0x05, 0x01, 0x00, 0xF7});
    // The request is built field by field. The fields not set here keep their default values.
    midi::SysexSendRequest request;
    request.destination = unit->destination();
    request.data = f->data();
    request.bytesToSend = static_cast<std::uint32_t>(f->size());
    request.completionProc = recordCompletion;
    request.completionRefCon = &record;
    EXPECT_EQ(midi::sendSysex(&request), midi::Status::ok);
    // sendSysex has returned, and with the MIDI thread held there is neither a completion nor any
    // delivered byte yet.
    EXPECT_EQ(record.completions, 0);
    EXPECT_TRUE(unit->received().empty());
    release = true;
    // Once released, the bus runs until it is idle, and then the completion and the delivery have
    // both happened exactly once.
    ASSERT_TRUE(bus::waitUntilIdle());
    EXPECT_EQ(record.completions, 1);
    EXPECT_TRUE(record.sawComplete);
    ASSERT_EQ(unit->received().size(), 1u);
    EXPECT_EQ(unit->received()[0], *f);
    midi::disposeClient(slowClient);
}

TEST(VirtualBus, AThrowingReceiveHandlerStillLetsTheSendComplete) {
    platform::ScopedTraceCapture quiet;
    SendRecord record;
    // A destination whose receive handler always throws.
    const midi::EndpointRef throwing = bus::addDestination(
        {"Throwing", "Norvane", "model"},
        [](std::span<const std::uint8_t>) { throw std::runtime_error("receive"); });
    const Bytes f{0xF0, 0xF7};
    midi::SysexSendRequest request{throwing, f.data(), 2, false, recordCompletion, &record};
    EXPECT_EQ(midi::sendSysex(&request), midi::Status::ok);
    // The completion still runs after the handler has thrown.
    ASSERT_TRUE(bus::waitUntilIdle());
    EXPECT_EQ(record.completions, 1);
    bus::removeEndpoint(throwing);
}

TEST(VirtualBus, SettleRunsEveryExchangeTheLoopAndTheBusCauseEachOther) {
    // An echo unit answers every send; the loop sends again on each answer, five times.
    midi::EndpointRef source = bus::addSource({"Echo", {}, {}});
    // Whatever reaches the destination is emitted again from the source, so every send produces an
    // answer.
    midi::EndpointRef destination = bus::addDestination(
        {"Echo", {}, {}}, [&](std::span<const std::uint8_t> b) { bus::emitBytes(source, b); });
    std::vector<std::uint8_t> f{0xF0, 0xF7};
    int answers = 0;
    // Each send allocates its own request, and the completion deletes it. No request outlives its
    // send.
    std::function<void()> send = [&] {
        auto* request = new midi::SysexSendRequest{
            destination, f.data(), 2, false, [](midi::SysexSendRequest* r) { delete r; }, nullptr};
        midi::sendSysex(request);
    };
    midi::ClientRef client = 0;
    midi::PortRef in = 0;
    ASSERT_EQ(midi::createClient("settle", {}, &client), midi::Status::ok);
    ASSERT_EQ(midi::createInputPort(
                  client, "in",
                  [&](const midi::PacketList&, void*, void*) {
                      // The next send is posted to the run loop and not made from the MIDI thread.
                      // So the loop and the bus keep causing work for each other.
                      platform::runloop::post([&] {
                          // The first send comes from the test, and each answer before the fifth
                          // causes one more send. That makes five sends and five answers in all.
                          if (++answers < 5) send();
                      });
                  },
                  nullptr, &in),
              midi::Status::ok);
    ASSERT_EQ(midi::connectSource(in, source, nullptr), midi::Status::ok);
    send();
    // settle must keep running the loop and the bus until neither has anything left, and then
    // return true.
    EXPECT_TRUE(bus::settle());
    // Exactly five answers came. The chain stopped itself after the fifth.
    EXPECT_EQ(answers, 5);
    midi::disposeClient(client);
    bus::removeEndpoint(source);
    bus::removeEndpoint(destination);
}

}  // namespace
}  // namespace midi_test
