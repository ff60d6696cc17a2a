#include "platform/midi/system_backend.h"

#include <rtmidi/RtMidi.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/midi/system_endpoints.h"
#include "platform/midi/system_output.h"
#include "platform/midi/system_probe.h"
#include "platform/midi/system_rtmidi.h"
#include "platform/runloop/clock.h"
#include "platform/trace/trace.h"

namespace platform::midi::system {
namespace {

using detail::runCallback;

// What the backend's own objects are called on the system: its listings and its sends.
constexpr const char* kOwnClientName = "QV-Edit";
constexpr const char* kSendPortName = "Output port";
// How often the endpoint lists are compared while a client wants to hear of changes.
constexpr auto kWatchInterval = std::chrono::seconds(1);
// How long a process that ends waits for its sends still going out (the unit's last words).
constexpr auto kExitFlushTime = std::chrono::seconds(2);

// Set on a library thread while it runs a read callback: the library's objects must not be
// closed from there (a JACK client closed from inside a process cycle waits for that cycle).
thread_local int tInsideReadCallback = 0;

struct Connection {
    EndpointRef source = 0;
    std::string ownName;  // the system name of the port of ours the source is connected to
    std::atomic<void*> connRefCon{nullptr};
    std::shared_ptr<ReadProc> read;
    void* readRefCon = nullptr;
    CallbackGate gate;
    ErrorLatch errors;
    std::unique_ptr<RtMidiIn> in;
};

// The library's input callback: one complete message (or a piece of a long System Exclusive),
// on the library's thread.
void onMessage(double /*deltaSeconds*/, std::vector<unsigned char>* message, void* userData) {
    auto* c = static_cast<Connection*>(userData);
    if (!c || !message || message->empty()) return;
    struct Inside {
        Inside() { ++tInsideReadCallback; }
        ~Inside() { --tInsideReadCallback; }
    } inside;
    std::lock_guard lock(c->gate.mutex);
    if (!c->gate.open || !c->read || !*c->read) return;
    runCallback("read", [&] {
        const PacketList packets{Packet{runloop::microseconds(), *message}};
        (*c->read)(packets, c->readRefCon, c->connRefCon.load());
    });
}

struct ClientState {
    std::string name;
    std::shared_ptr<NotifyProc> notify;
    std::shared_ptr<CallbackGate> gate = std::make_shared<CallbackGate>();
};

struct PortState {
    ClientRef client = 0;
    bool input = false;
    std::string name;
    std::shared_ptr<ReadProc> read;
    void* readRefCon = nullptr;
    std::vector<std::unique_ptr<Connection>> connections;
};

class SystemBackend final : public detail::Backend {
public:
    static std::unique_ptr<SystemBackend> open(BackendKind kind, Api api, std::string* why) {
        SystemProbe* probe = SystemProbe::shared(api, why);
        if (!probe) return nullptr;
        std::unique_ptr<SystemBackend> b(new SystemBackend(kind, api, *probe));
        b->refresh(true);
        b->refresh(false);
        b->mLastTold = b->snapshot();
        b->mThread = std::thread([raw = b.get()] { raw->threadMain(); });
        return b;
    }

    // --- clients and ports ---

    Status createClient(std::string_view name, NotifyProc notify, ClientRef* client) override {
        if (!client) return Status::invalidArgument;
        std::lock_guard lock(mMutex);
        const ClientRef ref = newRef();
        ClientState state;
        state.name = std::string(name);
        state.notify = std::make_shared<NotifyProc>(std::move(notify));
        mClients.emplace(ref, std::move(state));
        *client = ref;
        return Status::ok;
    }

