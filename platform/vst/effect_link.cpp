#include "platform/vst/effect_link.h"

#include <algorithm>
#include <exception>

#include "platform/trace/trace.h"

namespace platform::vst {

EffectLink::EffectLink(audioMasterCallback host, int numParams)
    : mHost(host),
      mNumParams(std::max(0, numParams)),
      mPublished(new std::atomic<float>[std::size_t(mNumParams)]),
      mSetValue(new std::atomic<float>[std::size_t(mNumParams)]),
      mSetOrder(new std::atomic<std::uint64_t>[std::size_t(mNumParams)]),
      mAutomateValue(new std::atomic<float>[std::size_t(mNumParams)]),
      mAutomateOrder(new std::atomic<std::uint64_t>[std::size_t(mNumParams)]),
      mLastBracket(std::size_t(mNumParams), 0) {
    for (int i = 0; i < mNumParams; ++i) {
        mPublished[std::size_t(i)].store(0.0f);
        mSetValue[std::size_t(i)].store(0.0f);
        mSetOrder[std::size_t(i)].store(0);
        mAutomateValue[std::size_t(i)].store(0.0f);
        mAutomateOrder[std::size_t(i)].store(0);
    }
    // The delivering thread sorts the due automation calls here: no allocation while it delivers.
    mDueAutomation.reserve(std::size_t(mNumParams));
}

void EffectLink::start(runloop::Task takeChanges) {
    mTake = std::make_unique<runloop::Doorbell>(std::move(takeChanges));
}

// --- values ---

void EffectLink::publish(int index, float value) {
    if (index >= 0 && index < mNumParams) mPublished[std::size_t(index)].store(value);
}

float EffectLink::published(int index) const {
    return index >= 0 && index < mNumParams ? mPublished[std::size_t(index)].load() : 0.0f;
}

// --- a host's changes ---

void EffectLink::queueSet(int index, float value) {
    if (index < 0 || index >= mNumParams) return;
    // The value first: whoever takes the change finds this value or a later one.
    mSetValue[std::size_t(index)].store(value);
    std::uint64_t none = 0;
    const std::uint64_t order = mNextOrder.fetch_add(1);
    mSetOrder[std::size_t(index)].compare_exchange_strong(none, order);  // keeps its first place
    // Counted once queued: an answer published after the count includes the change.
    mHostChanges.fetch_add(1);
    if (!mTake) return;
    mTake->raise();
    // The audio thread's changes wait for the end of its block, which wakes the loop once.
    if (::pthread_self() != mAudioThread.load()) mTake->wake();
}

bool EffectLink::setQueued(int index) const {
    return index >= 0 && index < mNumParams && mSetOrder[std::size_t(index)].load() != 0;
}

std::vector<std::pair<int, float>> EffectLink::takeSets() {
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

void EffectLink::audioBlockBegins() {
    const pthread_t self = ::pthread_self();
    if (mAudioThread.load() != self) mAudioThread.store(self);
}

void EffectLink::audioBlockEnds() {
    if (mTake) mTake->wake();
}

// --- answers ---

void EffectLink::publishAnswers(ReadingAnswers& answers, CanDoAnswers& canDo,
                                std::uint64_t hostChanges) {
    // Moved in under the lock (the old texts come back in `answers`, freed outside it).
    std::lock_guard lock(mAnswersMutex);
    for (auto& [call, answer] : answers)
        std::swap(mAnswers[call], answer);
    for (auto& [text, result] : canDo)
        mCanDo[text] = result;
    mPublishedChanges.store(hostChanges);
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
            mNoticesQueued.store(true);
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
    mNoticesQueued.store(true);
}

void EffectLink::callHost(const Notice& n) {
    try {
        mHost(&record, n.opcode, n.index, 0, nullptr, n.opt);
    } catch (...) {
        trace("ERROR VST host callback %d threw\n", int(n.opcode));
    }
}

void EffectLink::deliverHostCalls(bool audioThread) {
    if (!mNoticesQueued.load() || mClosed.load()) return;
    if (mDelivering.test_and_set()) return;  // another of the host's threads is at it
    // Cleared before looking: a call queued from here on sets it again.
    mNoticesQueued.store(false);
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
    if (left) mNoticesQueued.store(true);
    mDelivering.clear();
}

std::size_t EffectLink::queuedHostCalls() const {
    std::size_t n = std::size_t(mRingHead.load() - mRingTail.load());
    for (int i = 0; i < mNumParams; ++i)
        if (mAutomateOrder[std::size_t(i)].load() != 0) ++n;
    return n;
}

void EffectLink::close() {
    mClosed.store(true);
    mTake.reset();
}

}  // namespace platform::vst
