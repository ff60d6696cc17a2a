#include "tools/vsthost/plugin_host.h"

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <map>

namespace vsthost {
namespace {

std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}

std::map<vst::AEffect*, PluginHost*>& registry() {
    static std::map<vst::AEffect*, PluginHost*> hosts;
    return hosts;
}

PluginHost* hostOf(vst::AEffect* effect) {
    std::lock_guard lock(registryMutex());
    auto it = registry().find(effect);
    return it == registry().end() ? nullptr : it->second;
}

// The entry points a Linux host looks for, in its order: plug-ins built for the interface's older
// hosts (and many still made today) export the same function as "main" only.
constexpr const char* kEntryPointNames[] = {vst::kEntryPointName, "main"};

}  // namespace

vst::VstIntPtr PluginHost::callback(vst::AEffect* effect, vst::VstInt32 opcode, vst::VstInt32 index,
                                    vst::VstIntPtr, void* ptr, float opt) {
    switch (opcode) {
        case vst::audioMasterVersion:
            return vst::kVstVersion;
        case vst::audioMasterAutomate:
            if (PluginHost* host = hostOf(effect)) {
                const auto lock = host->callLock();
                host->recordAutomation(index, opt);
            }
            return 0;
        case vst::audioMasterGetSampleRate:
            if (PluginHost* host = hostOf(effect)) return vst::VstIntPtr(host->mSampleRate);
            return 44100;
        case vst::audioMasterGetBlockSize:
            if (PluginHost* host = hostOf(effect)) return host->mBlockSize;
            return 512;
        case vst::audioMasterGetVendorString:
            if (ptr) std::strcpy(static_cast<char*>(ptr), "QV-Edit");
            return 1;
        case vst::audioMasterGetProductString:
            if (ptr) std::strcpy(static_cast<char*>(ptr), "qv-vsthost");
            return 1;
        case vst::audioMasterGetVendorVersion:
            return 1;
        default:
            return 0;
    }
}

std::unique_ptr<PluginHost> PluginHost::load(const std::filesystem::path& library,
                                             std::string* error) {
    std::unique_ptr<PluginHost> host(new PluginHost);
    host->mLibrary = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!host->mLibrary) {
        if (error) *error = std::string("cannot load ") + library.string() + ": " + ::dlerror();
        return nullptr;
    }
    vst::PluginEntryProc entry = nullptr;
    const char* entryName = nullptr;
    for (const char* name : kEntryPointNames) {
        entry = reinterpret_cast<vst::PluginEntryProc>(::dlsym(host->mLibrary, name));
        if (entry) {
            entryName = name;
            break;
        }
    }
    if (!entry) {
        if (error) *error = library.string() + " exports neither VSTPluginMain nor main";
        return nullptr;
    }
    vst::AEffect* effect = entry(&PluginHost::callback);
    if (!effect || effect->magic != vst::kEffectMagic) {
        if (error) *error = library.string() + ": " + entryName + " made no effect";
        return nullptr;
    }
    {
        std::lock_guard lock(registryMutex());
        registry()[effect] = host.get();
    }
    host->mEffect = effect;
    return host;
}

PluginHost::~PluginHost() {
    close();
    if (mLibrary) ::dlclose(mLibrary);
}

std::unique_lock<std::recursive_mutex> PluginHost::callLock() const {
    return mSerialise ? std::unique_lock(mHostLock) : std::unique_lock<std::recursive_mutex>();
}

vst::VstIntPtr PluginHost::dispatch(vst::VstInt32 opcode, vst::VstInt32 index, vst::VstIntPtr value,
                                    void* ptr, float opt) const {
    const auto lock = callLock();
    return mEffect ? mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt) : 0;
}

std::string PluginHost::text(vst::VstInt32 opcode, vst::VstInt32 index,
                             vst::VstIntPtr value) const {
    char buffer[256] = {};
    dispatch(opcode, index, value, buffer);
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

float PluginHost::getParameter(int index) const {
    const auto lock = callLock();
    return mEffect ? mEffect->getParameter(mEffect, index) : 0.0f;
}

void PluginHost::setParameter(int index, float value) const {
    const auto lock = callLock();
    if (mEffect) mEffect->setParameter(mEffect, index, value);
}

void PluginHost::start(float sampleRate, int blockSize) {
    mSampleRate = sampleRate;
    mBlockSize = blockSize;
    dispatch(vst::effOpen);
    dispatch(vst::effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(vst::effSetBlockSize, 0, blockSize);
    dispatch(vst::effMainsChanged, 0, 1);
}

bool PluginHost::processBlock(int frames) {
    if (!mEffect || frames <= 0) return false;
    const auto n = static_cast<std::size_t>(frames);
    std::vector<float> inL(n), inR(n), outL(n, 99.0f), outR(n, 99.0f);
    for (std::size_t i = 0; i < n; ++i) {
        inL[i] = float(std::sin(0.01 * double(i)));
        inR[i] = float(std::cos(0.013 * double(i))) * 0.5f;
    }
    float* inputs[] = {inL.data(), inR.data()};
    float* outputs[] = {outL.data(), outR.data()};
    const auto lock = callLock();
    mEffect->processReplacing(mEffect, inputs, outputs, frames);
    return inL == outL && inR == outR;
}

bool PluginHost::openEditor(void* parent) {
    if (!mEffect || !(mEffect->flags & vst::effFlagsHasEditor)) return false;
    vst::ERect* rect = nullptr;
    dispatch(vst::effEditGetRect, 0, 0, &rect);
    mEditorOpen = dispatch(vst::effEditOpen, 0, 0, parent) != 0;
    return mEditorOpen;
}

void PluginHost::idleEditor() const {
    if (mEditorOpen) dispatch(vst::effEditIdle);
}

void PluginHost::closeEditor() {
    if (!mEditorOpen) return;
    dispatch(vst::effEditClose);
    mEditorOpen = false;
}

int PluginHost::editorWidth() const {
    vst::ERect* rect = nullptr;
    if (!dispatch(vst::effEditGetRect, 0, 0, &rect) || !rect) return 0;
    return rect->right - rect->left;
}

int PluginHost::editorHeight() const {
    vst::ERect* rect = nullptr;
    if (!dispatch(vst::effEditGetRect, 0, 0, &rect) || !rect) return 0;
    return rect->bottom - rect->top;
}

void PluginHost::close() {
    if (!mEffect) return;
    vst::AEffect* effect = mEffect;
    dispatch(vst::effMainsChanged, 0, 0);
    {
        const auto lock = callLock();
        effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0);
    }
    mEffect = nullptr;
    mEditorOpen = false;
    std::lock_guard lock(registryMutex());
    registry().erase(effect);
}

void PluginHost::recordAutomation(int index, float value) {
    {
        std::lock_guard lock(mMutex);
        mAutomations.push_back({index, value, std::this_thread::get_id()});
    }
    mAutomated.notify_all();
}

bool PluginHost::waitForAutomations(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mMutex);
    return mAutomated.wait_for(lock, limit, [&] { return mAutomations.size() >= count; });
}

std::vector<Automation> PluginHost::automations() const {
    std::lock_guard lock(mMutex);
    return mAutomations;
}

void PluginHost::clearAutomations() {
    std::lock_guard lock(mMutex);
    mAutomations.clear();
}

}  // namespace vsthost
