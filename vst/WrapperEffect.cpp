#include "vst/WrapperEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "boundary/EditorAUProperties.h"
#include "boundary/published_parameters.h"
#include "platform/trace/trace.h"
#include "vst/StringConvert.h"
#include "vst/WrapperEditor.h"

namespace au = platform::au;
namespace vst = platform::vst;

namespace {

// The host's "wheel" vendor call: 'stCA', 'Whee'.
constexpr vst::VstInt32 kVendorWheelA = vst::CCONST('s', 't', 'C', 'A');
constexpr vst::VstIntPtr kVendorWheelB = vst::CCONST('W', 'h', 'e', 'e');

// The longest text the displays take from the Audio Unit.
constexpr std::size_t kDisplayTextSize = 40;

// The largest tempo value a read-back gives: the float just below the tap value 1.0.
const float kLastTempoValue = std::nextafter(1.0f, 0.0f);

}  // namespace

WrapperEffect::WrapperEffect(vst::audioMasterCallback audioMaster, const WrapperSettings& settings)
    : AudioEffectX(audioMaster, kNumWrapperPrograms, static_cast<VstInt32>(settings.params.size())),
      mSettings(settings),
      mValues(settings.params.size(), 0.0f) {
    setUniqueID(settings.uniqueID);
    for (int i = 0; i < kNumWrapperPrograms; ++i)
        mPrograms.push_back(std::make_unique<WrapperProgram>(numParams));
    fillProgramsFromFactory();
    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing();
    resume();
    GetListOfAudioUnits();
    FindEditorAU(settings.editorSubType, settings.editorManufacturer);
    SetupTarnoAU();
    chooseUnit();
    // Program 0 becomes current here, but is not pushed: inserting the plug-in must not overwrite
    // what the unit holds. Its values are the plug-in's until the unit's own arrive.
    curProgram = 0;
    mPrograms[0]->getAllParams(mValues.data());
    for (VstInt32 i = 0; i < numParams; ++i)
        publishParameter(i, mValues[std::size_t(i)]);
    setPollRunning(true);
}

WrapperEffect::~WrapperEffect() {
    // The editor's window goes while everything it draws from is still here.
    if (editor) editor->close();
    mPollTimer.reset();
}

void WrapperEffect::installEditor(WrapperEditor* newEditor) {
    mEditor = newEditor;
    setEditor(newEditor);
}

void WrapperEffect::setPollRunning(bool running) {
    if (!running) {
        mPollTimer.reset();
        return;
    }
    if (!mPollTimer.active())
        mPollTimer = platform::runloop::Timer(platform::runloop::Duration::zero(), kPollInterval,
                                              [this] { IdleDevLib(); });
}

// --- audio ---

void WrapperEffect::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    const std::size_t bytes = sizeof(float) * static_cast<std::size_t>(sampleFrames);
    // Hosts often process in place: the same buffer in and out needs no copy.
    for (int channel = 0; channel < 2; ++channel)
        if (outputs[channel] != inputs[channel])
            std::memmove(outputs[channel], inputs[channel], bytes);
}

void WrapperEffect::process(float** inputs, float** outputs, VstInt32 sampleFrames) {
    for (VstInt32 i = 0; i < sampleFrames; ++i) {
        outputs[0][i] += inputs[0][i];
        outputs[1][i] += inputs[1][i];
    }
}

vst::VstIntPtr WrapperEffect::vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* ptrArg,
                                             float floatArg) {
    if (mEditor && lArg == kVendorWheelA && lArg2 == kVendorWheelB)
        return mEditor->onWheel(floatArg) ? 1 : 0;
    return AudioEffectX::vendorSpecific(lArg, lArg2, ptrArg, floatArg);
}

bool WrapperEffect::getEffectName(char* name) {
    vst::copyHostText(name, mSettings.effectName, vst::kVstMaxEffectNameLen);
    return true;
}

bool WrapperEffect::getVendorString(char* text) {
    vst::copyHostText(text, mSettings.vendorString, vst::kVstMaxVendorStrLen);
    return true;
}

bool WrapperEffect::getProductString(char* text) {
    vst::copyHostText(text, mSettings.productString, vst::kVstMaxProductStrLen);
    return true;
}

// --- the Audio Unit ---

