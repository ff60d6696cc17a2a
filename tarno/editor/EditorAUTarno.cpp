/*
 * Adapts the shared editor Audio Unit to the Tarno unit: it guards the two effect-type selectors,
 * holds the Tarno state block and its factory presets, and answers a few custom properties itself.
 * Every block, restored or from a factory preset, reaches the Audio Unit only through
 * ApplyTarnoBlock, which feeds each value back through SetParameter, so the type check applies
 * there too. RestoreState checks the whole block before changing anything, then restores the base
 * state, copies the block, reconnects a device and applies the values.
 */
#include "tarno/editor/EditorAUTarno.h"

#include <cmath>
#include <cstring>

#include "boundary/EditorAUProperties.h"
#include "editor/builds/EditorBuildSettings.h"
#include "platform/trace/trace.h"
#include "tarno/library/XDeviceLibTarno.h"
#include "tarno/params/XParamInfoTarno.h"
#include "tarno/params/tarno_param_bindings.h"
#include "tarno/tables/tarno_type_maps.h"

namespace au = platform::au;
namespace cf = platform::cf;

namespace {

// A type selector's value names a position of the effect list when it rounds to 0..31.
bool IsEffectTypePosition(float value) {
    // With a 32-entry list kLast is 31, so values in [-0.5, 31.5) pass: 31.4 is accepted, while
    // 31.5, infinity and NaN are not.
    const auto kLast = static_cast<float>(tarno::s_EngMapType.size() - 1);
    return std::isfinite(value) && value >= -0.5f && value < kLast + 0.5f;
}

bool IsTypeSelector(int index) {
    return index == tarno::slot::kType1 || index == tarno::slot::kType2;
}

}  // namespace

EditorAUTarno::EditorAUTarno(au::ComponentInstance inComponentInstance)
    : EditorAUVanta(
          inComponentInstance, [](EditorAUVanta* owner) -> std::unique_ptr<XDeviceLibVanta> {
              return std::make_unique<XDeviceLibTarno>(owner, CurrentEditorBuild().library);
          }) {
    std::strcpy(mTarnoBlock.name, "default");
    // mValues points into mTarnoBlock itself, so whatever is later copied into mTarnoBlock is what
    // ApplyTarnoBlock reads.
    mValues = mTarnoBlock.values;
    mTarnoFactoryPresets = tarno::asEZ_preset;
}

XDeviceLibTarno* EditorAUTarno::GetDevLib() const {
    return static_cast<XDeviceLibTarno*>(mDevLib.get());
}

au::OSStatus EditorAUTarno::SetParameter(ParameterId id, Scope scope, Element element, float value,
                                         std::uint32_t bufferOffsetInFrames) {
    const int i = ParameterIndex(id);
    // Only global scope, element 0, is checked; a refused type-selector value is neither stored
    // nor passed on.
    if (scope == au::kScopeGlobal && element == 0 && IsTypeSelector(i) &&
        !IsEffectTypePosition(value)) {
        platform::trace("ERROR EditorAUTarno::SetParameter   id=%u: no effect type %g \n", id,
                        static_cast<double>(value));
        return au::kAudioUnitErr_InvalidPropertyValue;
    }
    return EditorAUVanta::SetParameter(id, scope, element, value, bufferOffsetInFrames);
}

au::OSStatus EditorAUTarno::GetParameterValueStrings(Scope scope, ParameterId id,
                                                     std::vector<std::string>* outStrings) {
    if (!outStrings) return au::noErr;
    if (scope != au::kScopeGlobal)
        return AUEffectBase::GetParameterValueStrings(scope, id, outStrings);
    // When the parameter info has no strings for id, outStrings is left as it was and success is
    // still returned.
    if (auto strings = mParamInfo->GetParameterValueStrings(id)) *outStrings = std::move(*strings);
    return au::noErr;
}

cf::Data EditorAUTarno::EncodedStateBlock() const {
    const auto bytes = EncodeStateBlockOf(mTarnoBlock);
    return cf::Data(bytes.begin(), bytes.end());
}

