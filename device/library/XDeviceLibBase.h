// The device library's interface: the one way the Audio Unit, the view, the sheets and the
// controls reach the model of a connected unit. The protocol layer and the parameter objects,
// which stand below the library, see only the parts of it they need (device::ProtocolListener,
// device::ParamLibrary).
//
// Most operations have empty defaults here; the product library (XDeviceLibVanta) fills them in.
// The base keeps the connection-state fields, the flags the pollers read and clear, and the
// connect attempt of Idle.
//
// Threads: everything runs on the main loop. The MIDI thread only copies incoming packets and
// posts them to the loop, so the handlers below are called on the main thread too and the plain
// fields need no locks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "boundary/connection_states.h"
#include "device/base/DeviceStatus.h"
#include "device/base/DeviceTargets.h"
#include "device/params/param_library.h"
#include "device/protocol/XDeviceMsgIDs.h"
#include "device/protocol/protocol_listener.h"

class XDeviceMsgBase;
class XMidiPortVanta;
class XParamInfoBase;
class XParamVanta;

namespace platform::cf {
class FileRef;
}

// How the last backup or restore went, for the view to show: still running, succeeded, failed
// (the exchange broke down) or refused (it never started), with the status and text of why.
struct BulkDumpResult {
    enum class Outcome { none, running, succeeded, failed, refused };
    enum class Operation { backup, restore };
    Outcome outcome = Outcome::none;
    device::Result why;
    Operation operation = Operation::backup;
};

class XDeviceLibBase : public device::ProtocolListener, public device::ParamLibrary {
public:
    XDeviceLibBase();
    virtual ~XDeviceLibBase();
    XDeviceLibBase(const XDeviceLibBase&) = delete;
    XDeviceLibBase& operator=(const XDeviceLibBase&) = delete;

    // --- connection and identification ---
    virtual void Initialize() {}
    virtual void MIDIConnectRequest();
    virtual void SyncToDevice() {}
    virtual int GetMIDIConnState() { return mMIDIConnState; }
    virtual void SetMIDIEnableFlag(bool enable) { mEnableProcessMIDIFlag = enable; }
    virtual void StopGuiMode();
    virtual void SetRequestConnectionFlag(bool flag) { mRequestConnectionFlag = flag; }
    virtual bool ConnectMIDIDeviceIndex(int /*position*/) { return false; }
    virtual int GetDeviceCount() { return 0; }
    // Whether GetDeviceCount says what the MIDI system has (its endpoints were read).
    virtual bool DevicesListed() { return true; }
    virtual void PopulateADeviceMenu(device::MenuTarget* /*popup*/) {}
    XParamInfoBase* GetXParamInfo() override { return mXParamInfo; }
    virtual void Idle();
    XDeviceMsgBase* GetDevMsg() override { return mDevMsg; }
    virtual bool GetConfigFlag() { return mConfigFlag; }
    int GetConnectMIDIDeviceIndex() const { return mSelectedDeviceIndex; }

    // The view's request flag (property kQovProperty_HideControlMenu), read and cleared by the
    // view.
    void SetViewRequestFlag(int flag) { mViewRequestFlag = flag; }
    int GetViewRequestFlag() {
        const int flag = mViewRequestFlag;
        mViewRequestFlag = 0;
        return flag;
    }

