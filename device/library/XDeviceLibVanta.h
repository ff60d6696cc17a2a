// The editor's model of one connected unit: owns the MIDI port, the protocol layer, the parameter
// tables and the parameter objects; drives connection, identification and the start-up exchange
// from a main-loop timer; keeps presets, names, parameters and tempo in step with the unit.
//
// One instance per editor Audio Unit instance. Every call, the message handlers included, runs on
// the main loop (the port posts incoming packets there).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/base/DeviceStatus.h"
#include "device/files/XMLPresetHelper.h"
#include "device/files/preset_library.h"
#include "device/library/XDeviceLibBase.h"
#include "device/params/param_bindings.h"
#include "device/params/param_table_set.h"
#include "device/protocol/XDeviceMsgBase.h"
#include "device/protocol/bulk_dump_check.h"
#include "platform/midi/midi.h"
#include "platform/runloop/runloop.h"

class XDeviceMsgVanta;
class XParamInfoVanta;

// Settings that differ between the builds of the editor.
struct DeviceBuildSettings {
    std::string namePrefix = PelkoNamePrefix;  // endpoint name or model prefix
    std::string modelWord = PelkoModelWord;    // initial tone name
    unsigned char deviceID = 0x00;
    unsigned char productID = 0x05;
    platform::runloop::Duration timerInterval = std::chrono::milliseconds(50);
    // files and firmware: what the build's preset files call themselves and what they hold.
    PresetFileFormat presetFile;
    // What each Audio Unit parameter's object is bound to, in creation order.
    std::span<const ParamBinding> paramBindings = s_ParamBindings;
    // The parameter tables of the build's units (null: the Pelko unit's).
    const ParamTableSet* paramTables = nullptr;
    // How the build's units want some requests addressed and encoded.
    ProtocolDialect protocol;
    // The word of the device menu's items (" Device 0 ", " Device 1 ", ...).
    std::string deviceMenuWord = "Device";
    // The unit's modes, when it has several: its bulk dumps carry the product ID of the mode they
    // were taken in, and it takes back only those of the mode it is in.
    std::span<const UnitMode> unitModes;
    // After a restore the editor loads user preset 1 (else only the names and the edit buffer).
    bool restoreLoadsFirstUserPreset = true;
    // Sectors 5 and 6 of a firmware image are never sent.
    bool firmwareSkipsSectors5And6 = true;
    // Choosing another unit waits for its endpoints to settle (device::pause::forNewConnection):
    // the connection manager rests for that pause, while the main loop goes on.
    bool pausesForNewConnection = true;
    // A unit chosen but not reached, a connect request out of attempts, or a unit that went away
    // leaves the library failed (else idle or still requested, to be asked again). Failed lasts
    // until the unit is there again.
    bool failedConnectionIsFinal = true;
    // A tapped tempo is a change the Audio Unit is told of (else it only keeps its copies of the
    // tempo and control 1 in step).
    bool tapTellsOwner = true;
};

class XDeviceLibVanta : public XDeviceLibBase, public device::PresetLibrary {
public:
    static constexpr int kNumBanks = 5;

    using BuildSettings = DeviceBuildSettings;
    // The Audio Unit parameter slots (device/params/param_bindings.h), also by this class's name.
    using Slot = ParamSlot;
    using enum ParamSlot;

    // Firmware-update states (GetOSUpdateState).
    enum OSUpdateState : int {
        kOSUpdateState_Off = 0,
        kOSUpdateState_DownloadMode = 1,  // the unit waits for a download
        kOSUpdateState_Refused = 2,
        kOSUpdateState_SectorOrderRequested = 3,
        kOSUpdateState_SentSectorData = 4,
        kOSUpdateState_Succeeded = 5,
        kOSUpdateState_Failed = 6,
    };

    explicit XDeviceLibVanta(device::LibraryOwner* owner, BuildSettings settings = {});
    ~XDeviceLibVanta() override;

    // While one lives, values the Audio Unit hands to SetParamFromPlugin are the library's own,
    // coming back through the host's parameter call after a change from the unit: they are
    // neither stored again nor sent.
    class EchoScope {
    public:
        explicit EchoScope(XDeviceLibVanta* library)
            : mLibrary(library), mWas(library && library->mEchoFromDevice) {
            if (mLibrary) mLibrary->mEchoFromDevice = true;
        }
        ~EchoScope() {
            if (mLibrary) mLibrary->mEchoFromDevice = mWas;
        }
        EchoScope(const EchoScope&) = delete;
        EchoScope& operator=(const EchoScope&) = delete;

