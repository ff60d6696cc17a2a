#include "platform/vst/effect_link.h"

#include <pthread.h>

#include <algorithm>
#include <exception>
#include <thread>

#include "platform/trace/trace.h"

namespace platform::vst {
namespace {

// The delivery thread: makes the queued host calls of effects whose host is not calling in.
struct Delivery {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::weak_ptr<EffectLink>> pending;  // effects that queued calls
    int hostCallsWaiting = 0;
    bool running = false;     // the thread was started
    bool delivering = false;  // it is inside a delivery
    bool stopped = false;
};

// Lives as long as the process: the thread may still run while statics are destroyed.
Delivery& delivery() {
    static Delivery* d = new Delivery;
    return *d;
}

void deliveryMain() {
    ::pthread_setname_np(::pthread_self(), "qv-host-calls");
    Delivery& d = delivery();
    std::unique_lock lock(d.mutex);
    for (;;) {
        d.changed.wait(
            lock, [&] { return d.stopped || (!d.pending.empty() && d.hostCallsWaiting == 0); });
        if (d.stopped) return;
        std::shared_ptr<EffectLink> link = d.pending.front().lock();
        d.pending.pop_front();
        d.delivering = true;
        lock.unlock();
        if (link) link->deliverHostCalls(false);
        link.reset();
        lock.lock();
        d.delivering = false;
        d.changed.notify_all();
    }
}

// An effect queued calls: the delivery thread will make them unless a host's thread does first.
void notePending(std::weak_ptr<EffectLink> link) {
    Delivery& d = delivery();
    std::lock_guard lock(d.mutex);
    if (d.stopped) return;
    d.pending.push_back(std::move(link));
    if (!d.running) {
        d.running = true;
        std::thread(deliveryMain).detach();
    }
    d.changed.notify_all();
}

}  // namespace

EffectLink::EffectLink(audioMasterCallback host, int numParams)
    : mHost(host),
      mNumParams(std::max(0, numParams)),
      mPublished(new std::atomic<float>[std::size_t(mNumParams)]),
      mSetValue(new std::atomic<float>[std::size_t(mNumParams)]),
      mSetOrder(new std::atomic<std::uint64_t>[std::size_t(mNumParams)]) {
    for (int i = 0; i < mNumParams; ++i) {
        mPublished[std::size_t(i)].store(0.0f);
        mSetValue[std::size_t(i)].store(0.0f);
        mSetOrder[std::size_t(i)].store(0);
    }
}

void EffectLink::publish(int index, float value) {
    if (index >= 0 && index < mNumParams) mPublished[std::size_t(index)].store(value);
}

float EffectLink::published(int index) const {
    return index >= 0 && index < mNumParams ? mPublished[std::size_t(index)].load() : 0.0f;
}

bool EffectLink::queueSet(int index, float value) {
    if (index < 0 || index >= mNumParams) return false;
    // The value first: whoever takes the change finds this value or a later one.
    mSetValue[std::size_t(index)].store(value);
    std::uint64_t none = 0;
    const std::uint64_t order = mNextOrder.fetch_add(1);
    mSetOrder[std::size_t(index)].compare_exchange_strong(none, order);  // keeps its first place
    return !mTakePosted.exchange(true);
}

bool EffectLink::setQueued(int index) const {
    return index >= 0 && index < mNumParams && mSetOrder[std::size_t(index)].load() != 0;
}

std::vector<std::pair<int, float>> EffectLink::takeSets() {
    // From here on a new change needs a new take: this one may already have passed its index.
    mTakePosted.store(false);
    std::vector<std::pair<std::uint64_t, int>> queued;
    for (int i = 0; i < mNumParams; ++i)
        if (const std::uint64_t order = mSetOrder[std::size_t(i)].exchange(0))
            queued.emplace_back(order, i);
    std::sort(queued.begin(), queued.end());
    std::vector<std::pair<int, float>> sets;
    sets.reserve(queued.size());
    for (const auto& [order, index] : queued)
        sets.emplace_back(index, mSetValue[std::size_t(index)].load());
    return sets;
}

void EffectLink::queueHostCall(VstInt32 opcode, VstInt32 index, float opt) {
    bool first = false;
    {
        std::lock_guard lock(mCallsMutex);
        if (mClosed || !mHost) return;
        if (opcode == audioMasterAutomate) {
            // The latest value of a parameter replaces one still queued, unless an edit bracket
            // of that parameter came between them.
            for (auto it = mCalls.rbegin(); it != mCalls.rend(); ++it) {
                if (it->index != index) continue;
                if (it->opcode == audioMasterAutomate) {
                    it->opt = opt;
                    return;
                }
                if (it->opcode == audioMasterBeginEdit || it->opcode == audioMasterEndEdit) break;
            }
        }
        first = mCalls.empty();
        mCalls.push_back({opcode, index, opt});
    }
    if (first) notePending(weak_from_this());
}

void EffectLink::deliverHostCalls(bool waitForOther) {
    std::unique_lock lock(mCallsMutex);
    if (mDelivering) {
        if (!waitForOther) return;
        mDeliveryEnded.wait(lock, [this] { return !mDelivering; });
    }
    mDelivering = true;
    while (!mCalls.empty() && !mClosed) {
        const HostCall call = mCalls.front();
        mCalls.pop_front();
        lock.unlock();
        try {
            mHost(&record, call.opcode, call.index, 0, nullptr, call.opt);
        } catch (...) {
            trace("ERROR VST host callback %d threw\n", int(call.opcode));
        }
        lock.lock();
    }
    mDelivering = false;
    mDeliveryEnded.notify_all();
}

std::size_t EffectLink::queuedHostCalls() const {
    std::lock_guard lock(mCallsMutex);
    return mCalls.size();
}

void EffectLink::close() {
    std::lock_guard lock(mCallsMutex);
    mClosed = true;
    mCalls.clear();
}

HostCallWaiting::HostCallWaiting() {
    Delivery& d = delivery();
    std::lock_guard lock(d.mutex);
    ++d.hostCallsWaiting;
}

HostCallWaiting::~HostCallWaiting() {
    Delivery& d = delivery();
    std::lock_guard lock(d.mutex);
    if (--d.hostCallsWaiting == 0) d.changed.notify_all();
}

void deliverAllHostCalls() {
    Delivery& d = delivery();
    std::deque<std::weak_ptr<EffectLink>> pending;
    {
        std::unique_lock lock(d.mutex);
        d.changed.wait(lock, [&] { return !d.delivering; });
        pending.swap(d.pending);
    }
    for (const auto& weak : pending)
        if (const auto link = weak.lock()) link->deliverHostCalls(true);
}

void stopHostCallDelivery() {
    Delivery& d = delivery();
    std::lock_guard lock(d.mutex);
    d.stopped = true;
    d.pending.clear();
    d.changed.notify_all();
}

}  // namespace platform::vst
