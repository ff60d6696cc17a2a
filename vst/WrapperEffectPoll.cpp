// The 50 ms poll of the editor Audio Unit: connection state, changed parameters, preset names and
// number, and the tempo lights (WrapperEditor).
#include <cmath>

#include "device/library/XDeviceLibBase.h"
#include "editor/EditorAUProperties.h"
#include "platform/trace/trace.h"
#include "vst/WrapperEditor.h"
#include "vst/WrapperEffect.h"

namespace au = platform::au;

void WrapperEffect::IdleDevLib() {
    if (!mLoadingProgram) {
        UpdateDevLibConnState();
        CheckDevLibForUpdates();
        if (mEditor) mEditor->UpdateTempo();
    }
    if (mDelayedUpdate > 0 && --mDelayedUpdate == 0) UpdateAllFromDevLib();
}

void WrapperEffect::UpdateDevLibConnState() {
    if (!GetAU() || mLoadingProgram) return;
    const auto state = readWord(kQovProperty_MIDIConnState);
    if (!state) return;
    mDevLibConnState = *state;
    if (!mEditor) return;
    // The busy state follows the unit: shown while another editor holds it, gone when it is free.
    if (mDevLibConnState == kMIDIConnState_GUIMode)
        mEditor->setDeviceBusy();
    else if (mEditor->isDeviceBusy())
        mEditor->clearDeviceBusy();
}

void WrapperEffect::CheckDevLibForUpdates() {
    if (mLoadingProgram || mUpdatingFromDevice || !GetAU()) return;
    const auto changed = readWord(kQovProperty_ParamsChangedFlag);
    if (!changed) return;
    if (*changed) UpdateAllFromDevLib();
    const auto names = readWord(kQovProperty_NewPresetNamesFlag);
    if (!names) return;
    if (*names) {
        if (mEditor) mEditor->updatePresetMenuFromDevLib();
        mNamesHaveBeenInit = true;
    }
    if (mNamesHaveBeenInit) return;
    const auto loaded = readWord(kQovProperty_NamesLoadedFlag);
    if (!loaded || !*loaded) return;
    if (mEditor) mEditor->updatePresetMenuFromDevLib();
    mNamesHaveBeenInit = true;
}

void WrapperEffect::UpdateAllFromDevLib() {
    if (!GetAU() || mLoadingProgram) return;
    mUpdatingFromDevice = true;
    if (const auto preset = readWord(kQovProperty_PresetNum)) {
        mDevPresetNum = *preset;
        if (mEditor) mEditor->updatePresetNumFromdevLib(*preset);
    }
    for (const int index : mSettings.readBackOrder) {
        const WrapperParam& p = mSettings.params[std::size_t(index)];
        float auValue = 0;
        if (au::getParameter(GetAU(), p.auId, au::kScopeGlobal, 0, &auValue) == au::noErr)
            mValues[std::size_t(index)] = fromAU(index, auValue);
        const float value = mValues[std::size_t(index)];
        if (p.announced)
            setParameterAutomated(index, value);
        else
            setParameter(index, value);
    }
    mUpdatingFromDevice = false;
}

void WrapperEffect::SetNamesHaveBeenInit(bool loaded) {
    mNamesHaveBeenInit = loaded;
    mDelayedUpdate = kEditorOpenUpdateTicks;
}

bool WrapperEffect::GetPresetNamesArrayFromDevLib(std::vector<std::string>& names) {
    if (!GetAU()) return false;
    std::vector<std::string>* list = nullptr;
    std::uint32_t size = sizeof list;
    const au::OSStatus err = au::getProperty(GetAU(), kQovProperty_CombinedPresetNames,
                                             au::kScopeGlobal, 0, &list, &size);
    if (err != au::noErr) {
        platform::trace("ERROR APelko::GetPresetNamesArrayFromDevLib  err= %ld,   \n", long(err));
        return false;
    }
    // The list is the caller's; none while the unit has sent no names.
    std::unique_ptr<std::vector<std::string>> owned(list);
    names = owned ? std::move(*owned) : std::vector<std::string>{};
    return true;
}

bool WrapperEffect::GetTemposFromDevLib(int& tempo1, int& tempo2) {
    if (!GetAU()) return false;
    bool any = false;
    if (const auto t = au::getPropertyValue<std::int32_t>(GetAU(), kQovProperty_TempoEngine0)) {
        tempo1 = *t;
        any = true;
    } else {
        platform::trace("ERROR APelko::GetTemposFromDevLib t1   mTarno_AU=%p  \n",
                        static_cast<void*>(GetAU()));
    }
    if (const auto t = au::getPropertyValue<std::int32_t>(GetAU(), kQovProperty_TempoEngine1)) {
        tempo2 = *t;
        any = true;
    } else {
        platform::trace("ERROR APelko::GetTemposFromDevLib t2   \n");
    }
    return any;
}
