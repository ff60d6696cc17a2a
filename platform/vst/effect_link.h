// What crosses between a host's threads and the plug-in's loop thread, apart from calls that wait.
//
// A host calls a plug-in from threads of its own, while the plug-in's code runs on the loop thread
// (loop_thread.h). These cross between them without anybody waiting for the loop:
//  - the parameter values a host reads (getParameter): the plug-in publishes each value as it
//    changes, and the host reads that copy without a lock;
//  - a host's parameter changes (setParameter): each parameter keeps its latest value and its
//    place in the order the changes came in, and the loop thread takes them in that order. A
//    flood of changes costs one value per parameter. Queuing takes no lock, allocates nothing and
//    makes no system call while the loop takes changes by itself: once woken for a change, it
//    looks for more every millisecond for as long as they keep coming, and stops after a quiet
//    spell. Only a change made while it does not look wakes it: at once, but for changes made on
//    the thread that runs the effect's audio, which wake it at the end of their block. A host
//    automating block after block wakes it once when it starts. A value the host should not have
//    set (an index outside the parameters, not a number) is counted the same way, and the loop
//    reports the count;
//  - the answers to a host's reading calls (names, value texts, labels, program names,
//    properties, can-do): the loop thread publishes them whenever they may have changed, and a
//    host's thread copies them out; only while a change of the host's own is not yet in them
//    does a reading call wait for the loop;
//  - the plug-in's calls to its host (automation, edit brackets, display updates): the loop
//    thread never calls a host. It queues them here, and they are made on a host's thread inside
//    a host's call into this effect: its dispatcher calls (the editor's idle call among them) and
//    its audio calls (automation only; there without a lock). So a host that holds its own lock
//    around its calls into the plug-in never finds the loop thread waiting for it, and once
//    effClose has returned nothing of ours calls the host for that effect again.
//
// The link is shared: the effect holds it, and so do changes on their way to the loop thread, so
// the record a host knows stays valid until the last of them is done.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/runloop/runloop.h"
#include "platform/vst/aeffect.h"

namespace platform::vst {

class AudioEffect;

// A reading call of a host, as its answer is published: the opcode, index and value it is made
// with.
using ReadingCall = std::tuple<VstInt32, VstInt32, VstIntPtr>;
struct ReadingAnswer {
    bool published = true;  // false: this call goes to the loop thread after all
    VstIntPtr result = 0;
    std::optional<std::string> text;  // none: the call leaves the host's text as it was
};
using ReadingAnswers = std::vector<std::pair<ReadingCall, ReadingAnswer>>;
using CanDoAnswers = std::vector<std::pair<std::string, VstIntPtr>>;

class EffectLink : public std::enable_shared_from_this<EffectLink> {
public:
    EffectLink(audioMasterCallback host, int numParams);
    EffectLink(const EffectLink&) = delete;
    EffectLink& operator=(const EffectLink&) = delete;

    // The record the host holds, on lines of its own: the audio thread reads it, and the counts
    // of the link's sharing before it change whenever a thread takes the link for a while.
    alignas(64) AEffect record{};
    // The effect behind the record; null once it is gone (loop thread only).
    AudioEffect* effect = nullptr;

    int numParams() const { return mNumParams; }

    // How often the loop looks for a host's changes while they keep coming, and how long it goes
    // on looking after the last: a few audio blocks, and never less than this.
    static constexpr runloop::Duration kLookInterval = std::chrono::milliseconds(1);
    static constexpr runloop::Duration kShortestQuiet = std::chrono::milliseconds(50);
    static constexpr int kQuietBlocks = 4;

    // Once the link is shared: `takeChanges` runs on the loop thread whenever changes or refused
    // values were queued, and answers whether it found any.
    void start(runloop::Doorbell::Look takeChanges);
    // The length of the host's audio blocks (loop thread): the loop looks for changes through
    // gaps of a few blocks.
    void setBlockLength(runloop::Duration block);

    // --- the values a host reads (any thread, no lock) ---
    void publish(int index, float value);
    float published(int index) const;

    // --- a host's parameter changes ---
    // Queues a change and sees that the loop thread takes it (any thread; no lock, no allocation,
    // at most one write to the loop's wake descriptor, none while the loop looks by itself).
    void queueSet(int index, float value);
    // Counts a value refused on a host's thread, for the loop thread to report (as queueSet).
    void queueRefused(int index, float value);
    struct Refused {
        std::uint64_t count = 0;
        int lastIndex = 0;
        float lastValue = 0;
    };
    // The values refused since the last time (loop thread).
    Refused takeRefused();
    bool refusedWaiting() const { return mRefusedCount.load() != 0; }
    // Whether a change or a refused value waits for the loop thread (any thread; nothing written).
    bool anythingQueued() const;
    // Whether a change of the parameter waits for the loop thread.
    bool setQueued(int index) const;
    // The changes queued so far, in the order they first came in, each with its latest value
    // (loop thread).
    std::vector<std::pair<int, float>> takeSets();
    // A host's audio block begins and ends on this thread (no lock, no allocation): changes made on
    // it wake the loop at the end of the block, when it has to be woken. Inline: the audio thread's
    // way stays short.
    void audioBlockBegins() {
        const std::uintptr_t self = callingThread();
        if (mAudio.thread.load() != self) mAudio.thread.store(self);
    }
    void audioBlockEnds() {
        if (mAudio.wakeOwed.load()) wakeAfterBlock();
    }

