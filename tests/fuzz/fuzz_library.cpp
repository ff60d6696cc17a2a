// The real device library behind its real port: the bytes arrive from a unit's MIDI source on the
// virtual bus, as from a unit that says anything at all. The first byte chooses where the library
// stands when they come (connected, waiting for a sector order, backing up, or with its who-am-I
// unanswered), how they are cut into packets and how long the unit then stays quiet; afterwards
// every read-out the editor uses is taken and checked.
#include "device/params/au_parameter_table.h"
#include "fuzz_library_support.h"
#include "sysex/QelManufacturer.h"

namespace fuzz {

int DeviceLibrary(const std::uint8_t* data, std::size_t size) {
    static const library::Model pelko{PelkoNamePrefix, 0x00, kQelFamilyID, 0x05,
                                      s_AUParamInfoArray};
    return library::Run<XDeviceLibVanta>(pelko, data, size);
}

}  // namespace fuzz

QV_FUZZ_ENTRY(DeviceLibrary)
