// The pieces of the system backends that decide without a MIDI system: how a send is cut into
// frames and paced, when a send through an output pump completes, how a name from the system is
// shown, and which reference an endpoint keeps.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/system_endpoints.h"
#include "platform/midi/system_output.h"
#include "platform/midi/system_probe.h"
#include "platform/trace/trace.h"

namespace {

namespace sys = platform::midi::system;
using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

std::vector<Bytes> pieces(const Bytes& bytes, bool realTimeApart = false) {
    std::vector<Bytes> out;
    for (auto p : sys::splitFrames(bytes, realTimeApart))
        out.emplace_back(p.begin(), p.end());
    return out;
}

TEST(SplitFrames, EachFrameAndEachRunOutsideAFrameIsAPiece) {
    const struct {
        const char* what;
        Bytes bytes;
        std::vector<Bytes> expected;
    } cases[] = {
        {"nothing", {}, {}},
        {"one frame", {0xF0, 1, 0xF7}, {{0xF0, 1, 0xF7}}},
        {"frames back to back",
         {0xF0, 1, 0xF7, 0xF0, 2, 3, 0xF7},
         {{0xF0, 1, 0xF7}, {0xF0, 2, 3, 0xF7}}},
        {"a real-time byte inside a frame stays in it",
         {0xF0, 1, 0xF8, 2, 0xF7},
         {{0xF0, 1, 0xF8, 2, 0xF7}}},
        {"bytes before the first frame",
         {0x90, 0x40, 0xF0, 1, 0xF7},
         {{0x90, 0x40}, {0xF0, 1, 0xF7}}},
        {"a frame without its end", {0xF0, 1, 0xF7, 0xF0, 2}, {{0xF0, 1, 0xF7}, {0xF0, 2}}},
        {"a new frame before the end of the last",
         {0xF0, 1, 0xF0, 2, 0xF7},
         {{0xF0, 1}, {0xF0, 2, 0xF7}}},
        {"a stray end outside a frame", {0xF7, 0xF0, 1, 0xF7}, {{0xF7}, {0xF0, 1, 0xF7}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pieces(c.bytes), c.expected) << c.what;
}

// Where a real-time byte must be a message of its own (JACK).
TEST(SplitFrames, RealTimeBytesApartAreEachAPieceWhereverTheyStand) {
    const struct {
        const char* what;
        Bytes bytes;
        std::vector<Bytes> expected;
    } cases[] = {
        {"a frame without real-time bytes", {0xF0, 1, 0xF7}, {{0xF0, 1, 0xF7}}},
        {"a real-time byte inside a frame",
         {0xF0, 1, 0xF8, 2, 0xF7},
         {{0xF0, 1}, {0xF8}, {2, 0xF7}}},
        {"pieces of a frame each led by a clock byte",
         {0xF8, 0xF0, 1, 0xF8, 2, 3, 0xF8, 4, 0xF7, 0xFE},
         {{0xF8}, {0xF0, 1}, {0xF8}, {2, 3}, {0xF8}, {4, 0xF7}, {0xFE}}},
        {"a piece of a frame led by a clock byte", {0xF8, 2, 3}, {{0xF8}, {2, 3}}},
        {"real-time bytes back to back and at the edges of a frame",
         {0xF0, 0xFE, 0xFF, 1, 0xF7, 0xF8},
         {{0xF0}, {0xFE}, {0xFF}, {1, 0xF7}, {0xF8}}},
        {"a real-time byte amid bytes outside a frame",
         {0x90, 0xF8, 0x40},
         {{0x90}, {0xF8}, {0x40}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pieces(c.bytes, true), c.expected) << c.what;
}

TEST(Pacer, ABurstGoesAtOnceThenBytesGoAtTheRate) {
    sys::Pacer pacer;
    pacer.setPacing(1000, 500);  // 1000 bytes a second, 500 at once
    const double t0 = 3600;
    EXPECT_EQ(pacer.wait(t0), 0);
    pacer.spend(t0, 400);
    EXPECT_EQ(pacer.wait(t0), 0);  // 100 of credit left
    pacer.spend(t0, 300);          // a debt of 200 bytes
    EXPECT_DOUBLE_EQ(pacer.wait(t0), 0.2);
    EXPECT_NEAR(pacer.wait(t0 + 0.15), 0.05, 1e-9);
    EXPECT_NEAR(pacer.wait(t0 + 0.2), 0, 1e-9);
    // A long quiet time earns no more than the burst.
    pacer.spend(t0 + 10, 500);
    EXPECT_EQ(pacer.wait(t0 + 10), 0);
    pacer.spend(t0 + 10, 1);
    EXPECT_GT(pacer.wait(t0 + 10), 0);
    // A clock that stands still (a server that fell behind) earns nothing.
    EXPECT_DOUBLE_EQ(pacer.wait(t0 + 10), 0.001);
}

TEST(Pacer, ALongPieceGoesWholeAndIsPaidForAfterwards) {
    sys::Pacer pacer;
    pacer.setPacing(3125, 1024);  // a DIN cable
    const double t0 = 3600;
    EXPECT_EQ(pacer.wait(t0), 0);
    pacer.spend(t0, 3000);
    // 1976 bytes of debt at 3125 a second.
    EXPECT_DOUBLE_EQ(pacer.wait(t0), 1976.0 / 3125.0);
    sys::Pacer unlimited;
    unlimited.setPacing(0, 0);
    unlimited.spend(t0, 1'000'000);
    EXPECT_EQ(unlimited.wait(t0), 0);
}

TEST(EndpointNames, AreShownAsOneLineOfValidUtf8WithinTheLimit) {
    const std::string replacement = "\xEF\xBF\xBD";
    const struct {
        const char* what;
        sys::Api api;
        std::string systemName;
        std::string shown;
        sys::NameRepair repair;
    } cases[] = {
        {"plain", sys::Api::jack, "Norvane Pelko 1:MIDI out", "Norvane Pelko 1:MIDI out",
         sys::NameRepair::none},
        {"ALSA's numbers dropped", sys::Api::alsa, "Norvane Pelko:Norvane Pelko MIDI 1 24:0",
         "Norvane Pelko:Norvane Pelko MIDI 1", sys::NameRepair::none},
        {"numbers kept on JACK", sys::Api::jack, "a:b 24:0", "a:b 24:0", sys::NameRepair::none},
        {"UTF-8 kept", sys::Api::jack, "Caf\xC3\xA9:out", "Caf\xC3\xA9:out", sys::NameRepair::none},
        {"invalid bytes", sys::Api::jack, "Pelko\xFF\xC3:out",
         "Pelko" + replacement + replacement + ":out", sys::NameRepair::invalidBytes},
        {"a NUL", sys::Api::jack, std::string("a\0b", 3), "a" + replacement + "b",
         sys::NameRepair::invalidBytes},
        {"a line break and an escape", sys::Api::alsa, "Unit\n\x1B[2J:port 130:0",
         "Unit" + replacement + replacement + "[2J:port", sys::NameRepair::controlCharacters},
        {"too long", sys::Api::jack, std::string(400, 'x'), std::string(255, 'x'),
         sys::NameRepair::tooLong},
        // Cut before a character that would cross the limit, never inside it.
        {"too long in the middle of a character", sys::Api::jack,
         std::string(254, 'x') + "\xC3\xA9" + "y", std::string(254, 'x'), sys::NameRepair::tooLong},
    };
    for (const auto& c : cases) {
        const sys::DisplayName shown = sys::displayName(c.api, c.systemName);
        EXPECT_EQ(shown.text, c.shown) << c.what;
        EXPECT_EQ(shown.repair, c.repair) << c.what;
        EXPECT_LE(shown.text.size(), sys::kMaxEndpointNameBytes) << c.what;
    }
}

TEST(AlsaAddress, IsReadFromTheEndOfTheListedName) {
    const struct {
        std::string name;
        bool ok;
        int client, port;
        std::string rest;
    } cases[] = {
        {"Norvane Pelko:Norvane Pelko MIDI 1 24:0", true, 24, 0,
         "Norvane Pelko:Norvane Pelko MIDI 1"},
        {"a:b 130:12", true, 130, 12, "a:b"},
        {"a:b", false, -1, -1, ""},
        {"a:b 1x:0", false, -1, -1, ""},
        {"a:b 24:", false, -1, -1, ""},
        {"a:b :3", false, -1, -1, ""},
        {"a:b 99999999:1", false, -1, -1, ""},
    };
    for (const auto& c : cases) {
        sys::AlsaAddress address;
        std::string_view rest;
        EXPECT_EQ(sys::parseAlsaAddress(c.name, &address, &rest), c.ok) << c.name;
        if (!c.ok) continue;
        EXPECT_EQ(address.client, c.client) << c.name;
        EXPECT_EQ(address.port, c.port) << c.name;
        EXPECT_EQ(rest, c.rest) << c.name;
    }
}

// Ports as JACK lists them: "client:port".
std::vector<sys::ListedPort> jack(std::initializer_list<const char*> names) {
    std::vector<sys::ListedPort> ports;
    for (const std::string name : names)
        ports.push_back({name, name.substr(name.find(':') + 1)});
    return ports;
}

TEST(EndpointDirectory, AListedPortKeepsItsReferenceAndOneThatComesBackGetsItBack) {
    platform::ScopedTraceCapture quiet;
    platform::midi::EndpointRef next = 100;
    sys::EndpointDirectory directory(sys::Api::jack, [&] { return next++; });
    EXPECT_TRUE(directory.update(true, jack({"a:out", "b:out"})));
    const auto a = directory.at(true, 0), b = directory.at(true, 1);
    EXPECT_NE(a, b);
    EXPECT_FALSE(directory.update(true, jack({"a:out", "b:out"})));
    // b goes; c comes; a stays a.
    EXPECT_TRUE(directory.update(true, jack({"a:out", "c:out"})));
    EXPECT_EQ(directory.at(true, 0), a);
    EXPECT_EQ(directory.find(b), nullptr);
    const auto c = directory.at(true, 1);
    EXPECT_NE(c, b);
    // b again, under its client and port names, is b: the same reference.
    EXPECT_TRUE(directory.update(true, jack({"a:out", "c:out", "b:out"})));
    EXPECT_EQ(directory.at(true, 2), b);
    ASSERT_NE(directory.find(b), nullptr);
    EXPECT_EQ(directory.find(b)->systemName, "b:out");
    EXPECT_EQ(directory.find(c)->systemName, "c:out");
    // Another port of that client is another endpoint, and a destination of that name is not the
    // source that went.
    directory.update(true, jack({"a:out", "c:out", "b:out", "b:out2"}));
    EXPECT_NE(directory.at(true, 3), b);
    directory.update(true, jack({"a:out", "c:out"}));
    directory.update(false, jack({"b:out"}));
    EXPECT_NE(directory.at(false, 0), b);
    directory.update(false, {});
    // Sources and destinations are listed apart; a name listed twice is two ports.
    directory.update(false, jack({"x:in", "x:in"}));
    EXPECT_EQ(directory.count(false), 2u);
    EXPECT_NE(directory.at(false, 0), directory.at(false, 1));
    EXPECT_FALSE(directory.find(directory.at(false, 0))->isSource);
    EXPECT_EQ(directory.at(false, 2), 0u);
    // A repaired name is shown repaired and said so.
    directory.update(true, jack({"bad\xFF:out"}));
    EXPECT_EQ(directory.find(directory.at(true, 0))->info.name, "bad\xEF\xBF\xBD:out");
    EXPECT_TRUE(quiet.contains("repaired"));
}

// A bridge lists a device's port under its own client: the device's name stays in the port's
// name, which is the endpoint's model, so a unit behind the bridge is found by its model.
TEST(EndpointDirectory, ThePortsOwnNameIsTheModel) {
    platform::midi::EndpointRef next = 1;
    sys::EndpointDirectory directory(sys::Api::jack, [&] { return next++; });
    directory.update(true, jack({"a2j:Norvane Pelko [20] (capture): Norvane Pelko MIDI 1"}));
    const sys::SystemEndpoint* e = directory.find(directory.at(true, 0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->info.name, "a2j:Norvane Pelko [20] (capture): Norvane Pelko MIDI 1");
    EXPECT_EQ(e->info.model, "Norvane Pelko [20] (capture): Norvane Pelko MIDI 1");
    EXPECT_FALSE(e->info.manufacturer.has_value());
}

// A way that takes what it is given (unless told it is full) and carries it on only when told,
// as a server whose cycles the test runs.
class HeldWay final : public sys::OutputWay {
public:
    std::string systemName() override { return "held:in"; }
    Take send(std::span<const std::uint8_t> message, std::string*) override {
        std::lock_guard lock(mMutex);
        if (mFull) return Take::full;
        mTaken.emplace_back(message.begin(), message.end());
        mHanded += message.size();
        return Take::taken;
    }
    std::optional<std::uint64_t> carried() override { return mCarried.load(); }
    void waitForProgress(std::chrono::milliseconds limit) override {
        std::unique_lock lock(mMutex);
        mChanged.wait_for(lock, limit);
    }
    void wake() override { mChanged.notify_all(); }

    // One cycle: everything taken so far goes on.
    void carryAll() {
        std::lock_guard lock(mMutex);
        mCarried = mHanded;
        mChanged.notify_all();
    }
    void setFull(bool full) {
        std::lock_guard lock(mMutex);
        mFull = full;
        mChanged.notify_all();
    }
    std::vector<Bytes> taken() {
        std::lock_guard lock(mMutex);
        return mTaken;
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mFull = false;
    std::vector<Bytes> mTaken;
    std::uint64_t mHanded = 0;
    std::atomic<std::uint64_t> mCarried{0};
};

// A pump on a held way, its port standing.
struct HeldPump {
    HeldWay* way = nullptr;
    std::unique_ptr<sys::OutputPump> pump;

    HeldPump() {
        auto held = std::make_unique<HeldWay>();
        way = held.get();
        pump = std::make_unique<sys::OutputPump>(
            "held way", [held = std::shared_ptr<HeldWay>(std::move(held))](
                            sys::OutputPump::Target* target) mutable {
                target->way = std::unique_ptr<sys::OutputWay>(new Forward(held));
                target->check = [] { return platform::midi::Status::ok; };
                target->standsAsLastSeen = [] { return true; };
                return platform::midi::Status::ok;
            });
        EXPECT_EQ(pump->waitUntilOpened(5s), platform::midi::Status::ok);
    }

    // The target owns its way; the test keeps the held one.
    struct Forward final : sys::OutputWay {
        explicit Forward(std::shared_ptr<HeldWay> to) : to(std::move(to)) {}
        std::string systemName() override { return to->systemName(); }
        Take send(std::span<const std::uint8_t> m, std::string* why) override {
            return to->send(m, why);
        }
        std::optional<std::uint64_t> carried() override { return to->carried(); }
        void waitForProgress(std::chrono::milliseconds limit) override {
            to->waitForProgress(limit);
        }
        void wake() override { to->wake(); }
        std::shared_ptr<HeldWay> to;
    };
};

// What the completions of a pump saw.
struct Outcomes {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<int, platform::midi::Status>> done;  // which send, how it ended
    std::vector<std::thread::id> threads;

    sys::OutputPump::Completion of(int send) {
        return [this, send](platform::midi::Status status) {
            std::lock_guard lock(mutex);
            done.emplace_back(send, status);
            threads.push_back(std::this_thread::get_id());
            changed.notify_all();
        };
    }
    bool waitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return done.size() >= count; });
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return done.size();
    }
};

Bytes sysexFrame(std::uint8_t seed) {
    return {0xF0, 0x7D, seed, 0xF7};
}

TEST(OutputPump, ASendCompletesAsHandedOverUnlessItsOutcomeIsAskedForThenOnceCarried) {
    HeldPump held;
    Outcomes outcomes;
    std::vector<Bytes> frames;
    for (std::uint8_t i = 0; i < 40; ++i)
        frames.push_back(sysexFrame(i));
    // Thirty plain sends, one whose outcome is asked for, nine plain ones behind it; the way
    // carries nothing meanwhile.
    for (int i = 0; i < 40; ++i) {
        held.pump->post(
            frames[i], outcomes.of(i),
            i == 30 ? sys::OutputPump::Ends::carried : sys::OutputPump::Ends::handedOver);
    }
    ASSERT_TRUE(outcomes.waitFor(39));
    EXPECT_EQ(held.way->taken(), frames);
    {
        std::lock_guard lock(outcomes.mutex);
        for (const auto& [send, status] : outcomes.done) {
            EXPECT_NE(send, 30);
            EXPECT_EQ(status, platform::midi::Status::ok);
        }
        // On the pump's thread, never the sender's.
        for (std::thread::id id : outcomes.threads)
            EXPECT_NE(id, std::this_thread::get_id());
    }
    EXPECT_FALSE(held.pump->idle());
    // The wire carries it: the last one completes, and the pump has nothing left.
    held.way->carryAll();
    ASSERT_TRUE(outcomes.waitFor(40));
    EXPECT_EQ(outcomes.done.back(), (std::pair{30, platform::midi::Status::ok}));
    EXPECT_TRUE(held.pump->waitUntilIdle(10s));
}

TEST(OutputPump, AFrameNeverOvertakesOneThatWaitsForRoom) {
    HeldPump held;
    Outcomes outcomes;
    held.way->setFull(true);
    const Bytes first = sysexFrame(1), second = sysexFrame(2);
    held.pump->post(first, outcomes.of(1));
    // The pump has the first one and the way is full: the second waits behind it.
    held.pump->post(second, outcomes.of(2));
    EXPECT_EQ(outcomes.count(), 0u);
    held.way->setFull(false);
    ASSERT_TRUE(outcomes.waitFor(2));
    EXPECT_EQ(held.way->taken(), (std::vector<Bytes>{first, second}));
    held.way->carryAll();
    EXPECT_TRUE(held.pump->waitUntilIdle(10s));
}

}  // namespace
