// TarnoEditor's preset file ("tnp"): the device core's XML preset file (::XMLPresetHelper) with
// the root element "TarnoPreset", schema version "1.1" and the Tarno unit's parameter list (slots
// 15, 1, 8 with a tempo, 5, 6, 7, 9, 3, 2, 13 with a tempo, 10, 11, 12, 14, 4). The preset name
// is written as it is (not trimmed), a parameter is written whatever its mapping, an empty Name
// element names the preset "", and an opened file is applied parameter by parameter: each entry
// goes to its parameter object and to the unit as a value of its own.
#pragma once

#include <string>

#include "device/files/XMLPresetHelper.h"

namespace tarno {

class XMLPresetHelper : public ::XMLPresetHelper {
public:
    static FileFormat TarnoFormat(std::string rootName, std::string schemaVersion);

    XMLPresetHelper(device::PresetLibrary* library, FileFormat format);
};

}  // namespace tarno
