// The effect base classes a VST 2.4 plug-in derives from, and its editor's base.
//
// `AudioEffect` builds the effect record (aeffect.h) a host sees and answers the dispatcher;
// `AudioEffectX` adds the 2.x calls (names, category, can-do, vendor calls). A plug-in overrides
// the calls it serves; everything else keeps the defaults given here (no chunks, no MIDI, no
// tail, no speaker arrangements, can-do "don't know").
//
// Threads: the record's entries hand the plug-in's work to the plug-ins' loop thread
// (loop_thread.h), so the plug-in's code (these classes, its editor, its timers) runs on one
// thread. What a host only reads (names, value texts, labels, program names, properties, can-do)
// is answered on the host's thread from what the loop thread published (`publishAnswers`), the
// settings that answer nothing (open, sample rate, block size, resume and suspend) go over in
// order without waiting, and the other dispatcher calls wait for the loop thread. A host's audio
// thread never waits for the loop (effect_link.h): getParameter reads the value the plug-in
// published (`publishParameter`), setParameter publishes the host's value and queues the change
// for the loop thread (the latest of each parameter, in order), and processReplacing runs on the
// host's thread, touching nothing but the buffers; none of them takes a lock, allocates, traces or
// makes a system call while the loop takes a host's changes by itself. The
// plug-in's calls to its host (automation, edit brackets, display updates) are queued and made on
// the host's thread inside its next call into this effect (`callHost`). No exception leaves an
// entry.
//
// Outside input: an index, program or value from the host is checked before the plug-in sees it
// (out of range or not a number: refused with an ERROR line, for setParameter counted on the
// host's thread and reported by the loop thread, at most once a second; a value outside 0..1 is
// clamped to it); texts from the host are read up to
// the interface's limit and always terminated; texts to the host are cut to the interface's limit
// for that call (program names 24 bytes, effect names 32, everything else 64, terminator
// included) at a character boundary, and always terminated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vst/aeffect.h"
#include "platform/vst/effect_link.h"

namespace platform::vst {

class AudioEffect;

// The editor's base: what the dispatcher's editor calls reach.
class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect) : effect(effect) {}
    virtual ~AEffEditor() = default;
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    // Hands out the editor's rectangle (owned by the editor); false without one.
    virtual bool getRect(ERect** rect) {
        *rect = nullptr;
        return false;
    }
    // `ptr`: the host's parent window (an X window id), or null.
    virtual bool open(void* ptr) {
        systemWindow = ptr;
        return false;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual void idle() {}
    AudioEffect* getEffect() const { return effect; }

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};

class AudioEffect {
public:
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    // Deletes the editor.
    virtual ~AudioEffect();
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    AEffect* getAeffect() { return &cEffect; }
    // What the entries share across threads; it outlives the effect while a host call holds it.
    EffectLink& link() { return *mLink; }
    std::shared_ptr<EffectLink> sharedLink() const { return mLink; }
    // The plug-in's own object behind a record; null for a record that is not one of ours.
    static AudioEffect* fromAeffect(AEffect* effect);

    // The dispatcher: the opcodes of aeffect.h, checked, then handed to the calls below.
    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt);

    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(VstInt32 size) { blockSize = size; }
    float getSampleRate() const { return sampleRate; }
    VstInt32 getBlockSize() const { return blockSize; }

    virtual void process(float** /*inputs*/, float** /*outputs*/, VstInt32 /*frames*/) {}
    virtual void processReplacing(float** /*inputs*/, float** /*outputs*/, VstInt32 /*frames*/) {}

    virtual void setParameter(VstInt32 /*index*/, float /*value*/) {}
    // The plug-in's own value (its code and editor); a host reads the published copy.
    virtual float getParameter(VstInt32 /*index*/) { return 0; }
    // Publishes the value a host's getParameter answers; the plug-in calls it whenever a value
    // changes. A host's own newer change still on its way to the loop thread keeps its value.
    // The parameter's text and label are published again soon after; the other parameters', which
    // may follow from it (a type renames its engine's values), within kOtherAnswersDelay.
    void publishParameter(VstInt32 index, float value);

    // --- what a host reads, published (loop thread) ---
    // The answers of reading calls may have changed: values (the texts and labels of values, the
    // program and its name), or with `all` anything (names, properties, identity too). They are
    // published again once the loop thread is done with what it does now.
    void answersChanged(bool all = false);
    // Applies the host's queued parameter changes, in order; answers whether there were any.
    bool applyHostChanges();
    // Publishes again what may have changed since the last time (after applying the host's
    // queued changes).
    void publishAnswersIfChanged();
    // While a host's changes keep coming, a change publishes the texts of its own parameter at
    // once and the others' at most this long after.
    static constexpr runloop::Duration kOtherAnswersDelay = std::chrono::milliseconds(50);
    // Refused values are reported at most this often.
    static constexpr runloop::Duration kRefusalReportInterval = std::chrono::seconds(1);
    // setParameter, then the host is told (automation).
    virtual void setParameterAutomated(VstInt32 index, float value);

    virtual VstInt32 getProgram() { return curProgram; }
    virtual void setProgram(VstInt32 program) { curProgram = program; }
    virtual void setProgramName(char* /*name*/) {}
    virtual void getProgramName(char* name) { *name = 0; }
    virtual void getParameterLabel(VstInt32 /*index*/, char* /*label*/) {}
    virtual void getParameterDisplay(VstInt32 /*index*/, char* /*text*/) {}
    virtual void getParameterName(VstInt32 /*index*/, char* /*text*/) {}

    VstInt32 numberOfPrograms() const { return numPrograms; }
    VstInt32 numberOfParameters() const { return numParams; }

    void setEditor(AEffEditor* newEditor);
    AEffEditor* getEditor() const { return editor; }

    // The record's identity and abilities.
    void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
    void setNumInputs(VstInt32 n) { cEffect.numInputs = n; }
    void setNumOutputs(VstInt32 n) { cEffect.numOutputs = n; }
    void canProcessReplacing(bool state = true);
    void setInitialDelay(VstInt32 delay) { cEffect.initialDelay = delay; }

    // Host calls.
    VstInt32 getMasterVersion();
    // Calls the host. Automation, edit brackets and display updates are queued and made on the
    // host's thread inside its next call into this effect (effect_link.h); they answer 0. The
    // interface version is the one the host gave when the plug-in was made; any other call made
    // on the loop thread is refused (0): the loop thread never calls a host.
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0);
    audioMasterCallback getHostCallback() const { return audioMaster; }

    // The plug-in bundle's resources folder (its pictures).
    const std::filesystem::path& resourceFolder() const { return mResourceFolder; }
    void setResourceFolder(std::filesystem::path folder) { mResourceFolder = std::move(folder); }