    Status disposeClient(ClientRef client) override {
        std::shared_ptr<CallbackGate> gate;
        std::vector<std::unique_ptr<Connection>> closing;
        {
            std::lock_guard lock(mMutex);
            const auto it = mClients.find(client);
            if (it == mClients.end()) return Status::invalidClient;
            gate = it->second.gate;
            mClients.erase(it);
            for (auto p = mPorts.begin(); p != mPorts.end();) {
                if (p->second.client != client) {
                    ++p;
                    continue;
                }
                for (auto& c : p->second.connections)
                    closing.push_back(std::move(c));
                p = mPorts.erase(p);
            }
        }
        gate->close();
        closeAll(std::move(closing));
        return Status::ok;
    }

    Status createInputPort(ClientRef client, std::string_view name, ReadProc read, void* readRefCon,
                           PortRef* port) override {
        return createPort(client, name, true, std::move(read), readRefCon, port);
    }

    Status createOutputPort(ClientRef client, std::string_view name, PortRef* port) override {
        return createPort(client, name, false, {}, nullptr, port);
    }

    Status disposePort(PortRef port) override {
        std::vector<std::unique_ptr<Connection>> closing;
        {
            std::lock_guard lock(mMutex);
            const auto it = mPorts.find(port);
            if (it == mPorts.end()) return Status::invalidPort;
            closing = std::move(it->second.connections);
            mPorts.erase(it);
        }
        closeAll(std::move(closing));
        return Status::ok;
    }

    Status connectSource(PortRef inputPort, EndpointRef source, void* connRefCon) override {
        std::string clientName, portName;
        std::shared_ptr<ReadProc> read;
        void* readRefCon = nullptr;
        {
            std::lock_guard lock(mMutex);
            const auto it = mPorts.find(inputPort);
            if (it == mPorts.end() || !it->second.input) return Status::invalidPort;
            for (auto& c : it->second.connections) {
                if (c->source == source) {
                    c->connRefCon = connRefCon;
                    return Status::ok;
                }
            }
            const auto client = mClients.find(it->second.client);
            clientName = client != mClients.end() ? client->second.name : kOwnClientName;
            portName = it->second.name;
            read = it->second.read;
            readRefCon = it->second.readRefCon;
        }
        std::string systemName;
        if (const Status s = lookUp(source, true, &systemName); s != Status::ok) return s;
        if (shutDown()) return Status::backendUnavailable;

        auto c = std::make_unique<Connection>();
        c->source = source;
        c->connRefCon = connRefCon;
        c->read = std::move(read);
        c->readRefCon = readRefCon;
        std::string why;
        c->in = openInput(mApi, clientName, c->errors, &why);
        if (!c->in) {
            trace("ERROR MIDI: cannot connect to \"%s\": %s\n", systemName.c_str(), why.c_str());
            return Status::backendUnavailable;
        }
        // Everything passes: System Exclusive, clock and active sensing alike, in order.
        c->in->ignoreTypes(false, false, false);
        c->in->setCallback(&onMessage, c.get());
        const std::string own = openOwnPort(
            *c->in, mProbe, portName.empty() ? "Input port" : portName, c->errors, &why);
        if (own.empty()) {
            trace("ERROR MIDI: cannot connect to \"%s\": %s\n", systemName.c_str(), why.c_str());
            close(std::move(c));
            return Status::backendUnavailable;
        }
        c->ownName = own;
        if (!mProbe.connect(systemName, own)) {
            // The source went in the meantime (or refuses to be read).
            close(std::move(c));
            return lookUp(source, true, &systemName) == Status::ok ? Status::backendUnavailable
                                                                   : Status::unknownEndpoint;
        }
        {
            std::lock_guard lock(mMutex);
            const auto it = mPorts.find(inputPort);
            if (it != mPorts.end()) {
                it->second.connections.push_back(std::move(c));
                return Status::ok;
            }
        }
        // The port went while the connection was being made.
        close(std::move(c));
        return Status::invalidPort;
    }

