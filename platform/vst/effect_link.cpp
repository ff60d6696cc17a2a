#include "platform/vst/effect_link.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "platform/trace/trace.h"

namespace platform::vst {

EffectLink::EffectLink(audioMasterCallback host, int numParams)
    : mHost(host),
      mNumParams(std::max(0, numParams)),
      mParameters(new Parameter[std::size_t(mNumParams)]),
      mAutomateValue(new std::atomic<float>[std::size_t(mNumParams)]),
      mAutomateOrder(new std::atomic<std::uint64_t>[std::size_t(mNumParams)]),
      mLastBracket(std::size_t(mNumParams), 0) {
    for (int i = 0; i < mNumParams; ++i) {
        mAutomateValue[std::size_t(i)].store(0.0f);
        mAutomateOrder[std::size_t(i)].store(0);
    }
    // The delivering thread sorts the due automation calls here: no allocation while it delivers.
    mDueAutomation.reserve(std::size_t(mNumParams));
}

void EffectLink::start(runloop::Doorbell::Look takeChanges) {
    mTake.emplace(std::move(takeChanges), kLookInterval, kShortestQuiet);
}

void EffectLink::setBlockLength(runloop::Duration block) {
    if (mTake) mTake->setQuiet(std::max(kShortestQuiet, block * kQuietBlocks));
}

// --- values ---

void EffectLink::publish(int index, float value) {
    if (index < 0 || index >= mNumParams) return;
    // Stored only when it differs: the line stays where a host's thread reads it.
    std::atomic<float>& published = mParameters[std::size_t(index)].published;
    if (published.load() != value) published.store(value);
}

float EffectLink::published(int index) const {
    return index >= 0 && index < mNumParams ? mParameters[std::size_t(index)].published.load()
                                            : 0.0f;
}

// --- a host's changes ---

void EffectLink::queueSet(int index, float value) {
    if (index < 0 || index >= mNumParams) return;
    Parameter& p = mParameters[std::size_t(index)];
    // The value first: whoever takes the change finds this value or a later one.
    p.setValue.store(value);
    // Its place in the order: the time it came (no counter shared between the threads).
    if (p.setOrder.load() == 0) {
        std::uint64_t none = 0;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        p.setOrder.compare_exchange_strong(none,
                                           std::max<std::uint64_t>(1, std::uint64_t(now.count())));
    }
    askLoopToTake();
}

void EffectLink::queueRefused(int index, float value) {
    mLastRefusedIndex.store(index);
    mLastRefusedValue.store(value);
    mRefusedCount.fetch_add(1);
    askLoopToTake();
}

void EffectLink::askLoopToTake() {
    // Nothing more while the loop looks by itself: it finds what was queued at its next look.
    if (!mTake || !mTake->raise()) return;
    // The audio thread's changes wait for the end of its block, which wakes the loop once; the
    // loop takes them sooner when it wakes for anything else.
    if (callingThread() == mAudio.thread.load()) {
        if (!mAudio.wakeOwed.load()) mAudio.wakeOwed.store(true);
        return;
    }
    mTake->wake();
}

EffectLink::Refused EffectLink::takeRefused() {
    Refused refused;
    refused.count = mRefusedCount.exchange(0);
    refused.lastIndex = mLastRefusedIndex.load();
    refused.lastValue = mLastRefusedValue.load();
    return refused;
}

bool EffectLink::anythingQueued() const {
    for (int i = 0; i < mNumParams; ++i)
        if (mParameters[std::size_t(i)].setOrder.load() != 0) return true;
    return refusedWaiting();
}

bool EffectLink::setQueued(int index) const {
    return index >= 0 && index < mNumParams && mParameters[std::size_t(index)].setOrder.load() != 0;
}

std::vector<std::pair<int, float>> EffectLink::takeSets() {
    // Marked before the changes are taken: a reader that finds none queued finds this instead.
    mTakenUnpublished.store(true);
    std::vector<std::pair<std::uint64_t, int>> queued;
    for (int i = 0; i < mNumParams; ++i) {
        // Looked at before it is taken: a line with nothing queued stays shared.
        std::atomic<std::uint64_t>& setOrder = mParameters[std::size_t(i)].setOrder;
        if (setOrder.load() == 0) continue;
        if (const std::uint64_t order = setOrder.exchange(0)) queued.emplace_back(order, i);
    }
    std::sort(queued.begin(), queued.end());
    if (!queued.empty()) mTakenSincePublish = true;
    if (!mTakenSincePublish) mTakenUnpublished.store(false);
    std::vector<std::pair<int, float>> sets;
    sets.reserve(queued.size());
    for (const auto& [order, index] : queued)
        sets.emplace_back(index, mParameters[std::size_t(index)].setValue.load());
    return sets;
}

void EffectLink::wakeAfterBlock() {
    mAudio.wakeOwed.store(false);
    if (mTake) mTake->wake();
}

// --- answers ---

void EffectLink::publishAnswers(ReadingAnswers& answers, CanDoAnswers& canDo) {
    // Moved in under the lock (the old texts come back in `answers`, freed outside it).
    std::lock_guard lock(mAnswersMutex);
    for (auto& [call, answer] : answers)
        std::swap(mAnswers[call], answer);
    for (auto& [text, result] : canDo)
        mCanDo[text] = result;
    mTakenSincePublish = false;
    mTakenUnpublished.store(false);
}

bool EffectLink::answersCurrent() const {
    for (int i = 0; i < mNumParams; ++i)
        if (mParameters[std::size_t(i)].setOrder.load() != 0) return false;
    return !mTakenUnpublished.load();
}

// --- the plug-in's calls to its host ---

void EffectLink::queueHostCall(VstInt32 opcode, VstInt32 index, float opt) {
    if (mClosed.load() || !mHost) return;
    const bool automation = opcode == audioMasterAutomate;
    const bool perParameter = index >= 0 && index < mNumParams;
    if (automation && !perParameter) return;
    const std::uint64_t order = mNextNotice++;
    if (automation) {
        const auto i = std::size_t(index);
        std::uint64_t waiting = mAutomateOrder[i].load();
        // A call still waiting from before an edit bracket keeps its value: this one goes after
        // the bracket, in the ring.
        if (waiting == 0 || waiting > mLastBracket[i]) {
            mAutomateValue[i].store(opt);
            waiting = 0;
            mAutomateOrder[i].compare_exchange_strong(waiting, order);
            mAudio.noticesQueued.store(true);
            return;
        }
    }
    const std::uint64_t head = mRingHead.load();
    if (head - mRingTail.load() >= kNoticeRing) {
        trace("ERROR VST host call %d dropped: the host made no call to take the earlier ones\n",
              int(opcode));
        return;
    }
    mRing[head % kNoticeRing] = Notice{order, opcode, index, opt};
    mRingHead.store(head + 1);
    if (perParameter && !automation) mLastBracket[std::size_t(index)] = order;
    mAudio.noticesQueued.store(true);
}

void EffectLink::callHost(const Notice& n) {
    try {
        mHost(&record, n.opcode, n.index, 0, nullptr, n.opt);
    } catch (...) {
        trace("ERROR VST host callback %d threw\n", int(n.opcode));
    }
}

void EffectLink::deliverQueuedHostCalls(bool audioThread) {
    if (mClosed.load()) return;
    if (mDelivering.test_and_set()) return;  // another of the host's threads is at it
    // Cleared before looking: a call queued from here on sets it again.
    mAudio.noticesQueued.store(false);
    mDueAutomation.clear();
    for (int i = 0; i < mNumParams; ++i)
        if (const std::uint64_t order = mAutomateOrder[std::size_t(i)].load())
            mDueAutomation.emplace_back(order, i);
    std::sort(mDueAutomation.begin(), mDueAutomation.end());
    std::uint64_t tail = mRingTail.load();
    const std::uint64_t head = mRingHead.load();
    std::size_t next = 0;
    bool left = false;
    while (!mClosed.load() && (next < mDueAutomation.size() || tail != head)) {
        const bool ringFirst =
            tail != head && (next == mDueAutomation.size() ||
                             mRing[tail % kNoticeRing].order < mDueAutomation[next].first);
        if (ringFirst) {
            if (audioThread) {
                left = true;  // edit brackets and display updates go on the host's other threads
                break;
            }
            const Notice n = mRing[tail % kNoticeRing];
            mRingTail.store(++tail);
            callHost(n);
            continue;
        }
        const auto i = std::size_t(mDueAutomation[next++].second);
        // Taken before the value is read: a newer value queued meanwhile is told again later.
        mAutomateOrder[i].exchange(0);
        callHost(Notice{0, audioMasterAutomate, VstInt32(i), mAutomateValue[i].load()});
    }
    if (left) mAudio.noticesQueued.store(true);
    mDelivering.clear();
}

void EffectLink::close() {
    mClosed.store(true);
    mTake.reset();
}

}  // namespace platform::vst
