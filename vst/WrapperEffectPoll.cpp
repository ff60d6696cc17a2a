// The 50 ms poll of the editor Audio Unit: connection state, changed parameters, preset names and
// number, and the tempo lights (WrapperEditor).
#include <cmath>

#include "boundary/EditorAUProperties.h"
#include "boundary/connection_states.h"
#include "platform/trace/trace.h"
#include "vst/WrapperEditor.h"
#include "vst/WrapperEffect.h"

namespace au = platform::au;

// Runs on each poll tick. While a program loads, no state is read and the editor's lights are left
// alone, but the countdown still runs.
void WrapperEffect::IdleDevLib() {
    if (!mLoadingProgram) {
        UpdateDevLibConnState();
        CheckDevLibForUpdates();
        if (mEditor) mEditor->UpdateTempo();
    }
    // Fires only on the step from 1 to 0. kTapUpdateTicks (5) gives a full update on the fifth
    // tick, about 250 ms after a tap. At 0 the countdown stays idle.
    if (mDelayedUpdate > 0 && --mDelayedUpdate == 0) UpdateAllFromDevLib();
}

void WrapperEffect::UpdateDevLibConnState() {
    if (!GetAU() || mLoadingProgram) return;
    au::OSStatus err = au::noErr;
    // A failed read returns no value and leaves its status in err for the trace.
    const auto state = readWord(kQovProperty_MIDIConnState, &err);
    if (!state) {
        if (mSettings.traceCalls)
            platform::trace("ERROR AudioUnitGetProperty UpdateDevLibConnState  err= %ld,   \n",
                            long(err));
        return;
    }
    if (mSettings.traceCalls && *state != mDevLibConnState)
        platform::trace("%s::UpdateDevLibConnState  {{{{New State}}}} mDevLibConnState= %ld,   \n",
                        mSettings.className, long(*state));
    // The Audio Unit's texts may read differently with the unit there or gone.
    if (*state != mDevLibConnState) answersChanged();
    mDevLibConnState = *state;
    if (!mEditor) return;
    // The busy state follows the unit: shown while another editor holds it, gone when it is free.
    if (mDevLibConnState == kMIDIConnState_GUIMode)
        mEditor->setDeviceBusy();
    else if (mEditor->isDeviceBusy())
        mEditor->clearDeviceBusy();
}

// Reads three flags in order: changed parameters, new preset names, then the names-loaded flag.
// The last is read only until the names are first in.
void WrapperEffect::CheckDevLibForUpdates() {
    if (mLoadingProgram || mUpdatingFromDevice || !GetAU()) return;
    au::OSStatus err = au::noErr;
    auto failed = [&] {
        if (mSettings.traceCalls)
            platform::trace("ERROR %s::CheckDevLibForUpdates  err= %ld,   \n", mSettings.className,
                            long(err));
    };
    const auto changed = readWord(kQovProperty_ParamsChangedFlag, &err);
    // A failed read ends this tick's checks; the later flags wait for the next tick.
    if (!changed) return failed();
    if (*changed) UpdateAllFromDevLib();
    const auto names = readWord(kQovProperty_NewPresetNamesFlag, &err);
    if (!names) return failed();
    if (*names) {
        if (mEditor) mEditor->updatePresetMenuFromDevLib();
        mNamesHaveBeenInit = true;
    }
    // Once names are in, the loaded flag is no longer read, so NamesLoadedFromDevLib runs once,
    // until SetNamesHaveBeenInit(false) clears the flag.
    if (mNamesHaveBeenInit) return;
    const auto loaded = readWord(kQovProperty_NamesLoadedFlag, &err);
    if (!loaded) return failed();
    if (!*loaded) return;
    if (mEditor) mEditor->updatePresetMenuFromDevLib();
    mNamesHaveBeenInit = true;
    NamesLoadedFromDevLib();
}

void WrapperEffect::UpdateAllFromDevLib() {
    if (!GetAU() || mLoadingProgram) return;
    if (mSettings.traceCalls) platform::trace("%s::UpdateAllFromDevLib   \n", mSettings.className);
    // While set, setParameter pushes nothing back to the Audio Unit and keeps read-back tempos out
    // of the program. A nested CheckDevLibForUpdates also returns at once.
    mUpdatingFromDevice = true;
    au::OSStatus err = au::noErr;
    if (const auto preset = readWord(kQovProperty_PresetNum, &err)) {
        mDevPresetNum = *preset;
        if (mEditor) mEditor->updatePresetNumFromdevLib(*preset);
    } else if (mSettings.traceCalls) {
        platform::trace("ERROR AudioUnitGetProperty kQovProperty_PresetNum  err= %hd,   \n",
                        static_cast<short>(err));
    }
    // Every listed parameter is passed on even when unchanged, so the editor and the host are
    // refreshed.
    for (const int index : mSettings.readBackOrder) {
        const WrapperParam& p = mSettings.params[std::size_t(index)];
        float auValue = 0;
        // The Audio Unit holding what this value sends, but for float rounding on the way to the
        // unit and back, changes nothing: the value stays as the host or the program gave it.
        if (au::getParameter(GetAU(), p.auId, au::kScopeGlobal, 0, &auValue) == au::noErr &&
            (p.kind == WrapperParamKind::tap || !sendsAs(index, auValue)))
            storeValue(index, fromAU(index, auValue));
        const float value = mValues[std::size_t(index)];
        // Announced parameters reach the host through setParameterAutomated; the others only reach
        // the editor.
        if (p.announced)
            setParameterAutomated(index, value);
        else
            setParameter(index, value);
    }
    mUpdatingFromDevice = false;
}

void WrapperEffect::SetNamesHaveBeenInit(bool loaded) {
    mNamesHaveBeenInit = loaded;
    // Also schedules a full update kEditorOpenUpdateTicks (20) ticks later, about one second at 50
    // ms.
    mDelayedUpdate = kEditorOpenUpdateTicks;
}

bool WrapperEffect::GetPresetNamesArrayFromDevLib(std::vector<std::string>& names) {
    if (!GetAU()) return false;
    // The Audio Unit writes a pointer to a vector it allocated, not the names themselves.
    std::vector<std::string>* list = nullptr;
    std::uint32_t size = sizeof list;
    const au::OSStatus err = au::getProperty(GetAU(), kQovProperty_CombinedPresetNames,
                                             au::kScopeGlobal, 0, &list, &size);
    if (err != au::noErr) {
        platform::trace("ERROR %s::GetPresetNamesArrayFromDevLib  err= %ld,   \n",
                        mSettings.className, long(err));
        return false;
    }
    // The list is the caller's; none while the unit has sent no names.
    std::unique_ptr<std::vector<std::string>> owned(list);
    names = owned ? std::move(*owned) : std::vector<std::string>{};
    return true;
}

// Returns true when either tempo was read; a failed read leaves its argument as the caller set it.
bool WrapperEffect::GetTemposFromDevLib(int& tempo1, int& tempo2) {
    if (!GetAU()) return false;
    bool any = false;
    if (const auto t = au::getPropertyValue<std::int32_t>(GetAU(), kQovProperty_TempoEngine0)) {
        tempo1 = *t;
        any = true;
    } else {
        platform::trace("ERROR %s::GetTemposFromDevLib t1   mTarno_AU=%p  \n", mSettings.className,
                        static_cast<void*>(GetAU()));
    }
    if (const auto t = au::getPropertyValue<std::int32_t>(GetAU(), kQovProperty_TempoEngine1)) {
        tempo2 = *t;
        any = true;
    } else {
        platform::trace("ERROR %s::GetTemposFromDevLib t2   \n", mSettings.className);
    }
    return any;
}
