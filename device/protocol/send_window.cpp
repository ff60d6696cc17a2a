#include "device/protocol/send_window.h"

#include <algorithm>
#include <atomic>

#include "platform/runloop/runloop.h"

namespace midi = platform::midi;

// What the completions share with the window: the count and the way back to it.
struct SendWindow::Shared {
    std::atomic<int> inFlight{0};
    std::atomic<bool> framesWait{false};
    std::atomic<bool> moveOnPosted{false};
    midi::SendFailureProc onFailure = nullptr;
    SendWindow* window = nullptr;  // null once the window went (main loop only)
};

SendWindow::SendWindow(midi::SendFailureProc onFailure) : mShared(std::make_shared<Shared>()) {
    mShared->onFailure = onFailure;
    mShared->window = this;
}

SendWindow::~SendWindow() {
    mShared->window = nullptr;
}

int SendWindow::inFlight() const {
    return mShared->inFlight.load();
}

void SendWindow::send(midi::EndpointRef destination, std::span<const std::uint8_t> bytes,
                      std::uint64_t key) {
    if (mWaiting.empty() && mShared->inFlight.load() < kMaxSendsInFlight) {
        sendNow(destination, bytes);
        return;
    }
    if (key != 0) {
        const auto same = std::find_if(mWaiting.begin(), mWaiting.end(), [&](const Frame& f) {
            return f.key == key && f.destination == destination;
        });
        // The older value goes; the newer one waits behind what was sent since.
        if (same != mWaiting.end()) mWaiting.erase(same);
    }
    mWaiting.push_back({destination, {bytes.begin(), bytes.end()}, key});
    mShared->framesWait = true;
    // A completion may have come before the flag was up: look again.
    moveOn();
}

void SendWindow::dropWaiting() {
    mWaiting.clear();
    mShared->framesWait = false;
}

void SendWindow::moveOn() {
    while (!mWaiting.empty() && mShared->inFlight.load() < kMaxSendsInFlight) {
        const Frame frame = std::move(mWaiting.front());
        mWaiting.pop_front();
        sendNow(frame.destination, frame.bytes);
    }
    mShared->framesWait = !mWaiting.empty();
}

void SendWindow::sendNow(midi::EndpointRef destination, std::span<const std::uint8_t> bytes) {
    // The MIDI thread, once the send ended: counts it out and has the loop move the waiting frames
    // on.
    auto counted = [shared = mShared,
                    size = static_cast<std::uint32_t>(bytes.size())](midi::Status status) {
        if (status != midi::Status::ok && shared->onFailure) shared->onFailure(size, status);
        shared->inFlight.fetch_sub(1);
        if (shared->framesWait.load() && !shared->moveOnPosted.exchange(true)) {
            platform::runloop::post([shared] {
                shared->moveOnPosted = false;
                if (shared->window) shared->window->moveOn();
            });
        }
    };
    mShared->inFlight.fetch_add(1);
    // A request refused outright never completes.
    if (midi::sendSysexCopyAndReport(destination, bytes, std::move(counted)) ==
        midi::Status::invalidArgument)
        mShared->inFlight.fetch_sub(1);
}