private:
    std::shared_ptr<EffectLink> mLink;  // before the record that lives in it

protected:
    audioMasterCallback audioMaster;
    AEffEditor* editor = nullptr;
    float sampleRate = 44100.0f;
    VstInt32 blockSize = 1024;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 curProgram = 0;
    AEffect& cEffect;

private:
    // The loop's look for a host's changes: applies them, reports refused values and publishes
    // what changed; answers whether it found anything.
    bool takeHostChanges();
    void reportRefusedValues();
    void parameterAnswersChanged(VstInt32 index);
    void postPublish();
    void computeAnswers(bool all);
    void computeParameterAnswers();
    // Tells the link how long the host's audio blocks last.
    void followBlockLength();

    std::filesystem::path mResourceFolder;
    // What is published for reading calls (loop thread).
    bool mAllAnswersChanged = true;
    bool mValueAnswersChanged = true;
    bool mPublishPosted = false;
    // The parameters whose own texts are to be published, each once.
    std::vector<VstInt32> mChangedParameters;
    std::vector<bool> mParameterChanged;
    // The other parameters' texts, published again once it fires.
    runloop::Timer mOtherAnswers;
    ReadingAnswers mFresh;
    CanDoAnswers mFreshCanDo;
    // The last report of refused values, and the one that waits for the next second.
    std::optional<runloop::Duration> mLastRefusalReport;
    runloop::Timer mRefusalReport;
};

class AudioEffectX : public AudioEffect {
public:
    using AudioEffect::AudioEffect;

    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                         float opt) override;

    virtual bool getEffectName(char* /*name*/) { return false; }
    virtual bool getVendorString(char* /*text*/) { return false; }
    virtual bool getProductString(char* /*text*/) { return false; }
    virtual VstInt32 getVendorVersion() { return 0; }
    virtual VstIntPtr vendorSpecific(VstInt32 /*arg*/, VstIntPtr /*arg2*/, void* /*ptr*/,
                                     float /*opt*/) {
        return 0;
    }
    // 1 yes, -1 no, 0 don't know.
    virtual VstInt32 canDo(const char* /*text*/) { return 0; }
    virtual VstPlugCategory getPlugCategory() { return kPlugCategUnknown; }
    virtual bool getProgramNameIndexed(VstInt32 /*category*/, VstInt32 /*index*/, char* /*text*/) {
        return false;
    }
    virtual bool canParameterBeAutomated(VstInt32 /*index*/) { return true; }
    virtual bool string2parameter(VstInt32 /*index*/, char* /*text*/) { return false; }
    virtual bool setBypass(bool /*onOff*/) { return false; }
    virtual VstInt32 getGetTailSize() { return 0; }
    virtual VstInt32 getVstVersion() { return kVstVersion; }
};

// Copies `text` into a host's buffer of `capacity` bytes: cut at a character boundary, always
// terminated. Answers the bytes copied.
std::size_t copyHostText(char* destination, std::string_view text, std::size_t capacity);
// The text a host passed, read up to `limit` bytes (it need not be terminated within them).
std::string readHostText(const char* source, std::size_t limit);

// The entry point behind VSTPluginMain (plugin_main.h): checks the host, starts the loop thread
// and creates the effect on it. Null when the host is too old or the effect cannot be made.
AEffect* pluginMain(audioMasterCallback host, AudioEffect* (*create)(audioMasterCallback));

}  // namespace platform::vst