    Status disconnectSource(PortRef inputPort, EndpointRef source) override {
        std::unique_ptr<Connection> closing;
        {
            std::lock_guard lock(mMutex);
            const auto it = mPorts.find(inputPort);
            if (it == mPorts.end() || !it->second.input) return Status::invalidPort;
            auto& list = it->second.connections;
            for (auto c = list.begin(); c != list.end(); ++c) {
                if ((*c)->source == source) {
                    closing = std::move(*c);
                    list.erase(c);
                    break;
                }
            }
        }
        if (!closing) return Status::notConnected;
        close(std::move(closing));
        return Status::ok;
    }

    // --- endpoints ---

    std::size_t numberOfSources() override {
        refresh(true);
        std::lock_guard lock(mListMutex);
        return mDirectory.count(true);
    }

    EndpointRef sourceAt(std::size_t index) override {
        std::lock_guard lock(mListMutex);
        return mDirectory.at(true, index);
    }

    std::size_t numberOfDestinations() override {
        refresh(false);
        std::lock_guard lock(mListMutex);
        return mDirectory.count(false);
    }

    EndpointRef destinationAt(std::size_t index) override {
        std::lock_guard lock(mListMutex);
        return mDirectory.at(false, index);
    }

    std::optional<std::string> stringProperty(EndpointRef endpoint, Property property) override {
        std::lock_guard lock(mListMutex);
        const SystemEndpoint* e = mDirectory.find(endpoint);
        if (!e) return std::nullopt;
        return detail::propertyOf(e->info, property);
    }

    bool endpointPresent(EndpointRef endpoint) override {
        if (shutDown()) return false;
        refresh(true);
        refresh(false);
        return listed(endpoint);
    }

    // --- sending ---

    Status sendSysex(SysexSendRequest* request) override {
        if (!request || (request->bytesToSend > 0 && !request->data)) {
            return Status::invalidArgument;
        }
        auto done = [request](Status status) {
            request->status = status;
            request->complete = true;
            if (request->completionProc) request->completionProc(request);
        };
        if (shutDown()) {
            done(Status::backendUnavailable);
            return Status::backendUnavailable;
        }
        std::string systemName;
        const Status found = lookUp(request->destination, false, &systemName);
        if (found != Status::ok) {
            // Even a send that goes nowhere completes, on the MIDI thread, so its owner can free
            // it.
            post([done, found] { runCallback("completion", [&] { done(found); }); });
            return found;
        }
        std::shared_ptr<OutputPump> pump;
        {
            std::lock_guard lock(mMutex);
            std::shared_ptr<OutputPump>& slot = mPumps[request->destination];
            if (!slot || slot->dead()) {
                if (slot) mRetiredPumps.push_back(std::move(slot));
                slot = makePump(request->destination, systemName);
            }
            pump = slot;
        }
        pump->post(std::span<const std::uint8_t>(request->data, request->bytesToSend),
                   std::move(done));
        return Status::ok;
    }

    // Waits (up to `timeout`) for every send still going out.
    void flush(std::chrono::milliseconds timeout) {
        std::vector<std::shared_ptr<OutputPump>> pumps;
        {
            std::lock_guard lock(mMutex);
            for (auto& [ref, pump] : mPumps)
                pumps.push_back(pump);
        }
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (auto& pump : pumps) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !pump->waitUntilIdle(left)) break;
        }
    }

    // As the process ends: lets sends still going out finish (for a while), then closes every
    // object of the MIDI system, so a JACK server need not wait for clients that vanished. Calls
    // after this fail; a send completes at once, on the caller's thread.
    void shutdown() {
        flush(std::chrono::duration_cast<std::chrono::milliseconds>(kExitFlushTime));
        std::vector<std::unique_ptr<Connection>> connections;
        std::vector<std::shared_ptr<OutputPump>> pumps;
        std::vector<std::shared_ptr<CallbackGate>> gates;
        {
            std::lock_guard lock(mMutex);
            mShutDown = true;
            for (auto& [ref, client] : mClients)
                gates.push_back(client.gate);
            for (auto& [ref, port] : mPorts) {
                for (auto& c : port.connections)
                    connections.push_back(std::move(c));
                port.connections.clear();
            }
            for (auto& c : mRetiredConnections)
                connections.push_back(std::move(c));
            mRetiredConnections.clear();
            for (auto& [ref, pump] : mPumps)
                pumps.push_back(std::move(pump));
            mPumps.clear();
            for (auto& pump : mRetiredPumps)
                pumps.push_back(std::move(pump));
            mRetiredPumps.clear();
        }
        mWake.notify_all();
        if (mThread.joinable()) mThread.join();
        for (auto& gate : gates)
            gate->close();
        for (auto& c : connections)
            c->gate.close();
        connections.clear();
        pumps.clear();
    }

private:
    SystemBackend(BackendKind kind, Api api, SystemProbe& probe)
        : mKind(kind), mApi(api), mProbe(probe), mDirectory(mApi, [this] { return newRef(); }) {}

