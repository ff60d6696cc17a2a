// Presets, banks and names: load, store, rename, the combined index, name lists and menus.
#include <algorithm>
#include <cstdio>

#include "device/library/XDeviceLibVanta.h"
#include "device/protocol/XDeviceMsgVanta.h"
#include "device/protocol/protocol_pauses.h"
#include "platform/trace/trace.h"

namespace {

// "User 3:  Hall" / "Fact 12:  " (the name is left out when it has not arrived).
std::string EntryText(const char* kind, int number, const std::optional<std::string>& name) {
    std::string text = kind;
    text += std::to_string(number);
    text += ":  ";
    if (name) text += *name;
    return text;
}

}  // namespace

int XDeviceLibVanta::GetPresetCount(int bank) const {
    return bank >= 0 && bank < kNumBanks ? mPresetCount[bank] : 0;
}

// Gives an empty optional both for an out-of-range bank or index and for a name that has not
// arrived.
std::optional<std::string> XDeviceLibVanta::GetPresetName(int bank, int index) const {
    if (bank < 0 || bank >= kNumBanks || index < 0 || index >= kMaxPresetsPerBank) return {};
    return mPresetNames[bank][index];
}

// The count is kept between 0 and kMaxPresetsPerBank, so a negative count becomes 0.
void XDeviceLibVanta::SetPresetNameCount(int bank, int count) {
    if (bank < 0 || bank >= kNumBanks) return;
    mPresetCount[bank] = std::clamp(count, 0, kMaxPresetsPerBank);
}

void XDeviceLibVanta::SetPresetName(int bank, int index, std::string name) {
    if (bank < 0 || bank >= kNumBanks || index < 0 || index >= kMaxPresetsPerBank) return;
    mPresetNames[bank][index] = std::move(name);
}

// The load-preset flag is set even when the preset is already current, and then nothing is sent.
// Otherwise the bank and preset become current before the unit answers: the preset is moved into
// the edit buffer, followed by a pause and a request for the edit buffer.
void XDeviceLibVanta::DoLoadPreset(int bank, int index) {
    platform::trace("XDeviceLibVanta::DoLoadPreset  bank=%d, index=%d \n", bank, index);
    mInLoadPresetModeFlag = true;
    if (bank == mCurrentBank && index == mCurrentPreset) return;
    mCurrentBank = bank;
    mCurrentPreset = index;
    mDevMsg->Send_MovePreset(static_cast<unsigned char>(bank), static_cast<unsigned char>(index),
                             kBankEditBuffer, 0, nullptr, 1);
    device::pause::afterPresetMove();
    mDevMsg->Send_RequestPreset(kBankEditBuffer, 0);
    SetRequestUpdateFlag(true);
}

// Writes the edit buffer, with the name, into the user slot and asks for the user names again. It
// then selects that slot. DoLoadPreset sends nothing if the slot is already current.
void XDeviceLibVanta::DoStore(int userIndex, const std::string& name) {
    // Only an existing user slot can be written (an empty popup answers -1).
    if (userIndex < 0 || userIndex >= mPresetCount[kBankUser]) {
        platform::trace("ERROR   DoStore   v= %d  \n", userIndex);
        return;
    }
    mDevMsg->Send_MovePreset(kBankEditBuffer, 0, kBankUser, static_cast<unsigned char>(userIndex),
                             name.c_str(), 1);
    mDevMsg->Send_RequestPresetNames(kBankUser);
    DoLoadPreset(kBankUser, userIndex);
}

void XDeviceLibVanta::DoRenamePreset(int userIndex, const std::string& name) {
    if (userIndex < 0 || userIndex >= mPresetCount[kBankUser]) {
        platform::trace("ERROR   DoRenamePreset   v= %d  \n", userIndex);
        return;
    }
    mDevMsg->Send_ReceivePresetName(kBankUser, static_cast<unsigned char>(userIndex), name);
    mDevMsg->Send_RequestPresetNames(kBankUser);
}

void XDeviceLibVanta::SetPresetIndex_Combined(int combined) {
    platform::trace("XDeviceLibVanta::SetPresetIndex_Combined  v= %d  \n", combined);
    int bank = 0, index = 0;
    if (ConvertCombinedIndexToBankIndex(combined, &bank, &index)) {
        DoLoadPreset(bank, index);
    } else {
        platform::trace("ERROR   XDeviceLibVanta::SetPresetIndex_Combined   v= %d  \n", combined);
    }
}

// User presets come first, then factory presets offset by the user count. Example: 100 user
// presets and factory preset 5 give 105. Any other bank gives 0.
int XDeviceLibVanta::GetPresetIndex_Combined() {
    if (mCurrentBank == kBankUser) return mCurrentPreset;
    if (mCurrentBank == kBankFactory) return mPresetCount[kBankUser] + mCurrentPreset;
    return 0;
}

// The ranges are user [0,u), factory [u,u+f) and third [u+f,u+f+t). Example: u=100, f=100, t=50,
// and 230 gives the third bank, index 30. Anything at or past u+f+t, or negative, fails.
bool XDeviceLibVanta::ConvertCombinedIndexToBankIndex(int combined, int* bank, int* index) {
    const int user = mPresetCount[kBankUser];
    const int factory = mPresetCount[kBankFactory];
    const int third = mPresetCount[kBankThird];
    int b = -1, i = 0;
    if (combined >= 0 && combined < user) {
        b = kBankUser;
        i = combined;
    } else if (combined >= user && combined < user + factory) {
        b = kBankFactory;
        i = combined - user;
    } else if (combined >= user + factory && combined < user + factory + third) {
        b = kBankThird;
        i = combined - user - factory;
    }
    if (b < 0) {
        platform::trace("ERROR   ConvertCombinedIndexToBankIndex   inIndex= %d  \n", combined);
        return false;
    }
    if (bank) *bank = b;
    if (index) *index = i;
    return true;
}

