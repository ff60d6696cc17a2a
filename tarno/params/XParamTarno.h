// One of TarnoEditor's Audio Unit parameters (index 1..15) bound to a device parameter ID and
// position: the Pelko unit's parameter object (XParamVanta) with the Tarno build's display
// formats and its own reverb-time computation. Its type map is always its row's (the Tarno unit
// has one set of effect types for every processor mode).
#pragma once

#include <optional>
#include <string>

#include "device/params/XParamVanta.h"
#include "tarno/params/TarnoValueToString.h"

class XParamTarno : public XParamVanta {
public:
    using XParamVanta::XParamVanta;

    // The display text by the Tarno numbering of the display formats.
    void GetParamValueString(std::string& text) override;

    // Reverb time in seconds for decay fraction `decay` (0..1) at the reverb type of this
    // parameter's processor: 0 when the processor's type is not found or is not a reverb with
    // data (positions 0..15); none when the type's row has no data or the time is not a number.
    std::optional<float> Calc_RT60(float decay);

private:
    tarno::ValueToStringConvHelper mTarnoConverter;
};