    ObjectRef newRef() { return detail::refBase(mKind) + mNextRef++; }

    Status createPort(ClientRef client, std::string_view name, bool input, ReadProc read,
                      void* readRefCon, PortRef* port) {
        if (!port) return Status::invalidArgument;
        std::lock_guard lock(mMutex);
        if (mClients.count(client) == 0) return Status::invalidClient;
        const PortRef ref = newRef();
        PortState p;
        p.client = client;
        p.input = input;
        p.name = std::string(name);
        if (input) p.read = std::make_shared<ReadProc>(std::move(read));
        p.readRefCon = readRefCon;
        mPorts.emplace(ref, std::move(p));
        *port = ref;
        return Status::ok;
    }

    // The system's name of a listed endpoint of the wanted kind.
    Status lookUp(EndpointRef endpoint, bool wantSource, std::string* systemName) {
        std::lock_guard lock(mListMutex);
        const SystemEndpoint* e = mDirectory.find(endpoint);
        if (!e) return Status::unknownEndpoint;
        if (e->isSource != wantSource) return Status::wrongEndpointType;
        *systemName = e->systemName;
        return Status::ok;
    }

    bool shutDown() {
        std::lock_guard lock(mMutex);
        return mShutDown;
    }

    bool listed(EndpointRef endpoint) {
        std::lock_guard lock(mListMutex);
        return mDirectory.find(endpoint) != nullptr;
    }

    // Reads the sources (or destinations) from the system again; true when they changed.
    bool refresh(bool sources) {
        // One listing at a time, so an older one never lands after a newer one; the directory
        // stays readable while the system answers.
        std::lock_guard refreshing(mRefreshMutex);
        const std::vector<ListedPort> names = mProbe.list(sources);
        bool changed = false;
        {
            std::lock_guard lock(mListMutex);
            changed = mDirectory.update(sources, names);
        }
        if (sources) reconnectReturnedSources();
        return changed;
    }

    // The system dropped the connections of a port that went away; a source that is listed
    // again is connected again to every port of ours that was connected to it.
    void reconnectReturnedSources() {
        struct Way {
            EndpointRef source;
            std::string own;
        };
        std::vector<Way> ways;
        {
            std::lock_guard lock(mMutex);
            if (mShutDown) return;
            for (auto& [ref, port] : mPorts) {
                for (auto& c : port.connections) {
                    if (!c->ownName.empty()) ways.push_back({c->source, c->ownName});
                }
            }
        }
        for (const Way& way : ways) {
            std::string systemName;
            if (lookUp(way.source, true, &systemName) != Status::ok) continue;
            if (mProbe.connected(systemName, way.own)) continue;
            if (mProbe.connect(systemName, way.own)) {
                trace("MIDI: \"%s\" is back and connected again\n",
                      displayName(mApi, systemName).text.c_str());
                mReconnected = true;
            }
        }
    }

    std::vector<EndpointRef> snapshot() {
        std::lock_guard lock(mListMutex);
        std::vector<EndpointRef> refs;
        for (bool sources : {true, false}) {
            for (std::size_t i = 0; i < mDirectory.count(sources); ++i)
                refs.push_back(mDirectory.at(sources, i));
            refs.push_back(0);
        }
        return refs;
    }

