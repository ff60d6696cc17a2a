// Descriptors served by the main loop: input on a watched descriptor runs its callback on the loop,
// a wait ends when input arrives (or work is posted), the before-wait hook runs before each sleep,
// and a watch removed from its own callback is not called again.
#include "platform/runloop/fd_watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "platform/trace/trace.h"

namespace rl = platform::runloop;
using namespace std::chrono_literals;

namespace {

class Pipe {
public:
    Pipe() { EXPECT_EQ(::pipe(mFds), 0); }
    ~Pipe() {
        ::close(mFds[0]);
        ::close(mFds[1]);
    }
    int readEnd() const { return mFds[0]; }
    void write(const std::string& s) const {
        ASSERT_EQ(::write(mFds[1], s.data(), s.size()), static_cast<ssize_t>(s.size()));
    }
    std::string readAll() const {
        char buf[256];
        const auto n = ::read(mFds[0], buf, sizeof buf);
        return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
    }

private:
    int mFds[2] = {-1, -1};
};

class FdWatchTest : public ::testing::Test {
protected:
    rl::ScopedManualClock clock;
    Pipe pipe;
    std::string received;
};

TEST_F(FdWatchTest, InputRunsTheCallbackOnTheLoop) {
    rl::FdWatch watch(pipe.readEnd(), {[&] { received += pipe.readAll(); }, {}});
    EXPECT_FALSE(rl::runPending());  // nothing to read yet
    pipe.write("knob");
    EXPECT_TRUE(rl::runUntil([&] { return received == "knob"; }, 1s));
    // Advancing the manual clock serves descriptors too.
    pipe.write("+1");
    rl::advance(10ms);
    EXPECT_EQ(received, "knob+1");
    watch.reset();
    pipe.write("lost");
    rl::runPending();
    EXPECT_EQ(received, "knob+1");
}

TEST_F(FdWatchTest, AWaitEndsWhenInputArrivesFromAnotherThread) {
    rl::FdWatch watch(pipe.readEnd(), {[&] { received += pipe.readAll(); }, {}});
    std::thread writer([&] {
        std::this_thread::sleep_for(20ms);
        pipe.write("x");
    });
    EXPECT_TRUE(rl::runUntil([&] { return !received.empty(); }, 5s));
    writer.join();

    // Posted work still wakes a loop that waits on descriptors.
    bool posted = false;
    std::thread poster([&] {
        std::this_thread::sleep_for(20ms);
        rl::post([&] { posted = true; });
    });
    EXPECT_TRUE(rl::runUntil([&] { return posted; }, 5s));
    poster.join();
}

TEST_F(FdWatchTest, TheBeforeWaitHookRunsBeforeSleepingAndCanKeepTheLoopAwake) {
    int buffered = 3;  // input a client library already read from the socket
    int handled = 0;
    rl::FdWatch watch(pipe.readEnd(), {{}, [&] {
                                           if (buffered == 0) return false;
                                           --buffered;
                                           ++handled;
                                           return true;
                                       }});
    EXPECT_TRUE(rl::runUntil([&] { return handled == 3; }, 1s));
    EXPECT_FALSE(rl::runUntil([&] { return handled > 3; }, 20ms));
}

TEST_F(FdWatchTest, ACallbackMayRemoveItsOwnWatchAndWhatItThrowsIsContained) {
    platform::ScopedTraceCapture traces;
    int calls = 0;
    rl::WatchId id = 0;
    id = rl::addFdWatch(pipe.readEnd(), {[&] {
                                             ++calls;
                                             pipe.readAll();
                                             rl::removeFdWatch(id);
                                             throw std::runtime_error("display went away");
                                         },
                                         {}});
    pipe.write("a");
    rl::runPending();
    pipe.write("b");
    rl::runPending();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(rl::removeFdWatch(id));
    EXPECT_TRUE(traces.contains("ERROR main loop: descriptor callback raised: display went away"));
}

}  // namespace
