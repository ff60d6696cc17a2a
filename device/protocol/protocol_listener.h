// What the protocol layer tells the device library: the messages it received from the unit, the
// preset names it collected, and the one lookup it needs for its trace lines. The library
// implements it; the protocol layer knows nothing else of the library, so it stands below it.
#pragma once

#include <cstdint>
#include <string>

#include "device/base/DeviceStatus.h"

namespace device {

class ProtocolListener {
public:
    virtual ~ProtocolListener() = default;

    // --- messages from the unit ---
    virtual void HandleMsg_WHOAMI(unsigned char device, unsigned char family, unsigned char product,
                                  unsigned char download) = 0;
    virtual void HandleMsg_RecieveConfig(int os, int processor, int protocol, int bank, int preset,
                                         int last) = 0;
    virtual void HandleMsg_RecieveBulkStart() = 0;
    virtual void HandleMsg_RecieveBulkEnd() = 0;
    // A bulk dump to a file ended: completed (ok) or failed, and why.
    virtual void HandleBulkDumpEnded(const device::Result& outcome) = 0;
    virtual void HandleMsg_RecievePresetStart() = 0;
    virtual void HandleMsg_RecievePresetEnd() = 0;
    virtual void HandleMsg_DeviceNotification_PresetLoaded(int bank, int preset) = 0;
    virtual void HandleMsg_RecieveSectorOrder(int version, int maxDataSize, int numSectors,
                                              const std::int32_t* addresses,
                                              const std::int32_t* sizes) = 0;
    virtual void HandleMsg_ACK(unsigned char first, unsigned char second) = 0;
    virtual void HandleMsg_NACK(unsigned char procID, unsigned char error) = 0;
    virtual void HandleMsg_FLASHSTATUS() = 0;
    // A parameter value the unit reported.
    virtual void SetParamFromDevice(int id, int position, int value, int extra) = 0;

    // --- preset names, as the names handler collects them ---
    virtual void SetPresetNamesBusyFlag(bool busy) = 0;
    virtual void SetPresetNameCount(int bank, int count) = 0;
    virtual void SetPresetName(int bank, int index, std::string name) = 0;
    virtual void CreateCombinedPresetNames() = 0;
    virtual void SetNewNamesFlag(bool flag) = 0;

    // The internal name of a device parameter, for trace lines; empty when the ID is unknown.
    virtual std::string GetParamQELName(int id) = 0;
};

}  // namespace device