    private:
        XDeviceLibVanta* mLibrary;
        bool mWas;
    };
    bool IsEchoFromDevice() const { return mEchoFromDevice; }

    // --- connection and identification ---
    void Initialize() override;
    void Idle() override;
    void ConnectionManager();
    // Follows the unit's endpoints on each tick after the MIDI system said they changed: a unit
    // that went away leaves the connection state and nothing more is sent to it; a unit that
    // comes back (or appears, for a library that had none) is connected, identified and synced
    // again, its edit buffer fetched anew.
    void FollowUnit();
    // The end of a connection: MIDI on again, and the connection manager identifies the unit.
    void NewConnectionSettled();
    // Whether what is sent now reaches the unit (one is connected, identified and MIDI is on).
    bool UnitReachable() const;
    // The exchange that starts talking to an identified unit (once per connection).
    virtual void StartUpExchange();
    void SyncToDevice() override;
    // Connects the unit at `position` at once; it is identified once its endpoints settled
    // (NewConnectionSettled). kMIDIDeviceIndex_None: a unit of its own (DriveAUnitOfItsOwn).
    bool ConnectMIDIDeviceIndex(int position) override;
    // Several instances of a plug-in in one process drive a unit each: the library keeps the
    // unit it drives unless another library of its build drives that unit too; else it takes the
    // first unit present that no other drives; else it drives none and waits. When units appear
    // that no library drives, the libraries waiting take them, the first to wait first; what a
    // host set meanwhile goes to the unit taken. True when a unit is connected now.
    bool DriveAUnitOfItsOwn();
    bool IsWaitingForUnit() const { return mWaitingForUnit; }
    int GetDeviceCount() override;
    bool DevicesListed() override;
    void PopulateADeviceMenu(device::MenuTarget* popup) override;
    void HandleMsg_WHOAMI(unsigned char device, unsigned char family, unsigned char product,
                          unsigned char download) override;
    void RequestMSorBPMFlag();
    void SendGUIFlag(bool on);
    // Switches the unit into GUI mode (the start-up exchange). Only an editor that did so takes
    // the unit out of it again as it goes or leaves the unit: another editor's unit, or one
    // this editor never started talking to, is left as it is. Several instances of this plug-in
    // in one process may edit one unit (more instances than units): the unit leaves GUI mode
    // only when the last of them lets go (ReleaseGuiMode).
    void SwitchGuiModeOn();
    // Lets go of the unit's GUI mode; the last library of the process on that unit takes the
    // unit out of it. Stops a restore going out first.
    void ReleaseGuiMode();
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
    bool GetNamesLoadedFlag() override { return GetCombinedNamesCount() > 150; }
    bool GetNewPresetLoadedFlag() override;
    bool GetInLoadPreseteModeFlag() override { return mInLoadPresetModeFlag; }
    void SetInLoadPreseteModeFlag(bool flag) override { mInLoadPresetModeFlag = flag; }
    void PopulateAPresetMenu_CombinedNames(device::MenuTarget* popup) override;
    void PopulateAPresetMenu_UserNames(device::MenuTarget* popup) override;
    void HandleMsg_RecieveConfig(int os, int processor, int protocol, int bank, int preset,
                                 int last) override;
    void FillInToneNameForFile(std::string& out) override;
    void SetToneName(const std::string& name) override;
    void SetToneNameFromCombo(const std::string& name);
    const std::string* GetToneName() const { return &mToneNameStringRef; }
    // Stores received names (the protocol layer's preset-names handler).
    void SetPresetNameCount(int bank, int count) override;
    void SetPresetName(int bank, int index, std::string name) override;
    int GetPresetCount(int bank) const;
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
    virtual void SendProgramToVanta();
    void SetParamMinMax(int id, int min, int max) override;
    bool IsValidParamIndex(int index) override;
    void ForAllParams_NotiyAllDependentsOfTypeChange() override;
    float GetParamValue(unsigned long index) override;
    bool GetParamValue(int index, float* value) override;
    bool GetScaledParamValue(int index, float* value, float maximum) override;
    bool GetScaledParamValueFromIDPosition(int id, int position, float* value,
                                           float maximum) override;
    XParamVanta* GetParamObj(int index) override;
    XParamInfoBase* GetXParamInfo() override { return XDeviceLibBase::GetXParamInfo(); }
    bool FindXParamFromIDPos(unsigned short id, int position, int* index);
    bool FindXParamFromIDPos_FromStartPT(unsigned short id, int position, int* index, int start);
    virtual void UpdateHalfAndWholeDNACrap();
    bool IsRoutingWholeDNA() override;
    bool IsTimeDisplayBPM() override { return mMSorBPMFlag != 0; }
    bool GetSendProgramPendingFlag() const { return mSendProgramPending; }

