// A preset as one program the protocol layer can send to the unit's edit buffer: its name and its
// parameter values. The preset file reader provides it, so the protocol layer sends a file's
// preset without knowing the file.
#pragma once

#include <string>
#include <vector>

namespace device {

// One parameter value of a preset: device parameter ID, position, value.
struct PresetParam {
    int id = 0;
    int position = 0;
    int value = 0;
    bool operator==(const PresetParam&) const = default;
};

class PresetProgram {
public:
    virtual ~PresetProgram() = default;
    virtual const std::string& GetPresetName() const = 0;
    virtual const std::vector<PresetParam>& GetParams() const = 0;
};

}  // namespace device
