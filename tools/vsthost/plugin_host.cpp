/*
 * Implements PluginHost: it loads a VST 2.4 library, keeps a process-wide map from each live
 * effect record to the host that owns it, and answers the plug-in's callback from that map. Every
 * call into the plug-in (dispatch, getParameter, setParameter, processBlock, effClose) takes the
 * shared recursive lock when serialising is on, and marks the thread as inside a host call for its
 * duration. Automation callbacks are found through the map and appended to the owning host's list,
 * where callers read or wait for them. After close() the effect moves from the map to a set of
 * closed records, so any callback still naming it is counted as a late call instead of reaching a
 * host.
 */
#include "tools/vsthost/plugin_host.h"

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace vsthost {
namespace {

// Guards both registry() and closedRecords(). It is not recursive, so nothing that may call back
// into a plug-in may run while it is held (see tickAll).
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}

// Never destroyed: a plug-in may still call while the process's static objects go.
std::map<vst::AEffect*, PluginHost*>& registry() {
    // Keyed by the effect record's address, the only thing a callback receives to identify its
    // host.
    static auto* hosts = new std::map<vst::AEffect*, PluginHost*>;
    return *hosts;
}

// The records of effects this host closed: what it kept for them is gone.
std::set<vst::AEffect*>& closedRecords() {
    // load() erases an address from here when a new effect lands on it, so a fresh effect at a
    // reused address is not counted as late.
    static auto* closed = new std::set<vst::AEffect*>;
    return *closed;
}

// Counts callbacks that named an effect in closedRecords(); process-wide and never reset.
std::atomic<int> gLateCalls{0};
// The host's one lock, while any of its plug-ins serialises its calls.
std::recursive_mutex gHostLock;
// How many hosts have serialising on right now; the callback takes gHostLock only while this is
// above zero.
std::atomic<int> gSerialising{0};
// The hook object is owned by whoever set it; the callback only dereferences the pointer.
std::atomic<const std::function<void(bool)>*> gAutomationHook{nullptr};

// How deep this thread is in calls into a plug-in.
thread_local int tInsideCall = 0;

// Raises the depth for its own lifetime, so every return path lowers it again; callback and
// recordAutomation read the depth to tell automation sent during a host call (depth > 0) from
// automation sent on a thread the host is not calling into.
struct InsideCall {
    InsideCall() { ++tInsideCall; }
    ~InsideCall() { --tInsideCall; }
    InsideCall(const InsideCall&) = delete;
    InsideCall& operator=(const InsideCall&) = delete;
};

// Null for unknown effects, including callbacks made during the entry call before load() registers
// the effect. A null effect is never counted as late.
PluginHost* hostOf(vst::AEffect* effect) {
    std::lock_guard lock(registryMutex());
    auto it = registry().find(effect);
    if (it != registry().end()) return it->second;
    if (effect && closedRecords().count(effect)) ++gLateCalls;
    return nullptr;
}

// The entry points a Linux host looks for, in its order: plug-ins built for the interface's older
// hosts (and many still made today) export the same function as "main" only.
constexpr const char* kEntryPointNames[] = {vst::kEntryPointName, "main"};

}  // namespace

int PluginHost::lateCalls() {
    return gLateCalls.load();
}

void PluginHost::setAutomationHook(const std::function<void(bool)>* hook) {
    gAutomationHook.store(hook);
}

