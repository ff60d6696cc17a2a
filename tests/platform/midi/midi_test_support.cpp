/*
 * Builds the fixtures the backend tests share: peers that stand where a unit would, listeners that
 * record what reaches a client's input port, and helpers to wait, build frames and find endpoints.
 * Peer::make picks a bus-backed peer on the virtual bus and a system-port peer otherwise; both
 * route arriving bytes through the base class's record(), which locks and appends before calling
 * the onReceive hook. OnEveryBackend::SetUp points JACK at the test run's server before choosing a
 * backend, and TearDown returns to the virtual bus so every case starts from it.
 */
#include "tests/platform/midi/midi_test_support.h"

namespace midi_test {
namespace {

// The serial is atomic and counts from 1, so peers made on different threads of one process still
// get different names, such as "QV peer 4242.1" then "QV peer 4242.2".
std::string uniqueName() {
    static std::atomic<int> serial{0};
    return "QV peer " + std::to_string(::getpid()) + "." + std::to_string(++serial);
}

class BusPeer final : public Peer {
public:
    BusPeer(std::function<void()> onReceive, std::string name) {
        mName = name.empty() ? uniqueName() : std::move(name);
        mOnReceive = std::move(onReceive);
        // Source and destination share one name, so both are found by that name.
        const midi::EndpointInfo info{mName, "Norvane", "model"};
        mSource = bus::addSource(info);
        mDestination = bus::addDestination(info, [this](auto bytes) { record(bytes); });
    }
    ~BusPeer() override {
        bus::removeEndpoint(mSource);
        bus::removeEndpoint(mDestination);
    }
    void emit(const Bytes& bytes) override { bus::emitBytes(mSource, bytes); }
};

class SystemPeer final : public Peer {
public:
    SystemPeer(midi::BackendKind kind, std::function<void()> onReceive, std::string name) {
        mName = name.empty() ? uniqueName() : std::move(name);
        mOnReceive = std::move(onReceive);
        std::string error;
        mPorts = midi::system::UnitPorts::open(
            kind, mName, "out", "in", [this](std::span<const std::uint8_t> b) { record(b); },
            &error);
        // On failure both endpoints stay 0 and emit() sends nothing, so the case fails without a
        // crash.
        if (!mPorts) {
            ADD_FAILURE() << "cannot open the peer's ports: " << error;
            return;
        }
        mSource = findListed(true, mName);
        mDestination = findListed(false, mName);
    }
    // The ports, whose callback writes into the base's received list, close in the body, before
    // any member goes.
    ~SystemPeer() override { mPorts.reset(); }
    void emit(const Bytes& bytes) override {
        if (mPorts) mPorts->send(bytes);
    }

private:
    std::unique_ptr<midi::system::UnitPorts> mPorts;
};

}  // namespace

bool eventually(midi::BackendKind kind, const std::function<bool()>& done,
                std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The condition is checked before the deadline, so one that comes true just as time runs
        // out still counts as met.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // The bus says when its MIDI thread has nothing left; a callback that holds it is waited
        // for only a slice at a time.
        if (kind == midi::BackendKind::virtualBus) {
            // After the bus reports idle the condition is checked again at once, without waiting
            // for the next turn.
            if (bus::waitUntilIdle(1ms) && done()) return true;
        } else {
            std::this_thread::sleep_for(1ms);
        }
    }
}

Bytes frame(std::size_t size, std::uint8_t seed) {
    // A size under 2 still gives F0 F7. frame(4, 5) gives F0 06 07 F7: the data bytes are seed
    // plus index, masked to seven bits, so seed 126 at index 3 gives 01.
    Bytes f(size < 2 ? 2 : size);
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] = static_cast<std::uint8_t>((seed + i) & 0x7F);
    f.front() = 0xF0;
    f.back() = 0xF7;
    return f;
}

