// TarnoEditor's variant of the kit's editable text ("edittext"): the kit's control carrying the
// parameter texts. Given an Audio Unit ('EDAU') and a selector ('QELT': 0 label, 1 value) and
// bound by the kit to a parameter, it shows that parameter's label or value text (properties
// 90000 + p and 80000 + p) in the mini system font, wrapped and centred, in the colour of its
// 'font' style; RefreshText (run on the view's idle tick) fetches the text again and redraws the
// control only when it changed, and a drawing shows the text the last refresh fetched (the first,
// before any refresh, fetches it). Without a bound parameter it is the kit's ordinary editable
// text.
// 'DVLB' (the device library) is kept and not used.
#pragma once

#include <string>

#include "editor/controls/ParameterTextControl.h"
#include "editor/controls/ParameterTextSource.h"
#include "platform/kit/kit_controls.h"

class XDeviceLibVanta;

namespace tarno {

class TTransparentEditText : public platform::ui::TTransparentEditText,
                             public ParameterTextControl {
public:
    static constexpr platform::ui::ControlDataTag kAudioUnitTag =
        ParameterTextSource::kAudioUnitTag;
    static constexpr platform::ui::ControlDataTag kSelectorTag = ParameterTextSource::kSelectorTag;
    static constexpr platform::ui::ControlDataTag kDeviceLibraryTag =
        platform::fourCharCode("DVLB");

    // A parameter text is shown, not typed into.
    bool acceptsFocus() const override;
    platform::ui::Status SetData(platform::ui::ControlDataTag tag,
                                 const platform::ui::ControlData& data) override;
    void CompatibleDraw(platform::ui::GraphicsContext& g) override;

    // Fetches the text again; redraws and answers true only when it changed.
    bool RefreshText() override;
    bool IsParameterText();

    const std::string& ParameterText() const { return mSource.Text(); }
    const ParameterTextSource& Source() const { return mSource; }
    XDeviceLibVanta* DeviceLibrary() const { return mDevLib; }

private:
    XDeviceLibVanta* mDevLib = nullptr;
    ParameterTextSource mSource;
    platform::ui::Color mFillColor{1, 1, 1, 1};
};

}  // namespace tarno