// Static because the plug-in holds only a C function pointer; the host is found through the effect
// argument. Opcodes not handled here answer 0.
vst::VstIntPtr PluginHost::callback(vst::AEffect* effect, vst::VstInt32 opcode, vst::VstInt32 index,
                                    vst::VstIntPtr, void* ptr, float opt) {
    switch (opcode) {
        case vst::audioMasterVersion:
            return vst::kVstVersion;
        case vst::audioMasterAutomate:
            if (const auto* hook = gAutomationHook.load()) (*hook)(tInsideCall > 0);
            {
                // The host's state for the effect is looked up under its lock, as a host does.
                std::unique_lock<std::recursive_mutex> lock;
                // With serialising on, a callback from a thread outside any host call waits here.
                // One made during a host call on the same thread re-enters the recursive lock
                // instead of deadlocking.
                if (gSerialising > 0) lock = std::unique_lock(gHostLock);
                if (PluginHost* host = hostOf(effect)) host->recordAutomation(index, opt);
            }
            return 0;
        case vst::audioMasterGetSampleRate:
            // Before registration (during the entry call) or after close(), the defaults 44100 and
            // 512 answer instead. The rate is truncated: 44100.5 gives 44100.
            if (PluginHost* host = hostOf(effect)) return vst::VstIntPtr(host->mSampleRate);
            return 44100;
        case vst::audioMasterGetBlockSize:
            if (PluginHost* host = hostOf(effect)) return host->mBlockSize;
            return 512;
        case vst::audioMasterGetVendorString:
            // A null buffer is skipped, but the answer is still 1.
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
    // On each failure below, host goes out of scope and its destructor dlcloses the library;
    // close() does nothing there because mEffect is still null.
    std::unique_ptr<PluginHost> host(new PluginHost);
    // RTLD_NOW resolves every symbol here, so unresolved ones fail at load rather than mid-call;
    // RTLD_LOCAL keeps the plug-in's symbols out of lookups for libraries loaded later.
    host->mLibrary = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!host->mLibrary) {
        if (error) *error = std::string("cannot load ") + library.string() + ": " + ::dlerror();
        return nullptr;
    }
    vst::PluginEntryProc entry = nullptr;
    const char* entryName = nullptr;
    // The first name that resolves wins, so a library exporting both is entered through
    // kEntryPointName.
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
    vst::AEffect* effect = nullptr;
    {
        // The entry call counts as a host call, so the automation hook reports anything sent
        // during construction as inside one; no host is registered yet, so such calls are not
        // recorded.
        const InsideCall inside;
        effect = entry(&PluginHost::callback);
    }
    // The magic check rejects a pointer that is not an effect record.
    if (!effect || effect->magic != vst::kEffectMagic) {
        if (error) *error = library.string() + ": " + entryName + " made no effect";
        return nullptr;
    }
    {
        std::lock_guard lock(registryMutex());
        registry()[effect] = host.get();
        closedRecords().erase(effect);
    }
    host->mEffect = effect;
    return host;
}

// effClose has to run while the library is still mapped; serialiseCalls(false) gives back this
// host's share of gSerialising before the host is gone.
PluginHost::~PluginHost() {
    close();
    serialiseCalls(false);
    if (mLibrary) ::dlclose(mLibrary);
}

std::unique_lock<std::recursive_mutex> PluginHost::callLock() const {
    // An empty unique_lock owns nothing, so callers can hold the result in either case.
    return mSerialise ? std::unique_lock(gHostLock) : std::unique_lock<std::recursive_mutex>();
}

std::unique_lock<std::recursive_mutex> PluginHost::holdLock() {
    return std::unique_lock(gHostLock);
}

void PluginHost::serialiseCalls(bool on) {
    // Only a real change moves the counter: true twice counts once, and the destructor's false
    // does nothing when serialising was never on.
    if (mSerialise.exchange(on) != on) gSerialising += on ? 1 : -1;
}

vst::VstIntPtr PluginHost::dispatch(vst::VstInt32 opcode, vst::VstInt32 index, vst::VstIntPtr value,
                                    void* ptr, float opt) const {
    // Lock first, then depth: a callback made during this call sees depth 1 or more and, being on
    // the same thread, re-enters the recursive lock.
    const auto lock = callLock();
    const InsideCall inside;
    return mEffect ? mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt) : 0;
}

