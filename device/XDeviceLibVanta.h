// The editor's model of one connected unit: owns the MIDI port, the protocol layer, the parameter
// tables and the parameter objects; drives connection, identification and the start-up exchange
// from a main-loop timer; keeps presets, names, parameters and tempo in step with the unit.
//
// One instance per editor Audio Unit instance. Every call, the message handlers included, runs on
// the main loop (the port posts incoming packets there).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/XDeviceLibBase.h"
#include "platform/runloop/runloop.h"

// Only pointers and unique_ptr members of these types appear in this header, so their full
// definitions are needed only where the destructor and the methods are defined.
class XDeviceMsgVanta;
class XParamInfoVanta;
class XMLPresetHelper;

// Settings that differ between the builds of the editor.
struct DeviceBuildSettings {
    // The defaults describe a Pelko build: the prefix equals PelkoNamePrefix, product 0x05 equals
    // kProductID_Pelko and device 0x00 equals kDeviceID_EngineA in unit_identity.h. Another build
    // passes its own settings to the constructor.
    std::string namePrefix = "Norvane Pelko";  // endpoint name or model prefix
    std::string modelWord = "Pelko";           // initial tone name
    unsigned char deviceID = 0x00;
    unsigned char productID = 0x05;
    platform::runloop::Duration timerInterval = std::chrono::milliseconds(50);
};

// The protocol layer holds this object as an XDeviceLibBase* and calls through that interface
// (SetPresetNameCount, SetPresetName, CreateCombinedPresetNames, the busy and new-names flags).
// The overrides here are where what it parses ends up.
class XDeviceLibVanta : public XDeviceLibBase {
public:
    // Banks are numbered 0 to 4. The protocol layer uses 0 for factory, 1 for user and 4 for the
    // edit buffer, and this count sizes both mPresetNames and mPresetCount.
    static constexpr int kNumBanks = 5;
    // Equal to the protocol layer's cap of 200 names per bank, so every index it passes to
    // SetPresetName fits a bank's array.
    static constexpr int kMaxPresetsPerBank = 200;
    // Sizes mParams, one owned parameter object per slot.
    static constexpr int kMaxParamSlots = 100;
    // The same 34 as s_NumParameters in published_parameters.h: the preset number plus the 33
    // parameters bound to device parameters.
    static constexpr int kNumAUParams = 34;

    using BuildSettings = DeviceBuildSettings;

    // Left out, the settings take the Pelko defaults of DeviceBuildSettings.
    explicit XDeviceLibVanta(device::LibraryOwner* owner, BuildSettings settings = {});
    ~XDeviceLibVanta() override;

    // --- connection and identification ---
    void Initialize() override;
    void Idle() override;
    void ConnectionManager();
    void SyncToDevice() override;
    bool ConnectMIDIDeviceIndex(int position) override;
    int GetDeviceCount() override;
    void PopulateADeviceMenu(device::MenuTarget* popup) override;
    void HandleMsg_WHOAMI(unsigned char device, unsigned char family, unsigned char product,
                          unsigned char download) override;
    void RequestMSorBPMFlag();
    void SendGUIFlag(bool on);
    void UpdateControlWithMessageText(device::TextTarget* control) override;
    std::string GetParamQELName(int id) override;
    void Cleanup();
    int GetWhoAmIState() const { return mWhoAmIState; }
    XMidiPortVanta* GetMIDIPort() { return mMIDIPort; }

    // --- presets, banks and names ---
    void DoLoadPreset(int bank, int index) override;
    void DoStore(int userIndex, const std::string& name) override;
    void DoRenamePreset(int userIndex, const std::string& name) override;
    void SetPresetIndex_Combined(int combined) override;
    int GetPresetIndex_Combined() override;
    bool ConvertCombinedIndexToBankIndex(int combined, int* bank, int* index) override;
    void SetCurrentBank(int bank) override;
    void UpdatePresetNames() override;
    void CreateCombinedPresetNames() override;
    bool GetCombinedPresetNames(std::vector<std::string>* out) override;
    bool GetUserNames(std::vector<std::string>* out) override;
    bool GetFactoryNames(std::vector<std::string>* out) override;
    int GetCombinedNamesCount() override { return static_cast<int>(mCombinedNames.size()); }
    // True only above 150 combined names. A list of 150 or fewer, such as a single bank of 100
    // that has just arrived, reads as not loaded yet.
    bool GetNamesLoadedFlag() override { return GetCombinedNamesCount() > 150; }
    bool GetNewPresetLoadedFlag() override;
    bool GetInLoadPreseteModeFlag() override { return mInLoadPresetModeFlag; }
    void SetInLoadPreseteModeFlag(bool flag) override { mInLoadPresetModeFlag = flag; }
    void PopulateAPresetMenu_CombinedNames(device::MenuTarget* popup) override;
    void PopulateAPresetMenu_UserNames(device::MenuTarget* popup) override;
    void HandleMsg_RecieveConfig(int os, int processor, int protocol, int bank, int preset,
                                 int last) override;
    void FillInToneNameForFile(std::string& out);
    void SetToneName(const std::string& name);
    void SetToneNameFromCombo(const std::string& name);
    // Hands out the address of the member rather than a copy, so it stays valid as long as this
    // instance and later tone-name changes show through it.
    const std::string* GetToneName() const { return &mToneNameStringRef; }
    // Stores received names (the protocol layer's preset-names handler).
    void SetPresetNameCount(int bank, int count) override;
    // The protocol layer first calls SetPresetNameCount with the number of names that actually
    // arrived, then calls this once per index from 0 upward, then calls CreateCombinedPresetNames.
    void SetPresetName(int bank, int index, std::string name) override;
    int GetPresetCount(int bank) const;
    // Empty when no name has arrived for that bank and index.
    std::optional<std::string> GetPresetName(int bank, int index) const;

