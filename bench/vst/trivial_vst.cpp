// The yardstick of the audio thread's figures: a VST 2.4 plug-in that does the least a plug-in
// can. Its parameters are plain atomics, its audio a copy; nothing of this system is in it.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/vst/aeffect.h"

namespace {

namespace vst = platform::vst;

constexpr int kParams = 8;

// The AEffect record's object field points back at its Trivial, so each callback finds the
// parameters through of(); values start at zero.
struct Trivial {
    vst::AEffect record{};
    std::atomic<float> values[kParams]{};
};

Trivial* of(vst::AEffect* e) {
    return static_cast<Trivial*>(e->object);
}

vst::VstIntPtr dispatcher(vst::AEffect* e, vst::VstInt32 opcode, vst::VstInt32, vst::VstIntPtr,
                          void*, float) {
    if (opcode == vst::effClose) {
        // Deletes the whole Trivial, the AEffect included, so the host must not touch it
        // afterwards; every other opcode answers 0.
        delete of(e);
        return 1;
    }
    return 0;
}

void setParameter(vst::AEffect* e, vst::VstInt32 index, float value) {
    // Indices outside 0 to 7 are ignored here and read as 0 by getParameter.
    if (index >= 0 && index < kParams) of(e)->values[index].store(value);
}

float getParameter(vst::AEffect* e, vst::VstInt32 index) {
    return index >= 0 && index < kParams ? of(e)->values[index].load() : 0.0f;
}

void processReplacing(vst::AEffect*, float** inputs, float** outputs, vst::VstInt32 frames) {
    // In-place blocks are left as they are; memmove allows overlapping buffers.
    for (int channel = 0; channel < 2; ++channel)
        if (inputs[channel] != outputs[channel])
            std::memmove(outputs[channel], inputs[channel], sizeof(float) * std::size_t(frames));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) vst::AEffect* VSTPluginMain(
    vst::audioMasterCallback host) {
    // Refuses a null host and one that reports version 0.
    if (!host || host(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0) == 0) return nullptr;
    auto* t = new Trivial;
    vst::AEffect& e = t->record;
    e.magic = vst::kEffectMagic;
    e.dispatcher = dispatcher;
    e.setParameter = setParameter;
    e.getParameter = getParameter;
    e.processReplacing = processReplacing;
    e.numParams = kParams;
    e.numInputs = 2;
    e.numOutputs = 2;
    e.flags = vst::effFlagsCanReplacing;
    e.object = t;
    e.uniqueID = vst::CCONST('q', 'v', 't', 'r');
    return &e;
}
