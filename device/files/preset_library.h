// What the XML preset file asks of the device library: the parameter objects it writes and the
// conditions under which an entry is stored (tempo shown, routing), the tone name, and where an
// opened file's values go. The library implements it, so the preset file stands below it.
#pragma once

#include <string>

class XParamInfoBase;
class XParamVanta;

namespace device {

class PresetLibrary {
public:
    virtual ~PresetLibrary() = default;

    virtual XParamInfoBase* GetXParamInfo() = 0;
    virtual XParamVanta* GetParamObj(int index) = 0;
    virtual bool GetTempoFlag(int processor) = 0;
    virtual bool IsRoutingWholeDNA() = 0;
    virtual void FillInToneNameForFile(std::string& out) = 0;
    virtual void SetToneName(const std::string& name) = 0;
    virtual void SetParamFromPreset(int id, int position, int value) = 0;
};

}  // namespace device
