// Holds the virtual bus's MIDI thread for a test: sends made meanwhile wait on their way, and
// their outcomes reach the main loop only once the hold is released.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <utility>

#include "platform/midi/midi.h"
#include "platform/midi/virtual_bus.h"

namespace test_support {

// Keeps the bus's MIDI thread busy until released, then runs `then` there: what is sent meanwhile
// waits behind it, and meets what `then` did.
class HeldBus {
public:
    explicit HeldBus(std::function<void()> then = {}) : mThen(std::move(then)) {
        mDestination = platform::midi::bus::addDestination({"held", {}, {}}, [this](auto) {
            std::unique_lock lock(mMutex);
            mHeld = true;
            mChanged.notify_all();
            mChanged.wait(lock, [this] { return mReleased; });
            if (mThen) mThen();
        });
        static const std::uint8_t byte = 0xF8;
        platform::midi::sendSysexCopy(mDestination, std::span(&byte, 1));
        std::unique_lock lock(mMutex);
        mChanged.wait(lock, [this] { return mHeld; });
    }
    ~HeldBus() {
        Release();
        platform::midi::bus::removeEndpoint(mDestination);
    }
    void Release() {
        std::lock_guard lock(mMutex);
        mReleased = true;
        mChanged.notify_all();
    }

private:
    std::function<void()> mThen;
    platform::midi::EndpointRef mDestination = 0;
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mHeld = false;
    bool mReleased = false;
};

}  // namespace test_support
