// The virtual bus backend: endpoints, clients and ports in one process-wide registry, and one MIDI
// thread that performs every delivery, send and completion in queue order.
#include "platform/midi/virtual_bus.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/midi/backend.h"
#include "platform/runloop/clock.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"

namespace platform::midi {
namespace {

using detail::runCallback;

// One source or destination in the registry. `onReceive` is held through a shared pointer so a
// queued send can copy it under mState and run it after releasing that lock.
struct Endpoint {
    EndpointRef ref = 0;
    // Each time an endpoint is added anew (also under a reference it had before) it is another
    // presence: what was in flight from or to an earlier one is lost with it.
    std::uint64_t presence = 0;
    bool isSource = false;
    EndpointInfo info;
    std::shared_ptr<bus::ReceiveHandler> onReceive;  // destinations only
};

// `notify` is shared so queued notification work can copy it under mState and call it with the
// lock released.
struct Client {
    std::string name;
    std::shared_ptr<NotifyProc> notify;
};

// `refCon` is handed back to the port's read proc as its third argument with every packet list
// from `source`.
struct Connection {
    EndpointRef source;
    void* refCon;
};

// Only input ports get a read proc and connections: busCreatePort sets `read` only when `input` is
// true, and busConnectSource refuses output ports.
struct Port {
    ClientRef client = 0;
    bool input = false;
    std::string name;
    std::shared_ptr<ReadProc> read;
    void* readRefCon = nullptr;
    std::vector<Connection> connections;
};

// The registry fields are guarded by mState, and the queue by mQueueMutex. Where several locks are
// held, they are taken in the order mDelivery, then mState, then mQueueMutex. For example,
// removeEndpoint holds the first two and enqueues. threadMain releases mQueueMutex before it takes
// mDelivery.
class Bus {
public:
    static Bus& instance() {
        // Lives as long as the process: the MIDI thread may still be running at exit.
        static Bus* bus = new Bus;
        return *bus;
    }

    // --- registry (any thread) ---

    ObjectRef newRef() { return mNextRef++; }

    // Guards mEndpoints, mGone, mClients, mPorts, mNextPresence and mStats.
    std::mutex mState;
    std::vector<Endpoint> mEndpoints;  // in the order they were added
    // Endpoints that went away, kept by what they were called: one added again under the same
    // names is the same endpoint and takes its reference back.
    std::vector<Endpoint> mGone;
    std::map<ClientRef, Client> mClients;
    std::map<PortRef, Port> mPorts;

    // Held while any callback of a client runs, so disposal can wait for a running callback.
    std::recursive_mutex mDelivery;

    // A linear search. The pointer it returns is only usable while mState stays held, because a
    // later push_back or erase on mEndpoints can move or drop the element.
    Endpoint* findEndpoint(EndpointRef ref) {
        auto it = std::find_if(mEndpoints.begin(), mEndpoints.end(),
                               [ref](const Endpoint& e) { return e.ref == ref; });
        return it == mEndpoints.end() ? nullptr : &*it;
    }
    // The endpoint, if it is there in the same presence as when `presence` was read.
    Endpoint* findPresent(EndpointRef ref, std::uint64_t presence) {
        Endpoint* e = findEndpoint(ref);
        return e && e->presence == presence ? e : nullptr;
    }
    // Returns 0 for an absent endpoint. Presences start at 1, so 0 never matches a present
    // endpoint. An emit on a source that is not there is therefore dropped by deliver, even if the
    // source is added before the work runs.
    std::uint64_t presenceOf(EndpointRef ref) {
        const Endpoint* e = findEndpoint(ref);
        return e ? e->presence : 0;
    }
    // Each add takes the next value, so a re-added endpoint never repeats a presence it had
    // before.
    std::uint64_t mNextPresence = 1;

