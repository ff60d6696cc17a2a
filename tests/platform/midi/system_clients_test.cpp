// What a process keeps on a JACK server for the clients of the MIDI layer: one client of the
// system per direction for all of them, nothing once the last is gone, the same endpoints again
// after the server ended and came back, and no thread of ours left when the process ends with
// clients still open.
#include <dirent.h>
#include <fcntl.h>
#include <jack/jack.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <thread>

#include "platform/midi/system_jack.h"
#include "platform/midi/system_probe.h"
#include "platform/trace/trace.h"
#include "tests/platform/midi/midi_test_support.h"
#include "tests/support/jack_server.h"

extern char** environ;

namespace midi_test {
namespace {

// The threads of the MIDI layer (they are named so).
int midiThreads() {
    int n = 0;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
            std::string name;
            std::getline(comm, name);
            if (name.rfind("qv-midi", 0) == 0 || name == "qv-jack") ++n;
        }
        ::closedir(tasks);
    }
    return n;
}

int threadCount() {
    int n = 0;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks))
            if (entry->d_name[0] != '.') ++n;
        ::closedir(tasks);
    }
    return n;
}

// The name of an endpoint as the MIDI layer shows it: for JACK, the port's own "client:port".
std::string shown(midi::EndpointRef endpoint) {
    return midi::stringProperty(endpoint, midi::Property::name).value_or("");
}

// A JACK client of the test's own, looking at the server's graph.
class JackLooker {
public:
    JackLooker() {
        jack_status_t status{};
        mClient = jack_client_open("qv-test-looker", JackNoStartServer, &status);
    }
    ~JackLooker() {
        if (mClient) jack_client_close(mClient);
    }
    bool open() const { return mClient != nullptr; }

    // The clients owning the ports connected to the port `name`.
    std::set<std::string> clientsConnectedTo(const std::string& name) {
        std::set<std::string> clients;
        jack_port_t* port = jack_port_by_name(mClient, name.c_str());
        if (!port) return clients;
        if (const char** others = jack_port_get_all_connections(mClient, port)) {
            for (const char** p = others; *p; ++p) {
                const std::string other = *p;
                clients.insert(other.substr(0, other.find(':')));
            }
            jack_free(others);
        }
        return clients;
    }

private:
    jack_client_t* mClient = nullptr;
};

class JackClients : public ::testing::Test {
protected:
    void SetUp() override {
        if (!useTestRunJackServer()) GTEST_SKIP() << "no JACK server of the test run: skipped";
    }
    void TearDown() override { midi::chooseBackend("virtual"); }
    static bool eventually(const std::function<bool()>& done,
                           std::chrono::milliseconds limit = 30s) {
        return midi_test::eventually(midi::BackendKind::jack, done, limit);
    }
    // The server ends and comes back while a client hears a peer and sends to it.
    void serverEndsAndComesBack(test_support::RestartableJackServer& server);
};

TEST_F(JackClients, TheClientsOfAProcessShareOneSystemClientPerDirection) {
    ASSERT_EQ(midi::chooseBackend("jack").status, midi::Status::ok);
    auto first = Peer::make(midi::BackendKind::jack);
    auto second = Peer::make(midi::BackendKind::jack);
    Listener x("share x"), y("share y"), z("share z");
    for (Listener* l : {&x, &y, &z})
        for (Peer* p : {first.get(), second.get()})
            ASSERT_EQ(midi::connectSource(l->in, p->source(), nullptr), midi::Status::ok);
    const Bytes f = frame(12);
    for (Peer* p : {first.get(), second.get()})
        ASSERT_EQ(midi::sendSysexCopy(p->destination(), f), midi::Status::ok);
    ASSERT_TRUE(eventually(
        [&] { return concat(first->received()) == f && concat(second->received()) == f; }));

    // Each port still gets every packet of its sources.
    first->emit({0xF8});
    second->emit({0xFA});
    for (Listener* l : {&x, &y, &z}) {
        ASSERT_TRUE(eventually([&] { return l->bytes().size() == 2; }));
        Bytes heard = l->bytes();
        std::sort(heard.begin(), heard.end());
        EXPECT_EQ(heard, (Bytes{0xF8, 0xFA}));
    }

    JackLooker looker;
    ASSERT_TRUE(looker.open());
    std::set<std::string> hearing, sending;
    for (Peer* p : {first.get(), second.get()}) {
        hearing.merge(looker.clientsConnectedTo(shown(p->source())));
        sending.merge(looker.clientsConnectedTo(shown(p->destination())));
    }
    EXPECT_EQ(hearing.size(), 1u) << ::testing::PrintToString(hearing);
    EXPECT_EQ(sending.size(), 1u) << ::testing::PrintToString(sending);
    // Apart: a unit that answers at once closes no loop in the server's graph, which would hold
    // every answer back a cycle.
    EXPECT_NE(hearing, sending);
}

