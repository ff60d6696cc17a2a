// The XML preset reader, and the program the library would send for what it read.
#include <string_view>

#include "device/library/XDeviceLibVanta.h"
#include "device/protocol/XDeviceMsgVanta.h"
#include "device/files/XMLPresetHelper.h"
#include "fuzz_targets.h"

namespace {

struct NoOwner : device::LibraryOwner {
    void NotifyParamChangeFromDevice(int) override {}
};

// One library for the process (it is large); reading replaces everything the last input left.
XDeviceLibVanta& Library() {
    static NoOwner owner;
    static XDeviceLibVanta* library = new XDeviceLibVanta(&owner);
    return *library;
}

}  // namespace

namespace fuzz {

int XmlPreset(const std::uint8_t* data, std::size_t size) {
    QuietProcess();
    XMLPresetHelper& helper = *Library().GetXMLPresetHelper();
    const device::Result read =
        helper.ReadPresetXML(std::string_view(reinterpret_cast<const char*>(data), size));
    const bool ok = read.ok();
    if (ok != read.text.empty()) __builtin_trap();  // a refusal always says why
    if (!ok && (helper.GetParamCount() != 0 || !helper.GetPresetName().empty())) __builtin_trap();
    if (helper.GetParamCount() > XMLPresetHelper::kMaxParams) __builtin_trap();
    if (helper.GetPresetName().size() > XMLPresetHelper::kMaxNameBytes) __builtin_trap();
    for (const XMLPresetHelper::ParamTriple& p : helper.GetParams()) {
        if (p.id < 1 || p.id > 0xFFFF || p.position < 1 || p.position > 3) __builtin_trap();
    }
    if (ok) Library().GetDevMsg()->Send_PresetFromXML(&helper);
    return 0;
}

}  // namespace fuzz

QV_FUZZ_ENTRY(XmlPreset)
