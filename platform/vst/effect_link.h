// What crosses between a host's threads and the plug-in's loop thread, apart from calls that wait.
//
// A host calls a plug-in from threads of its own, while the plug-in's code runs on the loop thread
// (loop_thread.h). Three things cross between them without anybody waiting for the loop:
//  - the parameter values a host reads (getParameter): the plug-in publishes each value as it
//    changes, and the host reads that copy without a lock;
//  - a host's parameter changes (setParameter): each parameter keeps its latest value and its
//    place in the order the changes came in, and the loop thread takes them in that order. A
//    flood of changes costs one value per parameter; the plug-in sees the latest of each;
//  - the plug-in's calls to its host (automation, edit brackets, display updates): queued by the
//    loop thread and made on a host's thread, never on the loop thread: on the thread whose call
//    into the plug-in just ended, or, while no host call waits for the loop, on the delivery
//    thread. So a host that holds one lock around every call into a plug-in and takes the same
//    lock in its callback never finds the loop thread waiting for that lock.
//
// The link is shared: the effect holds it, and so do changes on their way to the loop thread and a
// delivery in progress, so the record a host knows stays valid until the last of them is done.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/vst/aeffect.h"

namespace platform::vst {

class AudioEffect;

class EffectLink : public std::enable_shared_from_this<EffectLink> {
public:
    EffectLink(audioMasterCallback host, int numParams);
    EffectLink(const EffectLink&) = delete;
    EffectLink& operator=(const EffectLink&) = delete;

    // The record the host holds.
    AEffect record{};
    // The effect behind the record; null once it is gone (loop thread only).
    AudioEffect* effect = nullptr;

    int numParams() const { return mNumParams; }

    // --- the values a host reads (any thread, no lock) ---
    void publish(int index, float value);
    float published(int index) const;

    // --- a host's parameter changes ---
    // Queues a change (any thread). True when the caller must hand the loop thread a `takeSets`:
    // none is on its way yet.
    bool queueSet(int index, float value);
    // Whether a change of the parameter waits for the loop thread.
    bool setQueued(int index) const;
    // The changes queued so far, in the order they first came in, each with its latest value
    // (loop thread).
    std::vector<std::pair<int, float>> takeSets();

    // --- the plug-in's calls to its host ---
    // Queues a call (loop thread). An automation call of a parameter whose last call still waits
    // takes the new value in its place.
    void queueHostCall(VstInt32 opcode, VstInt32 index, float opt);
    // Makes the queued calls on this thread, in order, until none is left. A delivery running on
    // another thread is waited for when `waitForOther`, else left to finish the queue.
    void deliverHostCalls(bool waitForOther);
    std::size_t queuedHostCalls() const;

    // The effect goes: queued calls are dropped, and nothing more is queued or delivered.
    void close();

private:
    struct HostCall {
        VstInt32 opcode;
        VstInt32 index;
        float opt;
    };

    audioMasterCallback mHost;
    const int mNumParams;
    std::unique_ptr<std::atomic<float>[]> mPublished;
    std::unique_ptr<std::atomic<float>[]> mSetValue;
    // 0: no change queued; else the change's place in the order of arrival.
    std::unique_ptr<std::atomic<std::uint64_t>[]> mSetOrder;
    std::atomic<std::uint64_t> mNextOrder{1};
    std::atomic<bool> mTakePosted{false};

    mutable std::mutex mCallsMutex;
    std::condition_variable mDeliveryEnded;
    std::deque<HostCall> mCalls;
    bool mDelivering = false;
    bool mClosed = false;
};

// Host calls that wait for the loop thread (LoopThread::call counts them): while one waits, the
// delivery thread leaves the queued calls to the host's threads.
class HostCallWaiting {
public:
    HostCallWaiting();
    ~HostCallWaiting();
    HostCallWaiting(const HostCallWaiting&) = delete;
    HostCallWaiting& operator=(const HostCallWaiting&) = delete;
};

// Makes every queued host call of every effect on this thread, after a delivery in progress on the
// delivery thread ended (tools and tests that drive the loop themselves, so what the loop queued
// reaches their host before they look).
void deliverAllHostCalls();
// Stops the delivery thread from calling hosts (the process is ending).
void stopHostCallDelivery();

}  // namespace platform::vst
