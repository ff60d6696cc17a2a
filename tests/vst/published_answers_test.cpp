// What a host reads (value texts, labels) is published by the loop thread. A change publishes its
// own parameter's texts at once and the other parameters' (which may follow from it, as a type
// renames its engine's values) a little later, so a host automating one parameter block by block
// makes the loop work out that parameter's texts alone. An effect of the test's own counts what
// the loop works out.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/runloop/clock.h"
#include "platform/runloop/runloop.h"
#include "platform/vst/aeffect.h"
#include "platform/vst/audio_effect.h"
#include "platform/vst/loop_thread.h"

namespace {

namespace vst = platform::vst;
namespace rl = platform::runloop;
using namespace std::chrono_literals;

constexpr int kParams = 8;
constexpr int kUnitChooser = 1;  // chooses the unit parameter 0 shows its value in
std::array<std::atomic<int>, kParams> gDisplays{};
std::array<std::atomic<int>, kParams> gLabels{};

class CountingEffect : public vst::AudioEffectX {
public:
    using VstInt32 = vst::VstInt32;

    explicit CountingEffect(vst::audioMasterCallback host) : AudioEffectX(host, 1, kParams) {
        for (int i = 0; i < kParams; ++i)
            publishParameter(i, 0);
    }
    void setParameter(VstInt32 index, float value) override {
        mValues[std::size_t(index)] = value;
        publishParameter(index, value);
    }
    float getParameter(VstInt32 index) override { return mValues[std::size_t(index)]; }
    void getParameterDisplay(VstInt32 index, char* text) override {
        ++gDisplays[std::size_t(index)];
        const bool milliseconds = index == 0 && mValues[kUnitChooser] > 0.5f;
        std::snprintf(text, vst::kVstMaxHostTextLen, "%.3f%s", double(mValues[std::size_t(index)]),
                      milliseconds ? "ms" : "");
    }
    void getParameterLabel(VstInt32 index, char* text) override {
        ++gLabels[std::size_t(index)];
        text[0] = 0;
    }

private:
    std::array<float, kParams> mValues{};
};

vst::AudioEffect* createCountingEffect(vst::audioMasterCallback host) {
    return new CountingEffect(host);
}

vst::VstIntPtr hostCallback(vst::AEffect*, vst::VstInt32 opcode, vst::VstInt32, vst::VstIntPtr,
                            void*, float) {
    return opcode == vst::audioMasterVersion ? vst::kVstVersion : 0;
}

std::string display(vst::AEffect* e, int index) {
    char text[256] = {};
    e->dispatcher(e, vst::effGetParamDisplay, index, 0, text, 0);
    return text;
}

void advance(rl::Duration d) {
    vst::LoopThread::call([d] { rl::advance(d); });
}

TEST(PublishedAnswers, AChangeWorksOutItsOwnTextsAtOnceAndTheOthersALittleLater) {
    rl::ScopedManualClock clock;
    vst::AEffect* e = vst::pluginMain(hostCallback, createCountingEffect);
    ASSERT_TRUE(e);
    advance(100ms);
    for (int i = 0; i < kParams; ++i)
        gDisplays[std::size_t(i)] = gLabels[std::size_t(i)] = 0;

    // A host sets one parameter again and again and reads its text back each time.
    constexpr int kChanges = 200;
    char expected[32];
    for (int k = 1; k <= kChanges; ++k) {
        e->setParameter(e, 3, float(k) / kChanges);
        std::snprintf(expected, sizeof expected, "%.3f", double(k) / kChanges);
        ASSERT_EQ(display(e, 3), expected);
    }
    EXPECT_GE(gDisplays[3].load(), kChanges);
    EXPECT_GE(gLabels[3].load(), kChanges);
    for (int i = 0; i < kParams; ++i) {
        if (i == 3) continue;
        EXPECT_EQ(gDisplays[std::size_t(i)].load(), 0) << i;
        EXPECT_EQ(gLabels[std::size_t(i)].load(), 0) << i;
    }

    // A little later the others are worked out once, and what follows from a change is in them.
    e->setParameter(e, kUnitChooser, 1.0f);
    EXPECT_EQ(display(e, kUnitChooser), "1.000");
    advance(vst::AudioEffect::kOtherAnswersDelay + 1ms);
    EXPECT_EQ(display(e, 0), "0.000ms");
    for (int i = 0; i < kParams; ++i) {
        if (i == 3 || i == kUnitChooser) continue;
        EXPECT_EQ(gDisplays[std::size_t(i)].load(), 1) << i;
    }
    e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0);
}

}  // namespace
