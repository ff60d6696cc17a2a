#include "platform/vst/audio_effect.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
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

// The interface version the host gave when a plug-in was made (hosts of one process are one).
std::atomic<VstIntPtr> gHostVersion{0};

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

// The opcodes that only read: none of them changes what is published for a host.
bool onlyReads(VstInt32 opcode) {
    switch (opcode) {
        case effGetProgram:
        case effGetProgramName:
        case effGetParamLabel:
        case effGetParamDisplay:
        case effGetParamName:
        case effGetVu:
        case effEditGetRect:
        case effEditIdle:
        case effIdentify:
        case effGetChunk:
        case effCanBeAutomated:
        case effGetNumProgramCategories:
        case effGetProgramNameIndexed:
        case effGetInputProperties:
        case effGetOutputProperties:
        case effGetPlugCategory:
        case effGetEffectName:
        case effGetErrorText:
        case effGetVendorString:
        case effGetProductString:
        case effGetVendorVersion:
        case effCanDo:
        case effGetTailSize:
        case effGetParameterProperties:
        case effGetVstVersion:
        case effGetMidiProgramName:
        case effGetCurrentMidiProgram:
        case effGetMidiProgramCategory:
        case effHasMidiProgramsChanged:
        case effGetMidiKeyName:
        case effGetSpeakerArrangement:
        case effGetNumMidiInputChannels:
        case effGetNumMidiOutputChannels:
            return true;
        default:
            return false;
    }
}

// The size of a host's text buffer in a text call (the terminator included); 0 for other calls.
std::size_t textCapacity(VstInt32 opcode) {
    switch (opcode) {
        case effGetProgramName:
        case effGetProgramNameIndexed:
            return kVstMaxProgNameLen;
        case effGetEffectName:
            return kVstMaxEffectNameLen;
        case effGetVendorString:
        case effGetProductString:
            return kVstMaxVendorStrLen;
        case effGetParamLabel:
        case effGetParamDisplay:
        case effGetParamName:
            return kVstMaxHostTextLen + 1;
        default:
            return 0;
    }
}

// The can-do texts of the interface that a host asks a plug-in about; their answers are
// published. Any other text goes to the loop thread.
constexpr const char* kCanDoTexts[] = {
    "sendVstEvents",
    "sendVstMidiEvent",
    "receiveVstEvents",
    "receiveVstMidiEvent",
    "receiveVstTimeInfo",
    "offline",
    "midiProgramNames",
    "bypass",
    "MPE",
    "noRealTime",
    "plugAsChannelInsert",
    "plugAsSend",
    "mixDryWet",
    "1in1out",
    "1in2out",
    "2in1out",
    "2in2out",
    "2in4out",
    "4in2out",
    "4in4out",
    "4in8out",
    "8in4out",
    "8in8out",
    "midiKeyBasedInstrumentControl",
    "midiSingleNoteTuningChange",
    "conformsToWindowRules",
    "multipass",
    "metapass",
    "sendVstTimeInfo",
};

// A reading call answered from what the loop thread published: true, with the answer in `result`
// (and the host's text filled), or false when it has to go to the loop thread after all.
bool answerFromPublished(const EffectLink& link, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                         void* ptr, VstIntPtr* result) {
    const std::size_t capacity = textCapacity(opcode);
    char* text = static_cast<char*>(ptr);
    if (opcode == effCanDo) {
        if (!text) {
            *result = 0;
            return true;
        }
        const std::string asked = readHostText(text, kVstMaxHostTextLen);
        return link.readCanDo(asked, [&](VstIntPtr answer) { *result = answer; });
    }
    if (capacity > 0 && !text) {
        *result = 0;  // what every text call answers without a buffer
        return true;
    }
    return link.readAnswer({opcode, index, value}, [&](const ReadingAnswer& answer) {
        *result = answer.result;
        if (capacity == 0) return;
        if (answer.text)
            copyHostText(text, *answer.text, capacity);
        else
            copyHostText(text, readHostText(text, capacity - 1), capacity);
    });
}

// Runs a dispatcher call on the loop thread, with the host's changes queued before it applied
// first; what it changed is published before the host hears back.
VstIntPtr dispatchOnLoop(AudioEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                         void* ptr, float opt) {
    enter(effect);
    effect->applyHostChanges();
    const VstIntPtr result =
        guarded("dispatcher", [&] { return effect->dispatcher(opcode, index, value, ptr, opt); });
    if (!onlyReads(opcode)) effect->answersChanged(true);
    effect->publishAnswersIfChanged();
    return result;
}

