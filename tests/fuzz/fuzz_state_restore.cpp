// The editor Audio Unit's state restore, through the real PelkoEditor bundle as a host opens it.
#include "fuzz_state_restore_support.h"

namespace fuzz {

int StateRestore(const std::uint8_t* data, std::size_t size) {
    static const state_restore::Editor pelko{"NORVANE: Pelko", "PelkoEditor-DATA-KEY",
                                             "PelkoEditor-MIDIDeviceIndex"};
    static const platform::au::ComponentInstance unit = state_restore::Open(pelko);
    return state_restore::Run(pelko, unit, data, size);
}

}  // namespace fuzz

QV_FUZZ_ENTRY(StateRestore)
