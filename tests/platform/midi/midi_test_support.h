// The MIDI layer's contract, one table of cases for every backend: a peer stands where a unit
// would (on the virtual bus its endpoints, on ALSA or JACK ports of this process), and listeners
// are clients of the neutral interface.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/midi.h"
#include "platform/midi/system_ports.h"
#include "platform/midi/virtual_bus.h"

namespace midi_test {

namespace midi = platform::midi;
namespace bus = platform::midi::bus;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// Waits for `done` to come true: on the virtual bus until the MIDI thread is idle, on the
// system's MIDI polling with a generous real-time limit.
bool eventually(midi::BackendKind kind, const std::function<bool()>& done,
                std::chrono::milliseconds limit = 30s);

// A frame F0 ... F7 of `size` bytes whose data bytes count up from `seed`.
Bytes frame(std::size_t size, std::uint8_t seed = 0);

Bytes concat(const std::vector<Bytes>& pieces);

// Where a unit would be.
class Peer {
public:
    virtual ~Peer() = default;
    // As the neutral interface lists them (0 when not listed).
    midi::EndpointRef source() const { return mSource; }
    midi::EndpointRef destination() const { return mDestination; }
    const std::string& name() const { return mName; }
    // Sends bytes on the peer's source.
    virtual void emit(const Bytes& bytes) = 0;
    // Everything that reached the peer's destination, as it came.
    std::vector<Bytes> received() {
        std::lock_guard lock(mMutex);
        return mReceived;
    }

    // A peer on the backend in use; its name is unique in the process, or `name` (a peer that
    // comes back under the name of one that went).
    static std::unique_ptr<Peer> make(midi::BackendKind kind, std::function<void()> onReceive = {},
                                      std::string name = {});

protected:
    void record(std::span<const std::uint8_t> bytes) {
        {
            std::lock_guard lock(mMutex);
            mReceived.emplace_back(bytes.begin(), bytes.end());
        }
        if (mOnReceive) mOnReceive();
    }

    std::string mName;
    midi::EndpointRef mSource = 0;
    midi::EndpointRef mDestination = 0;
    std::function<void()> mOnReceive;
    std::mutex mMutex;
    std::vector<Bytes> mReceived;
};

// The endpoints listed now whose shown name belongs to `client` ("client:port", or JACK's
// "client-01:port" for a second client of that name).
midi::EndpointRef findListed(bool sources, const std::string& client);

// What sends that report their outcome told: how many told, and what the last said.
class ReportedOutcome {
public:
    midi::SendOutcomeProc proc() {
        return [this](midi::Status s) {
            mStatus = s;
            ++mCount;
        };
    }
    int count() const { return mCount; }
    midi::Status status() const { return mStatus; }

private:
    std::atomic<int> mCount{0};
    std::atomic<midi::Status> mStatus{midi::Status::invalidPort};
};

// A client with one input port that records what arrives, and on which thread.
struct Listener {
    midi::ClientRef client = 0;
    midi::PortRef in = 0;
    std::mutex mutex;
    std::vector<Bytes> packets;
    std::vector<std::thread::id> threads;
    std::vector<void*> connRefCons;

    explicit Listener(const char* name);
    ~Listener();
    std::vector<Bytes> received();
    Bytes bytes() { return concat(received()); }
};

struct SendRecord {
    std::atomic<int> completions{0};
    std::atomic<bool> sawComplete{false};
    std::atomic<midi::Status> status{midi::Status::ok};
    std::atomic<bool> onCallerThread{false};
    std::thread::id caller = std::this_thread::get_id();
};

void recordCompletion(midi::SysexSendRequest* request);

// The JACK server of the test run, when it has one (QV_TEST_JACK_SERVER): made the server this
// process and its children talk to. False without one.
bool useTestRunJackServer();

// The backends a case runs on. One that cannot be reached here is skipped with a plain message,
// except JACK where the test run has a server of its own.
struct BackendCase {
    const char* label;
    midi::BackendKind kind;
};

class OnEveryBackend : public ::testing::TestWithParam<BackendCase> {
protected:
    void SetUp() override;
    void TearDown() override;
    midi::BackendKind kind() const { return GetParam().kind; }
    bool onBus() const { return kind() == midi::BackendKind::virtualBus; }
    bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
        return midi_test::eventually(kind(), done, limit);
    }
};

std::string backendLabel(const ::testing::TestParamInfo<BackendCase>& info);

}  // namespace midi_test
