// The base classes of an Audio Unit: `AUBase` (parameter store, standard properties, listeners,
// saved state, presets, the view list) and `AUEffectBase` with `AUKernelBase` (an effect that
// processes each channel with a kernel). A product's Audio Unit derives from `AUEffectBase` and
// overrides what it changes; hosts reach it through the functions of audio_unit.h.
//
// Standard properties served here (ids in types.h, namespace property):
//   classInfo (0)       get: fills the caller's cf::Dictionary (data = cf::Dictionary*);
//                       set: restores from the caller's dictionary (data = const cf::Dictionary*)
//   parameterList (3)   ParameterId[count] of the scope
//   parameterInfo (4)   ParameterInfo of parameter `element` (data = a caller's ParameterInfo)
//   latency (12)        double, seconds (read-only here)
//   parameterValueStrings (16)  new std::vector<std::string>* for parameter `element`, owned by
//                       the caller
//   viewList (18)       ComponentDescription[GetNumCustomUIComponents()]
//   factoryPresets (24) new std::vector<Preset>*, owned by the caller
//   presentPreset (36)  get: fills the caller's Preset; set: a factory preset number (>= 0) is
//                       loaded through NewFactoryPresetSet, a negative number names a user preset
//
// Saved state keys of the base: "version" (0), "type", "subtype", "manufacturer" (integers),
// "name" (the present preset's name) and "data" (the declared global parameters as little-endian
// pairs of a 32-bit id and a 32-bit float).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/au/component.h"
#include "platform/au/types.h"
#include "platform/cf/value.h"

namespace platform::au {

using ListenerId = std::uint64_t;  // 0 is never a listener
using PropertyListener = std::function<void(ComponentInstance, PropertyId, Scope, Element)>;
using ParameterListener =
    std::function<void(ComponentInstance, ParameterId, Scope, Element, ParameterValue)>;

// The declared parameters of one scope and element, with their current values.
class ParameterStore {
public:
    void declare(ParameterId id, ParameterValue value) { mValues[id] = value; }
    bool has(ParameterId id) const { return mValues.count(id) != 0; }
    bool get(ParameterId id, ParameterValue* value) const;
    bool set(ParameterId id, ParameterValue value);  // false when the id is not declared
    std::vector<ParameterId> ids() const;
    std::size_t size() const { return mValues.size(); }

private:
    std::map<ParameterId, ParameterValue> mValues;
};

class AUBase : public ComponentBase {
public:
    explicit AUBase(ComponentInstance instance);
    ~AUBase() override;

    ComponentKind kind() const final { return ComponentKind::audioUnit; }

    // --- what a product overrides ---
    virtual OSStatus Initialize() { return noErr; }
    virtual void Cleanup() {}
    virtual OSStatus Reset(Scope /*scope*/, Element /*element*/) { return noErr; }

    virtual OSStatus GetPropertyInfo(PropertyId id, Scope scope, Element element,
                                     std::uint32_t& outDataSize, bool& outWritable);
    // `outData` holds at least the size GetPropertyInfo declared.
    virtual OSStatus GetProperty(PropertyId id, Scope scope, Element element, void* outData);
    virtual OSStatus SetProperty(PropertyId id, Scope scope, Element element, const void* inData,
                                 std::uint32_t inDataSize);

    // `outList` may be null (count only).
    virtual OSStatus GetParameterList(Scope scope, ParameterId* outList,
                                      std::uint32_t& outNumParameters);
    virtual OSStatus GetParameterInfo(Scope scope, ParameterId id, ParameterInfo& outInfo);
    virtual OSStatus GetParameter(ParameterId id, Scope scope, Element element,
                                  ParameterValue& outValue);
    virtual OSStatus SetParameter(ParameterId id, Scope scope, Element element,
                                  ParameterValue value, std::uint32_t bufferOffsetInFrames);
    // `outStrings` null: answers whether the parameter has value strings.
    virtual OSStatus GetParameterValueStrings(Scope scope, ParameterId id,
                                              std::vector<std::string>* outStrings);

    virtual OSStatus SaveState(cf::Dictionary* outData);
    virtual OSStatus RestoreState(const cf::Dictionary& inData);