    // --- the answers to reading calls ---
    // Publishes the answers the loop thread computed (loop thread), in place of those published
    // for the same calls before; the others stay. They hold every change of the host's taken so
    // far.
    void publishAnswers(ReadingAnswers& answers, CanDoAnswers& canDo);
    // Calls `use` with the published answer of a reading call and answers true; false when none
    // is published, or a change of the host's own is not in the published answers yet.
    template <class F>
    bool readAnswer(const ReadingCall& call, F&& use) const {
        if (!answersCurrent()) return false;
        std::lock_guard lock(mAnswersMutex);
        const auto it = mAnswers.find(call);
        if (it == mAnswers.end() || !it->second.published) return false;
        use(it->second);
        return true;
    }
    template <class F>
    bool readCanDo(std::string_view text, F&& use) const {
        if (!answersCurrent()) return false;
        std::lock_guard lock(mAnswersMutex);
        const auto it = mCanDo.find(text);
        if (it == mCanDo.end()) return false;
        use(it->second);
        return true;
    }

    // --- the plug-in's calls to its host ---
    // Queues a call (loop thread; no lock). An automation call of a parameter whose last call
    // still waits takes the new value in its place, unless an edit bracket of that parameter
    // came between them.
    void queueHostCall(VstInt32 opcode, VstInt32 index, float opt);
    // Makes the queued calls on this host thread, in order (no lock, no allocation). The audio
    // thread makes automation calls only, up to the first other call. While another thread is
    // making them, this one leaves them to it.
    void deliverHostCalls(bool audioThread) {
        if (mAudio.noticesQueued.load()) deliverQueuedHostCalls(audioThread);
    }

    // The effect goes: queued calls are dropped, and nothing more is queued or delivered.
    void close();

private:
    struct Notice {
        std::uint64_t order;
        VstInt32 opcode;
        VstInt32 index;
        float opt;
    };
    static constexpr std::size_t kNoticeRing = 256;

    // No change of the host's waits, and none was taken that the published answers do not hold.
    bool answersCurrent() const;
    // The calling thread, told apart from the others by its thread pointer: one instruction on
    // the audio thread's way, where pthread_self() is a call into the C library.
    static std::uintptr_t callingThread() {
        return reinterpret_cast<std::uintptr_t>(__builtin_thread_pointer());
    }
    // Sees that the loop takes what a host's thread just queued (no lock, no allocation).
    void askLoopToTake();
    void wakeAfterBlock();
    void deliverQueuedHostCalls(bool audioThread);
    void callHost(const Notice& n);

    audioMasterCallback mHost;
    const int mNumParams;
    // What a host's thread touches of a parameter, on one cache line: the value it reads, and its
    // latest change with the change's place in the order of arrival (0: none queued).
    struct alignas(64) Parameter {
        std::atomic<float> published{0.0f};
        std::atomic<float> setValue{0.0f};
        std::atomic<std::uint64_t> setOrder{0};
    };
    std::unique_ptr<Parameter[]> mParameters;
    std::optional<runloop::Doorbell> mTake;  // in place: one object less on the audio thread's way
    // What the audio thread looks at every block, on a line that stays where it is while a host
    // automates: the thread, whether its changes in this block wake the loop at its end, and
    // whether calls to the host wait.
    struct alignas(64) AudioSide {
        std::atomic<std::uintptr_t> thread{0};
        std::atomic<bool> wakeOwed{false};
        std::atomic<bool> noticesQueued{false};
    };
    AudioSide mAudio;
    // Values refused on a host's thread since the loop last reported them (their own line).
    alignas(64) std::atomic<std::uint64_t> mRefusedCount{0};
    std::atomic<int> mLastRefusedIndex{0};
    std::atomic<float> mLastRefusedValue{0.0f};
    // Changes were taken that the published answers do not hold yet (written by the loop thread).
    alignas(64) std::atomic<bool> mTakenUnpublished{false};
    bool mTakenSincePublish = false;  // loop thread

    // The published answers (host threads read them, the loop thread replaces them).
    mutable std::mutex mAnswersMutex;
    std::map<ReadingCall, ReadingAnswer> mAnswers;
    std::map<std::string, VstIntPtr, std::less<>> mCanDo;

    // The plug-in's calls to its host: one automation slot per parameter (its latest value and its
    // place in the order), and a ring of the other calls, written by the loop thread only.
    std::unique_ptr<std::atomic<float>[]> mAutomateValue;
    std::unique_ptr<std::atomic<std::uint64_t>[]> mAutomateOrder;
    std::vector<std::uint64_t> mLastBracket;  // per parameter (loop thread)
    std::uint64_t mNextNotice = 1;            // loop thread
    Notice mRing[kNoticeRing]{};
    std::atomic<std::uint64_t> mRingHead{0};  // written by the loop thread
    std::atomic<std::uint64_t> mRingTail{0};  // written by the delivering thread
    std::atomic_flag mDelivering = ATOMIC_FLAG_INIT;
    std::vector<std::pair<std::uint64_t, int>> mDueAutomation;  // the delivering thread's
    std::atomic<bool> mClosed{false};
};

}  // namespace platform::vst