void WrapperEffect::GetListOfAudioUnits() {
    if (!mComponentList.empty()) return;
    // The list is sized by what the enumeration finds: effects first, then music effects.
    for (const std::uint32_t type : {au::kTypeEffect, au::kTypeMusicEffect}) {
        const au::ComponentDescription pattern{type, 0, 0, 0, 0};
        for (const au::Component c : au::findComponents(pattern)) {
            au::ComponentDescription d;
            if (au::getComponentInfo(c, &d, nullptr, nullptr) == au::noErr)
                mComponentList.push_back(d);
        }
    }
}

void WrapperEffect::FindEditorAU(std::uint32_t subType, std::uint32_t manufacturer) {
    mEditorIndex = -1;
    for (std::size_t i = 0; i < mComponentList.size(); ++i) {
        if (mComponentList[i].componentSubType == subType &&
            mComponentList[i].componentManufacturer == manufacturer) {
            mEditorIndex = static_cast<int>(i);
            return;
        }
    }
}

void WrapperEffect::SetupTarnoAU() {
    if (mEditorIndex < 0) return;
    const au::Component c =
        au::findNextComponent({}, mComponentList[static_cast<std::size_t>(mEditorIndex)]);
    if (!c) return;
    au::ComponentInstance raw = nullptr;
    if (au::openComponent(c, &raw) != au::noErr || !raw) return;
    mTarno_AU.reset(raw);
    au::initialize(raw);
}

void WrapperEffect::chooseUnit() {
    if (!GetAU()) return;
    // Each instance drives a unit of its own: the first no other instance drives, or, when every
    // unit present is driven, the next that appears (the Audio Unit waits for it, and gives it
    // what the host set meanwhile). Only this instance's own Audio Unit is told: an instance that
    // drives a unit is never made to connect again, whoever comes or goes. The Audio Unit has not
    // talked to a unit yet, so the choice costs it no reconnection.
    au::setPropertyValue<std::int32_t>(GetAU(), kQovProperty_MIDIDeviceIndex,
                                       kMIDIDeviceIndex_None);
}

std::optional<std::int32_t> WrapperEffect::readWord(au::PropertyId id, au::OSStatus* err) {
    if (!GetAU()) return std::nullopt;
    std::int32_t value = 0;
    std::uint32_t size = sizeof value;
    const au::OSStatus status = au::getProperty(GetAU(), id, au::kScopeGlobal, 0, &value, &size);
    if (err) *err = status;
    if (status != au::noErr) return std::nullopt;
    return value;
}

// --- values ---

int WrapperEffect::indexOf(int vstIndex) const {
    if (vstIndex < 0 || vstIndex >= numParams) return 0;
    const float max = mSettings.params[std::size_t(vstIndex)].auMax;
    return static_cast<int>(std::lround(mValues[std::size_t(vstIndex)] * max));
}

float WrapperEffect::valueOfIndex(int vstIndex, int position) const {
    if (vstIndex < 0 || vstIndex >= numParams) return 0;
    const float max = mSettings.params[std::size_t(vstIndex)].auMax;
    return max > 0 ? std::clamp(float(position) / max, 0.0f, 1.0f) : 0.0f;
}

float WrapperEffect::toAU(int index, float value) const {
    const WrapperParam& p = mSettings.params[std::size_t(index)];
    const double v = std::clamp(double(value), 0.0, 1.0) * p.auMax;
    switch (p.kind) {
        case WrapperParamKind::indexed:
        case WrapperParamKind::toggle:
            return static_cast<float>(std::round(v));
        case WrapperParamKind::continuous:
        case WrapperParamKind::tap:
            break;
    }
    return static_cast<float>(v);
}

float WrapperEffect::fromAU(int index, float auValue) const {
    const WrapperParam& p = mSettings.params[std::size_t(index)];
    if (!std::isfinite(auValue) || p.auMax <= 0) return mValues[std::size_t(index)];
    const auto value = static_cast<float>(std::clamp(double(auValue) / p.auMax, 0.0, 1.0));
    // 1.0 on a tempo is a tap: a tempo read back stays just below it, so a host that records the
    // value and plays it back does not tap the unit.
    if (p.kind == WrapperParamKind::tap) return std::min(value, kLastTempoValue);
    return value;
}

bool WrapperEffect::sendsAs(int index, float auValue) const {
    // The unit's values are whole steps: far less than a step apart is the same value.
    constexpr float kRounding = 1.0e-3f;
    return std::abs(auValue - toAU(index, mValues[std::size_t(index)])) < kRounding;
}

