// The custom property catalogue of the editor Audio Unit (EditorAUProperties.h).
#include <cmath>
#include <cstring>
#include <memory>

#include "boundary/EditorAUProperties.h"
#include "device/library/XDeviceLibVanta.h"
#include "device/params/XParamInfoVanta.h"
#include "editor/au/EditorAUVanta.h"
#include "editor/builds/EditorBuildSettings.h"
#include "platform/cf/file_ref.h"
#include "platform/trace/trace.h"

namespace au = platform::au;

namespace {

// Word properties move four bytes, and pointer properties move one native pointer, which is eight
// bytes on a 64-bit build.
constexpr std::uint32_t kWordSize = 4;
constexpr std::uint32_t kPointerSize = sizeof(void*);

// The text property ranges: value texts up to the labels, labels up to 95000.
constexpr std::uint32_t kLabelTextEnd = 95000;

// The id minus kQovProperty_ParamValueTextBase is the parameter's index.
bool IsValueText(std::uint32_t id) {
    return id >= kQovProperty_ParamValueTextBase && id < kQovProperty_ParamLabelTextBase;
}
// Labels end at 94999 however many parameters there are, but GetProperty serves only the first
// mNumParams of them.
bool IsLabelText(std::uint32_t id) {
    return id >= kQovProperty_ParamLabelTextBase && id < kLabelTextEnd;
}

// memcpy writes the four bytes whatever the alignment of the caller's buffer.
void PutWord(void* out, std::int32_t value) {
    std::memcpy(out, &value, sizeof value);
}

std::int32_t ReadWord(const void* in) {
    std::int32_t value = 0;
    std::memcpy(&value, in, sizeof value);
    return value;
}

// The caller's buffer holds a pointer, not the data itself; the pointer is read out here and used
// as the place to fill or read.
template <class T>
T* ReadPointer(const void* in) {
    T* pointer = nullptr;
    std::memcpy(&pointer, in, sizeof pointer);
    return pointer;
}

template <class T>
void PutPointer(void* out, T* pointer) {
    std::memcpy(out, &pointer, sizeof pointer);
}

// Hands a copy of the names to the caller, who owns it.
void PutNames(void* out, const std::vector<std::string>& names) {
    // A fresh vector is allocated on every read, and the caller must delete it.
    PutPointer(out, new std::vector<std::string>(names));
}

}  // namespace

au::OSStatus EditorAUVanta::GetPropertyInfo(PropertyId id, Scope scope, Element element,
                                            std::uint32_t& outDataSize, bool& outWritable) {
    // The text ranges are checked before the switch because ranges cannot be case labels. Each of
    // them carries a std::string pointer.
    if (IsValueText(id) || IsLabelText(id)) {
        outDataSize = kPointerSize;
        outWritable = true;
        return au::noErr;
    }
    switch (id) {
        case kQovProperty_HardwareInsertBlock:
            // Read-only: a pointer to the unit's six-float insert block.
            outDataSize = kPointerSize;
            outWritable = false;
            return au::noErr;
        case kQovProperty_LibPtr:
        case kQovProperty_EffectNames:
        case kQovProperty_CombinedPresetNames:
        case kQovProperty_UserPresetNames:
        case kQovProperty_FactoryPresetNames:
            outDataSize = kPointerSize;
            outWritable = true;
            return au::noErr;
        case kQovProperty_ParamsChangedFlag:
        case kQovProperty_ViewCommand:
        case kQovProperty_LoadPreset:
        case kQovProperty_NewPresetNamesFlag:
        case kQovProperty_Initialized:
        case kQovProperty_IOLibCommand:
        case kQovProperty_ModeWord:
            outDataSize = kWordSize;
            outWritable = true;
            return au::noErr;
        // Read-only: the library's restore state is reported, never set.
        case kQovProperty_RestoreRunning:
            outDataSize = kWordSize;
            outWritable = false;
            return au::noErr;
        default:
            // Every id from TempoEngine0 through GUIModeOff, inclusive, counts as a writable word.
            if (id >= kQovProperty_TempoEngine0 && id <= kQovProperty_GUIModeOff) {
                outDataSize = kWordSize;
                outWritable = true;
                return au::noErr;
            }
            return AUEffectBase::GetPropertyInfo(id, scope, element, outDataSize, outWritable);
    }
}

