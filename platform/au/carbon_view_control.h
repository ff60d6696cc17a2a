// One control of an Audio Unit view bound to one parameter of the edited unit, both ways: the
// control shows the parameter's value, and a value the user gives the control is set on the unit.
//
// A value that comes from the unit is never sent back to it: while the binding moves the control,
// the control's value-changed event is ignored. Popup controls (kind 'popb') show a parameter value
// v as menu item v + 1 and get the parameter's value strings as their menu when they have no items.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/au/component.h"
#include "platform/au/types.h"

namespace platform::ui {
class View;
}

namespace platform::au {

class AUCarbonViewControl {
public:
    AUCarbonViewControl(ComponentInstance unit, ParameterId parameter, platform::ui::View& control);
    AUCarbonViewControl(const AUCarbonViewControl&) = delete;
    AUCarbonViewControl& operator=(const AUCarbonViewControl&) = delete;

    ParameterId GetParameterID() const { return mParameter; }
    // The control, or null once it is gone.
    platform::ui::View* GetControl() const;
    bool IsPopup() const { return mOffset != 0; }

    // The control takes the parameter's current value (nothing goes back to the unit).
    void Update();
    // The unit takes the control's value, unless the binding itself is moving the control.
    void ControlToParameter();
    // True while Update moves the control.
    bool IsUpdating() const { return mUpdating; }

    // The control value that shows parameter value `v` (rounded; non-finite values give nothing).
    static bool ControlValueFor(float v, std::int32_t offset, std::int32_t* out);

private:
    void SetUpRange();

    ComponentInstance mUnit;
    ParameterId mParameter;
    platform::ui::View* mControl;
    std::weak_ptr<void> mAlive;
    std::int32_t mOffset = 0;  // 1 for popups
    bool mUpdating = false;
};

}  // namespace platform::au
