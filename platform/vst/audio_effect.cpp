#include "platform/vst/audio_effect.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "platform/au/registry.h"
#include "platform/cf/utf8.h"
#include "platform/trace/trace.h"
#include "platform/vst/gui/bitmap.h"
#include "platform/vst/loop_thread.h"

namespace platform::vst {
namespace {

// Runs a call into the plug-in's code; nothing it throws leaves the entry.
template <class F>
auto guarded(const char* what, F&& call) noexcept -> decltype(call()) {
    try {
        return call();
    } catch (const std::exception& e) {
        trace("ERROR VST %s: %s\n", what, e.what());
    } catch (...) {
        trace("ERROR VST %s: unknown exception\n", what);
    }
    return decltype(call())();
}

// Bitmaps load from the bundle of the plug-in being called.
void enter(AudioEffect* effect) {
    setCurrentResourceFolder(effect->resourceFolder());
}

// The opcodes that set something and answer 0 whatever happens.
bool isSetting(VstInt32 opcode, const void* ptr) {
    switch (opcode) {
        case effOpen:
        case effSetSampleRate:
        case effSetBlockSize:
        case effMainsChanged:
            return ptr == nullptr;
        default:
            return false;
    }
}

VstIntPtr dispatcherEntry(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                          float opt) {
    AudioEffect* effect = AudioEffect::fromAeffect(e);
    if (!effect) return 0;
    const std::shared_ptr<EffectLink> link = effect->sharedLink();
    if (opcode == effClose) {
        LoopThread::call([&] {
            guarded("effClose", [&] {
                enter(effect);
                effect->close();
                delete effect;
                return 0;
            });
        });
        LoopThread::release();  // the instance's hold on the loop thread
        return 1;
    }
    // A setting that answers nothing and points at nothing of the host's is handed over without
    // waiting, in order with every later call: a host starting an instance waits only for the
    // calls that answer it.
    if (isSetting(opcode, ptr) && !LoopThread::onLoopThread()) {
        LoopThread::post([link, opcode, index, value, opt] {
            AudioEffect* target = link->effect;
            if (!target) return;
            guarded("dispatcher", [&] {
                enter(target);
                return target->dispatcher(opcode, index, value, nullptr, opt);
            });
        });
        return 0;
    }
    VstIntPtr result = 0;
    LoopThread::call([&] {
        result = guarded("dispatcher", [&] {
            enter(effect);
            return effect->dispatcher(opcode, index, value, ptr, opt);
        });
    });
    // What the plug-in had for the host meanwhile is told on the host's own thread.
    if (!LoopThread::onLoopThread()) link->deliverHostCalls(false);
    return result;
}

// Applies the host's queued parameter changes on the loop thread, unless the effect went.
void applyQueuedSets(EffectLink& link) {
    AudioEffect* effect = link.effect;
    if (!effect) return;
    for (const auto& [index, value] : link.takeSets()) {
        guarded("setParameter", [&, index = index, value = value] {
            enter(effect);
            effect->setParameter(index, value);
            return 0;
        });
    }
}

void setParameterEntry(AEffect* e, VstInt32 index, float value) {
    AudioEffect* effect = AudioEffect::fromAeffect(e);
    if (!effect) return;
    if (index < 0 || index >= effect->numberOfParameters() || !std::isfinite(value)) {
        trace("ERROR VST setParameter   refused: index %d, value %g\n", index, double(value));
        return;
    }
    value = std::clamp(value, 0.0f, 1.0f);  // the interface's range
    const std::shared_ptr<EffectLink> link = effect->sharedLink();
    // A host's thread (often its audio thread) never waits for the loop: the host reads its value
    // back at once, and the change goes over in order with every later call; a parameter changed
    // again before the loop thread took it keeps only its latest value.
    link->publish(index, value);
    if (link->queueSet(index, value)) {
        if (LoopThread::onLoopThread())
            applyQueuedSets(*link);
        else
            LoopThread::post([link] { applyQueuedSets(*link); });
    }
}

float getParameterEntry(AEffect* e, VstInt32 index) {
    AudioEffect* effect = AudioEffect::fromAeffect(e);
    if (!effect) return 0;
    return effect->link().published(index);
}

// The audio path runs on the host's thread and touches only the buffers.
bool usableBuffers(AudioEffect* effect, float** inputs, float** outputs, VstInt32 frames) {
    if (!effect || frames <= 0 || !inputs || !outputs) return false;
    const AEffect* record = effect->getAeffect();
    for (VstInt32 i = 0; i < record->numInputs; ++i)
        if (!inputs[i]) return false;
    for (VstInt32 i = 0; i < record->numOutputs; ++i)
        if (!outputs[i]) return false;
    return true;
}

void processEntry(AEffect* e, float** inputs, float** outputs, VstInt32 frames) {
    AudioEffect* effect = AudioEffect::fromAeffect(e);
    if (!usableBuffers(effect, inputs, outputs, frames)) return;
    guarded("process", [&] {
        effect->process(inputs, outputs, frames);
        return 0;
    });
}

void processReplacingEntry(AEffect* e, float** inputs, float** outputs, VstInt32 frames) {
    AudioEffect* effect = AudioEffect::fromAeffect(e);
    if (!usableBuffers(effect, inputs, outputs, frames)) return;
    guarded("processReplacing", [&] {
        effect->processReplacing(inputs, outputs, frames);
        return 0;
    });
}

// The plug-in library's resources: "Resources" beside the library inside its bundle.
std::filesystem::path bundleResources(const void* codeInLibrary) {
    Dl_info info{};
    if (!::dladdr(codeInLibrary, &info) || !info.dli_fname) return {};
    return std::filesystem::path(info.dli_fname).parent_path() / "Resources";
}

}  // namespace

std::size_t copyHostText(char* destination, std::string_view text, std::size_t capacity) {
    if (!destination || capacity == 0) return 0;
    std::size_t n = 0;
    // Whole characters only; a byte that starts no well-formed character is cut off there.
    while (n < text.size()) {
        const std::size_t len = cf::utf8SequenceLength(text.substr(n));
        if (len == 0 || n + len > capacity - 1) break;
        n += len;
    }
    std::memcpy(destination, text.data(), n);
    destination[n] = 0;
    return n;
}

std::string readHostText(const char* source, std::size_t limit) {
    if (!source) return {};
    return std::string(source, ::strnlen(source, limit));
}

AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : mLink(std::make_shared<EffectLink>(audioMaster, numParams)),
      audioMaster(audioMaster),
      numPrograms(numPrograms),
      numParams(numParams),
      cEffect(mLink->record) {
    mLink->effect = this;
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatcherEntry;
    cEffect.process = processEntry;
    cEffect.setParameter = setParameterEntry;
    cEffect.getParameter = getParameterEntry;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingEntry;
}

AudioEffect::~AudioEffect() {
    delete editor;
    mLink->close();
    mLink->effect = nullptr;
    cEffect.object = nullptr;
    cEffect.magic = 0;
}

void AudioEffect::publishParameter(VstInt32 index, float value) {
    if (!mLink->setQueued(index)) mLink->publish(index, value);
}

AudioEffect* AudioEffect::fromAeffect(AEffect* effect) {
    if (!effect || effect->magic != kEffectMagic) return nullptr;
    return static_cast<AudioEffect*>(effect->object);
}

void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    if (editor)
        cEffect.flags |= effFlagsHasEditor;
    else
        cEffect.flags &= ~effFlagsHasEditor;
}

