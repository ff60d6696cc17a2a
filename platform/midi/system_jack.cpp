#include "platform/midi/system_jack.h"

#include <jack/midiport.h>
#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/midi/backend.h"
#include "platform/midi/system_session.h"
#include "platform/trace/trace.h"

namespace platform::midi::system {
namespace {

// What came in and has not reached its port yet: more than a second of everything a busy server
// passes, while a receive function holds the thread.
constexpr std::size_t kInputRingBytes = 1 << 20;
// The messages queued for one output port: several cycles' worth, and the longest message.
constexpr std::size_t kOutputRingBytes = 1 << 16;
static_assert(kOutputRingBytes > kJackMaxMessageBytes + 4);
// How often a client whose server ended tries to open again.
constexpr auto kReturnInterval = std::chrono::milliseconds(250);
// How long the client's thread sleeps when nothing wakes it.
constexpr auto kIdleWake = std::chrono::seconds(1);
// How long a change of the ports waits for the process callback to let go of the old set.
constexpr auto kCallbackLetGo = std::chrono::seconds(2);

struct InputRecord {
    std::uint32_t port;
    std::uint32_t length;
};

// Set while this thread asks the library something whose complaint is the answer (no server
// runs), not an error.
thread_local bool tQuietJack = false;

// The library's threads call these too; the library may cancel such a thread while it closes a
// client, which must not happen in the middle of our trace.
struct NoCancel {
    NoCancel() { pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &mBefore); }
    ~NoCancel() { pthread_setcancelstate(mBefore, nullptr); }
    int mBefore = 0;
};

void jackError(const char* text) {
    NoCancel noCancel;
    if (!tQuietJack) trace("ERROR MIDI (JACK): %s\n", text ? text : "");
}

void jackInfo(const char* text) {
    NoCancel noCancel;
    if (!tQuietJack) trace("MIDI (JACK): %s\n", text ? text : "");
}

// The clients of this process open and close one at a time. A client whose server ended is
// closed by its owner before any client opens again: the library would otherwise free the dead
// one itself as the next opens, under its owner's feet.
struct ClientLives {
    std::mutex mutex;
    std::atomic<int> endedUnclosed{0};
};

ClientLives& lives() {
    static auto* l = new ClientLives;
    return *l;
}

// How long a new client waits for the owners of ended ones to close them.
constexpr auto kEndedClosingWait = std::chrono::seconds(3);
// The library's threads of a client whose server ended finish on their own; it is closed only
// after they had this long.
constexpr auto kEndedClientGrace = std::chrono::milliseconds(200);

std::string serverLabel() {
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    return name && *name ? std::string("JACK server \"") + name + "\"" : "JACK server";
}

timespec monotonicAfter(std::chrono::nanoseconds wait) {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    const auto total = std::chrono::nanoseconds(t.tv_nsec) + wait;
    t.tv_sec +=
        static_cast<time_t>(std::chrono::duration_cast<std::chrono::seconds>(total).count());
    t.tv_nsec = static_cast<long>((total % std::chrono::seconds(1)).count());
    return t;
}

void waitOn(sem_t* semaphore, std::chrono::nanoseconds limit) {
    const timespec until = monotonicAfter(limit);
    while (sem_clockwait(semaphore, CLOCK_MONOTONIC, &until) != 0 && errno == EINTR) {
    }
}

}  // namespace

