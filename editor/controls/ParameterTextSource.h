// Where a parameter text control gets its text: the label (property 90000 + p) or the value text
// (80000 + p) of the Audio Unit parameter p the kit bound the control to. The view hands it the
// Audio Unit ('EDAU') and the selector ('QELT'); the kit's binding names the parameter (property
// 'AGUI'/'auid' = 65000 + p), learnt at the first drawing that finds it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/au/component.h"

namespace platform::ui {
class View;
}

class ParameterTextSource {
public:
    enum Selector : std::uint32_t { kShowLabel = 0, kShowValue = 1 };

    void SetAudioUnit(platform::au::ComponentInstance unit) { mAU = unit; }
    void SetSelector(std::uint32_t selector) { mSelector = selector; }
    // Learns the parameter from the control's binding, once it is there.
    void LearnParameter(const platform::ui::View& control);
    // An Audio Unit is set and the parameter known.
    bool IsBound() const { return mAU && mParamIndex >= 0; }
    // Reads the text into `text`: false when the control is not bound. A failed read or a
    // selector other than label and value leaves `text` as it was; a read that gives no text
    // empties it.
    bool Fetch(std::string& text) const;

    int ParameterIndex() const { return mParamIndex; }
    std::uint32_t TextSelector() const { return mSelector; }
    platform::au::ComponentInstance AudioUnit() const { return mAU; }

private:
    int mParamIndex = -1;
    std::uint32_t mSelector = kShowLabel;
    platform::au::ComponentInstance mAU = nullptr;
};
