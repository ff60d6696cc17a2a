// File descriptors served by the main loop: a display connection (or any socket) whose input is
// handled on the loop's thread, beside timers and posted work.
//
// The loop waits on every watched descriptor together with its timers and posted work, and calls
// the watch's `readable` callback on the loop when the descriptor has input. `beforeWait` runs
// each time the loop is about to sleep: a connection that buffers input itself (as an X client
// library does) handles what it has already read and flushes its output there, and answers true
// when it did work, so the loop looks again instead of sleeping. Both run on the main thread only;
// what they throw is reported like a timer's exception. Watches are added and removed on the main
// thread (a callback may remove its own watch).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/runloop/runloop.h"

namespace platform::runloop {

using WatchId = std::uint64_t;  // 0 is never a watch

struct FdWatchCallbacks {
    Task readable;
    std::function<bool()> beforeWait;
};

WatchId addFdWatch(int fd, FdWatchCallbacks callbacks);
// False when it was not there.
bool removeFdWatch(WatchId id);

// A watch owned by an object: removed when the object goes.
class FdWatch {
public:
    FdWatch() = default;
    FdWatch(int fd, FdWatchCallbacks callbacks) : mId(addFdWatch(fd, std::move(callbacks))) {}
    ~FdWatch() { reset(); }
    FdWatch(FdWatch&& other) noexcept : mId(std::exchange(other.mId, 0)) {}
    FdWatch& operator=(FdWatch&& other) noexcept {
        if (this != &other) {
            reset();
            mId = std::exchange(other.mId, 0);
        }
        return *this;
    }
    FdWatch(const FdWatch&) = delete;
    FdWatch& operator=(const FdWatch&) = delete;

    void reset() {
        if (mId != 0) removeFdWatch(std::exchange(mId, 0));
    }
    bool active() const { return mId != 0; }

private:
    WatchId mId = 0;
};

}  // namespace platform::runloop