    // `index` counts only endpoints of the asked kind, in the order they were added. With [source
    // A, destination B, source C], sources index 1 gives C. An index past the end gives 0.
    EndpointRef endpointAt(bool sources, std::size_t index) {
        std::lock_guard lock(mState);
        for (const Endpoint& e : mEndpoints) {
            if (e.isSource != sources) continue;
            if (index-- == 0) return e.ref;
        }
        return 0;
    }

    // Counting and indexing each take the lock separately. If an endpoint goes away between a
    // count and an endpointAt call, the latter returns 0 for the last index.
    std::size_t countEndpoints(bool sources) {
        std::lock_guard lock(mState);
        return static_cast<std::size_t>(
            std::count_if(mEndpoints.begin(), mEndpoints.end(),
                          [sources](const Endpoint& e) { return e.isSource == sources; }));
    }

    // Tells the clients that exist now (and still exist when the news is delivered); called with
    // mState held.
    void notifyClientsLocked() {
        // Only client references are captured, not their procs. A client disposed before the work
        // runs is found missing at the second lookup and is not called.
        std::vector<ClientRef> clients;
        for (auto& [ref, client] : mClients) {
            if (client.notify && *client.notify) clients.push_back(ref);
        }
        if (clients.empty()) return;
        enqueue([this, clients = std::move(clients)] {
            std::lock_guard delivery(mDelivery);
            std::vector<std::shared_ptr<NotifyProc>> procs;
            {
                // The procs are collected under mState and run after it is released. mState is not
                // recursive, so a notify proc that calls back into the registry would otherwise
                // block on it.
                std::lock_guard lock(mState);
                for (ClientRef ref : clients) {
                    auto it = mClients.find(ref);
                    if (it != mClients.end()) procs.push_back(it->second.notify);
                }
            }
            for (const auto& proc : procs)
                runCallback("notify", *proc);
        });
    }

    // Runs on the MIDI thread. Targets are gathered under mState, then the read procs run with
    // only mDelivery held. Disposing a port or disconnecting from another thread therefore waits
    // until the whole list has been handed out.
    void deliver(EndpointRef source, std::uint64_t presence, const PacketList& packets) {
        struct Target {
            std::shared_ptr<ReadProc> read;
            void* readRefCon;
            void* connRefCon;
        };
        std::lock_guard delivery(mDelivery);
        std::vector<Target> targets;
        {
            std::lock_guard lock(mState);
            // What a source emitted before it went is not heard after, not even once it is back.
            if (!findPresent(source, presence)) return;
            // mPorts is ordered by reference, so ports hear a list in the order they were created.
            // busConnectSource keeps one connection per source, so each port gets a list at most
            // once.
            for (auto& [ref, port] : mPorts) {
                if (!port.input || !port.read) continue;
                for (const Connection& c : port.connections) {
                    if (c.source == source)
                        targets.push_back({port.read, port.readRefCon, c.refCon});
                }
            }
            // Counted even when no port listens; a list dropped for a stale presence is not
            // counted.
            ++mStats.packetListsDelivered;
        }
        for (Target& t : targets) {
            if (*t.read) {
                runCallback("read", [&] { (*t.read)(packets, t.readRefCon, t.connRefCon); });
            }
        }
    }

    // --- the MIDI thread ---

    void enqueue(std::function<void()> work) {
        {
            std::lock_guard lock(mQueueMutex);
            if (mShutDown) return;
            mQueue.push_back(std::move(work));
            if (!mThreadStarted) {
                mThreadStarted = true;
                std::thread([this] { threadMain(); }).detach();
            }
        }
        mQueueCv.notify_all();
    }

    // As the process ends: waits for a callback that runs, and drops everything queued or queued
    // later. The thread stays, waiting, and runs nothing more.
    void shutdown() {
        // Taking mDelivery first makes this wait for a callback that is running now. threadMain
        // checks mShutDown under the same lock, so nothing popped afterwards runs.
        std::lock_guard delivery(mDelivery);
        std::lock_guard lock(mQueueMutex);
        mShutDown = true;
        mQueue.clear();
        mIdleCv.notify_all();
    }

