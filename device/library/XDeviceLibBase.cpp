/*
 * A connect request moves the state from idle to connect-requested, and each Idle tick then tries
 * the port until the attempts run out. The handlers here only set fields that pollers read.
 */
#include "device/library/XDeviceLibBase.h"

#include "device/protocol/XDeviceMsgBase.h"
#include "device/protocol/XMidiPortVanta.h"

XDeviceLibBase::XDeviceLibBase() = default;

XDeviceLibBase::~XDeviceLibBase() = default;

void XDeviceLibBase::MIDIConnectRequest() {
    if (mMIDIConnState == kMIDIConnState_Idle) mMIDIConnState = kMIDIConnState_ConnectRequested;
}

void XDeviceLibBase::StopGuiMode() {
    if (mDevMsg) mDevMsg->Send_EnableGUIMode(0);
}

void XDeviceLibBase::Idle() {
    if (mDevMsg) mDevMsg->Idle();
    if (!mMIDIPort) return;
    if (mMIDIConnState == kMIDIConnState_ConnectRequested && mConnectAttemptsLeft > 0) {
        if (mMIDIPort->InitMIDI()) {
            mMIDIConnState = kMIDIConnState_Connected;
        } else {
            --mConnectAttemptsLeft;
        }
    }
    // This is checked on every tick. With the default single attempt, one failed InitMIDI leaves
    // the state failed unless FailedConnectionIsFinal returns false.
    if (mConnectAttemptsLeft < 1 && FailedConnectionIsFinal())
        mMIDIConnState = kMIDIConnState_Failed;
}

void XDeviceLibBase::SetNewNamesFlag(bool flag) {
    mNewNamesFlag = flag;
    mNewNamesFlag_Host = true;
}

void XDeviceLibBase::HandleMsg_DeviceNotification_PresetLoaded(int bank, int preset) {
    mCurrentBank = bank;
    mCurrentPreset = preset;
    mNewPresetLoadedFlag = true;
    mRequestUpdateFlag = true;
    // Requests the edit buffer so the loaded preset's values reach the library.
    if (mDevMsg) mDevMsg->Send_RequestPreset(kBankEditBuffer, 0);
}