au::OSStatus EditorAUVanta::GetProperty(PropertyId id, Scope scope, Element element,
                                        void* outData) {
    XDeviceLibVanta* lib = mDevLib.get();
    // Value texts cover their whole range, but label texts cover only the first mNumParams ids; a
    // label id past that falls through to the base.
    if (IsValueText(id) || (IsLabelText(id) && id < kQovProperty_ParamLabelTextBase + mNumParams)) {
        std::string* text = ReadPointer<std::string>(outData);
        // The caller must pass a string to fill, and a null one is refused.
        if (!text) return au::kAudioUnitErr_InvalidPropertyValue;
        // For example, kQovProperty_ParamValueTextBase + 5 gives p = 5 and fills the caller's
        // string with parameter 5's value text.
        const int p = static_cast<int>(id - (IsValueText(id) ? kQovProperty_ParamValueTextBase
                                                             : kQovProperty_ParamLabelTextBase));
        // Parameter 0 (the preset number) and ids past the table have no text: left unchanged.
        if (lib && p >= 1 && p < static_cast<int>(mNumParams)) {
            if (IsValueText(id))
                lib->GetParamValueString(p, *text);
            else
                lib->GetParamLabelString(p, *text);
        }
        return au::noErr;
    }
    switch (id) {
        case kQovProperty_HardwareInsertBlock:
            // The pointer points into this unit, so it lasts only as long as the unit does.
            PutPointer(outData, mHWInsertBlock);
            return au::noErr;
        case kQovProperty_ParamsChangedFlag:
            PutWord(outData, static_cast<std::int32_t>(mParamsChangedFlag));
            // Read and cleared: NotifyParamChangeFromDevice sets the flag, so a poll sees 1 once
            // after a batch of unit changes.
            mParamsChangedFlag = 0;
            return au::noErr;
        case kQovProperty_ViewCommand:
            PutWord(outData, static_cast<std::int32_t>(mViewCommand));
            // Read and cleared, so each command written through SetProperty is handed out once.
            mViewCommand = 0;
            return au::noErr;
        case kQovProperty_Initialized:
            PutWord(outData, IsInitialized() ? 1 : 0);
            return au::noErr;
        case kQovProperty_ModeWord:
            PutWord(outData, static_cast<std::int32_t>(mModeWord));
            return au::noErr;
        case kQovProperty_RestoreRunning:
            PutWord(outData, lib && lib->IsRestoreRunning() ? 1 : 0);
            return au::noErr;
        case kQovProperty_LibPtr:
            // A plain pointer that stays owned by this unit; it is null when there is no library.
            PutPointer(outData, lib);
            return au::noErr;
        case kQovProperty_EffectNames:
            // Needs only the parameter info, so it is served even without a library.
            PutNames(outData, EffectNames());
            return au::noErr;
        default:
            break;
    }
    // Everything below asks the library, and with no library the base answers.
    if (!lib) return AUEffectBase::GetProperty(id, scope, element, outData);
    std::vector<std::string> names;
    switch (id) {
        case kQovProperty_NewPresetNamesFlag: {
            // The flag is reported fresh, and cleared, only while the names are not busy, so a
            // busy period delays the notice without losing it.
            const bool fresh = lib->GetNewNamesFlag() && !lib->GetPresetNamesBusyFlag();
            if (fresh) lib->SetNewNamesFlag(false);
            PutWord(outData, fresh ? 1 : 0);
            return au::noErr;
        }
        case kQovProperty_CombinedPresetNames:
            // When the library has no names, the caller's buffer is left untouched and noErr is
            // still returned.
            if (lib->GetCombinedPresetNames(&names)) PutNames(outData, names);
            return au::noErr;
        case kQovProperty_UserPresetNames:
            if (lib->GetUserNames(&names)) PutNames(outData, names);
            return au::noErr;
        case kQovProperty_FactoryPresetNames:
            if (lib->GetFactoryNames(&names)) PutNames(outData, names);
            return au::noErr;
        case kQovProperty_TempoEngine0:
            PutWord(outData, lib->GetTempo(0));
            return au::noErr;
        case kQovProperty_TempoEngine1:
            PutWord(outData, lib->GetTempo(1));
            return au::noErr;
        case kQovProperty_MIDIConnState:
            PutWord(outData, lib->GetMIDIConnState());
            return au::noErr;
        case kQovProperty_NamesLoadedFlag:
            // 151 names or more give 1, while 150 gives 0.
            PutWord(outData, lib->GetCombinedNamesCount() > 150 ? 1 : 0);
            return au::noErr;
        case kQovProperty_PresetNum:
        // Both ids report the same combined preset index.
        case kQovProperty_CurrentPreset:
            PutWord(outData, lib->GetPresetIndex_Combined());
            return au::noErr;
        case kQovProperty_HostNewNamesFlag: {
            // Read and cleared, as 70008 is: the host reloads its names once per batch of new
            // names, not at every poll while a person browses.
            const bool fresh = lib->GetNewNamesFlag_Host() && !lib->GetPresetNamesBusyFlag();
            if (fresh) lib->SetNewNamesFlag_Host(false);
            PutWord(outData, fresh ? 1 : 0);
            return au::noErr;
        }
        case kQovProperty_CombinedNamesCount:
            PutWord(outData, lib->GetCombinedNamesCount());
            return au::noErr;
        case kQovProperty_MIDIDeviceIndex:
            PutWord(outData, lib->GetConnectMIDIDeviceIndex());
            return au::noErr;
        default:
            return AUEffectBase::GetProperty(id, scope, element, outData);
    }
}

