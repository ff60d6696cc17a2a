/*
 * Implements the Audio Unit base. AUBase keeps per-scope, per-element parameter stores, answers
 * the standard properties, saves and restores state, tracks the present preset and calls host
 * listeners, while AUEffectBase runs one kernel per channel. Host calls enter through the Dispatch
 * and Do methods, which check arguments and sizes before calling the virtual GetPropertyInfo,
 * GetProperty and SetProperty, so a product that overrides those still gets the same checks.
 * GetPropertyInfo is consulted before every get, so the size it declares is what GetProperty must
 * fill. Parameter and preset changes reach listeners through NotifyParameterListeners and
 * PropertyChanged, which share one snapshot-and-look-up-again loop.
 */
#include "platform/au/au_base.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "platform/cf/byte_order.h"
#include "platform/trace/trace.h"

namespace platform::au {
namespace {

// Properties that hand over or receive an object carry a pointer to it, so their declared size is
// one pointer, 8 bytes on a 64-bit build.
constexpr std::uint32_t kPointerSize = sizeof(void*);
// One saved parameter: a little-endian 32-bit id, then its value as a little-endian float.
constexpr std::size_t kSavedParameterSize = 8;

// Removes the entry with listener id `id`, returning false when no entry has it so that
// RemoveListener can try the next list.
template <class Entry>
bool eraseListener(std::vector<Entry>& entries, ListenerId id) {
    const auto it =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id; });
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
}

// Calls the listeners `wanted` selects. A listener may remove itself or others while being
// called (each is looked up again before its call), and what one throws stops with it.
template <class Entry, class Wanted, class Call>
void callListeners(const std::vector<Entry>& entries, const char* kind, Wanted wanted, Call call) {
    // Ids are collected first so that calls which add or erase entries do not disturb the loop; a
    // listener added during these calls is not called in this round.
    std::vector<ListenerId> ids;
    for (const Entry& entry : entries)
        if (wanted(entry)) ids.push_back(entry.id);
    for (const ListenerId lid : ids) {
        // Each id is found again because an earlier call may have erased entries and shifted the
        // vector; e.g. if listener 1 removes listener 2, listener 2 is skipped.
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [&](const Entry& e) { return e.id == lid; });
        if (it == entries.end()) continue;
        // The std::function is copied so the call stays valid even if the listener erases its own
        // entry while it runs.
        const auto listener = it->listener;
        // An exception from one listener is traced and swallowed, so the remaining listeners are
        // still called.
        try {
            call(listener);
        } catch (const std::exception& e) {
            platform::trace("ERROR %s listener: %s\n", kind, e.what());
        } catch (...) {
            platform::trace("ERROR %s listener threw\n", kind);
        }
    }
}

}  // namespace

// `value` may be null to ask only whether `id` is declared.
bool ParameterStore::get(ParameterId id, ParameterValue* value) const {
    const auto it = mValues.find(id);
    if (it == mValues.end()) return false;
    if (value) *value = it->second;
    return true;
}

// Only a declared id is overwritten; an undeclared id leaves the map unchanged instead of being
// added to it.
bool ParameterStore::set(ParameterId id, ParameterValue value) {
    const auto it = mValues.find(id);
    if (it == mValues.end()) return false;
    it->second = value;
    return true;
}

// Ids come out in ascending order because the map is ordered, which fixes the order of parameter
// lists and of saved state.
std::vector<ParameterId> ParameterStore::ids() const {
    std::vector<ParameterId> out;
    out.reserve(mValues.size());
    for (const auto& [id, value] : mValues)
        out.push_back(id);
    return out;
}

AUBase::AUBase(ComponentInstance instance) : ComponentBase(instance) {
    // A negative preset number marks a user preset, as SetProperty treats it, so the unit starts
    // with no factory preset chosen.
    mCurrentPreset.presetNumber = -1;
    mCurrentPreset.presetName = "Untitled";
}

