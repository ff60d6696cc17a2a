// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#include "host/framework/XControl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/ui/control_data.h"

namespace ui = platform::ui;

XControl::XControl(ui::Window* window, ui::FourCharCode signature, std::int32_t id) {
    if (!window) ThrowIfError(ui::errInvalidWindowRef);
    mControl = window->findByID({signature, id});
    if (!mControl) ThrowIfError(ui::errUnknownControl);
    // The lifetime token lets each later call detect that the view was destroyed.
    mControlAlive = mControl->lifetimeToken();
    mControl->setReference(this);
}

XControl::~XControl() {
    // The track handler, whose lambda captures this, goes first; the view's reference is cleared
    // only while the view lives and still names this wrapper.
    mTrackAction.reset();
    if (!mControlAlive.expired() && mControl->reference() == this) mControl->setReference(nullptr);
}

void XControl::SetText(const unsigned char* pascalText) {
    if (!pascalText || mControlAlive.expired()) return;
    // Byte 0 is the length, so a length of 5 copies bytes 1 through 5.
    const ui::Bytes bytes(pascalText + 1, pascalText + 1 + pascalText[0]);
    ThrowIfError(mControl->setData(ui::kControlStaticTextTextTag, bytes));
}

void XControl::GetText(unsigned char* pascalText) const {
    if (!pascalText) return;
    // Set first, so each early return leaves an empty string.
    pascalText[0] = 0;
    if (mControlAlive.expired()) return;
    ui::ControlData data;
    ThrowIfError(mControl->getData(ui::kControlStaticTextTextTag, data));
    const auto text = data.asString();
    if (!text) return;
    const std::size_t n = std::min<std::size_t>(text->size(), kMaxPascalLength);
    std::memcpy(pascalText + 1, text->data(), n);
    pascalText[0] = static_cast<unsigned char>(n);
}

int XControl::GetTextAsInt() const {
    unsigned char pascal[kMaxPascalLength + 1];
    GetText(pascal);
    // Zero-filled and given at most 63 bytes, so sscanf always sees a terminated string: "42abc"
    // gives 42, "abc" gives -1.
    char text[kMaxNumberText + 1] = {};
    std::memcpy(text, pascal + 1, std::min<std::size_t>(pascal[0], kMaxNumberText));
    int value = -1;
    if (std::sscanf(text, "%d", &value) != 1) return -1;
    return value;
}

void XControl::SetMenuHandle(ui::MenuRef menu) {
    if (mControlAlive.expired() || !menu) return;
    const int items = menu->countItems();
    ThrowIfError(mControl->setData(ui::kControlPopupButtonMenuRefTag, menu));
    // One value per menu item.
    mControl->setMaximum(items);
}

void XControl::SetNullControlAction() {
    if (mControlAlive.expired()) return;
    // The toolkit reports each step of a track as a value change; that is the action's moment.
    mTrackAction = mControl->installEventHandler(
        ui::EventTypeSpec{ui::kEventClassControl, ui::kEventControlValueFieldChanged},
        [this](ui::Event&) {
            SliderTrackProc();
            return ui::eventNotHandledErr;  // the control's own handlers still hear it
        });
}

void XControl::SliderTrackProc() {
    if (mListener) mListener->ControlChanged(this);
}

bool XControl::HandleEvent(ui::Event& event) {
    if (event.eventClass() == ui::kEventClassControl &&
        event.kind() == ui::kEventControlValueFieldChanged && mListener) {
        mListener->ControlChanged(this);
        return true;
    }
    return false;
}