    // Idle means an empty queue and no work running. Work that enqueues more does so before mBusy
    // is cleared, so chained deliveries keep this waiting.
    bool waitUntilIdle(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mQueueMutex);
        return mIdleCv.wait_for(lock, timeout, [this] { return mQueue.empty() && !mBusy; });
    }

    // Read and written under mState; stats() hands out a copy.
    bus::Stats mStats;

private:
    // mBusy is set before mQueueMutex is released. Without it, waitUntilIdle could see an empty
    // queue while the popped work has not yet run.
    void threadMain() {
        std::unique_lock lock(mQueueMutex);
        for (;;) {
            mQueueCv.wait(lock, [this] { return !mQueue.empty(); });
            std::function<void()> work = std::move(mQueue.front());
            mQueue.pop_front();
            mBusy = true;
            lock.unlock();
            {
                // Not after the shutdown, which waits for a callback running now.
                std::lock_guard delivery(mDelivery);
                if (!mShutDown.load()) work();
            }
            lock.lock();
            mBusy = false;
            // Idle waiters are woken only when nothing is left queued, not after each item.
            if (mQueue.empty()) mIdleCv.notify_all();
        }
    }

    // One counter serves clients, ports and endpoints, so a new object never gets a reference
    // already handed out. It starts at 1, leaving 0 free as the "none" that endpointAt returns.
    std::atomic<ObjectRef> mNextRef{1};

    std::mutex mQueueMutex;
    std::condition_variable mQueueCv;
    std::condition_variable mIdleCv;
    std::deque<std::function<void()>> mQueue;
    bool mBusy = false;
    bool mThreadStarted = false;
    // Atomic because threadMain reads it while holding mDelivery but not mQueueMutex.
    std::atomic<bool> mShutDown{false};
};

}  // namespace

// Names are not checked for uniqueness. Creating a client notifies no one.
static Status busCreateClient(std::string_view name, NotifyProc notify, ClientRef* client) {
    if (!client) return Status::invalidArgument;
    Bus& bus = Bus::instance();
    std::lock_guard lock(bus.mState);
    const ClientRef ref = bus.newRef();
    bus.mClients.emplace(
        ref, Client{std::string(name), std::make_shared<NotifyProc>(std::move(notify))});
    *client = ref;
    return Status::ok;
}

// mDelivery makes disposal wait for a callback running on the MIDI thread; on that thread the
// recursive lock lets it proceed. The client's ports go with it. An unknown client leaves every
// port untouched.
static Status busDisposeClient(ClientRef client) {
    Bus& bus = Bus::instance();
    std::lock_guard delivery(bus.mDelivery);
    std::lock_guard lock(bus.mState);
    if (bus.mClients.erase(client) == 0) return Status::invalidClient;
    std::erase_if(bus.mPorts, [client](const auto& item) { return item.second.client == client; });
    return Status::ok;
}

// An unknown client is refused before a reference is taken, so a failed call uses up no reference.
static Status busCreatePort(ClientRef client, std::string_view name, bool input, ReadProc read,
                            void* readRefCon, PortRef* port) {
    if (!port) return Status::invalidArgument;
    Bus& bus = Bus::instance();
    std::lock_guard lock(bus.mState);
    if (bus.mClients.count(client) == 0) return Status::invalidClient;
    const PortRef ref = bus.newRef();
    Port p;
    p.client = client;
    p.input = input;
    p.name = std::string(name);
    if (input) p.read = std::make_shared<ReadProc>(std::move(read));
    p.readRefCon = readRefCon;
    bus.mPorts.emplace(ref, std::move(p));
    *port = ref;
    return Status::ok;
}

