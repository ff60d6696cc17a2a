/*
 * Implements the editor Audio Unit on top of a device library made at construction. Each parameter
 * answers both to its index and to kPublishedParamIDBase plus the index. ParameterIndex folds both
 * ids onto one slot of mValues, which points into mStateBlock.values, so the values hosts set are
 * the ones SaveState encodes. Host writes pass through SetParameter to the library and then to the
 * base's store, while changes from the unit arrive through NotifyParamChangeFromDevice and
 * KeepParamValue. RestoreState and NewFactoryPresetSet replace the block and replay every value
 * through SetParameter.
 */
#include "editor/au/EditorAUVanta.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "device/library/XDeviceLibVanta.h"
#include "device/params/XParamInfoVanta.h"
#include "device/params/au_parameter_table.h"
#include "editor/builds/EditorBuildSettings.h"
#include "platform/au/audio_unit.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"

namespace au = platform::au;
namespace cf = platform::cf;
using platform::operator""_4cc;

EditorAUVanta::EditorAUVanta(au::ComponentInstance inComponentInstance)
    : EditorAUVanta(inComponentInstance,
                    [](EditorAUVanta* owner) { return CurrentEditorBuild().MakeLibrary(owner); }) {}

EditorAUVanta::EditorAUVanta(au::ComponentInstance inComponentInstance, LibraryMaker makeLibrary)
    : AUEffectBase(inComponentInstance, true) {
    clearBuffers();
    // The library is made with this unit as its owner and is initialized before the parameter info
    // is taken from it.
    mDevLib = makeLibrary(this);
    mDevLib->Initialize();
    mViewCommand = 0;
    mParamsChangedFlag = 0;
    mModeWord = 0;
    mParamInfo = mDevLib->GetXParamInfoVanta();
    mAUParamInfoArray = mParamInfo->getParamInfoArray();
    mNumParams = static_cast<std::uint32_t>(mParamInfo->getNumberOfPIParams());
    // Capped because mValues has only s_NumParameters slots and every index check below compares
    // against mNumParams.
    if (mNumParams > s_NumParameters) mNumParams = s_NumParameters;
    std::memset(mHWInsertBlock, 0, sizeof mHWInsertBlock);
    for (std::size_t i = 0; i < mFactoryPresets.size(); ++i) {
        mFactoryPresets[i] = asEZ_preset[i];
        mPresetList[i].presetNumber = static_cast<std::int32_t>(i + 1);
        mPresetList[i].presetName = mFactoryPresets[i].name;
    }
    std::memset(&mStateBlock, 0, sizeof mStateBlock);
    std::strcpy(mStateBlock.name, "default");
    // mValues aliases the block's array, so assigning a whole block later changes what mValues
    // reads without repointing it.
    mValues = mStateBlock.values;
    mLatency = 0.0;
    // The base keeps both id forms so its store, listeners and saved state know them; any other
    // id is answered with its invalid-parameter error.
    for (std::uint32_t i = 0; i < mNumParams; ++i) {
        Globals().declare(i, 0.0f);
        Globals().declare(kPublishedParamIDBase + i, 0.0f);
    }
}

EditorAUVanta::~EditorAUVanta() {
    // Calls arriving while the library goes away find no library.
    std::unique_ptr<XDeviceLibVanta> library = std::move(mDevLib);
    library.reset();
}

void EditorAUVanta::MultitapKernel::Process(const float* inSourceP, float* inDestP,
                                            std::uint32_t inFramesToProcess, std::uint32_t, bool&) {
    for (std::uint32_t i = 0; i < inFramesToProcess; ++i)
        inDestP[i] = inSourceP[i] * 2.0f;
}

void EditorAUVanta::GetUIComponentDescs(au::ComponentDescription* inDescArray) {
    if (!inDescArray) return;
    inDescArray[0] = {au::kTypeView, CurrentEditorBuild().viewSubtype, "Nrvn"_4cc, 0, 0};
}

// With 34 parameters, ids 5 and 65005 both give 5. Id 65034 gives 34 and is refused, and 64999 is
// taken as a plain index and refused.
int EditorAUVanta::ParameterIndex(ParameterId id) const {
    const std::int64_t i =
        id >= kPublishedParamIDBase ? std::int64_t{id} - kPublishedParamIDBase : id;
    return i >= 0 && i < static_cast<std::int64_t>(mNumParams) ? static_cast<int>(i) : -1;
}

float EditorAUVanta::MaxValueOf(int index) const {
    // Gives 0.0 when there is no info table or the index is out of range. This maximum is passed
    // to the library with every scaled read and write.
    return mAUParamInfoArray && index >= 0 && index < static_cast<int>(mNumParams)
               ? mAUParamInfoArray[index].maxValue
               : 0.0f;
}