    // --- tap tempo ---
    void TempoClicked(int processor) override;
    int GetTempo(int processor) override;
    int GetTempoMax(int processor) override;
    bool GetTempoFlag(int processor) override;
    void UpdateTempoValue(int processor, int milliseconds);

    // --- files and firmware ---
    int GetOSUpdateState() override { return mOSUpdateState; }
    // Preset file (XML) and bulk dump (backup and restore of the unit's memory).
    bool SavePresetFile(const platform::cf::FileRef& file) override;
    bool OpenPresetFile(const platform::cf::FileRef& file) override;
    void SaveBulkDumpFile(const platform::cf::FileRef& file) override;
    void OpenBulkDumpFile(const platform::cf::FileRef& file) override;
    int InBulkDumpMode() override;
    const BulkDumpResult& GetBulkDumpResult() const { return mBulkDumpResult; }
    // A restore is going out to the unit (its outcome is not known yet).
    bool IsRestoreRunning() const { return mRestore.has_value(); }
    // Stops a restore going out: no frame after the chunk already with the MIDI system goes out,
    // and the restore ends as failed (stopped). Nothing happens when none is going out.
    void StopRestore();
    // The editor lets go of the unit (quit, closed, another unit chosen): a restore still going
    // out stops first, so the GUI-off frame follows the frames in flight and not the whole rest.
    void StopGuiMode() override;
    // Ends a running backup as failed (the chosen file untouched); false when none is running.
    bool CancelBulkDump() override;
    void HandleBulkDumpEnded(const device::Result& outcome) override;
    XMLPresetHelper* GetXMLPresetHelper() { return mXMLPresetHelper.get(); }
    // A restore is handed to the MIDI system in chunks of whole frames of at most this many bytes
    // (one frame alone when it is longer), the next once the last has gone out, so a stop takes
    // effect at a frame boundary within a second even on a DIN cable.
    static constexpr std::size_t kRestoreChunkBytes = 2048;
    // A restore file must be a bulk dump of this build's unit as a backup writes it
    // (IsBulkDumpData, device/protocol/bulk_dump_check.h).
    device::Result IsBulkDumpOfThisUnit(std::span<const std::uint8_t> bytes) const;

    // Firmware update: the image file, the download exchange, progress.
    static constexpr std::size_t kOSImageSize = 600000;
    static constexpr int kOSImageRecords = 6;
    static constexpr int kOSMaxResends = 5;
    static constexpr platform::runloop::Duration kOSAnswerTimeout = std::chrono::seconds(10);
    // Reads a firmware file (4-byte header, six address-size-data records, little-endian) into an
    // image of kOSImageSize bytes; refused when a record is short or falls outside the image.
    static device::Read<std::vector<std::uint8_t>> ReadOSImage(std::span<const std::uint8_t> file);
    void OSUpdate(const platform::cf::FileRef& file) override;
    float OSUpdate_GetPercentComplete();
    void HandleMsg_RecieveSectorOrder(int version, int maxDataSize, int numSectors,
                                      const std::int32_t* addresses,
                                      const std::int32_t* sizes) override;
    void HandleMsg_ACK(unsigned char first, unsigned char second) override;
    void HandleMsg_NACK(unsigned char procID, unsigned char error) override;
    void HandleMsg_FLASHSTATUS() override;
    void OSUpdate_SendCurrentSectorData();
    void OSUpdate_SendNextSectorData();
    void OSUpdate_HandleACK();
    void OSUpdate_HandleNACK();
    void OSUpdate_FinishCleanup(bool success);
    void OSUpdate_Idle() {}
    // 0 while running, 1 success, -1 failure.
    int GetOSUpdateSuccessFlag() const { return mOSUpdateSuccess; }
    bool HasOSImage() const { return !mOSImage.empty(); }