static Status busCreateInputPort(ClientRef client, std::string_view name, ReadProc read,
                                 void* readRefCon, PortRef* port) {
    return busCreatePort(client, name, true, std::move(read), readRefCon, port);
}

static Status busCreateOutputPort(ClientRef client, std::string_view name, PortRef* port) {
    return busCreatePort(client, name, false, {}, nullptr, port);
}

static Status busDisposePort(PortRef port) {
    Bus& bus = Bus::instance();
    std::lock_guard delivery(bus.mDelivery);
    std::lock_guard lock(bus.mState);
    return bus.mPorts.erase(port) > 0 ? Status::ok : Status::invalidPort;
}

// Connecting needs no mDelivery because it frees nothing a running callback uses. Connecting the
// same source again only replaces its refCon. A source that has gone cannot be newly connected,
// yet connections made before it went are kept.
static Status busConnectSource(PortRef inputPort, EndpointRef source, void* connRefCon) {
    Bus& bus = Bus::instance();
    std::lock_guard lock(bus.mState);
    auto it = bus.mPorts.find(inputPort);
    if (it == bus.mPorts.end() || !it->second.input) return Status::invalidPort;
    const Endpoint* e = bus.findEndpoint(source);
    if (!e) return Status::unknownEndpoint;
    if (!e->isSource) return Status::wrongEndpointType;
    for (Connection& c : it->second.connections) {
        if (c.source == source) {
            c.refCon = connRefCon;
            return Status::ok;
        }
    }
    it->second.connections.push_back({source, connRefCon});
    return Status::ok;
}

// Holding mDelivery means a packet list being handed out has finished before the connection goes.
// When the port had no connection to `source`, it returns notConnected.
static Status busDisconnectSource(PortRef inputPort, EndpointRef source) {
    Bus& bus = Bus::instance();
    std::lock_guard delivery(bus.mDelivery);
    std::lock_guard lock(bus.mState);
    auto it = bus.mPorts.find(inputPort);
    if (it == bus.mPorts.end() || !it->second.input) return Status::invalidPort;
    const auto removed = std::erase_if(
        it->second.connections, [source](const Connection& c) { return c.source == source; });
    return removed > 0 ? Status::ok : Status::notConnected;
}

static std::size_t busNumberOfSources() {
    return Bus::instance().countEndpoints(true);
}
static EndpointRef busSourceAt(std::size_t index) {
    return Bus::instance().endpointAt(true, index);
}
static std::size_t busNumberOfDestinations() {
    return Bus::instance().countEndpoints(false);
}
static EndpointRef busDestinationAt(std::size_t index) {
    return Bus::instance().endpointAt(false, index);
}

// An endpoint that has gone yields nothing, even though its names are kept in mGone.
static std::optional<std::string> busStringProperty(EndpointRef endpoint, Property property) {
    Bus& bus = Bus::instance();
    std::lock_guard lock(bus.mState);
    const Endpoint* e = bus.findEndpoint(endpoint);
    if (!e) return std::nullopt;
    return detail::propertyOf(e->info, property);
}

static bool busEndpointPresent(EndpointRef endpoint) {
    Bus& bus = Bus::instance();
    std::lock_guard lock(bus.mState);
    return bus.findEndpoint(endpoint) != nullptr;
}