VstIntPtr dispatcherEntry(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                          float opt) {
    AudioEffect* effect = AudioEffect::fromAeffect(e);
    if (!effect) return 0;
    LoopThread::watchCallingThread();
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
    // The plug-in's own code calling its entry (nothing does): served where it is.
    if (LoopThread::onLoopThread()) return dispatchOnLoop(effect, opcode, index, value, ptr, opt);

    const std::shared_ptr<EffectLink> link = effect->sharedLink();
    VstIntPtr result = 0;
    if (answerFromPublished(*link, opcode, index, value, ptr, &result)) {
        // Read from what the loop thread published: no wait.
    } else if (isSetting(opcode, ptr)) {
        // A setting that answers nothing and points at nothing of the host's is handed over
        // without waiting, in order with every later call: a host starting an instance waits only
        // for the calls that answer it.
        LoopThread::post([link, opcode, index, value, opt] {
            if (AudioEffect* target = link->effect)
                dispatchOnLoop(target, opcode, index, value, nullptr, opt);
        });
    } else {
        LoopThread::call([&] { result = dispatchOnLoop(effect, opcode, index, value, ptr, opt); });
    }
    // What the plug-in has for the host is told here, on the host's own thread, inside its call.
    link->deliverHostCalls(false);
    return result;
}

void setParameterEntry(AEffect* e, VstInt32 index, float value) {
    AudioEffect* effect = AudioEffect::fromAeffect(e);
    if (!effect) return;
    EffectLink& link = effect->link();
    if (index < 0 || index >= effect->numberOfParameters() || !std::isfinite(value)) {
        // Counted here and reported by the loop thread: a trace takes a lock and allocates.
        link.queueRefused(index, value);
        return;
    }
    value = std::clamp(value, 0.0f, 1.0f);  // the interface's range
    // A host's thread (often its audio thread) never waits for the loop: the host reads its value
    // back at once, and the change goes over in order with every later call; a parameter changed
    // again before the loop thread took it keeps only its latest value.
    link.publish(index, value);
    link.queueSet(index, value);
}

float getParameterEntry(AEffect* e, VstInt32 index) {
    AudioEffect* effect = AudioEffect::fromAeffect(e);
    if (!effect) return 0;
    return effect->link().published(index);
}

// The audio path runs on the host's thread and touches only the buffers (and of the effect only
// what the loop thread leaves alone: the record, not the effect's own state).
bool usableBuffers(const AEffect* record, float** inputs, float** outputs, VstInt32 frames) {
    if (frames <= 0 || !inputs || !outputs) return false;
    for (VstInt32 i = 0; i < record->numInputs; ++i)
        if (!inputs[i]) return false;
    for (VstInt32 i = 0; i < record->numOutputs; ++i)
        if (!outputs[i]) return false;
    return true;
}

// One audio block: the plug-in's audio, then the host hears of the plug-in's automation on this
// thread, and the loop takes the changes the host made on it (one wake at most).
template <class F>
void audioBlock(AEffect* e, float** inputs, float** outputs, VstInt32 frames, F&& process) {
    AudioEffect* effect = AudioEffect::fromAeffect(e);
    if (!effect) return;
    EffectLink& link = effect->link();
    link.audioBlockBegins();
    if (usableBuffers(e, inputs, outputs, frames)) process(effect);
    link.deliverHostCalls(true);
    link.audioBlockEnds();
}

void processEntry(AEffect* e, float** inputs, float** outputs, VstInt32 frames) {
    audioBlock(e, inputs, outputs, frames, [&](AudioEffect* effect) {
        guarded("process", [&] {
            effect->process(inputs, outputs, frames);
            return 0;
        });
    });
}