void WrapperEffect::setParameter(VstInt32 index, float value) {
    if (index == kPresetMenuTag && !mUpdatingFromDevice) {
        if (GetAU() && std::isfinite(value)) {
            // A combined preset index: truncated, never below 0.
            const auto preset =
                static_cast<std::int32_t>(std::clamp(std::trunc(value), 0.0f, 1.0e6f));
            au::setPropertyValue<std::int32_t>(GetAU(), kQovProperty_LoadPreset, preset);
        }
        return;
    }
    if (index < 0 || index >= numParams || !std::isfinite(value)) return;
    value = std::clamp(value, 0.0f, 1.0f);
    storeValue(index, value);
    const WrapperParam& p = mSettings.params[std::size_t(index)];
    // A tempo read back from the unit is what the unit measured, not what the program holds: a
    // program keeps its stored tempo (0: no tap).
    const bool readBackTempo = mUpdatingFromDevice && p.kind == WrapperParamKind::tap;
    if (WrapperProgram* program = getCurrentProgram(); program && !readBackTempo)
        program->setParameter(index, value);
    if (mEditor) mEditor->setParameter(index, value);
    if (!GetAU() || mUpdatingFromDevice) return;

    if (p.kind == WrapperParamKind::tap) {
        if (value != 1.0f) return;
        const au::PropertyId tap = index == mSettings.tempoIndex[0] ? kQovProperty_TempoEngine0
                                                                    : kQovProperty_TempoEngine1;
        au::setPropertyValue<std::int32_t>(GetAU(), tap, 1);
        mDelayedUpdate = kTapUpdateTicks;
        return;
    }
    au::setParameter(GetAU(), p.auId, au::kScopeGlobal, 0, toAU(index, value), 0);
}

void WrapperEffect::storeValue(int index, float value) {
    mValues[std::size_t(index)] = value;
    publishParameter(index, value);
}

float WrapperEffect::getParameter(VstInt32 index) {
    return index >= 0 && index < numParams ? mValues[std::size_t(index)] : 0.0f;
}

void WrapperEffect::setParameterAutomated(VstInt32 index, float value) {
    if (index < 0 || index >= numParams) {
        setParameter(index, value);
        return;
    }
    AudioEffectX::setParameterAutomated(index, value);
}

void WrapperEffect::getParameterName(VstInt32 index, char* text) {
    const char* name = index >= 0 && index < numParams ? mSettings.params[std::size_t(index)].name
                                                       : "default Param Name";
    vst::copyHostText(text, name, vst::kVstMaxHostTextLen + 1);
}

void WrapperEffect::getParamText(char* text, long index, std::uint32_t base) {
    if (!GetAU()) return;
    const std::uint32_t id = index >= 0 && index < numParams
                                 ? mSettings.params[std::size_t(index)].auId
                                 : static_cast<std::uint32_t>(index);
    std::string value = "\x01";  // tells "no text" from an empty one
    const au::OSStatus status = au::getTextProperty(GetAU(), base + id, value);
    if (status != au::noErr) {
        vst::copyHostText(text, base == kQovProperty_ParamValueTextBase ? "0.0 " : "default",
                          kDisplayTextSize);
        return;
    }
    if (value == "\x01") return;
    vst::copyHostText(text, value, kDisplayTextSize);
}

void WrapperEffect::GetParamValueStrFromDevLib(char* text, long index) {
    getParamText(text, index, kQovProperty_ParamValueTextBase);
}

void WrapperEffect::GetParamLabelFromDevLib(char* text, long index) {
    getParamText(text, index, kQovProperty_ParamLabelTextBase);
}

void WrapperEffect::getParameterDisplay(VstInt32 index, char* text) {
    // A routing or a type shows its name from the Audio Unit's list; anything else the unit's
    // own value text, when the Audio Unit has one; else the parameter's name.
    const WrapperParam& p = mSettings.params[std::size_t(index)];
    if (p.kind == WrapperParamKind::indexed && GetAU()) {
        auto names = au::getParameterValueStrings(GetAU(), p.auId);
        if (!names || names->empty())
            names = au::getParameterValueStrings(GetAU(), kPublishedParamIDBase + p.auId);
        const int position = indexOf(index);
        if (names && position >= 0 && position < static_cast<int>(names->size())) {
            std::string_view name = (*names)[std::size_t(position)];
            while (!name.empty() && name.front() == ' ')
                name.remove_prefix(1);
            while (!name.empty() && name.back() == ' ')
                name.remove_suffix(1);
            vst::copyHostText(text, name, vst::kVstMaxHostTextLen + 1);
            return;
        }
    }
    char value[kDisplayTextSize] = {};
    GetParamValueStrFromDevLib(value, index);
    const char* shown = value;
    while (*shown == ' ')
        ++shown;
    if (*shown) {
        vst::copyHostText(text, shown, vst::kVstMaxHostTextLen + 1);
        return;
    }
    getParameterName(index, text);
}

