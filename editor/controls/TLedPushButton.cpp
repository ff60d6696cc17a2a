/*
 * Picks one of five pictures from the LED state and the button's value, and keeps the LED state as
 * 'Sled' control data. A click always sets the value back to 0, so the button shows "up" again.
 * Setting a new LED state runs ValueChanged, which swaps the picture and redraws.
 */
#include "editor/controls/TLedPushButton.h"

namespace ui = platform::ui;

long TLedPushButton::ImageIndex(std::uint32_t state, std::int32_t value) {
    if (state == kLedDisabled) return 4;
    // Example: state on (1) with the button pressed gives 1 + 2 = 3. Disabled gives 4 whatever the
    // value, and any state other than on or disabled counts as off.
    return (value != 0 ? 1 : 0) + (state == kLedOn ? 2 : 0);
}

void TLedPushButton::ValueChanged() {
    SetCurrentImage(ImageForIndex(ImageIndex(mLedState, GetValue())));
    Invalidate();
}

void TLedPushButton::ControlHit(ui::ControlPartCode, ui::Modifiers) {
    // The toolkit sends the button's command (the tap) after this; the button shows "up" again.
    SetValue(0);
    // The base class is always passed no part and no modifiers, whatever this method received.
    TValuePictButtonControl::ControlHit(ui::kControlNoPart, 0);
}

ui::Status TLedPushButton::SetData(ui::ControlDataTag tag, const ui::ControlData& data) {
    if (tag != kLedStateTag) {
        // Tags the button does not know are ignored.
        const ui::Status status = TValuePictButtonControl::SetData(tag, data);
        // Any tag the base also does not support is reported as success.
        return status == ui::errDataNotSupported ? ui::noErr : status;
    }
    const auto state = ui::wordData(data);
    if (!state) return ui::errDataSizeMismatch;
    // Setting the same state again does not redraw.
    if (*state == mLedState) return ui::noErr;
    mLedState = *state;
    ValueChanged();
    return ui::noErr;
}

ui::Status TLedPushButton::GetData(ui::ControlDataTag tag, ui::ControlData& out) const {
    if (tag != kLedStateTag) return TValuePictButtonControl::GetData(tag, out);
    out = mLedState;
    return ui::noErr;
}
