// A control of the framework: found by its ID in a window, with its text, its menu, and a
// listener told when its value changes.
//
// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#pragma once

#include <cstdint>

#include "host/framework/XEventHandler.h"
#include "platform/ui/menu.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

class XControl;

class XControlListener {
public:
    virtual ~XControlListener() = default;
    virtual void ControlChanged(XControl* control) = 0;
};

class XControl : public XEventHandler {
public:
    // Pascal strings: a length byte, then up to 255 bytes.
    static constexpr int kMaxPascalLength = 255;
    // GetTextAsInt reads at most this many bytes.
    static constexpr int kMaxNumberText = 63;

    // Throws the toolkit's unknown-control status when the window has no such control.
    XControl(platform::ui::Window* window, platform::ui::FourCharCode signature, std::int32_t id);
    ~XControl() override;

    void SetText(const unsigned char* pascalText);
    // Fills `pascalText` (256 bytes) with the control's text, at most 255 bytes of it.
    void GetText(unsigned char* pascalText) const;
    // The number at the start of the text, or -1 when there is none.
    int GetTextAsInt() const;
    // The control's menu, and its maximum the number of items.
    void SetMenuHandle(platform::ui::MenuRef menu);
    // The listener hears of every step while the control is tracked.
    void SetNullControlAction();
    void SetListener(XControlListener* listener) { mListener = listener; }

    // A value change ('cntl', 151) tells the listener.
    bool HandleEvent(platform::ui::Event& event) override;

    platform::ui::View* GetControl() const { return mControl; }

private:
    void SliderTrackProc();

    platform::ui::View* mControl = nullptr;
    std::weak_ptr<void> mControlAlive;
    XControlListener* mListener = nullptr;
    platform::ui::EventHandlerRegistration mTrackAction;
};