void WrapperEffect::getParameterLabel(VstInt32 index, char* text) {
    // Hosts show the label after the display, so it is the value's unit, never the control's
    // name: a routing or a type is a name and has none; the Audio Unit names a parameter's unit
    // when it has one, and most of its value texts carry theirs ("81ms").
    std::string unit;
    const WrapperParam& p = mSettings.params[std::size_t(index)];
    if (p.kind != WrapperParamKind::indexed && GetAU()) {
        auto info = au::getParameterInfo(GetAU(), p.auId);
        if (!info) info = au::getParameterInfo(GetAU(), kPublishedParamIDBase + p.auId);
        if (info) unit = info->unitName;
    }
    char display[vst::kVstMaxHostTextLen + 1] = {};
    if (!unit.empty()) getParameterDisplay(index, display);
    vst::copyHostText(text, string_convert::unitLabel(display, unit), vst::kVstMaxHostTextLen + 1);
}

// --- programs ---

WrapperProgram* WrapperEffect::getCurrentProgram() {
    return getProgramAt(curProgram);
}

WrapperProgram* WrapperEffect::getProgramAt(int index) {
    return index >= 0 && index < static_cast<int>(mPrograms.size())
               ? mPrograms[std::size_t(index)].get()
               : nullptr;
}

void WrapperEffect::fillProgramsFromFactory() {
    const auto& factory = mSettings.factoryPrograms;
    for (std::size_t i = 0; i < mPrograms.size() && i < factory.size(); ++i) {
        std::vector<float> values(std::size_t(numParams), 0.0f);
        std::copy_n(factory[i].values.begin(), std::min(factory[i].values.size(), values.size()),
                    values.begin());
        mPrograms[i]->setAllParams(values.data());
        mPrograms[i]->setName(factory[i].name);
    }
}

void WrapperEffect::PIPrgramLoadStart() {
    if (!GetAU()) return;
    const au::OSStatus err =
        au::setPropertyValue<std::int32_t>(GetAU(), kQovProperty_PIPrgramLoadStart, 0);
    if (err != au::noErr)
        platform::trace("ERROR AudioUnitSetProperty  kQovProperty_PIPrgramLoadStart  err= %ld\n",
                        long(err));
    else
        platform::trace("Succeed*** PIPrgramLoadStart AudioUnitSetProperty \n");
}

void WrapperEffect::PIPrgramLoadEnd() {
    if (!GetAU()) return;
    platform::trace("AudioUnitSetProperty  kQovProperty_PIPrgramLoadEnd   \n");
    const au::OSStatus err =
        au::setPropertyValue<std::int32_t>(GetAU(), kQovProperty_PIPrgramLoadEnd, 0);
    if (err != au::noErr)
        platform::trace("ERROR AudioUnitSetProperty  kQovProperty_PIPrgramLoadEnd  err= %ld,   \n",
                        long(err));
}

void WrapperEffect::setProgram(VstInt32 program) {
    if (program < 0 || program >= static_cast<VstInt32>(mPrograms.size())) return;
    PIPrgramLoadStart();
    mLoadingProgram = true;
    curProgram = program;
    std::vector<float> values(static_cast<std::size_t>(numParams), 0.0f);
    mPrograms[std::size_t(program)]->getAllParams(values.data());
    for (VstInt32 i = 0; i < numParams; ++i)
        setParameter(i, values[std::size_t(i)]);
    mLoadingProgram = false;
    PIPrgramLoadEnd();
}

void WrapperEffect::setProgramName(char* name) {
    if (WrapperProgram* program = getCurrentProgram()) program->setName(name);
}

void WrapperEffect::getProgramName(char* text) {
    const WrapperProgram* program = getCurrentProgram();
    if (!program || std::strcmp(program->getName(), "Init") == 0) return;
    vst::copyHostText(text, program->getName(), vst::kVstMaxProgNameLen);
}

bool WrapperEffect::getProgramNameIndexed(VstInt32, VstInt32 index, char* text) {
    const WrapperProgram* program = getProgramAt(index);
    if (!program) return false;
    vst::copyHostText(text, program->getName(), vst::kVstMaxProgNameLen);
    return true;
}