TEST_F(JackClients, AfterTheLastClientNothingIsLeftAndANewClientWorks) {
    // The unit's ports, made before anything of the MIDI layer.
    const std::string name = "QV last " + std::to_string(::getpid());
    std::atomic<int> unitHeard{0};
    std::string error;
    auto unit = midi::system::UnitPorts::open(
        midi::BackendKind::jack, name, "out", "in",
        [&](std::span<const std::uint8_t> bytes) { unitHeard += static_cast<int>(bytes.size()); },
        &error);
    ASSERT_TRUE(unit) << error;
    const int threadsBefore = threadCount();

    ASSERT_EQ(midi::chooseBackend("jack").status, midi::Status::ok);
    const midi::EndpointRef source = findListed(true, name);
    const midi::EndpointRef destination = findListed(false, name);
    ASSERT_NE(source, 0u);
    ASSERT_NE(destination, 0u);
    const std::string sourceName = shown(source), destinationName = shown(destination);
    {
        midi::ClientRef watcher = 0;
        ASSERT_EQ(midi::createClient(
                      "last watch", [] {}, &watcher),
                  midi::Status::ok);
        Listener a("last a"), b("last b");
        for (Listener* l : {&a, &b})
            ASSERT_EQ(midi::connectSource(l->in, source, nullptr), midi::Status::ok);
        const Bytes f = frame(3000);
        ASSERT_EQ(midi::sendSysexCopy(destination, f), midi::Status::ok);
        unit->send(Bytes{0xF8});
        ASSERT_TRUE(eventually([&] {
            return unitHeard == static_cast<int>(f.size()) && a.bytes().size() == 1 &&
                   b.bytes().size() == 1;
        }));
        EXPECT_EQ(midi::disposeClient(watcher), midi::Status::ok);
    }
    // Every client is gone: so are the system's clients, their threads and our threads.
    EXPECT_TRUE(eventually([&] { return threadCount() == threadsBefore; }, 10s))
        << threadCount() << " threads, " << threadsBefore << " before";
    {
        JackLooker looker;
        ASSERT_TRUE(looker.open());
        EXPECT_TRUE(looker.clientsConnectedTo(sourceName).empty());
        EXPECT_TRUE(looker.clientsConnectedTo(destinationName).empty());
    }

    // A client made afterwards hears the unit and reaches it.
    Listener again("last again");
    ASSERT_EQ(midi::connectSource(again.in, source, nullptr), midi::Status::ok);
    unit->send(Bytes{0xFA});
    const Bytes g = frame(16, 5);
    ASSERT_EQ(midi::sendSysexCopy(destination, g), midi::Status::ok);
    EXPECT_TRUE(eventually([&] {
        return again.bytes() == Bytes{0xFA} && unitHeard == static_cast<int>(3000 + g.size());
    }));
}

// A port made or let go on one thread while another thread connects ports (a second plug-in
// instance opening while the first connects a unit that came) are requests of one client to the
// server: they go one at a time, and the server keeps the client.
TEST_F(JackClients, PortsMadeWhileAnotherThreadConnectsKeepTheClientOnTheServer) {
    platform::ScopedTraceCapture traces;
    std::string why;
    auto unit = midi::system::UnitPorts::open(
        midi::BackendKind::jack, "QV busy " + std::to_string(::getpid()), "out", "in",
        [](std::span<const std::uint8_t>) {}, &why);
    ASSERT_TRUE(unit) << why;
    auto client = midi::system::JackClient::open(
        "qv-test-busy", [] {}, &why);
    ASSERT_TRUE(client) << why;
    auto listen = client->addPort("listen", true, {}, &why);
    ASSERT_TRUE(listen) << why;
    const std::string to = client->systemName(*listen);
    std::string from;
    for (const midi::system::ListedPort& p : client->list(true))
        if (p.systemName.find("QV busy") == 0) from = p.systemName;
    ASSERT_FALSE(from.empty());

    std::atomic<bool> go{false}, done{false};
    std::atomic<int> refused{0};
    std::thread ports([&] {
        while (!go)
            std::this_thread::yield();
        for (int i = 0; i < 150; ++i) {
            std::string said;
            auto port = client->addPort("churn", i % 2 == 0, {}, &said);
            if (!port) ++refused;
            client->removePort(port);
        }
        done = true;
    });
    go = true;
    while (!done) {
        if (!client->connect(from, to)) ++refused;
    }
    ports.join();
    EXPECT_EQ(refused, 0);
    EXPECT_TRUE(client->present());
    EXPECT_TRUE(client->connected(from, to));
    EXPECT_FALSE(traces.contains("ERROR")) << traces.text();
}

