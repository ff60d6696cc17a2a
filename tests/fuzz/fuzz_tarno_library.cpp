// TarnoEditor's device library behind its port, fed by a Tarno unit's source that says anything
// at all: armed connected, waiting for a sector order, backing up or unanswered, then every
// read-out checked (the library's frames in the Tarno form, its 16 parameters).
#include "fuzz_library_support.h"
#include "sysex/QelManufacturer.h"
#include "tarno/library/XDeviceLibTarno.h"
#include "tarno/params/tarno_au_parameter_table.h"

namespace fuzz {

int TarnoLibrary(const std::uint8_t* data, std::size_t size) {
    static const library::Model tarno{TarnoNamePrefix, 0x7E, kQelFamilyID, 0x01,
                                      tarno::s_AUParamInfoArray};
    return library::Run<XDeviceLibTarno>(tarno, data, size);
}

}  // namespace fuzz

QV_FUZZ_ENTRY(TarnoLibrary)
