// The user names, the name of a preset file and the preset file itself.
#include "device/protocol/protocol_pauses.h"
#include "platform/cf/file_ref.h"
#include "tarno/files/XMLPresetHelper.h"
#include "tarno/library/XDeviceLibTarno.h"
#include "tarno/protocol/XDeviceMsgTarno.h"

namespace {
// The last preset a name is taken from for a file.
constexpr int kLastNamedPreset = 198;
}  // namespace

bool XDeviceLibTarno::GetUserNames(std::vector<std::string>* out) {
    if (!out || GetCombinedNamesCount() == 0) return false;
    out->clear();
    // Names that have not arrived are left out.
    for (int i = 0; i < mUserMenuCount; ++i) {
        if (const auto& name = mPresetNames[kBankUser][static_cast<std::size_t>(i)])
            out->push_back(*name);
    }
    return true;
}

void XDeviceLibTarno::FillInToneNameForFile(std::string& out) {
    // The current preset's name once the popup named the preset (SetToneNameFromCombo), the tone
    // name (the model word, or a file's name) otherwise.
    out = mToneNameStringRef;
    if (!mToneNameFlag || mPresetNamesBusyFlag) return;
    if ((mCurrentBank == kBankFactory || mCurrentBank == kBankUser) && mCurrentPreset >= 0 &&
        mCurrentPreset <= kLastNamedPreset) {
        if (const auto& name = mPresetNames[static_cast<std::size_t>(mCurrentBank)]
                                           [static_cast<std::size_t>(mCurrentPreset)])
            out = *name;
    }
}

bool XDeviceLibTarno::OpenPresetFile(const platform::cf::FileRef& file) {
    if (!mEnableProcessMIDIFlag || !mXMLPresetHelper || !mDevMsg) return false;
    // Every parameter of the file goes to its object and to the unit; the unit's edit buffer,
    // asked for afterwards, then updates the editor.
    if (!mXMLPresetHelper->OpenPresetFileXML(file)) return false;
    mXMLPresetHelper->ApplyToLibrary();
    mDevMsg->Send_RequestPreset(kBankEditBuffer, 0);
    return true;
}