AUBase::~AUBase() = default;

// Unlike Globals, which creates the global store on first use, this only looks up, giving null for
// a scope and element with no store.
ParameterStore* AUBase::Store(Scope scope, Element element) {
    const auto it = mStores.find({scope, element});
    return it == mStores.end() ? nullptr : &it->second;
}

OSStatus AUBase::GetPropertyInfo(PropertyId id, Scope scope, Element element,
                                 std::uint32_t& outDataSize, bool& outWritable) {
    // Cleared first so every return path, including the errors, leaves it defined; only classInfo
    // and presentPreset report writable.
    outWritable = false;
    switch (id) {
        case property::classInfo:
            if (scope != kScopeGlobal) return errInvalidScope;
            outDataSize = kPointerSize;
            outWritable = true;
            return noErr;
        case property::parameterList: {
            std::uint32_t count = 0;
            // A count-only call: e.g. 3 global parameters give 3 * sizeof(ParameterId) bytes.
            const OSStatus s = GetParameterList(scope, nullptr, count);
            if (s != noErr) return s;
            outDataSize = count * sizeof(ParameterId);
            return noErr;
        }
        case property::parameterInfo:
            outDataSize = sizeof(ParameterInfo);
            return noErr;
        case property::latency:
            if (scope != kScopeGlobal) return errInvalidScope;
            outDataSize = sizeof(double);
            return noErr;
        case property::parameterValueStrings: {
            // Asked with null strings, so the override only says whether the parameter has a list;
            // the base answers InvalidProperty, which makes the property absent.
            const OSStatus s = GetParameterValueStrings(scope, element, nullptr);
            if (s != noErr) return s;
            outDataSize = kPointerSize;
            return noErr;
        }
        case property::viewList: {
            if (scope != kScopeGlobal) return errInvalidScope;
            const int count = GetNumCustomUIComponents();
            // With no custom views the property does not exist, rather than existing but being
            // empty.
            if (count <= 0) return kAudioUnitErr_InvalidProperty;
            outDataSize = static_cast<std::uint32_t>(count) * sizeof(ComponentDescription);
            return noErr;
        }
        case property::factoryPresets: {
            if (scope != kScopeGlobal) return errInvalidScope;
            // The same null query as for value strings: the base has no factory presets, so this
            // property is absent until a product overrides GetPresets.
            const OSStatus s = GetPresets(nullptr);
            if (s != noErr) return s;
            outDataSize = kPointerSize;
            return noErr;
        }
        case property::presentPreset:
            if (scope != kScopeGlobal) return errInvalidScope;
            outDataSize = kPointerSize;
            outWritable = true;
            return noErr;
        default:
            return kAudioUnitErr_InvalidProperty;
    }
}

OSStatus AUBase::GetProperty(PropertyId id, Scope scope, Element element, void* outData) {
    switch (id) {
        case property::classInfo: {
            // The data holds a pointer to the caller's dictionary, which SaveState fills in place.
            auto* dict = *static_cast<cf::Dictionary* const*>(outData);
            if (!dict) return errInvalidArgument;
            return SaveState(dict);
        }
        case property::parameterList: {
            std::uint32_t count = 0;
            // DispatchGetProperty has already checked the buffer against the byte count that
            // GetPropertyInfo gave.
            return GetParameterList(scope, static_cast<ParameterId*>(outData), count);
        }
        case property::parameterInfo:
            // For this property, `element` carries the parameter id.
            return GetParameterInfo(scope, element, *static_cast<ParameterInfo*>(outData));
        case property::latency: {
            const double latency = GetLatency();
            std::memcpy(outData, &latency, sizeof latency);
            return noErr;
        }
        case property::parameterValueStrings: {
            // Held in a unique_ptr so that an error or an empty result frees the list; only a
            // non-empty list is released to the caller, who then owns it.
            auto strings = std::make_unique<std::vector<std::string>>();
            const OSStatus s = GetParameterValueStrings(scope, element, strings.get());
            if (s != noErr) return s;
            // A parameter without a list has no value strings to hand out.
            if (strings->empty()) return kAudioUnitErr_InvalidProperty;
            *static_cast<std::vector<std::string>**>(outData) = strings.release();
            return noErr;
        }
        case property::viewList:
            // The buffer was sized through GetPropertyInfo from GetNumCustomUIComponents, and that
            // many descriptions are written here.
            GetUIComponentDescs(static_cast<ComponentDescription*>(outData));
            return noErr;
        case property::factoryPresets:
            // The override writes the new list's pointer into the caller's slot.
            return GetPresets(static_cast<std::vector<Preset>**>(outData));
        case property::presentPreset: {
            auto* preset = *static_cast<Preset* const*>(outData);
            if (!preset) return errInvalidArgument;
            *preset = mCurrentPreset;
            return noErr;
        }
        default:
            return kAudioUnitErr_InvalidProperty;
    }
}