// The returned status describes the destination now, while request->status describes it when the
// MIDI thread runs the send. A destination removed in between gives ok here but unknownEndpoint
// there. The request is used by pointer until completion, so it must outlive that.
static Status busSendSysex(SysexSendRequest* request) {
    if (!request || (request->bytesToSend > 0 && !request->data)) return Status::invalidArgument;
    Bus& bus = Bus::instance();
    Status status = Status::ok;
    std::uint64_t presence = 0;
    {
        std::lock_guard lock(bus.mState);
        const Endpoint* e = bus.findEndpoint(request->destination);
        if (!e)
            status = Status::unknownEndpoint;
        else if (e->isSource)
            status = Status::wrongEndpointType;
        // A missing destination leaves presence at 0. No present endpoint has that presence, so
        // the queued send fails even if the destination is added before it runs.
        if (e) presence = e->presence;
        ++bus.mStats.sysexSends;
    }
    // Even a send that goes nowhere completes, so its owner can free the request.
    bus.enqueue([&bus, request, presence] {
        std::lock_guard delivery(bus.mDelivery);
        std::shared_ptr<bus::ReceiveHandler> handler;
        Status outcome = Status::ok;
        {
            std::lock_guard lock(bus.mState);
            // A destination that went after the send was made is gone for it, even if it is back.
            const Endpoint* e = bus.findPresent(request->destination, presence);
            if (!e)
                outcome = Status::unknownEndpoint;
            else if (e->isSource)
                outcome = Status::wrongEndpointType;
            else
                handler = e->onReceive;
        }
        if (handler && *handler) {
            runCallback("receive", [&] {
                (*handler)(std::span<const std::uint8_t>(request->data, request->bytesToSend));
            });
        }
        // status and complete are set after the receive handler and before the completion proc, so
        // the proc sees the final outcome.
        request->status = outcome;
        request->complete = true;
        if (request->completionProc) {
            runCallback("completion", [request] { request->completionProc(request); });
        }
    });
    return status;
}

namespace {

// Every call is forwarded to the matching bus function, which does the work.
class VirtualBusBackend final : public detail::Backend {
public:
    Status createClient(std::string_view name, NotifyProc notify, ClientRef* client) override {
        return busCreateClient(name, std::move(notify), client);
    }
    Status disposeClient(ClientRef client) override { return busDisposeClient(client); }
    Status createInputPort(ClientRef client, std::string_view name, ReadProc read, void* readRefCon,
                           PortRef* port) override {
        return busCreateInputPort(client, name, std::move(read), readRefCon, port);
    }
    Status createOutputPort(ClientRef client, std::string_view name, PortRef* port) override {
        return busCreateOutputPort(client, name, port);
    }
    Status disposePort(PortRef port) override { return busDisposePort(port); }
    Status connectSource(PortRef inputPort, EndpointRef source, void* connRefCon) override {
        return busConnectSource(inputPort, source, connRefCon);
    }
    Status disconnectSource(PortRef inputPort, EndpointRef source) override {
        return busDisconnectSource(inputPort, source);
    }
    std::size_t numberOfSources() override { return busNumberOfSources(); }
    EndpointRef sourceAt(std::size_t index) override { return busSourceAt(index); }
    std::size_t numberOfDestinations() override { return busNumberOfDestinations(); }
    EndpointRef destinationAt(std::size_t index) override { return busDestinationAt(index); }
    std::optional<std::string> stringProperty(EndpointRef endpoint, Property property) override {
        return busStringProperty(endpoint, property);
    }
    bool endpointPresent(EndpointRef endpoint) override { return busEndpointPresent(endpoint); }
    // Every send is carried as it is handed over.
    Status sendSysex(SysexSendRequest* request, detail::SendEnd) override {
        return busSendSysex(request);
    }
    void shutdown() override { Bus::instance().shutdown(); }
};

}  // namespace

// Never destroyed, like Bus.
detail::Backend& detail::virtualBusBackend() {
    static VirtualBusBackend* backend = new VirtualBusBackend;
    return *backend;
}