au::OSStatus EditorAUVanta::SetProperty(PropertyId id, Scope scope, Element element,
                                        const void* inData, std::uint32_t inDataSize) {
    if (scope != au::kScopeGlobal)
        return AUEffectBase::SetProperty(id, scope, element, inData, inDataSize);
    // The size a setter reads: a pointer, a word, a double, a byte or nothing.
    std::uint32_t needed = 0;
    switch (id) {
        case au::property::latency:
            needed = sizeof(double);
            break;
        case kQovProperty_MIDIEnable:
            needed = 1;
            break;
        case kQovProperty_OpenPresetFile:
        case kQovProperty_SavePresetFile:
            needed = kPointerSize;
            break;
        case kQovProperty_ViewCommand:
        case kQovProperty_LoadPreset:
        case kQovProperty_ModeWord:
        case kQovProperty_MIDIDeviceIndex:
            needed = kWordSize;
            break;
        default:
            break;
    }
    // The size is checked before anything is read: a word property given 2 bytes is refused, while
    // ids that need nothing pass with any size.
    if (inDataSize < needed) return au::kAudioUnitErr_InvalidPropertyValue;

    XDeviceLibVanta* lib = mDevLib.get();
    switch (id) {
        case au::property::latency: {  // kept for the setup drawer
            double latency = 0.0;
            std::memcpy(&latency, inData, sizeof latency);
            // A non-finite latency is refused. A kept latency is never reported to hosts, since
            // GetLatency tells them 0.0.
            if (!std::isfinite(latency)) return au::kAudioUnitErr_InvalidPropertyValue;
            mLatency = latency;
            return au::noErr;
        }
        case kQovProperty_ViewCommand:
            mViewCommand = static_cast<std::uint32_t>(ReadWord(inData));
            return au::noErr;
        case kQovProperty_MIDIEnable:
            // Only the lowest bit of the first byte counts, so 3 enables and 2 disables.
            if (lib) lib->SetMIDIEnableFlag((*static_cast<const std::uint8_t*>(inData) & 1) != 0);
            return au::noErr;
        case kQovProperty_OpenPresetFile:
        case kQovProperty_SavePresetFile: {
            const auto* file = ReadPointer<const platform::cf::FileRef>(inData);
            // A null file pointer is refused even when there is no library.
            if (!file) return au::kAudioUnitErr_InvalidPropertyValue;
            if (lib) {
                if (id == kQovProperty_OpenPresetFile)
                    lib->OpenPresetFile(*file);
                else
                    lib->SavePresetFile(*file);
            }
            return au::noErr;
        }
        case kQovProperty_LoadPreset:
            if (lib) lib->SetPresetIndex_Combined(ReadWord(inData));
            return au::noErr;
        case kQovProperty_IOLibCommand:
            // needed is 0 for this id, so the size is checked here instead, and short data passes
            // command 0.
            DoIOLibCommand(inDataSize >= kWordSize ? static_cast<std::uint32_t>(ReadWord(inData))
                                                   : 0);
            return au::noErr;
        case kQovProperty_ModeWord:
            // Only 1 gives 1; any other word, 2 or -1 alike, gives 0.
            mModeWord = ReadWord(inData) == 1 ? 1 : 0;
            return au::noErr;
        case kQovProperty_TempoEngine0:
        case kQovProperty_TempoEngine1:
            // The data is not read; the id alone picks engine 0 or 1.
            if (lib) lib->TempoClicked(id == kQovProperty_TempoEngine0 ? 0 : 1);
            return au::noErr;
        case kQovProperty_PIPrgramLoadStart:
            // Start and end are separate properties, so a caller brackets its own load with them.
            if (lib) lib->PIPrgramLoadStart(nullptr);
            return au::noErr;
        case kQovProperty_PIPrgramLoadEnd:
            if (lib) lib->PIPrgramLoadEnd(nullptr);
            return au::noErr;
        case kQovProperty_MIDIDeviceIndex: {
            // The position is read first, but without a library any position is accepted and
            // ignored.
            const std::int32_t position = ReadWord(inData);
            if (!lib) return au::noErr;
            // No position: a unit of its own, as each instance of a plug-in drives.
            if (position == kMIDIDeviceIndex_None) {
                // kMIDIDeviceIndex_None is passed on without checking the unit count.
                lib->ConnectMIDIDeviceIndex(position);
                return au::noErr;
            }
            // A position from outside names one of the units present, or nothing happens. Fewer
            // units than asked for (none switched on, more editors than units) is ordinary use.
            // Before the MIDI system's units were read, the position is kept for the unit that
            // stands there once they are.
            const int count = lib->GetDeviceCount();
            // With two units listed, 3 is refused and traced without the ERROR prefix, and 0 is
            // refused as an error. Before the units are listed, 3 is passed on.
            if (position < 1 || (position > count && lib->DevicesListed())) {
                platform::trace("%sEditorAUVanta::SetProperty   MIDIDeviceIndex %d of %d\n",
                                position < 1 ? "ERROR " : "", position, count);
                return au::kAudioUnitErr_InvalidPropertyValue;
            }
            lib->ConnectMIDIDeviceIndex(position);
            return au::noErr;
        }
        case kQovProperty_GUIModeOff:
            if (lib) lib->SendGUIFlag(false);
            return au::noErr;
        case kQovProperty_HideControlMenu:
            // When the build does not handle this property, break sends it to the base.
            if (!CurrentEditorBuild().handlesHideControlMenu) break;
            if (lib) lib->SetViewRequestFlag(1);
            return au::noErr;
        default:
            break;
    }
    // Unmatched ids, including writes to the text ranges, go to the base.
    return AUEffectBase::SetProperty(id, scope, element, inData, inDataSize);
}
