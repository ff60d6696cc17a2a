// The XML preset reader of every build (PelkoEditor and the three Vanta modes), and what each
// library would send for what it read: the Pelko library one program, a Vanta library the values
// one by one and then a program.
#include <array>
#include <memory>
#include <string_view>

#include "device/files/XMLPresetHelper.h"
#include "device/library/XDeviceLibVanta.h"
#include "device/library/XDeviceLibVantaMode.h"
#include "device/protocol/XDeviceMsgIDs.h"
#include "device/protocol/XDeviceMsgVanta.h"
#include "fuzz_targets.h"

namespace {

struct NoOwner : device::LibraryOwner {
    void NotifyParamChangeFromDevice(int) override {}
};

NoOwner& Owner() {
    static NoOwner owner;
    return owner;
}

// One library per build for the process (they are large); reading replaces everything the last
// input left.
XDeviceLibVanta& PelkoLibrary() {
    static XDeviceLibVanta* library = new XDeviceLibVanta(&Owner());
    return *library;
}

const std::array<XDeviceLibVantaMode*, 3>& VantaLibraries() {
    static const std::array<XDeviceLibVantaMode*, 3> libraries = [] {
        std::array<XDeviceLibVantaMode*, 3> made{};
        const VantaMode modes[] = {VantaMode::dualStereo, VantaMode::stereo, VantaMode::surround};
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = new XDeviceLibVantaMode(
                &Owner(), XDeviceLibVantaMode::Settings(modes[i], kDeviceID_EngineA), modes[i]);
        return made;
    }();
    return libraries;
}

// Reads the input with a build's reader and traps where it breaks one of its promises.
bool Read(XMLPresetHelper& helper, std::string_view text) {
    const device::Result read = helper.ReadPresetXML(text);
    const bool ok = read.ok();
    if (ok != read.text.empty()) __builtin_trap();  // a refusal always says why
    if (!ok && (helper.GetParamCount() != 0 || !helper.GetPresetName().empty())) __builtin_trap();
    if (helper.GetParamCount() > XMLPresetHelper::kMaxParams) __builtin_trap();
    if (helper.GetPresetName().size() > XMLPresetHelper::kMaxNameBytes) __builtin_trap();
    for (const XMLPresetHelper::ParamTriple& p : helper.GetParams()) {
        if (p.id < 1 || p.id > 0xFFFF || p.position < 1 || p.position > 3) __builtin_trap();
    }
    return ok;
}

}  // namespace

namespace fuzz {

int XmlPreset(const std::uint8_t* data, std::size_t size) {
    QuietProcess();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    XDeviceLibVanta& pelko = PelkoLibrary();
    if (Read(*pelko.GetXMLPresetHelper(), text))
        pelko.GetDevMsg()->Send_PresetFromXML(pelko.GetXMLPresetHelper());

    for (XDeviceLibVantaMode* vanta : VantaLibraries()) {
        XMLPresetHelper& helper = *vanta->GetXMLPresetHelper();
        if (!Read(helper, text)) continue;
        for (const XMLPresetHelper::ParamTriple& p : helper.GetParams())
            vanta->SetParamFromPreset(p.id, p.position, p.value);
        vanta->SendProgramToVanta();
    }
    return 0;
}

}  // namespace fuzz

QV_FUZZ_ENTRY(XmlPreset)
