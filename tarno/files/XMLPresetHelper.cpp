#include "tarno/files/XMLPresetHelper.h"

#include "device/library/XDeviceLibVanta.h"
#include "tarno/params/tarno_param_bindings.h"

namespace tarno {

XMLPresetHelper::FileFormat XMLPresetHelper::TarnoFormat(std::string rootName,
                                                         std::string schemaVersion) {
    FileFormat format;
    format.rootName = std::move(rootName);
    format.schemaVersion = std::move(schemaVersion);
    format.trimName = false;
    format.writeUnmapped = true;
    format.emptyNameIsName = true;
    return format;
}

XMLPresetHelper::XMLPresetHelper(XDeviceLibVanta* library, FileFormat format)
    : ::XMLPresetHelper(library, std::move(format)) {}

void XMLPresetHelper::AddXML_Params(std::string& text) {
    XDeviceLibVanta* library = Library();
    if (!library) return;
    AddXML_Parameter(slot::kProcessorMode, text);
    AddXML_Parameter(slot::kType1, text);
    if (library->GetTempoFlag(0)) AddXML_Parameter(slot::kTempo1, text);
    for (int c = 0; c < kNumControls; ++c)
        AddXML_Parameter(slot::kControl1_1 + c, text);
    AddXML_Parameter(slot::kBypass1, text);
    AddXML_Parameter(slot::kMix1, text);
    AddXML_Parameter(slot::kType2, text);
    if (library->GetTempoFlag(1)) AddXML_Parameter(slot::kTempo2, text);
    for (int c = 0; c < kNumControls; ++c)
        AddXML_Parameter(slot::kControl1_2 + c, text);
    AddXML_Parameter(slot::kBypass2, text);
    AddXML_Parameter(slot::kMix2, text);
}

void XMLPresetHelper::ApplyToLibrary() {
    XDeviceLibVanta* library = Library();
    if (!library) return;
    for (const ParamTriple& p : GetParams())
        library->SetParamFromPreset(p.id, p.position, p.value);
}

}  // namespace tarno