    // --- presets, banks and names ---
    virtual void PIPrgramLoadStart(void* /*unused*/) {}
    virtual void PIPrgramLoadEnd(void* /*unused*/) {}
    void SetPresetNamesBusyFlag(bool busy) override { mPresetNamesBusyFlag = busy; }
    virtual bool GetPresetNamesBusyFlag() { return mPresetNamesBusyFlag; }
    virtual bool GetNewNamesFlag() { return mNewNamesFlag; }
    void SetNewNamesFlag(bool flag) override;
    virtual bool GetNamesLoadedFlag() { return false; }
    virtual int GetCurrentBank() { return mCurrentBank; }
    virtual int GetCurrentPreset() { return mCurrentPreset; }
    virtual void SetCurrentBank(int /*bank*/) {}
    virtual void PopulateAPresetMenu_UserNames(device::MenuTarget* /*popup*/) {}
    virtual void PopulateAPresetMenu_CombinedNames(device::MenuTarget* /*popup*/) {}
    // Fills `out` with the combined names (a new list owned by the caller); false (and `out`
    // untouched) when there are none.
    virtual bool GetCombinedPresetNames(std::vector<std::string>* /*out*/) { return false; }
    virtual bool GetUserNames(std::vector<std::string>* /*out*/) { return false; }
    virtual bool GetFactoryNames(std::vector<std::string>* /*out*/) { return false; }
    virtual int GetCombinedNamesCount() { return 0; }
    virtual void UpdatePresetNames() {}
    // Received preset names (the protocol layer's names handler): the count of a bank, then each
    // name. Banks other than 0 and 1 are never stored.
    void SetPresetNameCount(int /*bank*/, int /*count*/) override {}
    void SetPresetName(int /*bank*/, int /*index*/, std::string /*name*/) override {}
    void CreateCombinedPresetNames() override {}
    virtual void DoRenamePreset(int /*userIndex*/, const std::string& /*name*/) {}
    virtual void DoStore(int /*userIndex*/, const std::string& /*name*/) {}
    virtual void DoLoadPreset(int /*bank*/, int /*index*/) {}
    virtual void SetPresetIndex_Combined(int /*combined*/) {}
    virtual int GetPresetIndex_Combined() { return 0; }
    virtual bool ConvertCombinedIndexToBankIndex(int /*combined*/, int* /*bank*/, int* /*index*/) {
        return false;
    }
    virtual bool GetNewPresetLoadedFlag() { return false; }
    virtual bool GetInLoadPreseteModeFlag() { return false; }
    virtual void SetInLoadPreseteModeFlag(bool /*flag*/) {}
    virtual void UpdateControlWithMessageText(device::TextTarget* /*control*/) {}
    bool GetNewNamesFlag_Host() const { return mNewNamesFlag_Host; }
    void SetNewNamesFlag_Host(bool flag) { mNewNamesFlag_Host = flag; }

    // --- parameters ---
    void SetRequestUpdateFlag(bool flag) override { mRequestUpdateFlag = flag; }
    virtual bool GetRequestUpdateFlag() { return false; }
    virtual bool GetNewParamStringFlag() { return false; }
    virtual void GetParamValueString(int /*index*/, std::string& /*text*/) {}
    virtual void GetParamLabelString(int /*index*/, std::string& /*text*/) {}
    virtual void SetParamFromPlugin(int /*index*/, float /*value*/) {}
    virtual void SetParamFromPlugin(int /*index*/, float /*value*/, float /*maximum*/) {}
    void SetParamFromDevice(int /*id*/, int /*position*/, int /*value*/, int /*extra*/) override {}
    virtual void SetParamFromPreset(int /*id*/, int /*position*/, int /*value*/) {}
    virtual void PresetComplete() {}
    virtual void SetParamMinMax(int /*id*/, int /*min*/, int /*max*/) {}
    virtual bool IsValidParamIndex(int /*index*/) { return false; }
    virtual void ForAllParams_NotiyAllDependentsOfTypeChange() {}
    float GetParamValue(unsigned long /*index*/) override { return 0.0f; }
    virtual bool GetParamValue(int /*index*/, float* /*value*/) { return false; }
    virtual bool GetScaledParamValue(int /*index*/, float* /*value*/, float /*maximum*/) {
        return false;
    }
    bool GetScaledParamValueFromIDPosition(int /*id*/, int /*position*/, float* /*value*/,
                                           float /*maximum*/) override {
        return false;
    }
    XParamVanta* GetParamObj(int /*index*/) override { return nullptr; }
    bool IsRoutingWholeDNA() override { return false; }
    bool IsTimeDisplayBPM() override { return false; }
    // The internal name of a device parameter (for trace lines); empty when the ID is unknown.
    std::string GetParamQELName(int /*id*/) override { return {}; }