OSStatus AUBase::SetProperty(PropertyId id, Scope scope, Element /*element*/, const void* inData,
                             std::uint32_t inDataSize) {
    switch (id) {
        case property::classInfo: {
            if (scope != kScopeGlobal) return errInvalidScope;
            // The data must hold at least one pointer before it is dereferenced.
            if (inDataSize < kPointerSize) return kAudioUnitErr_InvalidPropertyValue;
            const auto* dict = *static_cast<const cf::Dictionary* const*>(inData);
            if (!dict) return kAudioUnitErr_InvalidPropertyValue;
            const OSStatus s = RestoreState(*dict);
            // Listeners hear of the preset after each successful restore, because a saved name
            // replaces the present preset.
            if (s == noErr) PropertyChanged(property::presentPreset, kScopeGlobal, 0);
            return s;
        }
        case property::presentPreset: {
            if (scope != kScopeGlobal) return errInvalidScope;
            if (inDataSize < kPointerSize) return kAudioUnitErr_InvalidPropertyValue;
            const auto* preset = *static_cast<const Preset* const*>(inData);
            if (!preset) return kAudioUnitErr_InvalidPropertyValue;
            // A factory preset must be accepted by NewFactoryPresetSet before it becomes current.
            // The base refuses every one, so only negative-numbered user presets are stored unless
            // a product overrides that method.
            if (preset->presetNumber >= 0) {
                const OSStatus s = NewFactoryPresetSet(*preset);
                if (s != noErr) return s;
            }
            mCurrentPreset = *preset;
            PropertyChanged(property::presentPreset, kScopeGlobal, 0);
            return noErr;
        }
        default: {
            std::uint32_t size = 0;
            bool writable = false;
            // Separates a known read-only property, e.g. latency, from one this unit does not
            // have. A property reported writable but not handled here also ends as
            // InvalidProperty.
            if (GetPropertyInfo(id, scope, 0, size, writable) == noErr && !writable)
                return errPropertyNotWritable;
            return kAudioUnitErr_InvalidProperty;
        }
    }
}

OSStatus AUBase::GetParameterList(Scope scope, ParameterId* outList,
                                  std::uint32_t& outNumParameters) {
    // Parameter lists come from element 0 of the scope; a scope without a store has zero
    // parameters, which is not an error.
    ParameterStore* store = Store(scope, 0);
    if (!store) {
        outNumParameters = 0;
        return noErr;
    }
    const auto ids = store->ids();
    outNumParameters = static_cast<std::uint32_t>(ids.size());
    // A null `outList` only counts; otherwise the caller's buffer must hold all the ids.
    if (outList) std::copy(ids.begin(), ids.end(), outList);
    return noErr;
}

OSStatus AUBase::GetParameterInfo(Scope /*scope*/, ParameterId /*id*/, ParameterInfo& /*info*/) {
    // The base describes no parameter; a product overrides this to supply info.
    return errInvalidParameter;
}

