// One client of a JACK server, with as many MIDI ports as this process needs on it (internal to
// platform/midi). The server runs the client's process callback once per cycle: it copies every
// event that reached an input port into one ring, and moves the messages queued for each output
// port into that port's buffer, at most kJackBytesPerCycle a cycle and port. The client's own
// thread hands what came in to the ports' receive functions, in arrival order.
//
// The process callback takes no lock and allocates nothing; the set of ports it serves is
// published to it whole, and one that was taken away is freed only once the callback no longer
// holds it.
//
// A server that ends takes the client with it: the client's thread closes what is left of it and
// tries, a few times a second, to open it again under the same name; when the server is back, the
// same ports are made again under the same names (connections are made again by whoever made
// them). `changed` hears of both, and of every change of the server's ports and connections.
#pragma once

#include <jack/jack.h>
#include <jack/ringbuffer.h>
#include <semaphore.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/system_probe.h"
#include "platform/midi/system_rtmidi.h"

namespace platform::midi::system {

// Opens a client of the server JACK_DEFAULT_SERVER names without a word from the library when
// there is none; nothing, and `why`, then.
jack_client_t* openJackClientQuietly(const std::string& name, std::string* why);

class JackClient {
public:
    // The messages that came in for a port together, in order.
    using Receive = std::function<void(std::span<const std::span<const std::uint8_t>> messages)>;
    struct Port;

    // A client called `name` (JACK adds "-01" and so on when the name is taken). `changed` is
    // called on the client's thread.
    static std::shared_ptr<JackClient> open(const std::string& name, std::function<void()> changed,
                                            std::string* why);
    ~JackClient();
    JackClient(const JackClient&) = delete;
    JackClient& operator=(const JackClient&) = delete;

    // Closes the client and stops its thread: no receive function runs afterwards.
    void close();

    // A port called `name`, or `name` with " 2", " 3" ... when the client has one of that name.
    // `receive` (inputs only) runs on the client's thread. Nothing, and `why`, when the server
    // refused it.
    std::shared_ptr<Port> addPort(const std::string& name, bool input, Receive receive,
                                  std::string* why);
    // Once this returns the port's receive function is not running (unless on this thread) and
    // never runs again.
    void removePort(const std::shared_ptr<Port>& port);
    // "client:port" as the server lists it now; "" while the server is away.
    std::string systemName(const Port& port);

    enum class Put { taken, full, away };
    // Queues one message for an output port (one thread per port).
    Put put(Port& port, std::span<const std::uint8_t> message);
    // The bytes of the port's messages moved into its buffer so far.
    std::uint64_t carried(const Port& port) const;
    // Waits (up to `limit`) for the process callback to move some of the port's messages on.
    void waitForProgress(Port& port, std::chrono::milliseconds limit);
    // Ends a waitForProgress of the port early.
    void wake(Port& port);

    // The server's ports and connections.
    bool present() const { return mActive.load(); }
    std::vector<ListedPort> list(bool sources);
    bool connect(const std::string& from, const std::string& to);
    // As the server's graph has it now: a connection made a moment ago carries only once it
    // is there, and what is sent before then is lost.
    bool connected(const std::string& from, const std::string& to);
    std::uint64_t portIdentity(const std::string& systemName);
    std::uint64_t generation() const { return mGeneration.load(); }

private:
    struct Table;

    JackClient(std::string name, std::function<void()> changed);

    // With mControl held: opens the client of the server, makes every port on it, and starts it.
    bool openOnServer(std::string* why);
    // With mControl held: closes the server's client (what is left of it); the ports stay ours.
    void leaveServer();
    // With mControl held: publishes the ports that exist on the server to the process callback;
    // false when a callback did not let go of the ports it had (they are kept for ever).
    bool publish();
    // The client's thread.
    void run();
    void deliver();
    void serverEnded();
    bool serverBack();

    static int process(jack_nframes_t frames, void* self);
    static void onShutdown(jack_status_t code, const char* reason, void* self);
    static void onPortRegistration(jack_port_id_t port, int registered, void* self);
    static void onConnect(jack_port_id_t a, jack_port_id_t b, int connected, void* self);
    void graphChanged();

    const std::string mName;
    const std::function<void()> mChanged;

    std::mutex mControl;  // the server's client, its ports, the tables (long calls)
    // mClient, and each request to the server through it (the library keeps no two apart).
    mutable std::mutex mGraph;
    jack_client_t* mClient = nullptr;
    std::mutex mPortsMutex;  // mPorts (the client's thread looks ports up)
    std::map<std::uint32_t, std::shared_ptr<Port>> mPorts;
    std::uint32_t mNextPort = 1;
    // What a callback that never ended may hold; never freed.
    std::vector<Table*> mStranded;
    std::vector<std::shared_ptr<Port>> mStrandedPorts;

    // Shared with the process callback.
    std::atomic<Table*> mTable{nullptr};
    std::atomic<bool> mInCycle{false};
    std::atomic<std::uint64_t> mCycles{0};
    std::atomic<bool> mActive{false};
    jack_ringbuffer_t* mInput = nullptr;  // records of what came in: port, length, bytes
    std::atomic<std::uint64_t> mLost{0};  // bytes that found the ring full

    sem_t mWake;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mEnded{false};
    std::atomic<bool> mEndedCounted{false};  // counted among the ended clients not closed yet
    std::atomic<std::int64_t> mEndedAt{0};   // when the library said so (steady clock)
    std::atomic<bool> mGraphChanged{false};
    std::atomic<std::uint64_t> mGeneration{1};
    std::atomic<bool> mClosed{false};
    std::thread mThread;
};

}  // namespace platform::midi::system
