// TarnoEditor's preset file: the reader with the Tarno form (root "TarnoPreset", an empty name is
// a name), then what an opened file does: every entry handed to its parameter object, and every
// parameter's text read back.
#include <string>
#include <string_view>

#include "fuzz_targets.h"
#include "tarno/files/XMLPresetHelper.h"
#include "tarno/library/XDeviceLibTarno.h"
#include "tarno/params/tarno_au_parameter_table.h"

namespace {

struct NoOwner : device::LibraryOwner {
    void NotifyParamChangeFromDevice(int) override {}
};

XDeviceLibTarno& Library() {
    static NoOwner owner;
    static XDeviceLibTarno* library = new XDeviceLibTarno(&owner);
    return *library;
}

}  // namespace

namespace fuzz {

int TarnoPreset(const std::uint8_t* data, std::size_t size) {
    QuietProcess();
    tarno::XMLPresetHelper& helper = *Library().GetTarnoXMLPresetHelper();
    const device::Result read =
        helper.ReadPresetXML(std::string_view(reinterpret_cast<const char*>(data), size));
    const bool ok = read.ok();
    if (ok != read.text.empty()) __builtin_trap();  // a refusal always says why
    if (!ok && (helper.GetParamCount() != 0 || !helper.GetPresetName().empty())) __builtin_trap();
    if (helper.GetParamCount() > XMLPresetHelper::kMaxParams) __builtin_trap();
    if (helper.GetPresetName().size() > XMLPresetHelper::kMaxNameBytes) __builtin_trap();
    if (!ok) return 0;
    helper.ApplyToLibrary();
    for (int slot = 0; slot < tarno::s_NumParameters; ++slot) {
        std::string value, label;
        Library().GetParamValueString(slot, value);
        Library().GetParamLabelString(slot, label);
        if (value.size() > 256 || label.size() > 256) __builtin_trap();
    }
    return 0;
}

}  // namespace fuzz

QV_FUZZ_ENTRY(TarnoPreset)