au::OSStatus EditorAUVanta::GetParameterList(Scope scope, ParameterId* outList,
                                             std::uint32_t& outNumParameters) {
    if (scope != au::kScopeGlobal)
        return AUEffectBase::GetParameterList(scope, outList, outNumParameters);
    // Only published ids are listed, and a null list asks for the count alone.
    outNumParameters = mNumParams;
    if (outList)
        for (std::uint32_t i = 0; i < mNumParams; ++i)
            outList[i] = kPublishedParamIDBase + i;
    return au::noErr;
}

au::OSStatus EditorAUVanta::GetParameterInfo(Scope scope, ParameterId id,
                                             au::ParameterInfo& outInfo) {
    if (scope == au::kScopeGlobal && id >= kPublishedParamIDBase &&
        id < kPublishedParamIDBase + mNumParams) {
        outInfo = mAUParamInfoArray[id - kPublishedParamIDBase];
        return au::noErr;
    }
    return AUEffectBase::GetParameterInfo(scope, id, outInfo);
}

au::OSStatus EditorAUVanta::GetParameter(ParameterId id, Scope scope, Element element,
                                         float& outValue) {
    const int i = ParameterIndex(id);
    if (scope == au::kScopeGlobal && element == 0 && i >= 0) {
        outValue = mValues[i];
        return au::noErr;
    }
    return AUEffectBase::GetParameter(id, scope, element, outValue);
}

au::OSStatus EditorAUVanta::SetParameter(ParameterId id, Scope scope, Element element, float value,
                                         std::uint32_t bufferOffsetInFrames) {
    // A value that is not a number never reaches the library or the unit.
    if (!std::isfinite(value)) {
        platform::trace("ERROR EditorAUVanta::SetParameter   id=%u value is not finite\n", id);
        return au::kAudioUnitErr_InvalidPropertyValue;
    }
    const int i = ParameterIndex(id);
    if (scope == au::kScopeGlobal && element == 0 && i >= 0) {
        // For example, id 65005 set to 3.0 writes mValues[5] = 3.0 and passes index 5, the value
        // 3.0 and parameter 5's maximum to the library.
        mValues[i] = value;
        if (mDevLib) mDevLib->SetParamFromPlugin(i, value, MaxValueOf(i));
    }
    // Every finite value also reaches the base, whether it is ours or not, so its store and
    // listeners see it under the id it came with.
    return AUEffectBase::SetParameter(id, scope, element, value, bufferOffsetInFrames);
}

std::vector<std::string> EditorAUVanta::EffectNames() const {
    // The comparison is exact: only a routing value of exactly 4.0 selects the other list.
    return mParamInfo->GetParameterValueStrings_VantaEffectsList(mValues[1] == 4.0f);
}

au::OSStatus EditorAUVanta::GetParameterValueStrings(Scope scope, ParameterId id,
                                                     std::vector<std::string>* outStrings) {
    if (!outStrings) return au::noErr;
    // This is checked before the scope, and only for the plain ids 2 and 3; the published ids
    // 65002 and 65003 go to the table lookup below.
    if (id == 2 || id == 3) {
        *outStrings = EffectNames();
        return au::noErr;
    }
    if (scope != au::kScopeGlobal)
        return AUEffectBase::GetParameterValueStrings(scope, id, outStrings);
    if (auto strings = mParamInfo->GetParameterValueStrings(id)) *outStrings = std::move(*strings);
    return au::noErr;
}

void EditorAUVanta::NotifyParamChangeFromDevice(int index) {
    // The library is cleared before it stops; nothing reaches it afterwards.
    if (!mDevLib) return;
    if (index >= 0 && index < static_cast<int>(mNumParams)) {
        float v = 0.0f;
        // A failed or non-finite read leaves the stored value and the changed flag as they were.
        if (mDevLib->GetScaledParamValue(index, &v, MaxValueOf(index)) && std::isfinite(v)) {
            mValues[index] = v;
            mParamsChangedFlag = 1;
            // Either way the host hears the new value. The else branch uses the plain id and calls
            // the base directly, so the library is not written back.
            if (CurrentEditorBuild().tellsHostOfUnitChanges)
                TellHostOfUnitChange(index, v);
            else
                AUEffectBase::SetParameter(static_cast<ParameterId>(index), au::kScopeGlobal, 0, v,
                                           0);
        }
    }
    // Runs for any index, even one out of range, so parameter 0 always follows the unit's current
    // combined preset.
    mValues[0] = static_cast<float>(mDevLib->GetPresetIndex_Combined());
}

void EditorAUVanta::KeepParamValue(int index) {
    if (!mDevLib || index < 0 || index >= static_cast<int>(mNumParams)) return;
    float v = 0.0f;
    if (!mDevLib->GetScaledParamValue(index, &v, MaxValueOf(index)) || !std::isfinite(v)) return;
    // The copy only: no listener, no changed flag, and parameter 0 keeps its preset number.
    mValues[index] = v;
    // Both id forms are set in the base's store directly; SetParameter is bypassed, so nothing
    // goes back to the library.
    Globals().set(static_cast<ParameterId>(index), v);
    Globals().set(kPublishedParamIDBase + static_cast<ParameterId>(index), v);
}