    // --- parameters ---
    bool GetRequestUpdateFlag() override;
    bool GetNewParamStringFlag() override;
    void GetParamValueString(int index, std::string& text) override;
    void GetParamLabelString(int index, std::string& text) override;
    void SetParamFromPlugin(int index, float value) override;
    void SetParamFromPlugin(int index, float value, float maximum) override;
    void SetParamFromDevice(int id, int position, int value, int extra) override;
    void SetParamFromPreset(int id, int position, int value) override;
    void PresetComplete() override { SetRequestUpdateFlag(true); }
    void PIPrgramLoadStart(void* unused) override;
    void PIPrgramLoadEnd(void* unused) override;
    void SendProgramToVanta();
    void SetParamMinMax(int id, int min, int max) override;
    bool IsValidParamIndex(int index) override;
    void ForAllParams_NotiyAllDependentsOfTypeChange() override;
    float GetParamValue(unsigned long index) override;
    bool GetParamValue(int index, float* value) override;
    bool GetScaledParamValue(int index, float* value, float maximum) override;
    bool GetScaledParamValueFromIDPosition(int id, int position, float* value,
                                           float maximum) override;
    XParamVanta* GetParamObj(int index) override;
    bool FindXParamFromIDPos(unsigned short id, int position, int* index);
    bool FindXParamFromIDPos_FromStartPT(unsigned short id, int position, int* index, int start);
    void UpdateHalfAndWholeDNACrap();
    bool IsRoutingWholeDNA() override;
    bool IsTimeDisplayBPM() override { return mMSorBPMFlag != 0; }
    bool GetSendProgramPendingFlag() const { return mSendProgramPending; }

    // --- tap tempo ---
    void TempoClicked(int processor) override;
    int GetTempo(int processor) override;
    int GetTempoMax(int processor) override;
    bool GetTempoFlag(int processor) override;
    void UpdateTempoValue(int processor, int milliseconds);

    // --- firmware update ---
    int GetOSUpdateState() override { return mOSUpdateState; }

    // --- for tests and diagnostics ---
    const BuildSettings& GetBuildSettings() const { return mSettings; }
    XDeviceMsgVanta* GetDevMsgVanta() { return mDevMsgVanta.get(); }
    XParamInfoVanta* GetXParamInfoVanta() { return mXParamInfoVanta.get(); }

protected:
    void Notify(int index);
    void CreateParamObjects();
    void MirrorDelayToTempo(int controlSlot, int tempoSlot, bool fromDevice, float value);

    BuildSettings mSettings;
    device::LibraryOwner* mOwner = nullptr;
    bool mShutdown = false;  // this instance is going away: its timer work stops

    std::unique_ptr<XMidiPortVanta> mPortObj;
    std::unique_ptr<XParamInfoVanta> mXParamInfoVanta;
    std::unique_ptr<XDeviceMsgVanta> mDevMsgVanta;
    std::array<std::unique_ptr<XParamVanta>, kMaxParamSlots> mParams;

    // Names: missing names are empty optionals.
    std::array<std::array<std::optional<std::string>, kMaxPresetsPerBank>, kNumBanks> mPresetNames;
    // Zero for every bank until counts are set.
    std::array<int, kNumBanks> mPresetCount{};
    std::vector<std::string> mCombinedNames;
    std::vector<std::string> mUserMenuNames;

    // Global device values.
    int mMSorBPMFlag = 0;
    int mGlobal2142 = 0;
    int mGlobal2143 = 0;

    // Tap tempo, per processor.
    std::array<std::uint32_t, 2> mTempo_LastTime{};
    std::array<std::uint32_t, 2> mTempo_PrevTime{};
    // Indexed by processor, so only 0 and 1 are in range. The current delta starts at 10 for both
    // processors, while both time stamps start at zero.
    std::array<std::uint32_t, 2> mTempo_CurrentDelta{10, 10};

    // Host program load.
    bool mInProgramLoad = false;
    bool mSendProgramPending = false;
    bool mProgramLoadSeen = false;

    std::string mCurrentPresetName;
    std::string mMessageStringRef;
    std::string mToneNameStringRef;
    bool mToneNameFlag = false;

    float mRoutingCache = -1.0f;

    int mOSUpdateState = 0;

    // Who-am-I requests are repeated while unanswered.
    platform::runloop::Duration mWhoAmISentAt{};

    platform::runloop::Timer mTimer;
};
