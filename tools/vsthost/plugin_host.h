// A VST 2.4 host, as small as a Linux host is at its core: it loads a plug-in library with dlopen,
// calls its entry (VSTPluginMain, else main, as Linux hosts do) with a host callback, and then
// talks to it only through the effect record (dispatcher, parameters, audio). The host callback
// answers the usual questions and records every automation call the plug-in makes (with the thread
// it came from).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/vst/aeffect.h"

namespace vsthost {

namespace vst = platform::vst;

struct Automation {
    int index = 0;
    float value = 0;
    std::thread::id thread;
    bool insideHostCall = false;  // made while that thread was in a call of the host's
};

class PluginHost {
public:
    // Loads the library and creates the effect through VSTPluginMain, or main when the library
    // exports only that; null (with `error`) when either fails.
    static std::unique_ptr<PluginHost> load(const std::filesystem::path& library,
                                            std::string* error);
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    vst::AEffect* effect() const { return mEffect; }
    bool isOpen() const { return mEffect != nullptr; }

    vst::VstIntPtr dispatch(vst::VstInt32 opcode, vst::VstInt32 index = 0, vst::VstIntPtr value = 0,
                            void* ptr = nullptr, float opt = 0) const;
    // A text call into a buffer of 256 bytes; answers the text (what the plug-in terminated).
    std::string text(vst::VstInt32 opcode, vst::VstInt32 index = 0, vst::VstIntPtr value = 0) const;
    float getParameter(int index) const;
    void setParameter(int index, float value) const;

    // effOpen, sample rate and block size, resume: what a host does before processing.
    void start(float sampleRate = 44100, int blockSize = 512);
    // Runs one block through processReplacing; answers whether the output equals the input.
    bool processBlock(int frames);

    // The editor: open in a parent window (an X window id; null: offscreen), idle, close.
    bool openEditor(void* parent = nullptr);
    void idleEditor() const;
    void closeEditor();
    bool editorOpen() const { return mEditorOpen; }
    // The editor's rectangle (effEditGetRect); 0 x 0 when it has none.
    int editorWidth() const;
    int editorHeight() const;

    // effClose; the record is gone afterwards.
    void close();

    // What a running host does between a user's actions: one audio block once started, and the
    // editor's idle call while it is open. A plug-in tells its host what changed inside such calls.
    void tick();
    // tick() for every plug-in loaded in this process.
    static void tickAll();

    // Holds one lock around every call into the plug-in and takes the same lock in its callback,
    // as many hosts do (one lock for all its plug-ins). The lock is recursive: a callback made
    // during a call holds it already.
    void serialiseCalls(bool on);
    // The host's lock, held by the caller (its own work under the lock).
    static std::unique_lock<std::recursive_mutex> holdLock();

    // Calls a plug-in made for an effect after its effClose returned (what the host kept for it
    // is gone then), in this process so far.
    static int lateCalls();
    // Called with every automation call before the host takes its lock, with whether the calling
    // thread is inside a call of the host's (tests); null: none.
    static void setAutomationHook(const std::function<void(bool)>* hook);

    std::vector<Automation> automations() const;
    void clearAutomations();
    // Waits until at least `count` automation calls were recorded, or `limit` passed; whether
    // they were.
    bool waitForAutomations(std::size_t count, std::chrono::milliseconds limit) const;

private:
    PluginHost() = default;
    static vst::VstIntPtr callback(vst::AEffect* effect, vst::VstInt32 opcode, vst::VstInt32 index,
                                   vst::VstIntPtr value, void* ptr, float opt);
    void recordAutomation(int index, float value);
    // The host's lock while it serialises its calls; none otherwise.
    std::unique_lock<std::recursive_mutex> callLock() const;

    void* mLibrary = nullptr;
    vst::AEffect* mEffect = nullptr;
    bool mEditorOpen = false;
    bool mStarted = false;
    float mSampleRate = 44100;
    int mBlockSize = 512;
    mutable std::mutex mMutex;
    mutable std::condition_variable mAutomated;
    std::vector<Automation> mAutomations;
    std::atomic<bool> mSerialise{false};
};

}  // namespace vsthost