au::OSStatus EditorAUTarno::RestoreState(const cf::Dictionary& inData) {
    platform::trace("TarnoEditor::RestoreState   \n");
    const EditorBuildSettings& build = CurrentEditorBuild();
    // The block is checked before anything changes: exactly 96 bytes, every value a number, the
    // effect types positions of the list.
    const cf::Data* bytes = cf::findData(inData, build.DataKey());
    if (!bytes) {
        platform::trace("ERROR EditorAUTarno::RestoreState   no %s\n", build.DataKey().c_str());
        return au::kAudioUnitErr_InvalidPropertyValue;
    }
    const tarno::StateBlockRead block = DecodeStateBlockOf<tarno::s_NumParameters>(*bytes);
    if (!block) {
        platform::trace("ERROR EditorAUTarno::RestoreState   block refused: %s\n",
                        block.text.c_str());
        return au::kAudioUnitErr_InvalidPropertyValue;
    }
    for (int i : {tarno::slot::kType1, tarno::slot::kType2}) {
        if (!IsEffectTypePosition(block->values[i])) {
            platform::trace("ERROR EditorAUTarno::RestoreState   value %d is no effect type\n", i);
            return au::kAudioUnitErr_InvalidPropertyValue;
        }
    }
    // The base restore runs only after every check, and the block is copied only if it succeeds,
    // so a failure leaves mTarnoBlock unchanged.
    const au::OSStatus status = AUEffectBase::RestoreState(inData);
    if (status != au::noErr) return status;
    mTarnoBlock = *block;

    if (const cf::Value* saved = cf::find(inData, build.DeviceIndexKey())) {
        // A saved value that is not a 32-bit integer becomes -1, which ConnectSavedDevice treats
        // as naming no unit.
        const auto index = saved->int32();
        platform::trace("EditorAUVanta::RestoreState    MIDIDeviceIndex value= %d \n",
                        index.value_or(-1));
        platform::trace("EditorAUVanta::RestoreState    GetConnectMIDIDeviceIndex mdi= %d \n",
                        mDevLib ? mDevLib->GetConnectMIDIDeviceIndex() : -1);
        ConnectSavedDevice(index.value_or(-1));
    }
    // The values are applied between the library's program-load start and end calls; without a
    // library they are applied alone.
    if (mDevLib) mDevLib->PIPrgramLoadStart(nullptr);
    ApplyTarnoBlock();
    if (mDevLib) mDevLib->PIPrgramLoadEnd(nullptr);
    return au::noErr;
}

// With three units and none connected, a saved 2 connects unit 2 and a saved 5 connects unit 1.
void EditorAUTarno::ConnectSavedDevice(int savedIndex) {
    if (!mDevLib) return;
    const int count = mDevLib->GetDeviceCount();
    if (count == 0) return;  // nothing to connect: the view tells the user
    // Positions are 1-based: a single unit is connected as position 1 whatever was saved.
    if (count == 1) {
        mDevLib->ConnectMIDIDeviceIndex(1);
        return;
    }
    if (mDevLib->GetConnectMIDIDeviceIndex() != -1) return;  // a unit is connected: kept
    // A position that names no present unit (0, negative, past the count) gives the first.
    mDevLib->ConnectMIDIDeviceIndex(savedIndex >= 1 && savedIndex <= count ? savedIndex : 1);
}

au::OSStatus EditorAUTarno::NewFactoryPresetSet(const au::Preset& inNewFactoryPreset) {
    // Presets are numbered from 0; a number at or past the preset table's size (10) is refused
    // before anything changes.
    const std::int32_t n = inNewFactoryPreset.presetNumber;
    if (n < 0 || n >= static_cast<std::int32_t>(mTarnoFactoryPresets.size()))
        return au::kAudioUnitErr_InvalidPropertyValue;
    // The host's name is stored at the same position of the preset list before the preset's block
    // replaces the current one.
    mPresetList[static_cast<std::size_t>(n)].presetName = inNewFactoryPreset.presetName;
    mTarnoBlock = mTarnoFactoryPresets[static_cast<std::size_t>(n)];
    ApplyTarnoBlock();
    return au::noErr;
}

void EditorAUTarno::ApplyTarnoBlock() {
    // An out-of-range type selector is refused by SetParameter with a trace while the other values
    // still apply; the returned statuses are not checked.
    for (std::uint32_t i = 0; i < mNumParams; ++i)
        SetParameter(i, au::kScopeGlobal, 0, mValues[i], 0);
}

au::OSStatus EditorAUTarno::GetPropertyInfo(PropertyId id, Scope scope, Element element,
                                            std::uint32_t& outDataSize, bool& outWritable) {
    // The hide-control-menu property is described as a writable 32-bit value in every scope and
    // element.
    if (id == kQovProperty_HideControlMenu) {
        outDataSize = sizeof(std::uint32_t);
        outWritable = true;
        return au::noErr;
    }
    return EditorAUVanta::GetPropertyInfo(id, scope, element, outDataSize, outWritable);
}

au::OSStatus EditorAUTarno::GetProperty(PropertyId id, Scope scope, Element element,
                                        void* outData) {
    // No effect-name list in this build.
    if (id == kQovProperty_EffectNames)
        return AUEffectBase::GetProperty(id, scope, element, outData);
    return EditorAUVanta::GetProperty(id, scope, element, outData);
}

au::OSStatus EditorAUTarno::SetProperty(PropertyId id, Scope scope, Element element,
                                        const void* inData, std::uint32_t inDataSize) {
    // The host's request to end GUI mode at its quit is accepted; the unit stays in GUI mode.
    if (scope == au::kScopeGlobal && id == kQovProperty_GUIModeOff) return au::noErr;
    return EditorAUVanta::SetProperty(id, scope, element, inData, inDataSize);
}
