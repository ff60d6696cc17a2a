// A plug-in that does nothing, built once per way of naming its entry: VSTPluginMain, main (the
// name of the interface's older hosts, which many plug-ins still export alone), both, or neither.
// Its unique ID says which entry made the effect.
#include "platform/vst/aeffect.h"

namespace vst = platform::vst;

namespace {

vst::VstIntPtr dispatch(vst::AEffect* effect, vst::VstInt32 opcode, vst::VstInt32, vst::VstIntPtr,
                        void*, float) {
    if (opcode == vst::effClose) delete effect;
    return 0;
}

void process(vst::AEffect*, float**, float**, vst::VstInt32) {}
void setParameter(vst::AEffect*, vst::VstInt32, float) {}
float getParameter(vst::AEffect*, vst::VstInt32) {
    return 0;
}

[[maybe_unused]] vst::AEffect* makeEffect(vst::VstInt32 uniqueID) {
    auto* effect = new vst::AEffect{};
    effect->magic = vst::kEffectMagic;
    effect->dispatcher = dispatch;
    effect->process = process;
    effect->processReplacing = process;
    effect->setParameter = setParameter;
    effect->getParameter = getParameter;
    effect->numInputs = 2;
    effect->numOutputs = 2;
    effect->uniqueID = uniqueID;
    return effect;
}

}  // namespace

#ifdef QV_ENTRY_VSTPLUGINMAIN
extern "C" __attribute__((visibility("default"))) vst::AEffect* VSTPluginMain(
    vst::audioMasterCallback) {
    return makeEffect(vst::CCONST('V', 'P', 'M', ' '));
}
#endif

#ifdef QV_ENTRY_MAIN
// C++ keeps the name main for the program's own; the symbol is given its name directly.
extern "C" __attribute__((visibility("default")))
vst::AEffect* legacyEntry(vst::audioMasterCallback) __asm__("main");
vst::AEffect* legacyEntry(vst::audioMasterCallback) {
    return makeEffect(vst::CCONST('m', 'a', 'i', 'n'));
}
#endif
