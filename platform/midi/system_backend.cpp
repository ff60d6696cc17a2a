#include "platform/midi/system_backend.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/midi/system_endpoints.h"
#include "platform/midi/system_output.h"
#include "platform/midi/system_session.h"
#include "platform/runloop/clock.h"
#include "platform/trace/trace.h"

namespace platform::midi::system {
namespace {

using detail::runCallback;
using detail::SendEnd;
using Clock = std::chrono::steady_clock;

// What the backend's own objects are called on the system: its client (where the system has one
// for all), its sends' ports, and an input port of a client that gave it no name.
constexpr const char* kOwnClientName = "QV-Edit";
constexpr const char* kSendPortName = "Output port";
constexpr const char* kReceivePortName = "Input port";
// How often the endpoint lists are compared while a client wants to hear of changes.
constexpr auto kWatchInterval = std::chrono::seconds(1);
// How long a process that ends waits for its sends still going out (the unit's last words).
constexpr auto kExitFlushTime = std::chrono::seconds(2);
// A session opened while no client of ours exists (to read the lists) is closed once it was not
// used for this long; one whose last client went is closed as soon as its sends went out.
constexpr auto kUnusedSessionLinger = std::chrono::seconds(2);
// How often a session whose last client went looks whether its sends went out.
constexpr auto kClosingLook = std::chrono::milliseconds(20);
// How long after a failed opening in the background the lists try again.
constexpr auto kBackgroundRetry = std::chrono::seconds(1);

// Set on a MIDI thread while it runs a read callback: the library's objects must not be closed
// from there (some wait for the very callback that closes them).
thread_local int tInsideReadCallback = 0;

struct Connection {
    EndpointRef source = 0;
    std::atomic<void*> connRefCon{nullptr};
    std::shared_ptr<ReadProc> read;
    void* readRefCon = nullptr;
    CallbackGate gate;
    std::unique_ptr<InputWay> way;
};

// The messages (each one, or a piece of a long System Exclusive) that reached a connection
// together, on a MIDI thread: one packet list.
void deliver(Connection* c, InputWay::Messages messages) {
    struct Inside {
        Inside() { ++tInsideReadCallback; }
        ~Inside() { --tInsideReadCallback; }
    } inside;
    std::lock_guard lock(c->gate.mutex);
    if (!c->gate.open || !c->read || !*c->read) return;
    runCallback("read", [&] {
        const std::uint64_t now = runloop::microseconds();
        PacketList packets;
        packets.reserve(messages.size());
        for (const std::span<const std::uint8_t> message : messages)
            packets.push_back(
                Packet{now, std::vector<std::uint8_t>(message.begin(), message.end())});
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

// Whether a pump's way to its destination stood the last time the system's graph was looked at.
struct Standing {
    std::uint64_t generation = 0;
    Status status = Status::unknownEndpoint;
};

class SystemBackend final : public detail::Backend {
public:
    SystemBackend(BackendKind kind, Api api)
        : mKind(kind), mApi(api), mDirectory(api, [this] { return newRef(); }) {}

    // Whether the system can be reached now (its session is open afterwards).
    bool reachable(std::string* why) { return session(why) != nullptr; }

    // --- clients and ports ---

    Status createClient(std::string_view name, NotifyProc notify, ClientRef* client) override {
        if (!client) return Status::invalidArgument;
        std::lock_guard lock(mMutex);
        const ClientRef ref = newRef();
        ClientState state;
        state.name = std::string(name);
        state.notify = std::make_shared<NotifyProc>(std::move(notify));
        mClients.emplace(ref, std::move(state));
        mCloseWhenIdle = false;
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
            // The last client went: what it opened on the system goes once its sends went out.
            if (mClients.empty()) {
                mCloseWhenIdle = true;
                mLookNow = true;
            }
        }
        mWake.notify_all();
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
            portName = it->second.name.empty() ? kReceivePortName : it->second.name;
            read = it->second.read;
            readRefCon = it->second.readRefCon;
        }
        std::string systemName;
        if (const Status s = lookUp(source, true, &systemName); s != Status::ok) return s;
        std::string why;
        const std::shared_ptr<Session> s = session(&why);
        if (!s) return Status::backendUnavailable;

        auto c = std::make_unique<Connection>();
        c->source = source;
        c->connRefCon = connRefCon;
        c->read = std::move(read);
        c->readRefCon = readRefCon;
        Connection* raw = c.get();
        c->way = s->openInput(
            clientName, portName, [raw](InputWay::Messages messages) { deliver(raw, messages); },
            &why);
        if (!c->way) {
            trace("ERROR MIDI: cannot connect to \"%s\": %s\n", systemName.c_str(), why.c_str());
            return Status::backendUnavailable;
        }
        const std::string own = c->way->systemName();
        if (own.empty() || !s->probe().connect(systemName, own)) {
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
        refresh(true, listingSession().get());
        std::lock_guard lock(mListMutex);
        return mDirectory.count(true);
    }

    EndpointRef sourceAt(std::size_t index) override {
        std::lock_guard lock(mListMutex);
        return mDirectory.at(true, index);
    }

    std::size_t numberOfDestinations() override {
        refresh(false, listingSession().get());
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
        const std::shared_ptr<Session> s = listingSession();
        if (!s) return false;
        refresh(true, s.get());
        refresh(false, s.get());
        return listed(endpoint);
    }

    bool endpointsListed() override {
        std::lock_guard lock(mMutex);
        return mSession && !mShutDown;
    }

    // --- sending ---

    Status sendSysex(SysexSendRequest* request, SendEnd end) override {
        if (!request || (request->bytesToSend > 0 && !request->data)) {
            return Status::invalidArgument;
        }
        auto done = [request](Status status) {
            request->status = status;
            request->complete = true;
            if (request->completionProc) request->completionProc(request);
        };
        // The way there when the session is open and a pump goes there already (the usual case,
        // with one lock); else the session is opened and the pump made.
        std::shared_ptr<OutputPump> pump;
        bool open = false;
        {
            std::lock_guard lock(mMutex);
            if (!mShutDown && mSession) {
                open = true;
                mCloseWhenIdle = false;
                if (mClients.empty()) mLastUse = Clock::now();
                const auto it = mPumps.find(request->destination);
                if (it != mPumps.end() && !it->second->dead()) pump = it->second;
            }
        }
        std::shared_ptr<Session> s;
        if (!open && !(s = session())) {
            // Nothing of the system is open: nothing can take the completion but the caller.
            runCallback("completion", [&] { done(Status::backendUnavailable); });
            return Status::backendUnavailable;
        }
        std::string systemName;
        const Status found = lookUp(request->destination, false, pump ? nullptr : &systemName);
        if (found != Status::ok) {
            // Even a send that goes nowhere completes, on the MIDI thread, so its owner can free
            // it.
            post([done, found] { runCallback("completion", [&] { done(found); }); });
            return found;
        }
        if (!pump) {
            if (!s) s = session();
            std::lock_guard lock(mMutex);
            std::shared_ptr<OutputPump>& slot = mPumps[request->destination];
            if (!slot || slot->dead()) {
                if (slot) mRetiredPumps.push_back(std::move(slot));
                if (s) slot = makePump(s, request->destination, systemName);
            }
            pump = slot;
        }
        if (!pump) {
            runCallback("completion", [&] { done(Status::backendUnavailable); });
            return Status::backendUnavailable;
        }
        pump->post(
            std::span<const std::uint8_t>(request->data, request->bytesToSend), std::move(done),
            end == SendEnd::carried ? OutputPump::Ends::carried : OutputPump::Ends::handedOver);
        return Status::ok;
    }

    // As the process ends: lets sends still going out finish (for a while), then closes every
    // object of the MIDI system and stops every thread, so nothing of ours runs while static
    // objects are destroyed and a JACK server need not wait for a client that vanished. Calls
    // after this fail; a send completes at once, on the caller's thread.
    void shutdown() override {
        flush(std::chrono::duration_cast<std::chrono::milliseconds>(kExitFlushTime));
        std::vector<std::unique_ptr<Connection>> connections;
        std::vector<std::shared_ptr<OutputPump>> pumps;
        std::vector<std::shared_ptr<CallbackGate>> gates;
        std::shared_ptr<Session> s;
        std::thread service, opener;
        {
            std::lock_guard lock(mMutex);
            if (mShutDown) return;
            mShutDown = true;
            mStopService = true;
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
            pumps = takePumpsLocked();
            s = std::move(mSession);
            service = std::move(mService);
            opener = std::move(mOpener);
        }
        mWake.notify_all();
        if (opener.joinable()) {
            if (opener.get_id() == std::this_thread::get_id())
                opener.detach();
            else
                opener.join();
        }
        if (service.joinable()) {
            if (service.get_id() == std::this_thread::get_id())
                service.detach();
            else
                service.join();
        }
        for (auto& gate : gates)
            gate->close();
        for (auto& c : connections)
            c->gate.close();
        // A MIDI thread that ends the process cannot close what waits for it.
        if (tInsideReadCallback == 0) connections.clear();
        pumps.clear();
        if (s) s->close();
    }

private:
    ObjectRef newRef() { return detail::refBase(mKind) + mNextRef++; }

    // Waits (up to `timeout`) for every send still going out.
    void flush(std::chrono::milliseconds timeout) {
        std::vector<std::shared_ptr<OutputPump>> pumps;
        {
            std::lock_guard lock(mMutex);
            for (auto& [ref, pump] : mPumps)
                pumps.push_back(pump);
        }
        const auto deadline = Clock::now() + timeout;
        for (auto& pump : pumps) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || !pump->waitUntilIdle(left)) break;
        }
    }

    // The system's session, opened when needed (with the backend's own thread); nothing, and
    // `why`, when the system cannot be reached or the process ends. Without `wait`, a session not
    // open yet is opened in the background (and nothing is answered now).
    std::shared_ptr<Session> session(std::string* why = nullptr, bool wait = true) {
        {
            std::lock_guard lock(mMutex);
            if (mShutDown) {
                if (why) *why = "the MIDI system was closed as the process ends";
                return nullptr;
            }
            mLastUse = Clock::now();
            mCloseWhenIdle = false;
            if (mSession) return mSession;
            if (!wait) {
                openInBackgroundLocked();
                return nullptr;
            }
        }
        return open(why, false);
    }

    // The session for reading the endpoint lists: waits for it only where that may wait.
    std::shared_ptr<Session> listingSession() { return session(nullptr, detail::listsMayWait()); }

    // With mMutex held: has a thread of its own open the session, unless one does already or the
    // last try failed a moment ago.
    void openInBackgroundLocked() {
        if (mOpeningInBackground || Clock::now() < mNextBackgroundTry) return;
        mOpeningInBackground = true;
        // The thread of the opening before has ended its work (it cleared the flag last).
        if (mOpener.joinable()) mOpener.join();
        mOpener = std::thread([this] {
            pthread_setname_np(pthread_self(), "qv-midi-open");
            const bool opened = open(nullptr, true) != nullptr;
            std::lock_guard lock(mMutex);
            if (!opened) mNextBackgroundTry = Clock::now() + kBackgroundRetry;
            mOpeningInBackground = false;
        });
    }

    // Opens the session and starts the backend's thread. `tellClients`: nobody waited for the
    // lists, so every client hears of them once read.
    std::shared_ptr<Session> open(std::string* why, bool tellClients) {
        std::lock_guard opening(mOpening);
        std::thread ended;
        {
            std::lock_guard lock(mMutex);
            if (mShutDown) return nullptr;
            if (mSession) return mSession;
            ended = std::move(mService);
        }
        // The thread of the session before closed it and ended.
        if (ended.joinable()) ended.join();
        std::string reason;
        std::shared_ptr<Session> s = openSession(
            mApi, kOwnClientName, [this] { lookNow(); }, &reason);
        if (!s) {
            if (why) *why = reason;
            return nullptr;
        }
        refresh(true, s.get());
        refresh(false, s.get());
        std::unique_lock lock(mMutex);
        if (mShutDown) {
            // The process ended while the session opened.
            lock.unlock();
            s->close();
            return nullptr;
        }
        mSession = s;
        mStopService = false;
        mLastUse = Clock::now();
        // Opened in the background after the last client went: nothing of ours wants it.
        mCloseWhenIdle = tellClients && mClients.empty();
        if (tellClients) {
            mLastTold.clear();
            mLookNow = true;
        } else {
            mLastTold = snapshot();
        }
        mService = std::thread([this, s] { serviceMain(s); });
        return s;
    }

    // The system said its ports or connections changed (on a thread of the session).
    void lookNow() {
        {
            std::lock_guard lock(mMutex);
            mLookNow = true;
        }
        mWake.notify_all();
    }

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

    // Whether an endpoint of the wanted kind is listed, and its name on the system (when asked).
    Status lookUp(EndpointRef endpoint, bool wantSource, std::string* systemName) {
        std::lock_guard lock(mListMutex);
        const SystemEndpoint* e = mDirectory.find(endpoint);
        if (!e) return Status::unknownEndpoint;
        if (e->isSource != wantSource) return Status::wrongEndpointType;
        if (systemName) *systemName = e->systemName;
        return Status::ok;
    }

    bool listed(EndpointRef endpoint) {
        std::lock_guard lock(mListMutex);
        return mDirectory.find(endpoint) != nullptr;
    }

    // Reads the sources (or destinations) from the system again (none without a session).
    void refresh(bool sources, Session* s) {
        // One listing at a time, so an older one never lands after a newer one; the directory
        // stays readable while the system answers.
        std::lock_guard refreshing(mRefreshMutex);
        const std::vector<ListedPort> names =
            s ? s->probe().list(sources) : std::vector<ListedPort>{};
        {
            std::lock_guard lock(mListMutex);
            mDirectory.update(sources, names);
        }
        if (sources && s) reconnectReturnedSources(*s);
    }

    // The system dropped the connections of a port that went away (or of every port, with a
    // server that ended); a source that is listed again is connected again to every port of ours
    // that was connected to it.
    void reconnectReturnedSources(Session& s) {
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
                    if (c->way) ways.push_back({c->source, c->way->systemName()});
                }
            }
        }
        for (const Way& way : ways) {
            std::string systemName;
            if (way.own.empty() || lookUp(way.source, true, &systemName) != Status::ok) continue;
            if (s.probe().connected(systemName, way.own)) continue;
            if (s.probe().connect(systemName, way.own)) {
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

    std::shared_ptr<OutputPump> makePump(std::shared_ptr<Session> s, EndpointRef destination,
                                         const std::string& systemName) {
        const std::string label = std::string(apiLabel(mApi)) + " destination \"" +
                                  displayName(mApi, systemName).text + "\"";
        auto opener = [this, s, destination, systemName](OutputPump::Target* target) -> Status {
            std::string why;
            target->way = s->openOutput(kOwnClientName, kSendPortName, &why);
            if (!target->way) {
                trace("ERROR MIDI: %s\n", why.c_str());
                return Status::backendUnavailable;
            }
            OutputWay* way = target->way.get();
            const std::string own = way->systemName();
            if (own.empty() || !s->probe().connect(own, systemName)) return Status::unknownEndpoint;
            // What the system's graph said last, while it says nothing changed.
            auto standing = std::make_shared<Standing>();
            // Still connected to the port: one made later under the same name is not.
            target->check = [this, s, way, destination, systemName, standing] {
                const std::uint64_t generation = s->probe().generation();
                if (generation != 0 && generation == standing->generation) return standing->status;
                const bool stands =
                    listed(destination) && s->probe().connected(way->systemName(), systemName);
                *standing = {generation, stands ? Status::ok : Status::unknownEndpoint};
                return standing->status;
            };
            // The system dropped the connection when the port went; the port listed again under
            // its name is the same endpoint, and the next send reaches it.
            target->reconnect = [this, s, way, destination, systemName, standing] {
                const std::uint64_t generation = s->probe().generation();
                if (generation != 0 && generation == standing->generation &&
                    standing->status == Status::ok)
                    return Status::ok;
                if (!listed(destination)) return Status::unknownEndpoint;
                const std::string own = way->systemName();
                const bool stands = !own.empty() && (s->probe().connected(own, systemName) ||
                                                     s->probe().connect(own, systemName));
                *standing = {generation, stands ? Status::ok : Status::unknownEndpoint};
                return standing->status;
            };
            target->standsAsLastSeen = [s, standing] {
                const std::uint64_t generation = s->probe().generation();
                return generation != 0 && generation == standing->generation &&
                       standing->status == Status::ok;
            };
            target->pacing = [s, systemName] { return s->probe().pacingTo(systemName); };
            return Status::ok;
        };
        return std::make_shared<OutputPump>(label, std::move(opener));
    }

    // Closes a connection taken out of the registry: no callback runs once this returns. The
    // library's objects go at once, or, inside a read callback, on the backend's thread.
    void close(std::unique_ptr<Connection> c) {
        if (!c) return;
        c->gate.close();
        if (tInsideReadCallback > 0) {
            {
                std::lock_guard lock(mMutex);
                mRetiredConnections.push_back(std::move(c));
            }
            mWake.notify_all();
            return;
        }
        c.reset();
    }

    void closeAll(std::vector<std::unique_ptr<Connection>> connections) {
        for (auto& c : connections)
            close(std::move(c));
    }

    // --- the backend's own thread, while a session is open: failed sends' completions, watching
    // the lists, closing, and closing the session once nothing of ours uses it ---

    void post(std::function<void()> task) {
        {
            std::lock_guard lock(mMutex);
            mTasks.push_back(std::move(task));
        }
        mWake.notify_all();
    }

    void serviceMain(std::shared_ptr<Session> s) {
        pthread_setname_np(pthread_self(), "qv-midi");
        auto nextWatch = Clock::now() + kWatchInterval;
        auto nextLook = nextWatch;  // the watch, or sooner while the session is about to close
        for (;;) {
            std::deque<std::function<void()>> tasks;
            std::vector<std::unique_ptr<Connection>> connections;
            std::vector<std::shared_ptr<OutputPump>> pumps;
            bool look = false;
            {
                std::unique_lock lock(mMutex);
                mWake.wait_until(lock, nextLook, [this] {
                    return !mTasks.empty() || !mRetiredConnections.empty() || mStopService ||
                           mLookNow;
                });
                tasks.swap(mTasks);
                if (mStopService) {
                    lock.unlock();
                    for (auto& task : tasks)
                        task();
                    return;
                }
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
                look = std::exchange(mLookNow, false);
            }
            for (auto& task : tasks)
                task();
            connections.clear();
            pumps.clear();
            if (look || Clock::now() >= nextWatch) {
                watch(*s);
                nextWatch = Clock::now() + kWatchInterval;
            }
            if (closeIfUnused(s)) return;
            // The last client went and its sends are still going out: looked at again soon.
            std::lock_guard lock(mMutex);
            nextLook = mCloseWhenIdle && mClients.empty()
                           ? std::min(nextWatch, Clock::now() + kClosingLook)
                           : nextWatch;
        }
    }

    // Compares the endpoint lists with what the clients were last told, and tells them of a change.
    void watch(Session& s) {
        std::vector<std::pair<std::shared_ptr<NotifyProc>, std::shared_ptr<CallbackGate>>> told;
        bool following = false;
        {
            std::lock_guard lock(mMutex);
            for (auto& [ref, client] : mClients) {
                if (client.notify && *client.notify) told.emplace_back(client.notify, client.gate);
            }
            // Sends check their destinations, and connections are made again to sources that
            // come back, against fresh lists.
            following = !mPumps.empty() ||
                        std::any_of(mPorts.begin(), mPorts.end(),
                                    [](const auto& p) { return !p.second.connections.empty(); });
        }
        if (told.empty() && !following) return;
        refresh(true, &s);
        refresh(false, &s);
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

    // Every pump, taken out; with mMutex held.
    std::vector<std::shared_ptr<OutputPump>> takePumpsLocked() {
        std::vector<std::shared_ptr<OutputPump>> pumps;
        for (auto& [ref, pump] : mPumps)
            pumps.push_back(std::move(pump));
        mPumps.clear();
        for (auto& pump : mRetiredPumps)
            pumps.push_back(std::move(pump));
        mRetiredPumps.clear();
        return pumps;
    }

    // Closes the session (and ends this thread) once no client of ours is left and every send
    // went out, or the lists alone were read and not for a while.
    bool closeIfUnused(const std::shared_ptr<Session>& s) {
        std::vector<std::shared_ptr<OutputPump>> pumps;
        {
            std::lock_guard lock(mMutex);
            if (mSession != s || !mClients.empty() || !mTasks.empty() ||
                !mRetiredConnections.empty())
                return false;
            if (!mCloseWhenIdle && Clock::now() - mLastUse < kUnusedSessionLinger) return false;
            for (auto& [ref, pump] : mPumps)
                if (!pump->idle()) return false;
            for (auto& pump : mRetiredPumps)
                if (!pump->idle()) return false;
            pumps = takePumpsLocked();
            mSession.reset();
        }
        pumps.clear();
        s->close();
        return true;
    }

    const BackendKind mKind;
    const Api mApi;
    std::atomic<ObjectRef> mNextRef{1};

    std::mutex mOpening;  // one session opened at a time
    std::mutex mMutex;    // clients, ports, pumps, the session and the thread's queues
    std::condition_variable mWake;
    std::map<ClientRef, ClientState> mClients;
    std::map<PortRef, PortState> mPorts;
    std::map<EndpointRef, std::shared_ptr<OutputPump>> mPumps;
    std::vector<std::shared_ptr<OutputPump>> mRetiredPumps;
    std::vector<std::unique_ptr<Connection>> mRetiredConnections;
    std::deque<std::function<void()>> mTasks;
    std::shared_ptr<Session> mSession;
    std::thread mService;
    std::thread mOpener;  // opens the session in the background
    bool mOpeningInBackground = false;
    Clock::time_point mNextBackgroundTry;
    bool mStopService = false;
    bool mLookNow = false;
    bool mCloseWhenIdle = false;
    Clock::time_point mLastUse;
    bool mShutDown = false;

    std::mutex mRefreshMutex;
    std::mutex mListMutex;  // the directory
    EndpointDirectory mDirectory;
    std::vector<EndpointRef> mLastTold;     // the backend's thread only, once running
    std::atomic<bool> mReconnected{false};  // a source's connection was made again
};

struct Opened {
    std::mutex mutex;  // making one
    // Kept for the process's life: references of theirs may be used at any time.
    std::atomic<SystemBackend*> alsa{nullptr};
    std::atomic<SystemBackend*> jack{nullptr};
};

Opened& opened() {
    static Opened* o = new Opened;
    return *o;
}

// Where the backend of a system kind is kept; nothing for the virtual bus.
std::atomic<SystemBackend*>* slot(BackendKind kind) {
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

}  // namespace
}  // namespace platform::midi::system

namespace platform::midi::detail {

Backend* openSystemBackend(BackendKind kind, std::string* why) {
    using namespace platform::midi::system;
    const std::optional<Api> api = apiOf(kind);
    std::atomic<SystemBackend*>* b = slot(kind);
    if (!api || !b) {
        if (why) *why = "not a MIDI system of this build";
        return nullptr;
    }
    SystemBackend* backend = nullptr;
    {
        std::lock_guard lock(opened().mutex);
        if (!b->load()) b->store(new SystemBackend(kind, *api));
        backend = b->load();
    }
    return backend->reachable(why) ? backend : nullptr;
}

Backend* systemBackendIfOpen(BackendKind kind) {
    using namespace platform::midi::system;
    std::atomic<SystemBackend*>* b = slot(kind);
    return b ? b->load() : nullptr;
}

}  // namespace platform::midi::detail
