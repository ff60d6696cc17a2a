// The tempo light: a picture button whose picture shows an LED state set by the view ('Sled':
// 0 off, 1 on, 2 disabled) and whether the button is pressed. A click taps the tempo through the
// button's command; it never changes the LED state.
//
// Pictures: "<title><index>.png", index 0 off and up, 1 off and pressed, 2 on and up, 3 on and
// pressed, 4 disabled.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kit/kit_controls.h"

class TLedPushButton : public platform::ui::TValuePictButtonControl {
public:
    static constexpr platform::ui::ControlDataTag kLedStateTag = platform::fourCharCode("Sled");
    enum LedState : std::uint32_t { kLedOff = 0, kLedOn = 1, kLedDisabled = 2 };

    static const char* GetControlName() { return "ledpush"; }
    std::string GetType() const override { return GetControlName(); }

    // The picture index for a state and a button value.
    static long ImageIndex(std::uint32_t state, std::int32_t value);

    void ValueChanged() override;
    void ControlHit(platform::ui::ControlPartCode part, platform::ui::Modifiers modifiers) override;
    platform::ui::Status StartTracking(platform::ui::MouseTracking&) override {
        return platform::ui::noErr;
    }
    platform::ui::Status StopTracking(platform::ui::MouseTracking&) override {
        return platform::ui::noErr;
    }
    bool UseNonblockingTracking() const override { return true; }
    platform::ui::Status SetData(platform::ui::ControlDataTag tag,
                                 const platform::ui::ControlData& data) override;
    platform::ui::Status GetData(platform::ui::ControlDataTag tag,
                                 platform::ui::ControlData& out) const override;

    std::uint32_t GetLedState() const { return mLedState; }

private:
    std::uint32_t mLedState = kLedOff;
};