    std::shared_ptr<OutputPump> makePump(EndpointRef destination, const std::string& systemName) {
        const std::string label = std::string(apiLabel(mApi)) + " destination \"" +
                                  displayName(mApi, systemName).text + "\"";
        auto opener = [this, destination, systemName](ErrorLatch& errors,
                                                      OutputPump::Target* target) -> Status {
            std::string why;
            target->out = openOutput(mApi, kOwnClientName, errors, &why);
            if (!target->out) {
                trace("ERROR MIDI: %s\n", why.c_str());
                return Status::backendUnavailable;
            }
            const std::string own = openOwnPort(*target->out, mProbe, kSendPortName, errors, &why);
            if (own.empty()) {
                trace("ERROR MIDI: %s\n", why.c_str());
                return Status::sendFailed;
            }
            if (!mProbe.connect(own, systemName)) return Status::unknownEndpoint;
            // Still connected to the port: one made later under the same name is not.
            target->check = [this, destination, own, systemName] {
                if (!listed(destination) || !mProbe.connected(own, systemName))
                    return Status::unknownEndpoint;
                return Status::ok;
            };
            // The system dropped the connection when the port went; the port listed again under
            // its name is the same endpoint, and the next send reaches it.
            target->reconnect = [this, destination, own, systemName] {
                if (!listed(destination)) return Status::unknownEndpoint;
                if (mProbe.connected(own, systemName) || mProbe.connect(own, systemName))
                    return Status::ok;
                return Status::unknownEndpoint;
            };
            target->pacing = [this, systemName] { return mProbe.pacingTo(systemName); };
            target->flush = OutputPump::flushFor(mApi, target->out.get());
            return Status::ok;
        };
        return std::make_shared<OutputPump>(label, std::move(opener));
    }

    // Closes connections taken out of the registry: no callback runs once this returns. The
    // library's objects go at once, or, inside a read callback, on the backend's thread.
    void close(std::unique_ptr<Connection> c) {
        if (!c) return;
        c->gate.close();
        if (tInsideReadCallback > 0) {
            std::lock_guard lock(mMutex);
            mRetiredConnections.push_back(std::move(c));
            mWake.notify_all();
            return;
        }
        c.reset();
    }

    void closeAll(std::vector<std::unique_ptr<Connection>> connections) {
        for (auto& c : connections)
            close(std::move(c));
    }

    // --- the backend's own thread: failed sends' completions, watching, closing ---

    void post(std::function<void()> task) {
        {
            std::lock_guard lock(mMutex);
            mTasks.push_back(std::move(task));
        }
        mWake.notify_all();
    }

    void threadMain() {
        auto nextWatch = std::chrono::steady_clock::now() + kWatchInterval;
        for (;;) {
            std::deque<std::function<void()>> tasks;
            std::vector<std::unique_ptr<Connection>> connections;
            std::vector<std::shared_ptr<OutputPump>> pumps;
            {
                std::unique_lock lock(mMutex);
                mWake.wait_until(lock, nextWatch, [this] {
                    return !mTasks.empty() || !mRetiredConnections.empty() || mShutDown;
                });
                if (mShutDown) {
                    tasks.swap(mTasks);
                    lock.unlock();
                    for (auto& task : tasks)
                        task();
                    return;
                }
                tasks.swap(mTasks);
                connections.swap(mRetiredConnections);
                // A retired pump goes once it has completed what it had.
                for (auto it = mRetiredPumps.begin(); it != mRetiredPumps.end();) {
                    if ((*it)->idle()) {
                        pumps.push_back(std::move(*it));
                        it = mRetiredPumps.erase(it);
                    } else {
                        ++it;
                    }
                }
            }
            for (auto& task : tasks)
                task();
            connections.clear();
            pumps.clear();
            if (std::chrono::steady_clock::now() >= nextWatch) {
                watch();
                nextWatch = std::chrono::steady_clock::now() + kWatchInterval;
            }
        }
    }

