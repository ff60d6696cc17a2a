// TarnoEditor's state restore, through the real TarnoEditor bundle as a host opens it: its 96-byte
// block, its saved device index, or a whole document.
#include "fuzz_state_restore_support.h"

namespace fuzz {

int TarnoStateRestore(const std::uint8_t* data, std::size_t size) {
    static const state_restore::Editor tarno{"NORVANE: Tarno", "TarnoEditor-DATA-KEY",
                                             "TarnoEditor-MIDIDeviceIndex"};
    static const platform::au::ComponentInstance unit = state_restore::Open(tarno);
    return state_restore::Run(tarno, unit, data, size);
}

}  // namespace fuzz

QV_FUZZ_ENTRY(TarnoStateRestore)