void AudioEffect::canProcessReplacing(bool state) {
    if (state)
        cEffect.flags |= effFlagsCanReplacing;
    else
        cEffect.flags &= ~effFlagsCanReplacing;
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) {
    if (!audioMaster) return 0;
    // A host may hold its own lock while it waits for the loop thread, and take the same lock in
    // its callback: the loop thread tells it later, on a thread of the host's.
    const bool notice = opcode == audioMasterAutomate || opcode == audioMasterBeginEdit ||
                        opcode == audioMasterEndEdit || opcode == audioMasterUpdateDisplay;
    if (notice && LoopThread::onLoopThread()) {
        mLink->queueHostCall(opcode, index, opt);
        return 0;
    }
    return audioMaster(&cEffect, opcode, index, value, ptr, opt);
}

VstInt32 AudioEffect::getMasterVersion() {
    const VstIntPtr version = callHost(audioMasterVersion);
    return version ? static_cast<VstInt32>(version) : 1;
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
    setParameter(index, value);
    if (index >= 0 && index < numParams) callHost(audioMasterAutomate, index, 0, nullptr, value);
}

namespace {

// Runs a text call into a buffer of our own, then hands the host at most `capacity` bytes. The
// buffer starts with the host's text, for calls that leave it as the host passed it.
template <class F>
void textCall(char* host, std::size_t capacity, F&& call) {
    char buffer[256] = {};
    const std::string before = readHostText(host, capacity - 1);
    std::memcpy(buffer, before.data(), before.size());
    call(buffer);
    buffer[sizeof buffer - 1] = 0;
    copyHostText(host, buffer, capacity);
}

constexpr std::size_t kHostText = kVstMaxHostTextLen + 1;

}  // namespace

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt) {
    char* text = static_cast<char*>(ptr);
    const bool paramIndex = index >= 0 && index < numParams;
    switch (opcode) {
        case effOpen:
            open();
            return 0;
        case effSetProgram:
            if (value < 0 || value >= numPrograms) {
                trace("ERROR VST effSetProgram   refused: program %ld of %d\n", long(value),
                      numPrograms);
                return 0;
            }
            setProgram(static_cast<VstInt32>(value));
            return 0;
        case effGetProgram:
            return getProgram();
        case effSetProgramName: {
            if (!text) return 0;
            char name[kVstMaxProgNameLen] = {};
            const std::string given = readHostText(text, kVstMaxProgNameLen - 1);
            std::memcpy(name, given.data(), given.size());
            setProgramName(name);
            return 0;
        }
        case effGetProgramName:
            if (!text) return 0;
            textCall(text, kVstMaxProgNameLen, [&](char* b) { getProgramName(b); });
            return 0;
        case effGetParamLabel:
        case effGetParamDisplay:
        case effGetParamName:
            if (!text) return 0;
            if (!paramIndex) {
                trace("ERROR VST parameter text   refused: index %d of %d\n", index, numParams);
                text[0] = 0;
                return 0;
            }
            textCall(text, kHostText, [&](char* b) {
                if (opcode == effGetParamLabel)
                    getParameterLabel(index, b);
                else if (opcode == effGetParamDisplay)
                    getParameterDisplay(index, b);
                else
                    getParameterName(index, b);
            });
            return 0;
        case effSetSampleRate:
            if (std::isfinite(opt) && opt > 0) setSampleRate(opt);
            return 0;
        case effSetBlockSize:
            if (value > 0 && value <= (1 << 20)) setBlockSize(static_cast<VstInt32>(value));
            return 0;
        case effMainsChanged:
            if (value)
                resume();
            else
                suspend();
            return 0;
        case effEditGetRect:
            if (!ptr) return 0;
            *static_cast<ERect**>(ptr) = nullptr;
            return editor && editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
        case effEditOpen:
            return editor && editor->open(ptr) ? 1 : 0;
        case effEditClose:
            if (editor) editor->close();
            return 0;
        case effEditIdle:
            if (editor) editor->idle();
            return 0;
        case effIdentify:
            return CCONST('N', 'v', 'E', 'f');
        default:
            return 0;
    }
}

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
        case effCanBeAutomated:
            return index >= 0 && index < numParams && canParameterBeAutomated(index) ? 1 : 0;
        case effString2Parameter: {
            if (!text || index < 0 || index >= numParams) return 0;
            char given[kHostText] = {};
            const std::string s = readHostText(text, kVstMaxHostTextLen);
            std::memcpy(given, s.data(), s.size());
            return string2parameter(index, given) ? 1 : 0;
        }
        case effGetProgramNameIndexed: {
            if (!text) return 0;
            bool ok = false;
            textCall(text, kVstMaxProgNameLen, [&](char* b) {
                ok = getProgramNameIndexed(static_cast<VstInt32>(value), index, b);
            });
            return ok ? 1 : 0;
        }
        case effGetPlugCategory:
            return getPlugCategory();
        case effSetBypass:
            return setBypass(value != 0) ? 1 : 0;
        case effGetEffectName:
        case effGetVendorString:
        case effGetProductString: {
            if (!text) return 0;
            bool ok = false;
            const std::size_t capacity =
                opcode == effGetEffectName ? kVstMaxEffectNameLen : kVstMaxVendorStrLen;
            text[0] = 0;
            textCall(text, capacity, [&](char* b) {
                ok = opcode == effGetEffectName     ? getEffectName(b)
                     : opcode == effGetVendorString ? getVendorString(b)
                                                    : getProductString(b);
            });
            return ok ? 1 : 0;
        }
        case effGetVendorVersion:
            return getVendorVersion();
        case effVendorSpecific:
            return vendorSpecific(index, value, ptr, opt);
        case effCanDo:
            if (!text) return 0;
            return canDo(readHostText(text, kVstMaxHostTextLen).c_str());
        case effGetTailSize:
            return getGetTailSize();
        case effGetVstVersion:
            return getVstVersion();
        default:
            return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

AEffect* pluginMain(audioMasterCallback host, AudioEffect* (*create)(audioMasterCallback)) {
    if (!host || !create) return nullptr;
    // A host that does not answer the version call predates the interface.
    if (host(nullptr, audioMasterVersion, 0, 0, nullptr, 0) == 0) return nullptr;
    const std::filesystem::path resources = bundleResources(reinterpret_cast<const void*>(create));
    // The bundle's own "plugins" folder holds the editor Audio Unit it carries once installed.
    if (!resources.empty()) au::addPluginFolder(resources.parent_path() / "plugins");
    LoopThread::acquire();  // held by the instance until effClose
    AudioEffect* effect = LoopThread::callFor([&]() -> AudioEffect* {
        return guarded("VSTPluginMain", [&]() -> AudioEffect* {
            setCurrentResourceFolder(resources);
            AudioEffect* made = create(host);
            if (made) made->setResourceFolder(resources);
            return made;
        });
    });
    if (!effect) {
        LoopThread::release();
        return nullptr;
    }
    return effect->getAeffect();
}

}  // namespace platform::vst