Bytes concat(const std::vector<Bytes>& pieces) {
    Bytes all;
    for (const Bytes& p : pieces)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::unique_ptr<Peer> Peer::make(midi::BackendKind kind, std::function<void()> onReceive,
                                 std::string name) {
    if (kind == midi::BackendKind::virtualBus)
        return std::make_unique<BusPeer>(std::move(onReceive), std::move(name));
    return std::make_unique<SystemPeer>(kind, std::move(onReceive), std::move(name));
}

midi::EndpointRef findListed(bool sources, const std::string& client) {
    const std::size_t n = sources ? midi::numberOfSources() : midi::numberOfDestinations();
    for (std::size_t i = 0; i < n; ++i) {
        const midi::EndpointRef ref = sources ? midi::sourceAt(i) : midi::destinationAt(i);
        const auto name = midi::stringProperty(ref, midi::Property::name);
        // Only a prefix match counts, and the next check rejects longer names: for client "QV peer
        // 7.1", "QV peer 7.1:out" matches but "QV peer 7.10:out" does not, since its next
        // character is '0'.
        if (!name || name->compare(0, client.size(), client) != 0) continue;
        if (name->size() == client.size() || (*name)[client.size()] == ':' ||
            (*name)[client.size()] == '-')
            return ref;
    }
    return 0;
}

Listener::Listener(const char* name) {
    EXPECT_EQ(midi::createClient(name, {}, &client), midi::Status::ok);
    EXPECT_EQ(midi::createInputPort(
                  client, "Input port",
                  [](const midi::PacketList& list, void* self, void* conn) {
                      // The refcon passed below is this Listener; each packet adds one entry to
                      // all three vectors under the lock, so they stay aligned index for index.
                      auto* l = static_cast<Listener*>(self);
                      std::lock_guard lock(l->mutex);
                      for (const auto& p : list) {
                          l->packets.push_back(p.data);
                          l->threads.push_back(std::this_thread::get_id());
                          l->connRefCons.push_back(conn);
                      }
                  },
                  this, &in),
              midi::Status::ok);
}

Listener::~Listener() {
    midi::disposeClient(client);
}

std::vector<Bytes> Listener::received() {
    std::lock_guard lock(mutex);
    return packets;
}

void recordCompletion(midi::SysexSendRequest* request) {
    auto* record = static_cast<SendRecord*>(request->completionRefCon);
    record->sawComplete = request->complete;
    record->status = request->status;
    // Once set, onCallerThread stays true even if later completions come on other threads.
    if (std::this_thread::get_id() == record->caller) record->onCallerThread = true;
    ++record->completions;
}

bool useTestRunJackServer() {
    const char* server = std::getenv("QV_TEST_JACK_SERVER");
    // Unset and empty both mean no server; otherwise the variable is overwritten, so children
    // spawned later inherit it.
    if (!server || !*server) return false;
    ::setenv("JACK_DEFAULT_SERVER", server, 1);
    return true;
}

void OnEveryBackend::SetUp() {
    useTestRunJackServer();
    if (kind() == midi::BackendKind::virtualBus) {
        ASSERT_EQ(midi::chooseBackend("virtual").status, midi::Status::ok);
        return;
    }
    // Without the sequencer device the ALSA cases are skipped rather than failed.
    if (kind() == midi::BackendKind::alsa && ::access("/dev/snd/seq", F_OK) != 0) {
        GTEST_SKIP() << "no ALSA sequencer here (/dev/snd/seq is missing): skipped";
    }
    const midi::BackendChoice choice = midi::chooseBackend(midi::backendName(kind()));
    if (choice.status != midi::Status::ok) {
        // When the run brought its own JACK server, failing to reach it is an error, not a skip.
        if (kind() == midi::BackendKind::jack && useTestRunJackServer()) FAIL() << choice.line;
        GTEST_SKIP() << choice.line << ": skipped";
    }
}

void OnEveryBackend::TearDown() {
    midi::chooseBackend("virtual");
}

std::string backendLabel(const ::testing::TestParamInfo<BackendCase>& info) {
    return info.param.label;
}

}  // namespace midi_test