    // --- for tests and diagnostics ---
    const BuildSettings& GetBuildSettings() const { return mSettings; }
    XDeviceMsgVanta* GetDevMsgVanta() { return mDevMsgVanta.get(); }
    XParamInfoVanta* GetXParamInfoVanta() { return mXParamInfoVanta.get(); }

protected:
    bool FailedConnectionIsFinal() const override { return mSettings.failedConnectionIsFinal; }
    // The connection state of a library without its unit.
    int NotReachedState() const {
        return mSettings.failedConnectionIsFinal ? kMIDIConnState_Failed : kMIDIConnState_Idle;
    }
    void UnitLost();
    void UnitReached();
    // Whether another library of this build in the process drives the unit of `source`.
    bool DrivenByAnother(platform::midi::EndpointRef source) const;
    // Lets go of the unit the library drives (GUI mode released, disconnected); what the host
    // set stays for the next.
    void LetGoOfUnit();
    // Connects the unit at `position`, which no library drives, as a unit that appeared: it is
    // identified and the start-up exchange sends it what the host set meanwhile.
    bool TakeUnit(int position);
    // Waits for a unit of its own; `present`: the units there now that it does not wait for.
    void StartWaiting(const std::vector<platform::midi::EndpointRef>& present);
    void StopWaiting();
    // The waiting libraries of this build, the first to wait first, each take a unit that
    // appeared since it last looked and that no library drives.
    void OfferAppearedUnits();
    // A value set by the host or the view that no unit received: it goes to the unit once one is
    // reached (SendHeldValues), so a unit switched on late, or back after it was away, gets what
    // was set meanwhile instead of the editor taking the unit's. It is kept as the host gave it
    // (`value` of 0..`maximum`; a maximum of 0: device units already).
    void HoldIfUnreached(int index, float value, float maximum);
    // Converts the held values of the controls to the unit's steps again, with the device
    // parameter each stands for now: a host may set a control before its engine's effect type
    // (or the routing), and the control's step means something else on the new type's scale.
    void ConvertHeldValues();
    // Sends the held values (effect types and routing first, then the rest in slot order, each
    // converted with the type its engine has now) and forgets them. A program the host loaded
    // carries them itself.
    void SendHeldValues();
    // A held value has gone to the unit (a build whose unit wants a pause after some does it).
    virtual void HeldValueSent(int /*index*/) {}
    // Endpoints came or went and the port has no unit to follow (none chosen yet).
    virtual void UnitsChangedWithoutUnit() {}
    // A restore going out: the file's bytes and how far they have gone.
    struct RestoreSend {
        std::vector<std::uint8_t> bytes;
        std::vector<std::size_t> frameEnds;  // the offset just past each frame's F7
        std::size_t framesGone = 0;          // frames that have gone out
        std::size_t framesInFlight = 0;      // frames of the chunk with the MIDI system
    };
    // Hands the next chunk of the restore to the MIDI system.
    void SendRestoreChunk();
    // How the send of a chunk of restore `generation` ended.
    void RestoreChunkSent(unsigned generation, platform::midi::Status status);
    // The restore failed: what went out may have changed part of the unit's memory.
    void RestoreFailed(device::Status why, const std::string& text);
    // Every frame went out: what the restore changed is asked for again.
    void RestoreComplete(bool empty);
    // Whether a program loaded by the host may go to the unit in the connection state now.
    virtual bool MaySendProgram() const;
    // A build with parts of its own (port, protocol layer, tables) builds the library without any
    // and installs its own from its constructor.
    struct NoParts {};
    XDeviceLibVanta(device::LibraryOwner* owner, BuildSettings settings, NoParts);
    // Takes the parts and ties them together.
    void InstallParts(std::unique_ptr<XMidiPortVanta> port, std::unique_ptr<XParamInfoVanta> info,
                      std::unique_ptr<XDeviceMsgVanta> msg, std::unique_ptr<XMLPresetHelper> xml);

    void Notify(int index);
    // The owner keeps its copy of `index` in step, without being told of a change.
    void KeepOwnerCopy(int index);
    void CreateParamObjects();
    // A value of a unit-wide setting the library keeps (or drops) itself; true when it was one.
    bool TakeUnitWideValue(int id, int value);
    // The unit's first GUI-mode report tells whether it was in GUI mode already.
    void NoteGUIModeReport(int id, int value);
    // A host's value for slot `index` taken by its object (and sent unless a program load is in
    // progress); false, with a trace, when the value or its maximum is not a number.
    bool TakePluginValue(int index, float value, float maximum);
    // A host change of control 1 shows in the tempo when both stand for the same delay time.
    void MirrorControlToTempo(int processor);
    // Sends the edit buffer as one program of the values of `slots`, in that order (a slot with no
    // object or nothing to send is left out).
    void SendProgram(std::span<const int> slots);