namespace bus {

// Only these three fields decide whether an added endpoint is one that went before; the rest of
// the info is ignored.
static bool sameNames(const EndpointInfo& a, const EndpointInfo& b) {
    return a.name == b.name && a.manufacturer == b.manufacturer && a.model == b.model;
}

// Only mGone is searched, so adding an endpoint whose names match one still present gives it a new
// reference. When several gone endpoints match, the earliest in mGone is taken back. A reused
// reference still gets a fresh presence. Example: source ref 5 with presence 1 is removed and
// re-added with presence 2. Packets emitted under presence 1 and still queued are then dropped.
static EndpointRef addEndpoint(bool isSource, EndpointInfo info,
                               std::shared_ptr<ReceiveHandler> onReceive) {
    Bus& b = Bus::instance();
    std::lock_guard lock(b.mState);
    // An endpoint coming back under its old names is the one that went.
    EndpointRef ref = 0;
    const auto gone = std::find_if(b.mGone.begin(), b.mGone.end(), [&](const Endpoint& e) {
        return e.isSource == isSource && sameNames(e.info, info);
    });
    if (gone != b.mGone.end()) {
        ref = gone->ref;
        b.mGone.erase(gone);
    } else {
        ref = b.newRef();
    }
    b.mEndpoints.push_back(
        Endpoint{ref, b.mNextPresence++, isSource, std::move(info), std::move(onReceive)});
    // Clients are notified of additions and removals alike, through the queue, in order with
    // deliveries.
    b.notifyClientsLocked();
    return ref;
}

EndpointRef addSource(EndpointInfo info) {
    return addEndpoint(true, std::move(info), nullptr);
}

EndpointRef addDestination(EndpointInfo info, ReceiveHandler onReceive) {
    return addEndpoint(false, std::move(info),
                       std::make_shared<ReceiveHandler>(std::move(onReceive)));
}

// An unknown reference returns without notifying anyone. mDelivery makes this wait for a handler
// running now. Sends already queued then find no endpoint in that presence and complete with
// unknownEndpoint.
void removeEndpoint(EndpointRef endpoint) {
    Bus& b = Bus::instance();
    std::lock_guard delivery(b.mDelivery);
    std::lock_guard lock(b.mState);
    const auto it = std::find_if(b.mEndpoints.begin(), b.mEndpoints.end(),
                                 [endpoint](const Endpoint& e) { return e.ref == endpoint; });
    if (it == b.mEndpoints.end()) return;
    // Ports stay connected to a source that went: they hear it again when it comes back.
    b.mGone.push_back(Endpoint{it->ref, 0, it->isSource, it->info, nullptr});
    b.mEndpoints.erase(it);
    b.notifyClientsLocked();
}

void emit(EndpointRef source, PacketList packets) {
    // Read from the runloop clock, so under a manual clock the packets carry the test's time.
    const std::uint64_t stamp = runloop::microseconds();
    for (Packet& p : packets) {
        if (p.timeStamp == 0) p.timeStamp = stamp;
    }
    Bus& b = Bus::instance();
    std::uint64_t presence = 0;
    {
        std::lock_guard lock(b.mState);
        // The presence is read now, not when the work runs. Packets emitted before a removal stay
        // tied to the old presence and are dropped.
        presence = b.presenceOf(source);
    }
    b.enqueue([&b, source, presence, packets = std::move(packets)] {
        b.deliver(source, presence, packets);
    });
}

void emitBytes(EndpointRef source, std::span<const std::uint8_t> bytes) {
    // A time stamp of 0 makes emit fill in the current time.
    emit(source, PacketList{Packet{0, std::vector<std::uint8_t>(bytes.begin(), bytes.end())}});
}

bool waitUntilIdle(std::chrono::milliseconds timeout) {
    return Bus::instance().waitUntilIdle(timeout);
}

// Alternates waiting for the bus and running the loop's pending work. It returns true on the first
// round where the bus is idle and runPending reports nothing run. It returns false once the
// deadline leaves no time or a wait times out.
bool settle(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !waitUntilIdle(left)) return false;
        // With the bus idle, only the loop can start new traffic; when it has nothing to run,
        // everything has settled.
        if (!runloop::runPending()) return true;
    }
}

Stats stats() {
    Bus& b = Bus::instance();
    std::lock_guard lock(b.mState);
    return b.mStats;
}

}  // namespace bus
}  // namespace platform::midi