    // --- tap tempo ---
    virtual void TempoClicked(int /*processor*/) {}
    virtual int GetTempo(int /*processor*/) { return 0; }
    int GetTempoMax(int /*processor*/) override { return 0; }
    virtual bool GetTempoFlag(int /*processor*/) { return false; }

    // --- files ---
    virtual void SaveBulkDumpFile(const platform::cf::FileRef& /*file*/) {}
    virtual void OpenBulkDumpFile(const platform::cf::FileRef& /*file*/) {}
    virtual int InBulkDumpMode() { return 0; }
    // Ends a running backup as failed; false when none runs.
    virtual bool CancelBulkDump() { return false; }
    virtual bool OpenPresetFile(const platform::cf::FileRef& /*file*/) { return false; }
    virtual bool SavePresetFile(const platform::cf::FileRef& /*file*/) { return false; }

    // --- firmware update ---
    virtual void OSUpdate(const platform::cf::FileRef& /*file*/) {}
    virtual int GetOSUpdateState() { return 0; }

    // --- handlers of messages from the unit (called by the protocol layer) ---
    void HandleMsg_WHOAMI(unsigned char /*device*/, unsigned char /*family*/,
                          unsigned char /*product*/, unsigned char /*download*/) override {}
    void HandleMsg_RecieveConfig(int /*os*/, int /*processor*/, int /*protocol*/, int /*bank*/,
                                 int /*preset*/, int /*last*/) override {}
    void HandleMsg_RecieveBulkStart() override {}
    // A bulk dump to a file ended: completed (ok) or failed, and why (protocol layer).
    void HandleBulkDumpEnded(const device::Result& /*outcome*/) override {}
    void HandleMsg_RecieveBulkEnd() override {}
    void HandleMsg_RecievePresetStart() override {}
    void HandleMsg_RecievePresetEnd() override {}
    void HandleMsg_DeviceNotification_PresetLoaded(int bank, int preset) override;
    void HandleMsg_RecieveSectorOrder(int /*version*/, int /*maxDataSize*/, int /*numSectors*/,
                                      const std::int32_t* /*addresses*/,
                                      const std::int32_t* /*sizes*/) override {}
    void HandleMsg_ACK(unsigned char /*first*/, unsigned char /*second*/) override {}
    void HandleMsg_NACK(unsigned char /*procID*/, unsigned char /*error*/) override {}
    void HandleMsg_FLASHSTATUS() override {}

protected:
    // Whether running out of connect attempts leaves the library failed (else the request stands).
    virtual bool FailedConnectionIsFinal() const { return true; }

    // Connection and identification.
    int mViewRequestFlag = 0;
    int mMIDIConnState = kMIDIConnState_Idle;
    int mConnectAttemptsLeft = 1;
    bool mEnableProcessMIDIFlag = false;
    int mSelectedDeviceIndex = -1;
    bool mRequestConnectionFlag = false;
    bool mGUIModeAnswerSeen = false;
    int mWhoAmIState = kWhoAmISate_Unknown;
    bool mConnectionManagerEnabled = false;

    // Flags polled by the view, the host and the wrappers.
    bool mNewNamesFlag = false;
    bool mPresetNamesBusyFlag = false;
    bool mNewNamesFlag_Host = false;
    bool mNewPresetLoadedFlag = false;
    bool mRequestUpdateFlag = false;
    bool mInLoadPresetModeFlag = false;
    bool mNewParamStringFlag = false;
    bool mConfigFlag = true;

    int mCurrentBank = -1;
    int mCurrentPreset = -1;

    // Owned by the product library; the base only uses them.
    XMidiPortVanta* mMIDIPort = nullptr;
    XDeviceMsgBase* mDevMsg = nullptr;
    XParamInfoBase* mXParamInfo = nullptr;
};