std::string PluginHost::text(vst::VstInt32 opcode, vst::VstInt32 index,
                             vst::VstIntPtr value) const {
    // Zero-filled and then terminated at its last byte, so a plug-in that writes no terminator
    // yields at most 255 characters.
    char buffer[256] = {};
    dispatch(opcode, index, value, buffer);
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

float PluginHost::getParameter(int index) const {
    const auto lock = callLock();
    const InsideCall inside;
    return mEffect ? mEffect->getParameter(mEffect, index) : 0.0f;
}

void PluginHost::setParameter(int index, float value) const {
    const auto lock = callLock();
    const InsideCall inside;
    if (mEffect) mEffect->setParameter(mEffect, index, value);
}

void PluginHost::start(float sampleRate, int blockSize) {
    // Stored before effOpen, so callbacks during effOpen and the two set calls already answer the
    // new rate and block size.
    mSampleRate = sampleRate;
    mBlockSize = blockSize;
    dispatch(vst::effOpen);
    dispatch(vst::effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(vst::effSetBlockSize, 0, blockSize);
    dispatch(vst::effMainsChanged, 0, 1);
    mStarted = true;
}

void PluginHost::tick() {
    if (!mEffect) return;
    // A host that was never started only gives the editor its idle call.
    if (mStarted) processBlock(64);
    idleEditor();
}

void PluginHost::tickAll() {
    std::vector<PluginHost*> hosts;
    {
        // Copied under the registry mutex and ticked after releasing it: a plug-in calling back
        // during tick() is looked up through hostOf, which takes this same non-recursive mutex.
        std::lock_guard lock(registryMutex());
        for (const auto& [effect, host] : registry())
            hosts.push_back(host);
    }
    for (PluginHost* host : hosts)
        host->tick();
}

bool PluginHost::processBlock(int frames) {
    if (!mEffect || frames <= 0) return false;
    const auto n = static_cast<std::size_t>(frames);
    // Outputs start at 99, outside the range of the sine and cosine inputs, so a plug-in that
    // leaves them untouched never reads as a pass-through.
    std::vector<float> inL(n), inR(n), outL(n, 99.0f), outR(n, 99.0f);
    for (std::size_t i = 0; i < n; ++i) {
        inL[i] = float(std::sin(0.01 * double(i)));
        inR[i] = float(std::cos(0.013 * double(i))) * 0.5f;
    }
    float* inputs[] = {inL.data(), inR.data()};
    float* outputs[] = {outL.data(), outR.data()};
    const auto lock = callLock();
    const InsideCall inside;
    mEffect->processReplacing(mEffect, inputs, outputs, frames);
    // Exact per-sample float equality, so true only when both channels come back unchanged.
    return inL == outL && inR == outR;
}

bool PluginHost::openEditor(void* parent) {
    if (!mEffect || !(mEffect->flags & vst::effFlagsHasEditor)) return false;
    vst::ERect* rect = nullptr;
    // Asked before effEditOpen; the rectangle itself is not used here.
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
    // A zero answer or a null rectangle gives 0; otherwise, for example, left 0 and right 580 give
    // 580.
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
    // Mains off before effClose, through dispatch while mEffect is still set.
    dispatch(vst::effMainsChanged, 0, 0);
    {
        // The lock stays held across effClose and the registry change, so with serialising on, no
        // callback from another thread can run between the two.
        const auto lock = callLock();
        const InsideCall inside;
        effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0);
        // What the host kept for the effect goes at once, as in many hosts.
        std::lock_guard registered(registryMutex());
        registry().erase(effect);
        // From here on hostOf counts callbacks for this address in lateCalls.
        closedRecords().insert(effect);
    }
    mEffect = nullptr;
    mEditorOpen = false;
    mStarted = false;
}

void PluginHost::recordAutomation(int index, float value) {
    {
        std::lock_guard lock(mMutex);
        mAutomations.push_back({index, value, std::this_thread::get_id(), tInsideCall > 0});
    }
    // Notified after the vector's lock is released, so a woken waiter can take the mutex at once.
    mAutomated.notify_all();
}

bool PluginHost::waitForAutomations(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mMutex);
    // The predicate is checked before waiting, so a count already reached returns true at once; on
    // timeout the predicate's last result is returned.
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