OSStatus AUBase::GetParameter(ParameterId id, Scope scope, Element element,
                              ParameterValue& outValue) {
    const ParameterStore* store = Store(scope, element);
    // Fails both for a scope and element with no store and for an undeclared id.
    if (!store || !store->get(id, &outValue)) return errInvalidParameter;
    return noErr;
}

OSStatus AUBase::SetParameter(ParameterId id, Scope scope, Element element, ParameterValue value,
                              std::uint32_t /*bufferOffsetInFrames*/) {
    // NaN and infinities are refused before the store is touched, so stores hold only finite
    // values.
    if (!std::isfinite(value)) return kAudioUnitErr_InvalidPropertyValue;
    ParameterStore* store = Store(scope, element);
    if (!store || !store->set(id, value)) return errInvalidParameter;
    // Listeners hear only accepted values, and only after the store has changed.
    NotifyParameterListeners(id, scope, element, value);
    return noErr;
}

OSStatus AUBase::GetParameterValueStrings(Scope, ParameterId, std::vector<std::string>*) {
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::SaveState(cf::Dictionary* outData) {
    if (!outData) return errInvalidArgument;
    const ComponentDescription d = GetComponentDescription();
    cf::Dictionary& dict = *outData;
    // Version 0 is the only one RestoreState accepts.
    dict["version"] = cf::Value(std::int64_t{0});
    // The component codes let RestoreState refuse state that was saved by a different unit.
    dict["type"] = cf::Value(static_cast<std::int64_t>(d.componentType));
    dict["subtype"] = cf::Value(static_cast<std::int64_t>(d.componentSubType));
    dict["manufacturer"] = cf::Value(static_cast<std::int64_t>(d.componentManufacturer));
    dict["name"] = cf::Value(mCurrentPreset.presetName);
    // Stays empty when there are no global parameters; the "data" key is written in either case.
    cf::Data data;
    if (const ParameterStore* store = Store(kScopeGlobal, 0)) {
        const auto ids = store->ids();
        // Eight bytes per parameter: e.g. 3 ids give 24 bytes, with the ids at offsets 0, 8 and 16
        // and their floats at 4, 12 and 20.
        data.resize(ids.size() * kSavedParameterSize);
        std::uint8_t* out = data.data();
        for (const ParameterId id : ids) {
            ParameterValue v = 0;
            // The id came from the store's own list, so this lookup finds it.
            store->get(id, &v);
            cf::storeLittleEndian32(out, id);
            cf::storeLittleEndianFloat(out + 4, v);
            out += kSavedParameterSize;
        }
    }
    dict["data"] = cf::Value(std::move(data));
    return noErr;
}

OSStatus AUBase::RestoreState(const cf::Dictionary& inData) {
    // Everything is checked before anything changes.
    const auto version = cf::findInt32(inData, "version");
    // A missing version is accepted; any present value other than 0 is refused.
    if (version && *version != 0) return kAudioUnitErr_InvalidPropertyValue;
    const ComponentDescription d = GetComponentDescription();
    const std::pair<const char*, std::uint32_t> codes[] = {
        {"type", d.componentType},
        {"subtype", d.componentSubType},
        {"manufacturer", d.componentManufacturer}};
    // Each code may be absent, but if present it must be an integer equal to this unit's code.
    for (const auto& [key, expected] : codes) {
        const cf::Value* v = cf::find(inData, key);
        if (!v) continue;
        const auto* n = v->integer();
        // The range checks catch values whose 32-bit cast matches but which lie outside 0 to
        // 0xFFFFFFFF; e.g. -1 casts to 0xFFFFFFFF.
        if (!n || static_cast<std::uint32_t>(*n) != expected || *n < 0 || *n > 0xFFFFFFFFll)
            return kAudioUnitErr_InvalidPropertyValue;
    }
    const cf::Value* dataValue = cf::find(inData, "data");
    const cf::Data* data = dataValue ? dataValue->data() : nullptr;
    // A data value that is not binary, or whose length is not a multiple of 8 (e.g. 20 bytes),
    // refuses the whole state.
    if (dataValue && (!data || data->size() % kSavedParameterSize != 0))
        return kAudioUnitErr_InvalidPropertyValue;
    const cf::Value* nameValue = cf::find(inData, "name");
    // The name's type is checked here, before any parameter is set, so a bad name changes nothing.
    if (nameValue && !nameValue->string()) return kAudioUnitErr_InvalidPropertyValue;

    if (data) {
        ParameterStore& store = Globals();
        // Stops at the last whole record; the size was already checked to be a multiple of 8.
        for (std::size_t i = 0; i + kSavedParameterSize <= data->size(); i += kSavedParameterSize) {
            const ParameterId id = cf::loadLittleEndian32(data->data() + i);
            const ParameterValue v = cf::loadLittleEndianFloat(data->data() + i + 4);
            // Values go straight into the store, so a restore does not notify parameter listeners.
            if (std::isfinite(v)) store.set(id, v);  // undeclared ids are skipped
        }
    }
    if (nameValue) {
        // A restored name makes the present preset a user preset.
        mCurrentPreset.presetNumber = -1;
        mCurrentPreset.presetName = *nameValue->string();
    }
    return noErr;
}

OSStatus AUBase::GetPresets(std::vector<Preset>** outData) const {
    // The slot is cleared first, so the caller never sees a stale pointer after the error.
    if (outData) *outData = nullptr;
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::NewFactoryPresetSet(const Preset& /*inNewFactoryPreset*/) {
    // The base accepts no factory preset, so setting one with a number of 0 or more fails.
    return kAudioUnitErr_InvalidPropertyValue;
}

OSStatus AUBase::Render(std::uint32_t&, std::span<const float* const>, std::span<float* const>,
                        std::uint32_t) {
    // The base leaves the outputs untouched; AUEffectBase overrides this.
    return noErr;
}

void AUBase::PropertyChanged(PropertyId id, Scope scope, Element element) {
    // Only listeners registered for this property id are called.
    callListeners(
        mPropertyListeners, "property", [&](const auto& entry) { return entry.property == id; },
        [&](const PropertyListener& listener) {
            listener(GetComponentInstance(), id, scope, element);
        });
}

void AUBase::NotifyParameterListeners(ParameterId id, Scope scope, Element element,
                                      ParameterValue value) {
    // Every parameter listener is called, whichever parameter changed.
    callListeners(
        mParameterListeners, "parameter", [](const auto&) { return true; },
        [&](const ParameterListener& listener) {
            listener(GetComponentInstance(), id, scope, element, value);
        });
}

OSStatus AUBase::DoInitialize() {
    // Repeat calls do nothing once the unit is initialized; a failed Initialize leaves the flag
    // clear, so a later call tries again.
    if (mInitialized) return noErr;
    const OSStatus s = Initialize();
    if (s == noErr) mInitialized = true;
    return s;
}

void AUBase::DoUninitialize() {
    // Cleanup runs only after a successful initialize, and only once per initialize.
    if (!mInitialized) return;
    Cleanup();
    mInitialized = false;
}

OSStatus AUBase::DispatchGetPropertyInfo(PropertyId id, Scope scope, Element element,
                                         std::uint32_t* outDataSize, bool* outWritable) {
    std::uint32_t size = 0;
    bool writable = false;
    // Both outputs are optional and are written only on success.
    const OSStatus s = GetPropertyInfo(id, scope, element, size, writable);
    if (s != noErr) return s;
    if (outDataSize) *outDataSize = size;
    if (outWritable) *outWritable = writable;
    return noErr;
}

OSStatus AUBase::DispatchGetProperty(PropertyId id, Scope scope, Element element, void* outData,
                                     std::uint32_t* ioDataSize) {
    // The size is both input (the buffer's capacity) and output, so it is required.
    if (!ioDataSize) return errInvalidArgument;
    std::uint32_t size = 0;
    bool writable = false;
    OSStatus s = GetPropertyInfo(id, scope, element, size, writable);
    if (s != noErr) return s;
    // A null buffer asks only for the size.
    if (!outData) {
        *ioDataSize = size;
        return noErr;
    }
    // A buffer smaller than the property is refused rather than overrun.
    if (*ioDataSize < size) return kAudioUnitErr_InvalidPropertyValue;
    s = GetProperty(id, scope, element, outData);
    // Reports the declared size, not the caller's capacity.
    if (s == noErr) *ioDataSize = size;
    return s;
}

OSStatus AUBase::DispatchSetProperty(PropertyId id, Scope scope, Element element,
                                     const void* inData, std::uint32_t inDataSize) {
    // Data is needed for any set, since both handled properties dereference it.
    if (!inData) return errInvalidArgument;
    return SetProperty(id, scope, element, inData, inDataSize);
}

ListenerId AUBase::AddPropertyListener(PropertyId id, PropertyListener listener) {
    // An empty function is refused with 0, the id that never names a listener.
    if (!listener) return 0;
    // One counter serves both lists, so an id names at most one listener across them.
    const ListenerId lid = mNextListenerId++;
    mPropertyListeners.push_back({lid, id, std::move(listener)});
    return lid;
}

ListenerId AUBase::AddParameterListener(ParameterListener listener) {
    if (!listener) return 0;
    const ListenerId lid = mNextListenerId++;
    mParameterListeners.push_back({lid, std::move(listener)});
    return lid;
}

bool AUBase::RemoveListener(ListenerId id) {
    // Tries the property list first, and the parameter list only when no property entry matches.
    return eraseListener(mPropertyListeners, id) || eraseListener(mParameterListeners, id);
}

AUEffectBase::AUEffectBase(ComponentInstance instance, bool inProcessesInPlace)
    : AUBase(instance), mProcessesInPlace(inProcessesInPlace) {}

AUEffectBase::~AUEffectBase() = default;

OSStatus AUEffectBase::ProcessBufferLists(std::uint32_t& /*ioActionFlags*/,
                                          std::span<const float* const> inBuffers,
                                          std::span<float* const> outBuffers,
                                          std::uint32_t inFramesToProcess) {
    // Channels beyond the shorter span are left untouched.
    const std::size_t channels = std::min(inBuffers.size(), outBuffers.size());
    // Kernels are created lazily as channels appear, and they are kept. A null from NewKernel
    // stops creation, so later channels have no kernel.
    while (mKernelList.size() < channels) {
        AUKernelBase* kernel = NewKernel();
        if (!kernel) break;
        mKernelList.emplace_back(kernel);
    }
    for (std::size_t c = 0; c < channels; ++c) {
        // Each kernel sees one channel, so it is called with a channel count of 1.
        if (c < mKernelList.size()) {
            bool silence = false;
            mKernelList[c]->Process(inBuffers[c], outBuffers[c], inFramesToProcess, 1, silence);
        } else if (inBuffers[c] != outBuffers[c]) {
            std::copy(inBuffers[c], inBuffers[c] + inFramesToProcess, outBuffers[c]);
        }
    }
    return noErr;
}

OSStatus AUEffectBase::Render(std::uint32_t& ioActionFlags, std::span<const float* const> inputs,
                              std::span<float* const> outputs, std::uint32_t frames) {
    return ProcessBufferLists(ioActionFlags, inputs, outputs, frames);
}

OSStatus AUEffectBase::Reset(Scope, Element) {
    // Resets only the kernels created so far; scope and element are not used.
    for (auto& kernel : mKernelList)
        kernel->Reset();
    return noErr;
}

}  // namespace platform::au
