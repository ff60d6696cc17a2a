// The editor Audio Unit: publishes the unit's controls as 34 parameters, owns the device library
// that talks to the unit, serves the custom properties (EditorAUProperties.h) through which the
// view, QV-Edit and the VST wrappers drive the library, names its view and keeps the parameter
// values in the host's document. No audio passes through it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "device/base/DeviceTargets.h"
#include "device/params/au_parameter_table.h"
#include "editor/au/EditorStateBlock.h"
#include "platform/au/au_base.h"

class XDeviceLibVanta;
class XParamInfoVanta;

class EditorAUVanta : public platform::au::AUEffectBase, public device::LibraryOwner {
public:
    using OSStatus = platform::au::OSStatus;
    using Scope = platform::au::Scope;
    using Element = platform::au::Element;
    using ParameterId = platform::au::ParameterId;
    using PropertyId = platform::au::PropertyId;

    explicit EditorAUVanta(platform::au::ComponentInstance inComponentInstance);
    ~EditorAUVanta() override;

    // Writes each input sample times 2.0 to the output; ProcessBufferLists never runs it.
    class MultitapKernel : public platform::au::AUKernelBase {
    public:
        using AUKernelBase::AUKernelBase;
        void Process(const float* inSourceP, float* inDestP, std::uint32_t inFramesToProcess,
                     std::uint32_t inNumChannels, bool& ioSilence) override;
        void Reset() override {}
    };

    // --- the Audio Unit ---
    OSStatus Initialize() override { return platform::au::noErr; }
    OSStatus Reset(Scope, Element) override { return platform::au::noErr; }
    int GetNumCustomUIComponents() override { return 1; }
    void GetUIComponentDescs(platform::au::ComponentDescription* inDescArray) override;

    OSStatus GetParameterList(Scope scope, ParameterId* outList,
                              std::uint32_t& outNumParameters) override;
    OSStatus GetParameterInfo(Scope scope, ParameterId id,
                              platform::au::ParameterInfo& outInfo) override;
    OSStatus GetParameter(ParameterId id, Scope scope, Element element, float& outValue) override;
    OSStatus SetParameter(ParameterId id, Scope scope, Element element, float value,
                          std::uint32_t bufferOffsetInFrames) override;
    OSStatus GetParameterValueStrings(Scope scope, ParameterId id,
                                      std::vector<std::string>* outStrings) override;

    OSStatus SaveState(platform::cf::Dictionary* outData) override;
    OSStatus RestoreState(const platform::cf::Dictionary& inData) override;
    OSStatus GetPresets(std::vector<platform::au::Preset>** outData) const override;
    OSStatus NewFactoryPresetSet(const platform::au::Preset& inNewFactoryPreset) override;
    double GetLatency() override { return 0.0; }

    OSStatus GetPropertyInfo(PropertyId id, Scope scope, Element element,
                             std::uint32_t& outDataSize, bool& outWritable) override;
    OSStatus GetProperty(PropertyId id, Scope scope, Element element, void* outData) override;
    OSStatus SetProperty(PropertyId id, Scope scope, Element element, const void* inData,
                         std::uint32_t inDataSize) override;

    platform::au::AUKernelBase* NewKernel() override { return new MultitapKernel(this); }
    OSStatus ProcessBufferLists(std::uint32_t& ioActionFlags,
                                std::span<const float* const> inBuffers,
                                std::span<float* const> outBuffers,
                                std::uint32_t inFramesToProcess) override;

    // --- the device library's owner ---
    void NotifyParamChangeFromDevice(int index) override;
    void KeepParamValue(int index) override;

    // --- no work in this product ---
    void DoIOLibCommand(std::uint32_t /*word*/) {}
    void SetupHWIO() {}
    void GetTempo() {}
    void clearBuffers() {}

    // The device index found in the last restored document: checked against the units present
    // (-1 when there was none or it named no present unit). Kept for later use; this build does
    // not connect to it.
    int GetSavedDeviceIndex() const { return mSavedDeviceIndex; }
    // The latency the setup drawer wrote through property 12 (hosts are told 0.0).
    double GetKeptLatency() const { return mLatency; }

protected:
    // A build with a library of its own: `makeLibrary` makes it for this Audio Unit (its owner).
    using LibraryMaker = std::unique_ptr<XDeviceLibVanta> (*)(EditorAUVanta* owner);
    EditorAUVanta(platform::au::ComponentInstance inComponentInstance, LibraryMaker makeLibrary);

    // 0..n-1 for ids 0..n-1 and 65000..65000+n-1 (n parameters); -1 otherwise.
    int ParameterIndex(ParameterId id) const;
    float MaxValueOf(int index) const;
    // The effect-type list of processor 1 for the routing in values[1].
    std::vector<std::string> EffectNames() const;
    // Hands every value of the state block to SetParameter, in index order (to the library, the
    // base's store and its listeners).
    void ApplyStateBlockValues();
    // A change from the unit, told to the host's parameter listeners.
    void TellHostOfUnitChange(int index, float value);
    // The state block's bytes as SaveState keeps them under the build's data key.
    virtual platform::cf::Data EncodedStateBlock() const;

    XParamInfoVanta* mParamInfo = nullptr;
    const platform::au::ParameterInfo* mAUParamInfoArray = nullptr;
    std::uint32_t mNumParams = 0;
    float* mValues = nullptr;
    std::unique_ptr<XDeviceLibVanta> mDevLib;
    std::uint32_t mViewCommand = 0;
    std::uint32_t mParamsChangedFlag = 0;
    EditorStateBlock mStateBlock{};
    std::array<EZPresetRecord, 10> mFactoryPresets{};
    std::array<platform::au::Preset, 10> mPresetList;
    float mHWInsertBlock[6] = {};
    std::uint32_t mModeWord = 0;
    double mLatency = 0.0;
    int mSavedDeviceIndex = -1;
};