    BuildSettings mSettings;
    device::LibraryOwner* mOwner = nullptr;
    bool mEchoFromDevice = false;
    bool mGuiModeSwitchedOn = false;
    // The unit (destination endpoint) this library holds in GUI mode while mGuiModeSwitchedOn.
    platform::midi::EndpointRef mGuiModeUnit = 0;
    bool mShutdown = false;  // this instance is going away: its timer work stops
    // Waiting for a unit of its own (DriveAUnitOfItsOwn), and the units present when it last
    // looked.
    bool mWaitingForUnit = false;
    std::vector<platform::midi::EndpointRef> mUnitsSeen;

    std::unique_ptr<XMidiPortVanta> mPortObj;
    std::unique_ptr<XParamInfoVanta> mXParamInfoVanta;
    std::unique_ptr<XDeviceMsgVanta> mDevMsgVanta;
    std::array<std::unique_ptr<XParamVanta>, kMaxParamSlots> mParams;

    // Names: missing names are empty optionals.
    std::array<std::array<std::optional<std::string>, kMaxPresetsPerBank>, kNumBanks> mPresetNames;
    std::array<int, kNumBanks> mPresetCount{};
    std::vector<std::string> mCombinedNames;
    // The user menu is the first entries of the combined list (user presets come first).
    int mUserMenuCount = 0;

    // The unit's MS/BPM display setting.
    int mMSorBPMFlag = 0;

    // Tap tempo, per processor.
    std::array<std::uint32_t, 2> mTempo_LastTime{};
    std::array<std::uint32_t, 2> mTempo_PrevTime{};
    std::array<std::uint32_t, 2> mTempo_CurrentDelta{10, 10};

    // Host program load.
    bool mInProgramLoad = false;
    // A value as the host set it: in its range 0..maximum (0: in device units).
    struct HostValue {
        float value = 0.0f;
        float maximum = 0.0f;
    };
    // The values set while no unit was reached (HoldIfUnreached), by slot.
    std::array<std::optional<HostValue>, kMaxParamSlots> mHeldForUnit;
    bool mSendProgramPending = false;
    // A backup ended: the edit buffer is asked for again on the next tick, since whatever the unit
    // reported during the dump went into the file and not into the editor.
    bool mRefetchEditBufferPending = false;
    BulkDumpResult mBulkDumpResult;
    std::optional<RestoreSend> mRestore;
    // Tells a chunk of a stopped restore from one of the restore going out now.
    unsigned mRestoreGeneration = 0;
    bool mProgramLoadSeen = false;

    std::string mToneNameStringRef;
    bool mToneNameFlag = false;

    float mRoutingCache = -1.0f;

    int mOSUpdateState = 0;

    // Who-am-I requests are repeated while unanswered.
    platform::runloop::Duration mWhoAmISentAt{};

    // --- files and firmware ---
    void OSUpdate_ArmWatchdog();
    void OSUpdate_Timeout();
    // Sends the chunk in flight again, or fails the update when it was sent often enough.
    void OSUpdate_Resend();
    // The who-am-I answer that follows every answer to a timed-out chunk has come.
    void OSUpdate_ResyncAnswered();

    std::unique_ptr<XMLPresetHelper> mXMLPresetHelper;
    // Firmware update: the image exists only while an update needs it.
    struct OSSector {
        int address = 0;
        int size = 0;
    };
    std::vector<std::uint8_t> mOSImage;
    std::vector<OSSector> mOSSectors;
    int mOS_DownloadVersion = 0;
    int mOS_MaxDataSize = 0;
    int mOS_NumSectors = 0;
    int mOS_AttemptsCount = 0;
    int mOS_CurrentSectorIndex = 0;
    int mOS_CurrentSectorLength = 0;
    int mOS_CurrentSectorDataOffset = 0;
    // After a timed-out chunk was sent again: its answers are collected until the marker's.
    struct Resync {
        bool waiting = false;
        int acknowledged = 0;
        bool refused = false;
    };
    Resync mOSResync;
    int mOSUpdateSuccess = 0;
    // Fires when the unit has not answered the last firmware message in time.
    platform::runloop::Timer mOSUpdateWatchdog;

    platform::runloop::Timer mTimer;
    // Runs the rest of a connection once the newly chosen unit's endpoints settled.
    platform::runloop::Timer mNewConnectionPause;
};
