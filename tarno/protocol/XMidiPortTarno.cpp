#include "tarno/protocol/XMidiPortTarno.h"

#include "device/protocol/XDeviceMsgIDs.h"

XMidiPortTarno::XMidiPortTarno() : XMidiPortVanta(TarnoNamePrefix, kClientName) {
    // The count is kept; the library chooses the unit (ConnectMIDIDeviceIndex).
    SetMIDIPortPosition(-1);
}