TEST_F(JackClients, AServerThatEndsAndComesBackIsFollowed) {
    test_support::RestartableJackServer server;
    ASSERT_EQ(server.start(), "");
    serverEndsAndComesBack(server);
    // Everything of ours goes before the server does.
    EXPECT_TRUE(eventually([] { return midiThreads() == 0; }));
}

void JackClients::serverEndsAndComesBack(test_support::RestartableJackServer& server) {
    ASSERT_EQ(midi::chooseBackend("jack").status, midi::Status::ok);
    std::atomic<int> changes{0};
    midi::ClientRef watcher = 0;
    ASSERT_EQ(midi::createClient(
                  "restart watch", [&] { ++changes; }, &watcher),
              midi::Status::ok);
    auto peer = Peer::make(midi::BackendKind::jack);
    const midi::EndpointRef source = peer->source(), destination = peer->destination();
    Listener listener("restart");
    ASSERT_EQ(midi::connectSource(listener.in, source, nullptr), midi::Status::ok);
    peer->emit({0xF8});
    ASSERT_TRUE(eventually([&] { return listener.bytes() == Bytes{0xF8}; }));
    ASSERT_TRUE(eventually([&] { return changes > 0; }));

    // The server ends: every endpoint on it is away, and the clients are told.
    const int beforeEnd = changes;
    ASSERT_EQ(server.stop(), "");
    EXPECT_TRUE(eventually(
        [&] { return !midi::endpointPresent(source) && !midi::endpointPresent(destination); }));
    EXPECT_TRUE(eventually([&] { return changes > beforeEnd; }));

    // It comes back, and with it the peer: the same endpoints, heard and reached again.
    const int beforeReturn = changes;
    ASSERT_EQ(server.start(), "");
    ASSERT_TRUE(eventually(
        [&] { return midi::endpointPresent(source) && midi::endpointPresent(destination); }));
    EXPECT_EQ(findListed(true, peer->name()), source);
    EXPECT_EQ(findListed(false, peer->name()), destination);
    EXPECT_TRUE(eventually([&] { return changes > beforeReturn; }));
    peer->emit({0xFA});
    EXPECT_TRUE(eventually([&] {
        return listener.bytes() == Bytes{0xF8, 0xFA};
    })) << listener.bytes().size();
    const Bytes f = frame(16);
    ReportedOutcome outcome;
    ASSERT_EQ(midi::sendSysexCopyAndReport(destination, f, outcome.proc()), midi::Status::ok);
    ASSERT_TRUE(eventually([&] { return outcome.count() == 1; }));
    EXPECT_EQ(outcome.status(), midi::Status::ok);
    EXPECT_TRUE(eventually([&] { return concat(peer->received()) == f; }));
    midi::disposeClient(watcher);
}

// The process ends with a client hearing a unit, a send on its way and a watch, none closed.
TEST_F(JackClients, AProcessThatEndsWithClientsOpenStopsEveryThreadBeforeItsStaticsGo) {
    const std::string name = "QV exit " + std::to_string(::getpid());
    std::string error;
    auto unit = midi::system::UnitPorts::open(
        midi::BackendKind::jack, name, "out", "in", [](std::span<const std::uint8_t>) {}, &error);
    ASSERT_TRUE(unit) << error;
    // Active sensing on a cable's pace for longer than the program runs.
    unit->limitRate(midi::system::kMidiWireBytesPerSecond);
    unit->send(Bytes(30000, 0xFE));
    ASSERT_EQ(midi::chooseBackend("jack").status, midi::Status::ok);
    const std::string source = shown(findListed(true, name));
    const std::string destination = shown(findListed(false, name));
    ASSERT_FALSE(source.empty());
    ASSERT_FALSE(destination.empty());

    const std::filesystem::path output =
        std::filesystem::temp_directory_path() / ("qv-exit-child-" + std::to_string(::getpid()));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const char* program = QV_MIDI_EXIT_CHILD;
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(source.c_str()),
                    const_cast<char*>(destination.c_str()), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawn(&pid, program, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    const bool ended = eventually([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 60s);
    if (!ended) ::kill(pid, SIGKILL);
    std::ifstream in(output);
    const std::string said{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(output);
    ASSERT_TRUE(ended) << said;
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
}

}  // namespace
}  // namespace midi_test