    // Compares the endpoint lists with what the clients were last told, and tells them of a change.
    void watch() {
        std::vector<std::pair<std::shared_ptr<NotifyProc>, std::shared_ptr<CallbackGate>>> told;
        bool sending = false;
        {
            std::lock_guard lock(mMutex);
            for (auto& [ref, client] : mClients) {
                if (client.notify && *client.notify) told.emplace_back(client.notify, client.gate);
            }
            sending = !mPumps.empty();
        }
        if (told.empty() && !sending) return;
        refresh(true);
        refresh(false);
        std::vector<EndpointRef> now = snapshot();
        // A source that went and came back between two looks has the same reference: the
        // connection made again says it was away.
        const bool reconnected = mReconnected.exchange(false);
        if (now == mLastTold && !reconnected) return;
        mLastTold = std::move(now);
        for (auto& [notify, gate] : told) {
            std::lock_guard lock(gate->mutex);
            if (gate->open) runCallback("notify", *notify);
        }
    }

    const BackendKind mKind;
    const Api mApi;
    SystemProbe& mProbe;
    std::atomic<ObjectRef> mNextRef{1};

    std::mutex mMutex;  // clients, ports, pumps and the thread's queues
    std::condition_variable mWake;
    std::map<ClientRef, ClientState> mClients;
    std::map<PortRef, PortState> mPorts;
    std::map<EndpointRef, std::shared_ptr<OutputPump>> mPumps;
    std::vector<std::shared_ptr<OutputPump>> mRetiredPumps;
    std::vector<std::unique_ptr<Connection>> mRetiredConnections;
    std::deque<std::function<void()>> mTasks;
    bool mShutDown = false;

    std::mutex mRefreshMutex;
    std::mutex mListMutex;  // the directory
    EndpointDirectory mDirectory;
    std::vector<EndpointRef> mLastTold;     // the backend's thread only, once running
    std::atomic<bool> mReconnected{false};  // a source's connection was made again

    std::thread mThread;
};

struct Opened {
    std::mutex mutex;
    // Kept for the process's life.
    SystemBackend* alsa = nullptr;
    SystemBackend* jack = nullptr;
};

Opened& opened() {
    static Opened* o = new Opened;
    return *o;
}

// Where the backend of a system kind is kept; nothing for the virtual bus.
SystemBackend** slot(BackendKind kind) {
    switch (kind) {
        case BackendKind::alsa:
            return &opened().alsa;
        case BackendKind::jack:
            return &opened().jack;
        case BackendKind::virtualBus:
            return nullptr;
    }
    return nullptr;
}

void closeAtExit() {
    std::vector<SystemBackend*> open;
    {
        std::lock_guard lock(opened().mutex);
        for (SystemBackend* b : {opened().alsa, opened().jack})
            if (b) open.push_back(b);
    }
    for (SystemBackend* b : open)
        b->shutdown();
}

}  // namespace
}  // namespace platform::midi::system

namespace platform::midi::detail {

Backend* openSystemBackend(BackendKind kind, std::string* why) {
    using namespace platform::midi::system;
    const std::optional<Api> api = apiOf(kind);
    SystemBackend** b = slot(kind);
    if (!api || !b) {
        if (why) *why = "not a MIDI system of this build";
        return nullptr;
    }
    std::lock_guard lock(opened().mutex);
    if (!*b) {
        *b = SystemBackend::open(kind, *api, why).release();
        static bool closeRegistered = false;
        if (*b && !closeRegistered) {
            closeRegistered = true;
            std::atexit(&closeAtExit);
        }
    }
    return *b;
}

Backend* systemBackendIfOpen(BackendKind kind) {
    using namespace platform::midi::system;
    SystemBackend** b = slot(kind);
    if (!b) return nullptr;
    std::lock_guard lock(opened().mutex);
    return *b;
}

}  // namespace platform::midi::detail