jack_client_t* openJackClientQuietly(const std::string& name, std::string* why) {
    static std::once_flag handlers;
    std::call_once(handlers, [] {
        jack_set_error_function(&jackError);
        jack_set_info_function(&jackInfo);
    });
    const auto deadline = std::chrono::steady_clock::now() + kEndedClosingWait;
    for (;;) {
        {
            std::lock_guard lock(lives().mutex);
            if (lives().endedUnclosed.load() == 0 || std::chrono::steady_clock::now() > deadline) {
                tQuietJack = true;
                jack_status_t status{};
                jack_client_t* client = jack_client_open(name.c_str(), JackNoStartServer, &status);
                tQuietJack = false;
                if (!client && why) *why = "no " + serverLabel() + " is running";
                return client;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void closeJackClient(jack_client_t* client) {
    std::lock_guard lock(lives().mutex);
    jack_client_close(client);
}

bool jackReachable(std::string* why) {
    jack_client_t* client = openJackClientQuietly("QV-Edit probe", why);
    if (!client) return false;
    closeJackClient(client);
    return true;
}

struct JackClient::Port {
    std::uint32_t id = 0;
    bool input = false;
    std::string name;  // unique in the client
    Receive receive;
    CallbackGate gate;
    jack_port_t* jack = nullptr;  // with mControl held; none while the server is away
    jack_ringbuffer_t* ring = nullptr;
    std::atomic<std::uint64_t> carried{0};
    sem_t progress;

    Port() { sem_init(&progress, 0, 0); }
    ~Port() {
        sem_destroy(&progress);
        if (ring) jack_ringbuffer_free(ring);
    }
};

struct JackClient::Table {
    struct Entry {
        Port* port;
        jack_port_t* jack;
    };
    std::vector<Entry> inputs;
    std::vector<Entry> outputs;
};

JackClient::JackClient(std::string name, std::function<void()> changed)
    : mName(std::move(name)), mChanged(std::move(changed)) {
    sem_init(&mWake, 0, 0);
    mInput = jack_ringbuffer_create(kInputRingBytes);
    mTable = new Table;
}

std::shared_ptr<JackClient> JackClient::open(const std::string& name, std::function<void()> changed,
                                             std::string* why) {
    std::shared_ptr<JackClient> c(new JackClient(name, std::move(changed)));
    {
        std::lock_guard control(c->mControl);
        if (!c->openOnServer(why)) return nullptr;
    }
    c->mThread = std::thread([raw = c.get()] { raw->run(); });
    return c;
}

JackClient::~JackClient() {
    close();
    delete mTable.load();
    jack_ringbuffer_free(mInput);
    sem_destroy(&mWake);
}

void JackClient::close() {
    if (mClosed.exchange(true)) return;
    mStop = true;
    sem_post(&mWake);
    if (mThread.joinable()) {
        if (mThread.get_id() == std::this_thread::get_id())
            mThread.detach();
        else
            mThread.join();
    }
    std::lock_guard control(mControl);
    leaveServer();
    std::lock_guard ports(mPortsMutex);
    for (auto& [id, port] : mPorts)
        port->gate.close();
}

void JackClient::leaveServer() {
    // A client whose server ended is closed only once the library's threads of it had the time
    // to end by themselves (closing cancels them wherever they are).
    if (mEndedCounted.load()) {
        const auto noticed = std::chrono::steady_clock::time_point(
            std::chrono::steady_clock::duration(mEndedAt.load()));
        std::this_thread::sleep_until(noticed + kEndedClientGrace);
    }
    jack_client_t* client = nullptr;
    {
        std::lock_guard graph(mGraph);
        client = std::exchange(mClient, nullptr);
    }
    mActive = false;
    // Closing stops the process callback; the ports go with the client.
    if (client) closeJackClient(client);
    // An ended client is closed now, whoever noticed.
    if (mEndedCounted.exchange(false)) --lives().endedUnclosed;
    std::lock_guard ports(mPortsMutex);
    for (auto& [id, port] : mPorts)
        port->jack = nullptr;
}

bool JackClient::openOnServer(std::string* why) {
    jack_client_t* client = openJackClientQuietly(mName, why);
    if (!client) return false;
    jack_set_process_callback(client, &JackClient::process, this);
    jack_on_info_shutdown(client, &JackClient::onShutdown, this);
    jack_set_port_registration_callback(client, &JackClient::onPortRegistration, this);
    jack_set_port_connect_callback(client, &JackClient::onConnect, this);
    {
        std::lock_guard ports(mPortsMutex);
        for (auto& [id, port] : mPorts) {
            port->jack = jack_port_register(client, port->name.c_str(), JACK_DEFAULT_MIDI_TYPE,
                                            port->input ? JackPortIsInput : JackPortIsOutput, 0);
            if (!port->jack)
                trace("ERROR MIDI: the JACK server refused the port \"%s\" again\n",
                      port->name.c_str());
        }
    }
    publish();
    if (jack_activate(client) != 0) {
        if (why) *why = "the " + serverLabel() + " did not start the client \"" + mName + "\"";
        closeJackClient(client);
        std::lock_guard ports(mPortsMutex);
        for (auto& [id, port] : mPorts)
            port->jack = nullptr;
        publish();
        return false;
    }
    {
        std::lock_guard graph(mGraph);
        mClient = client;
    }
    mActive = true;
    ++mGeneration;
    return true;
}

bool JackClient::publish() {
    auto* next = new Table;
    {
        std::lock_guard ports(mPortsMutex);
        for (auto& [id, port] : mPorts) {
            if (!port->jack) continue;
            (port->input ? next->inputs : next->outputs).push_back({port.get(), port->jack});
        }
    }
    Table* old = mTable.exchange(next);
    // A callback that began before the exchange may still walk the old table: it is freed once
    // that cycle has ended (a callback that begins later takes the new one).
    if (mActive.load() && mInCycle.load()) {
        const std::uint64_t cycle = mCycles.load();
        const auto deadline = std::chrono::steady_clock::now() + kCallbackLetGo;
        while (mActive.load() && mInCycle.load() && mCycles.load() == cycle) {
            if (std::chrono::steady_clock::now() > deadline) {
                trace("ERROR MIDI: the JACK process callback of \"%s\" does not end\n",
                      mName.c_str());
                mStranded.push_back(old);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    delete old;
    return true;
}

std::shared_ptr<JackClient::Port> JackClient::addPort(const std::string& name, bool input,
                                                      Receive receive, std::string* why) {
    auto port = std::make_shared<Port>();
    port->input = input;
    port->receive = std::move(receive);
    if (!input) port->ring = jack_ringbuffer_create(kOutputRingBytes);
    std::lock_guard control(mControl);
    if (mClosed) {
        if (why) *why = "the client \"" + mName + "\" is closed";
        return nullptr;
    }
    {
        std::lock_guard ports(mPortsMutex);
        auto taken = [&](const std::string& n) {
            for (const auto& [id, p] : mPorts)
                if (p->name == n) return true;
            return false;
        };
        port->name = name;
        for (int n = 2; taken(port->name); ++n)
            port->name = name + " " + std::to_string(n);
        port->id = mNextPort++;
    }
    {
        // One request of this client's to the server at a time: the library does not keep two
        // threads' requests on its connection apart (the server reads a mix of them and drops
        // the client).
        std::lock_guard graph(mGraph);
        if (mClient) {
            port->jack = jack_port_register(mClient, port->name.c_str(), JACK_DEFAULT_MIDI_TYPE,
                                            input ? JackPortIsInput : JackPortIsOutput, 0);
            if (!port->jack) {
                if (why) *why = "the " + serverLabel() + " refused the port \"" + port->name + "\"";
                return nullptr;
            }
        }
    }
    {
        std::lock_guard ports(mPortsMutex);
        mPorts.emplace(port->id, port);
    }
    if (port->jack) publish();
    return port;
}

void JackClient::removePort(const std::shared_ptr<Port>& port) {
    if (!port) return;
    port->gate.close();
    std::lock_guard control(mControl);
    {
        std::lock_guard ports(mPortsMutex);
        mPorts.erase(port->id);
    }
    if (!port->jack) return;
    // A callback that never let go may still hold the port: it stays.
    if (!publish()) mStrandedPorts.push_back(port);
    {
        std::lock_guard graph(mGraph);  // one request to the server at a time (addPort)
        if (mClient) jack_port_unregister(mClient, port->jack);
    }
    port->jack = nullptr;
}

std::string JackClient::systemName(const Port& port) {
    std::lock_guard control(mControl);
    std::lock_guard graph(mGraph);
    if (!mClient || !port.jack) return {};
    return jack_port_name(port.jack);
}

JackClient::Put JackClient::put(Port& port, std::span<const std::uint8_t> message) {
    if (!mActive.load() || !port.ring) return Put::away;
    const auto length = static_cast<std::uint32_t>(message.size());
    if (jack_ringbuffer_write_space(port.ring) < sizeof length + message.size()) return Put::full;
    // The callback takes a message only once all of it is in.
    jack_ringbuffer_write(port.ring, reinterpret_cast<const char*>(&length), sizeof length);
    jack_ringbuffer_write(port.ring, reinterpret_cast<const char*>(message.data()), message.size());
    return Put::taken;
}

std::uint64_t JackClient::carried(const Port& port) const {
    return port.carried.load();
}

void JackClient::waitForProgress(Port& port, std::chrono::milliseconds limit) {
    waitOn(&port.progress, limit);
}

void JackClient::wake(Port& port) {
    sem_post(&port.progress);
}

std::vector<ListedPort> JackClient::list(bool sources) {
    std::vector<ListedPort> names;
    std::lock_guard graph(mGraph);
    if (!mClient || !mActive.load()) return names;
    // MIDI ports others write to are our sources.
    const char** ports = jack_get_ports(mClient, nullptr, JACK_DEFAULT_MIDI_TYPE,
                                        sources ? JackPortIsOutput : JackPortIsInput);
    if (!ports) return names;
    for (const char** p = ports; *p; ++p) {
        const std::string full = *p;
        const std::size_t colon = full.find(':');
        names.push_back({full, colon == std::string::npos ? full : full.substr(colon + 1)});
    }
    jack_free(ports);
    return names;
}

bool JackClient::connect(const std::string& from, const std::string& to) {
    std::lock_guard graph(mGraph);
    if (!mClient || !mActive.load()) return false;
    const int r = jack_connect(mClient, from.c_str(), to.c_str());
    return r == 0 || r == EEXIST;
}

bool JackClient::connected(const std::string& from, const std::string& to) {
    std::lock_guard graph(mGraph);
    if (!mClient || !mActive.load()) return false;
    // Either port may have just gone (a unit switched off, a client closing): that is an answer,
    // not an error, and the library would print one for a missing destination.
    jack_port_t* port = jack_port_by_name(mClient, from.c_str());
    if (!port || !jack_port_by_name(mClient, to.c_str())) return false;
    tQuietJack = true;
    const bool linked = jack_port_connected_to(port, to.c_str()) != 0;
    tQuietJack = false;
    return linked;
}

std::uint64_t JackClient::portIdentity(const std::string& systemName) {
    std::lock_guard graph(mGraph);
    if (!mClient || !mActive.load()) return 0;
    jack_port_t* port = jack_port_by_name(mClient, systemName.c_str());
    return port ? static_cast<std::uint64_t>(jack_port_uuid(port)) : 0;
}

// --- the server's threads: no lock, no allocation ---

int JackClient::process(jack_nframes_t frames, void* self) {
    auto* c = static_cast<JackClient*>(self);
    c->mInCycle.store(true);
    const Table* table = c->mTable.load();
    bool arrived = false;
    for (const Table::Entry& e : table->inputs) {
        void* buffer = jack_port_get_buffer(e.jack, frames);
        const std::uint32_t events = jack_midi_get_event_count(buffer);
        for (std::uint32_t i = 0; i < events; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0) continue;
            const InputRecord record{e.port->id, static_cast<std::uint32_t>(event.size)};
            if (jack_ringbuffer_write_space(c->mInput) < sizeof record + event.size) {
                c->mLost.fetch_add(event.size);
                continue;
            }
            jack_ringbuffer_write(c->mInput, reinterpret_cast<const char*>(&record), sizeof record);
            jack_ringbuffer_write(c->mInput, reinterpret_cast<const char*>(event.buffer),
                                  event.size);
            arrived = true;
        }
    }
    for (const Table::Entry& e : table->outputs) {
        void* buffer = jack_port_get_buffer(e.jack, frames);
        jack_midi_clear_buffer(buffer);
        Port& port = *e.port;
        std::size_t budget = kJackBytesPerCycle;
        bool moved = false;
        for (;;) {
            std::uint32_t length = 0;
            const std::size_t queued = jack_ringbuffer_read_space(port.ring);
            if (queued < sizeof length) break;
            jack_ringbuffer_peek(port.ring, reinterpret_cast<char*>(&length), sizeof length);
            if (queued < sizeof length + length) break;
            // The first message of a cycle goes whatever its length; later ones while the
            // cycle's share lasts.
            if (moved && length > budget) break;
            jack_midi_data_t* slot = length <= jack_midi_max_event_size(buffer)
                                         ? jack_midi_event_reserve(buffer, 0, length)
                                         : nullptr;
            if (!slot) {
                if (moved) break;
                // It fits no buffer: it is dropped (the pump refuses such messages before).
                jack_ringbuffer_read_advance(port.ring, sizeof length + length);
                c->mLost.fetch_add(length);
            } else {
                jack_ringbuffer_read_advance(port.ring, sizeof length);
                jack_ringbuffer_read(port.ring, reinterpret_cast<char*>(slot), length);
            }
            port.carried.fetch_add(length);
            budget = length >= budget ? 0 : budget - length;
            moved = true;
        }
        if (moved) sem_post(&port.progress);
    }
    if (arrived) sem_post(&c->mWake);
    c->mCycles.fetch_add(1);
    c->mInCycle.store(false);
    return 0;
}

void JackClient::onShutdown(jack_status_t, const char*, void* self) {
    // This thread of the library ends soon by itself; closing the client must not cancel it on
    // the way.
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, nullptr);
    auto* c = static_cast<JackClient*>(self);
    c->mActive = false;
    c->mEndedAt = std::chrono::steady_clock::now().time_since_epoch().count();
    if (!c->mEndedCounted.exchange(true)) ++lives().endedUnclosed;
    c->mEnded = true;
    sem_post(&c->mWake);
}

void JackClient::onPortRegistration(jack_port_id_t, int, void* self) {
    static_cast<JackClient*>(self)->graphChanged();
}

void JackClient::onConnect(jack_port_id_t, jack_port_id_t, int, void* self) {
    static_cast<JackClient*>(self)->graphChanged();
}

void JackClient::graphChanged() {
    ++mGeneration;
    mGraphChanged = true;
    sem_post(&mWake);
}

// --- the client's thread ---

void JackClient::run() {
    pthread_setname_np(pthread_self(), "qv-jack");
    auto nextTry = std::chrono::steady_clock::now();
    while (!mStop.load()) {
        const auto now = std::chrono::steady_clock::now();
        const bool away = !mActive.load() && !mEnded.load();
        waitOn(&mWake, away ? std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::max(nextTry - now, std::chrono::steady_clock::duration(0)))
                            : kIdleWake);
        if (mStop.load()) break;
        deliver();
        if (mEnded.exchange(false)) {
            serverEnded();
            nextTry = std::chrono::steady_clock::now() + kReturnInterval;
            if (mChanged) detail::runCallback("notify", mChanged);
        }
        if (!mActive.load() && std::chrono::steady_clock::now() >= nextTry) {
            nextTry = std::chrono::steady_clock::now() + kReturnInterval;
            if (serverBack() && mChanged) detail::runCallback("notify", mChanged);
        }
        if (const std::uint64_t lost = mLost.exchange(0))
            trace(
                "ERROR MIDI: %llu bytes on the JACK client \"%s\" were lost (its MIDI thread "
                "fell behind)\n",
                static_cast<unsigned long long>(lost), mName.c_str());
        if (mGraphChanged.exchange(false) && mChanged) detail::runCallback("notify", mChanged);
    }
}

void JackClient::deliver() {
    // The messages of one port in a row go together; their bytes stay put until handed over.
    std::vector<std::uint8_t> bytes;
    std::vector<std::pair<std::size_t, std::size_t>> pieces;  // offset and length in `bytes`
    std::vector<std::span<const std::uint8_t>> messages;
    std::uint32_t portId = 0;
    auto handOver = [&] {
        if (pieces.empty()) return;
        std::shared_ptr<Port> port;
        {
            std::lock_guard ports(mPortsMutex);
            const auto it = mPorts.find(portId);
            if (it != mPorts.end()) port = it->second;
        }
        if (port) {
            messages.clear();
            for (const auto& [offset, length] : pieces)
                messages.emplace_back(bytes.data() + offset, length);
            std::lock_guard gate(port->gate.mutex);
            if (port->gate.open && port->receive)
                detail::runCallback("read", [&] { port->receive(messages); });
        }
        bytes.clear();
        pieces.clear();
    };
    for (;;) {
        InputRecord record{};
        const std::size_t queued = jack_ringbuffer_read_space(mInput);
        if (queued < sizeof record) break;
        jack_ringbuffer_peek(mInput, reinterpret_cast<char*>(&record), sizeof record);
        if (queued < sizeof record + record.length) break;
        if (record.port != portId) {
            handOver();
            portId = record.port;
        }
        jack_ringbuffer_read_advance(mInput, sizeof record);
        const std::size_t offset = bytes.size();
        bytes.resize(offset + record.length);
        jack_ringbuffer_read(mInput, reinterpret_cast<char*>(bytes.data() + offset), record.length);
        pieces.emplace_back(offset, record.length);
    }
    handOver();
}

void JackClient::serverEnded() {
    trace("MIDI: the %s ended; the client \"%s\" waits for it to come back\n",
          serverLabel().c_str(), mName.c_str());
    std::lock_guard control(mControl);
    leaveServer();
    publish();
    ++mGeneration;
}

bool JackClient::serverBack() {
    std::lock_guard control(mControl);
    if (mClosed || mActive.load()) return false;
    if (!openOnServer(nullptr)) return false;
    trace("MIDI: the %s is back; the client \"%s\" is open again\n", serverLabel().c_str(),
          mName.c_str());
    return true;
}

// --- the session of a JACK client ---

namespace {

Pacing jackPacing() {
    Pacing p;
    p.maxMessageBytes = kJackMaxMessageBytes;
    p.realTimeApart = true;
    // A server that does not run its cycles (a busy machine without realtime scheduling) holds
    // everything back; the way stands as long as the port stays connected.
    p.fullFor = std::chrono::seconds(30);
    return p;
}

class JackInputWay final : public InputWay {
public:
    JackInputWay(std::shared_ptr<JackClient> client, std::shared_ptr<JackClient::Port> port)
        : mClient(std::move(client)), mPort(std::move(port)) {}
    ~JackInputWay() override { mClient->removePort(mPort); }
    std::string systemName() override { return mClient->systemName(*mPort); }

private:
    std::shared_ptr<JackClient> mClient;
    std::shared_ptr<JackClient::Port> mPort;
};

class JackOutputWay final : public OutputWay {
public:
    JackOutputWay(std::shared_ptr<JackClient> client, std::shared_ptr<JackClient::Port> port)
        : mClient(std::move(client)), mPort(std::move(port)) {}
    ~JackOutputWay() override { mClient->removePort(mPort); }
    std::string systemName() override { return mClient->systemName(*mPort); }
    Take send(std::span<const std::uint8_t> message, std::string* why) override {
        switch (mClient->put(*mPort, message)) {
            case JackClient::Put::taken:
                return Take::taken;
            case JackClient::Put::full:
                return Take::full;
            case JackClient::Put::away:
                if (why) *why = "the JACK server is away";
                return Take::failed;
        }
        return Take::failed;
    }
    std::optional<std::uint64_t> carried() override { return mClient->carried(*mPort); }
    void waitForProgress(std::chrono::milliseconds limit) override {
        mClient->waitForProgress(*mPort, limit);
    }
    void wake() override { mClient->wake(*mPort); }

private:
    std::shared_ptr<JackClient> mClient;
    std::shared_ptr<JackClient::Port> mPort;
};

// The clients of the neutral interface share two clients of the server, one per direction: what
// comes in is heard by one, what goes out leaves from the other, so a unit that answers at once
// makes no loop in the server's graph (a loop costs a cycle). A unit's ports are on one client.
class JackSession final : public Session, public SystemProbe {
public:
    JackSession(std::string name, std::shared_ptr<JackClient> in, std::shared_ptr<JackClient> out,
                bool portsPerOwner)
        : mName(std::move(name)),
          mIn(std::move(in)),
          mOut(std::move(out)),
          mPortsPerOwner(portsPerOwner) {}
    ~JackSession() override { close(); }

    SystemProbe& probe() override { return *this; }

    std::unique_ptr<InputWay> openInput(const std::string& owner, const std::string& portName,
                                        InputWay::Receive receive, std::string* why) override {
        auto port = mIn->addPort(nameFor(owner, portName), true, std::move(receive), why);
        if (!port) return nullptr;
        return std::make_unique<JackInputWay>(mIn, std::move(port));
    }

    std::unique_ptr<OutputWay> openOutput(const std::string& owner, const std::string& portName,
                                          std::string* why) override {
        auto port = mOut->addPort(nameFor(owner, portName), false, {}, why);
        if (!port) return nullptr;
        return std::make_unique<JackOutputWay>(mOut, std::move(port));
    }

    void close() override {
        mIn->close();
        mOut->close();
    }

    std::vector<ListedPort> list(bool sources) override { return mOut->list(sources); }
    bool connect(const std::string& from, const std::string& to) override {
        return mOut->connect(from, to);
    }
    bool connected(const std::string& from, const std::string& to) override {
        return mOut->connected(from, to);
    }
    std::uint64_t portIdentity(const std::string& systemName) override {
        return mOut->portIdentity(systemName);
    }
    Pacing pacingTo(const std::string&) override { return jackPacing(); }
    Pacing pacingOfOwnPorts() override { return jackPacing(); }
    // Either client hears of every change; each follows the server on its own.
    std::uint64_t generation() override {
        return mOut->generation() + (mIn != mOut ? mIn->generation() : 0);
    }

private:
    // Each port is known by its owner's name and its own (the session's own ports by their own).
    std::string nameFor(const std::string& owner, const std::string& portName) const {
        return mPortsPerOwner && !owner.empty() && owner != mName ? owner + " " + portName
                                                                  : portName;
    }

    const std::string mName;
    std::shared_ptr<JackClient> mIn;
    std::shared_ptr<JackClient> mOut;
    const bool mPortsPerOwner;
};

}  // namespace

std::shared_ptr<Session> openJackSession(const std::string& clientName, bool directionsApart,
                                         std::function<void()> changed, std::string* why) {
    if (!directionsApart) {
        auto client = JackClient::open(clientName, std::move(changed), why);
        if (!client) return nullptr;
        return std::make_shared<JackSession>(clientName, client, client, false);
    }
    auto in = JackClient::open(clientName + " in", changed, why);
    if (!in) return nullptr;
    auto out = JackClient::open(clientName + " out", std::move(changed), why);
    if (!out) return nullptr;
    return std::make_shared<JackSession>(clientName, std::move(in), std::move(out), true);
}

}  // namespace platform::midi::system