void EditorAUVanta::TellHostOfUnitChange(int index, float value) {
    // Through the host's own parameter call, under the id hosts know the parameter by, so every
    // listener hears of it once; the library sees its own value come back and leaves it be.
    {
        // The braces end the echo scope as soon as the host call returns.
        XDeviceLibVanta::EchoScope echo(mDevLib.get());
        au::setParameter(GetComponentInstance(), kPublishedParamIDBase + index, au::kScopeGlobal, 0,
                         value);
    }
    // The plain index keeps its value in the store too, without a second notice.
    Globals().set(static_cast<ParameterId>(index), value);
}

cf::Data EditorAUVanta::EncodedStateBlock() const {
    const auto bytes = EncodeStateBlock(mStateBlock);
    return cf::Data(bytes.begin(), bytes.end());
}

au::OSStatus EditorAUVanta::SaveState(cf::Dictionary* outData) {
    const au::OSStatus status = AUEffectBase::SaveState(outData);
    // When the base fails, neither the block nor the device index is added.
    if (status != au::noErr) return status;
    const EditorBuildSettings& build = CurrentEditorBuild();
    (*outData)[build.DataKey()] = cf::Value(EncodedStateBlock());
    const int index = mDevLib ? mDevLib->GetConnectMIDIDeviceIndex() : -1;
    (*outData)[build.DeviceIndexKey()] = cf::Value(static_cast<std::int32_t>(index));
    platform::trace("EditorAUVanta::SaveState    GetConnectMIDIDeviceIndex= %d \n", index);
    return au::noErr;
}

au::OSStatus EditorAUVanta::RestoreState(const cf::Dictionary& inData) {
    const EditorBuildSettings& build = CurrentEditorBuild();
    // The block is checked before anything changes: exactly 168 bytes, every value a number.
    const cf::Data* bytes = cf::findData(inData, build.DataKey());
    if (!bytes) {
        platform::trace("ERROR EditorAUVanta::RestoreState   no %s\n", build.DataKey().c_str());
        return au::kAudioUnitErr_InvalidPropertyValue;
    }
    const StateBlockRead block = DecodeStateBlock(*bytes);
    if (!block) {
        platform::trace("ERROR EditorAUVanta::RestoreState   block refused: %s\n",
                        block.text.c_str());
        return au::kAudioUnitErr_InvalidPropertyValue;
    }
    // The base's state is restored only after the block has passed, so a refused document changes
    // nothing.
    const au::OSStatus status = AUEffectBase::RestoreState(inData);
    if (status != au::noErr) return status;

    // Cleared first so that a document without the key does not keep the index of an earlier one.
    mSavedDeviceIndex = -1;
    if (const cf::Value* saved = cf::find(inData, build.DeviceIndexKey())) {
        const auto index = saved->int32();
        const int count = mDevLib ? mDevLib->GetDeviceCount() : 0;
        // With two units present, 1 and 2 are kept and 3 is traced and dropped. -1 is dropped
        // without a trace, and a value that is not an int32 is traced.
        if (index && *index >= 1 && *index <= count) {
            mSavedDeviceIndex = *index;
        } else if (!index || *index != -1) {
            platform::trace("EditorAUVanta::RestoreState    saved device index names no unit\n");
        }
    }

    // Copying the block refreshes mValues. The replay is bracketed by the library's program-load
    // start and end.
    mStateBlock = *block;
    if (mDevLib) mDevLib->PIPrgramLoadStart(nullptr);
    ApplyStateBlockValues();
    if (mDevLib) mDevLib->PIPrgramLoadEnd(nullptr);
    return au::noErr;
}

au::OSStatus EditorAUVanta::GetPresets(std::vector<au::Preset>** outData) const {
    if (!outData) return au::noErr;
    *outData = nullptr;
    return au::kAudioUnitErr_InvalidProperty;
}

au::OSStatus EditorAUVanta::NewFactoryPresetSet(const au::Preset& inNewFactoryPreset) {
    const std::int32_t n = inNewFactoryPreset.presetNumber;
    // Only positions 0..9 are accepted, so preset number 10 is refused.
    if (n < 0 || n >= static_cast<std::int32_t>(mFactoryPresets.size()))
        return au::kAudioUnitErr_InvalidPropertyValue;
    // The given name replaces the list entry's name before the record's values are applied.
    mPresetList[n].presetName = inNewFactoryPreset.presetName;
    mStateBlock = mFactoryPresets[n];
    ApplyStateBlockValues();
    return au::noErr;
}

void EditorAUVanta::ApplyStateBlockValues() {
    // Replays the values under plain ids, so each write reaches the library and the base's store.
    for (std::uint32_t i = 0; i < mNumParams; ++i)
        SetParameter(i, au::kScopeGlobal, 0, mValues[i], 0);
}

au::OSStatus EditorAUVanta::ProcessBufferLists(std::uint32_t&, std::span<const float* const>,
                                               std::span<float* const>, std::uint32_t) {
    // Returns without touching the buffers, because no audio passes through.
    return au::noErr;
}