void processReplacingEntry(AEffect* e, float** inputs, float** outputs, VstInt32 frames) {
    audioBlock(e, inputs, outputs, frames, [&](AudioEffect* effect) {
        guarded("processReplacing", [&] {
            effect->processReplacing(inputs, outputs, frames);
            return 0;
        });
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
    mParameterChanged.assign(std::size_t(std::max(0, numParams)), false);
    mChangedParameters.reserve(mParameterChanged.size());
    // The host's changes are taken whenever it queued some, and while they keep coming (a host
    // automating block by block), and what they change is published.
    mLink->start([weak = std::weak_ptr<EffectLink>(mLink)] {
        const std::shared_ptr<EffectLink> link = weak.lock();
        // Most looks find nothing: they cost no more than the look.
        if (!link || !link->effect || !link->anythingQueued()) return false;
        enter(link->effect);
        return link->effect->takeHostChanges();
    });
    followBlockLength();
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
    parameterAnswersChanged(index);
}

void AudioEffect::parameterAnswersChanged(VstInt32 index) {
    if (index < 0 || index >= numParams) {
        answersChanged();
        return;
    }
    if (!mParameterChanged[std::size_t(index)]) {
        mParameterChanged[std::size_t(index)] = true;
        mChangedParameters.push_back(index);
    }
    postPublish();
}

void AudioEffect::answersChanged(bool all) {
    mValueAnswersChanged = true;
    if (all) mAllAnswersChanged = true;
    postPublish();
}

void AudioEffect::postPublish() {
    if (mPublishPosted) return;
    mPublishPosted = true;
    // Once the loop is done with what it does now (a timer's work, the editor's event): many
    // changes in one go are published once.
    runloop::post([weak = std::weak_ptr<EffectLink>(mLink)] {
        const std::shared_ptr<EffectLink> link = weak.lock();
        if (!link || !link->effect) return;
        enter(link->effect);
        link->effect->publishAnswersIfChanged();
    });
}

bool AudioEffect::applyHostChanges() {
    const auto sets = mLink->takeSets();
    for (const auto& [index, value] : sets) {
        parameterAnswersChanged(index);
        guarded("setParameter", [&, index = index, value = value] {
            setParameter(index, value);
            return 0;
        });
    }
    return !sets.empty();
}

bool AudioEffect::takeHostChanges() {
    const bool refused = mLink->refusedWaiting();
    const bool changed = applyHostChanges();
    if (refused) reportRefusedValues();
    publishAnswersIfChanged();
    return changed || refused;
}

void AudioEffect::reportRefusedValues() {
    const runloop::Duration now = runloop::now();
    if (mLastRefusalReport && now - *mLastRefusalReport < kRefusalReportInterval) {
        // The rest waits for the next report.
        if (!mRefusalReport.active())
            mRefusalReport =
                runloop::Timer(*mLastRefusalReport + kRefusalReportInterval - now,
                               runloop::Duration::zero(), [this] { reportRefusedValues(); });
        return;
    }
    const EffectLink::Refused refused = mLink->takeRefused();
    if (refused.count == 0) return;
    mLastRefusalReport = now;
    trace("ERROR VST setParameter   refused %llu value(s), the last: index %d, value %g\n",
          static_cast<unsigned long long>(refused.count), refused.lastIndex,
          double(refused.lastValue));
}

void AudioEffect::publishAnswersIfChanged() {
    mPublishPosted = false;
    applyHostChanges();
    if (mAllAnswersChanged || mValueAnswersChanged) {
        const bool all = mAllAnswersChanged;
        mAllAnswersChanged = mValueAnswersChanged = false;
        computeAnswers(all);
        mOtherAnswers.reset();
    } else if (!mChangedParameters.empty()) {
        computeParameterAnswers();
        // What follows from these values in the other parameters' texts (a type renames its
        // engine's values) comes a little later: a host automating one knob makes the loop work
        // out its texts alone.
        if (!mOtherAnswers.active())
            mOtherAnswers = runloop::Timer(kOtherAnswersDelay, runloop::Duration::zero(), [this] {
                enter(this);
                mValueAnswersChanged = true;
                publishAnswersIfChanged();
            });
    } else {
        return;
    }
    mLink->publishAnswers(mFresh, mFreshCanDo);
}

namespace {

// Put in the buffer of a text call before the plug-in answers it: still there afterwards, the
// call left the host's text as it was.
constexpr char kUntouched[] = "\x01(the host's text)\x01";

ReadingAnswer readingAnswer(AudioEffect& effect, const ReadingCall& call) {
    // Plain names, not a structured binding: the lambda below captures them.
    const VstInt32 opcode = std::get<0>(call);
    const VstInt32 index = std::get<1>(call);
    const VstIntPtr value = std::get<2>(call);
    ReadingAnswer answer;
    const bool text = textCapacity(opcode) > 0;
    // Big enough for any structure a reading call fills.
    alignas(std::max_align_t) char buffer[512] = {};
    if (text) std::memcpy(buffer, kUntouched, sizeof kUntouched);
    const bool fills = opcode == effGetParameterProperties;
    answer.result = guarded("dispatcher", [&] {
        return effect.dispatcher(opcode, index, value, text || fills ? buffer : nullptr, 0);
    });
    if (fills && answer.result != 0) answer.published = false;  // a structure: asked each time
    if (text && std::strcmp(buffer, kUntouched) != 0) answer.text = std::string(buffer);
    return answer;
}

}  // namespace

void AudioEffect::computeParameterAnswers() {
    mFresh.clear();
    mFreshCanDo.clear();
    for (const VstInt32 i : mChangedParameters) {
        mParameterChanged[std::size_t(i)] = false;
        for (const VstInt32 opcode : {effGetParamDisplay, effGetParamLabel}) {
            const ReadingCall call{opcode, i, 0};
            mFresh.emplace_back(call, readingAnswer(*this, call));
        }
    }
    mChangedParameters.clear();
}

void AudioEffect::computeAnswers(bool all) {
    mFresh.clear();
    auto add = [&](VstInt32 opcode, VstInt32 index, VstIntPtr value) {
        const ReadingCall call{opcode, index, value};
        mFresh.emplace_back(call, readingAnswer(*this, call));
    };
    // What changes with the values: their texts and labels, the program and its name.
    for (const VstInt32 i : mChangedParameters)
        mParameterChanged[std::size_t(i)] = false;
    mChangedParameters.clear();
    for (VstInt32 i = 0; i < numParams; ++i) {
        add(effGetParamDisplay, i, 0);
        add(effGetParamLabel, i, 0);
    }
    add(effGetProgram, 0, 0);
    add(effGetProgramName, 0, 0);
    mFreshCanDo.clear();
    if (!all) return;
    // What changes only with a call of the host's: names, properties, identity.
    for (VstInt32 i = 0; i < numParams; ++i) {
        add(effGetParamName, i, 0);
        add(effCanBeAutomated, i, 0);
        add(effGetParameterProperties, i, 0);
    }
    for (VstInt32 p = 0; p < numPrograms; ++p) {
        add(effGetProgramNameIndexed, p, -1);
        add(effGetProgramNameIndexed, p, 0);
    }
    for (const VstInt32 opcode :
         {effGetEffectName, effGetVendorString, effGetProductString, effGetVendorVersion,
          effGetPlugCategory, effGetTailSize, effGetVstVersion, effGetNumMidiInputChannels,
          effGetNumMidiOutputChannels, effIdentify})
        add(opcode, 0, 0);
    for (const char* asked : kCanDoTexts) {
        char text[kVstMaxHostTextLen + 1] = {};
        std::strncpy(text, asked, kVstMaxHostTextLen);
        mFreshCanDo.emplace_back(
            asked, guarded("dispatcher", [&] { return dispatcher(effCanDo, 0, 0, text, 0); }));
    }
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
    // its callback; it may also free what it keeps for an effect once effClose returned. So the
    // host hears from a plug-in only on its own threads, inside its calls into the effect.
    const bool notice = opcode == audioMasterAutomate || opcode == audioMasterBeginEdit ||
                        opcode == audioMasterEndEdit || opcode == audioMasterUpdateDisplay;
    if (notice) {
        mLink->queueHostCall(opcode, index, opt);
        return 0;
    }
    if (opcode == audioMasterVersion) return gHostVersion.load();
    if (LoopThread::onLoopThread()) {
        trace("ERROR VST host call %d refused: the plug-ins' own thread never calls a host\n",
              int(opcode));
        return 0;
    }
    return audioMaster(&cEffect, opcode, index, value, ptr, opt);
}

void AudioEffect::followBlockLength() {
    if (!(sampleRate > 0) || blockSize <= 0) return;
    mLink->setBlockLength(runloop::Duration(
        static_cast<runloop::Duration::rep>(1e6 * double(blockSize) / double(sampleRate))));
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
            followBlockLength();
            return 0;
        case effSetBlockSize:
            if (value > 0 && value <= (1 << 20)) setBlockSize(static_cast<VstInt32>(value));
            followBlockLength();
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
    LoopThread::watchCallingThread();
    // A host that does not answer the version call predates the interface.
    const VstIntPtr version = host(nullptr, audioMasterVersion, 0, 0, nullptr, 0);
    if (version == 0) return nullptr;
    gHostVersion.store(version);
    const std::filesystem::path resources = bundleResources(reinterpret_cast<const void*>(create));
    // The bundle's own "plugins" folder holds the editor Audio Unit it carries once installed.
    if (!resources.empty()) au::addPluginFolder(resources.parent_path() / "plugins");
    LoopThread::acquire();  // held by the instance until effClose
    AudioEffect* effect = LoopThread::callFor([&]() -> AudioEffect* {
        return guarded("VSTPluginMain", [&]() -> AudioEffect* {
            setCurrentResourceFolder(resources);
            AudioEffect* made = create(host);
            if (!made) return nullptr;
            made->setResourceFolder(resources);
            // What a host reads first is there before it asks.
            made->publishAnswersIfChanged();
            return made;
        });
    });
    if (!effect) {
        LoopThread::release();
        return nullptr;
    }
    // The wrapped editor's bundle is loaded now: the process's end stops the loop thread before
    // that bundle's static objects go.
    LoopThread::keepExitHandlerFirst();
    return effect->getAeffect();
}

}  // namespace platform::vst