    // `outData` null: answers whether there are factory presets; otherwise sets *outData to a new
    // list owned by the caller (null on an error).
    virtual OSStatus GetPresets(std::vector<Preset>** outData) const;
    virtual OSStatus NewFactoryPresetSet(const Preset& inNewFactoryPreset);

    virtual double GetLatency() { return 0.0; }
    virtual int GetNumCustomUIComponents() { return 0; }
    virtual void GetUIComponentDescs(ComponentDescription* /*inDescArray*/) {}

    // The audio path: the effect base processes the buffers; sizes are checked before this runs.
    virtual OSStatus Render(std::uint32_t& ioActionFlags, std::span<const float* const> inputs,
                            std::span<float* const> outputs, std::uint32_t frames);

    // --- for the product ---
    ParameterStore& Globals() { return mStores[{kScopeGlobal, 0}]; }
    ParameterStore* Store(Scope scope, Element element);
    bool IsInitialized() const { return mInitialized; }
    const Preset& GetCurrentPreset() const { return mCurrentPreset; }
    void SetAFactoryPresetAsCurrent(const Preset& preset) { mCurrentPreset = preset; }
    // Tells the host's property listeners that a property changed.
    void PropertyChanged(PropertyId id, Scope scope, Element element);

    // --- host side (called through audio_unit.h) ---
    OSStatus DoInitialize();
    void DoUninitialize();
    OSStatus DispatchGetPropertyInfo(PropertyId id, Scope scope, Element element,
                                     std::uint32_t* outDataSize, bool* outWritable);
    OSStatus DispatchGetProperty(PropertyId id, Scope scope, Element element, void* outData,
                                 std::uint32_t* ioDataSize);
    OSStatus DispatchSetProperty(PropertyId id, Scope scope, Element element, const void* inData,
                                 std::uint32_t inDataSize);
    ListenerId AddPropertyListener(PropertyId id, PropertyListener listener);
    ListenerId AddParameterListener(ParameterListener listener);
    bool RemoveListener(ListenerId id);

protected:
    // Tells the host's parameter listeners that parameter `id` took `value` (the base's
    // SetParameter does this for every accepted value).
    void NotifyParameterListeners(ParameterId id, Scope scope, Element element,
                                  ParameterValue value);

private:
    std::map<std::pair<Scope, Element>, ParameterStore> mStores;
    bool mInitialized = false;
    Preset mCurrentPreset;

    struct PropertyListenerEntry {
        ListenerId id;
        PropertyId property;
        PropertyListener listener;
    };
    struct ParameterListenerEntry {
        ListenerId id;
        ParameterListener listener;
    };
    std::vector<PropertyListenerEntry> mPropertyListeners;
    std::vector<ParameterListenerEntry> mParameterListeners;
    ListenerId mNextListenerId = 1;
};

class AUEffectBase;

// Processes one channel of an effect.
class AUKernelBase {
public:
    explicit AUKernelBase(AUEffectBase* inAudioUnit) : mAudioUnit(inAudioUnit) {}
    virtual ~AUKernelBase() = default;
    virtual void Process(const float* inSourceP, float* inDestP, std::uint32_t inFramesToProcess,
                         std::uint32_t inNumChannels, bool& ioSilence) = 0;
    virtual void Reset() {}

protected:
    AUEffectBase* mAudioUnit;
};

class AUEffectBase : public AUBase {
public:
    explicit AUEffectBase(ComponentInstance instance, bool inProcessesInPlace = true);
    ~AUEffectBase() override;

    // One kernel per channel; null means "no kernels" (the buffers pass through).
    virtual AUKernelBase* NewKernel() { return nullptr; }
    virtual OSStatus ProcessBufferLists(std::uint32_t& ioActionFlags,
                                        std::span<const float* const> inBuffers,
                                        std::span<float* const> outBuffers,
                                        std::uint32_t inFramesToProcess);
    OSStatus Render(std::uint32_t& ioActionFlags, std::span<const float* const> inputs,
                    std::span<float* const> outputs, std::uint32_t frames) override;
    OSStatus Reset(Scope scope, Element element) override;

    bool ProcessesInPlace() const { return mProcessesInPlace; }

private:
    bool mProcessesInPlace;
    std::vector<std::unique_ptr<AUKernelBase>> mKernelList;
};

}  // namespace platform::au