// Asks for names only when the bank actually changes.
void XDeviceLibVanta::SetCurrentBank(int bank) {
    if (bank == mCurrentBank) return;
    mCurrentBank = bank;
    UpdatePresetNames();
}

// The factory names are requested first, then the pause, then the user names.
void XDeviceLibVanta::UpdatePresetNames() {
    mDevMsg->Send_RequestPresetNames(kBankFactory);
    device::pause::afterNameRequest();
    mDevMsg->Send_RequestPresetNames(kBankUser);
}

// Entries are numbered from 1, user presets before factory presets. mUserMenuCount records the
// user count of this build, which the user menu and name list read later.
void XDeviceLibVanta::CreateCombinedPresetNames() {
    const int user = mPresetCount[kBankUser];
    const int factory = mPresetCount[kBankFactory];
    mCombinedNames.clear();
    mCombinedNames.reserve(static_cast<size_t>(user + factory));
    for (int i = 0; i < user; ++i) {
        mCombinedNames.push_back(EntryText("User ", i + 1, mPresetNames[kBankUser][i]));
    }
    for (int j = 0; j < factory; ++j) {
        mCombinedNames.push_back(EntryText("Fact ", j + 1, mPresetNames[kBankFactory][j]));
    }
    mUserMenuCount = user;
}

bool XDeviceLibVanta::GetCombinedPresetNames(std::vector<std::string>* out) {
    if (!out || mCombinedNames.empty()) return false;
    *out = mCombinedNames;
    return true;
}

// Puts an empty string where a name has not arrived, so positions match preset indices.
bool XDeviceLibVanta::GetUserNames(std::vector<std::string>* out) {
    if (!out) return false;
    out->clear();
    for (int i = 0; i < mUserMenuCount; ++i)
        out->push_back(mPresetNames[kBankUser][i].value_or(""));
    return true;
}

// Missing names are left out, so positions here can drift from factory preset indices.
bool XDeviceLibVanta::GetFactoryNames(std::vector<std::string>* out) {
    if (!out || mCombinedNames.empty()) return false;
    out->clear();
    for (int j = 0; j < mPresetCount[kBankFactory]; ++j) {
        if (mPresetNames[kBankFactory][j]) out->push_back(*mPresetNames[kBankFactory][j]);
    }
    return true;
}

bool XDeviceLibVanta::GetNewPresetLoadedFlag() {
    const bool flag = mNewPresetLoadedFlag;
    mNewPresetLoadedFlag = false;
    return flag;
}

void XDeviceLibVanta::PopulateAPresetMenu_CombinedNames(device::MenuTarget* popup) {
    if (!popup || !popup->HasMenu() || mCombinedNames.empty()) return;
    // Clears items 1 through the old maximum before inserting, then sets the maximum to the new
    // entry count.
    popup->DeleteItems(1, popup->GetMaximum());
    for (size_t i = 0; i < mCombinedNames.size(); ++i) {
        popup->InsertItem(mCombinedNames[i], static_cast<int>(i));
    }
    popup->SetMaximum(static_cast<int>(mCombinedNames.size()));
}

void XDeviceLibVanta::PopulateAPresetMenu_UserNames(device::MenuTarget* popup) {
    if (!popup || !popup->HasMenu()) return;
    popup->DeleteItems(1, popup->GetMaximum());
    popup->SetMaximum(mUserMenuCount);
    for (int i = 0; i < mUserMenuCount; ++i) {
        // The first mUserMenuCount combined entries are the user entries, so the menu shows the
        // "User n:" text.
        popup->InsertItem(mCombinedNames[i], i);
    }
}

void XDeviceLibVanta::HandleMsg_RecieveConfig(int os, int processor, int protocol, int bank,
                                              int preset, int /*last*/) {
    platform::trace(
        "XDeviceLibVanta::HandleMsg_RecieveConfig  os=%d, proc=%d, prot=%d, bank=%d, preset=%d \n",
        os, processor, protocol, bank, preset);
    // After a host program load the editor keeps the program the host pushed.
    if (mProgramLoadSeen) return;
    // Adopts the unit's bank and preset as current and asks for the edit buffer so the parameters
    // follow.
    mCurrentBank = bank;
    mCurrentPreset = preset;
    mNewPresetLoadedFlag = true;
    SetRequestUpdateFlag(true);
    mConfigFlag = false;
    mDevMsg->Send_RequestPreset(kBankEditBuffer, 0);
}

// While names are busy, the stored tone name wins. Otherwise the current user or factory preset's
// name is used when its index is 0 to 198 and the name has arrived, and the stored string covers
// every other case.
void XDeviceLibVanta::FillInToneNameForFile(std::string& out) {
    mToneNameFlag = true;
    if (mPresetNamesBusyFlag) {
        out = mToneNameStringRef;
        return;
    }
    if ((mCurrentBank == kBankFactory || mCurrentBank == kBankUser) && mCurrentPreset >= 0 &&
        mCurrentPreset <= 198 && mPresetNames[mCurrentBank][mCurrentPreset]) {
        out = *mPresetNames[mCurrentBank][mCurrentPreset];
        return;
    }
    out = mToneNameStringRef;
}

void XDeviceLibVanta::SetToneName(const std::string& name) {
    mToneNameStringRef = name;
    mToneNameFlag = false;
}

// Same as SetToneName except that the tone-name flag is left set.
void XDeviceLibVanta::SetToneNameFromCombo(const std::string& name) {
    mToneNameStringRef = name;
    mToneNameFlag = true;
}
