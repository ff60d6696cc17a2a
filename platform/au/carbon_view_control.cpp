/*
 * Implements the binding between one control and one parameter. The constructor fixes the popup
 * offset from the control's kind and sets the control's range. Update pushes the unit's value into
 * the control under the mUpdating guard, and ControlToParameter sends the control's value back
 * minus the offset. Every conversion to a control value goes through ControlValueFor, which rounds
 * the value and refuses any value that cannot be held in an int32.
 */
#include "platform/au/carbon_view_control.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/au/audio_unit.h"
#include "platform/ui/control_data.h"
#include "platform/ui/menu.h"
#include "platform/ui/view.h"

namespace platform::au {

namespace ui = platform::ui;

namespace {

constexpr ui::FourCharCode kPopupKind = "popb"_4cc;

// A float parameter value as a control value: rounded once, refused when it is not a number or
// does not fit.
bool roundToControl(double v, std::int32_t* out) {
    // NaN and infinities are refused before the cast, because converting them to int32 is
    // undefined.
    if (!std::isfinite(v)) return false;
    const double r = std::round(v);
    // The check is made on the rounded double. For example, 2147483647.4 rounds to INT32_MAX and
    // fits, while 2147483647.6 rounds to 2147483648 and is refused.
    if (r < std::numeric_limits<std::int32_t>::min() ||
        r > std::numeric_limits<std::int32_t>::max())
        return false;
    *out = static_cast<std::int32_t>(r);
    return true;
}

}  // namespace

AUCarbonViewControl::AUCarbonViewControl(ComponentInstance unit, ParameterId parameter,
                                         ui::View& control)
    : mUnit(unit),
      mParameter(parameter),
      mControl(&control),
      mAlive(control.lifetimeToken()),
      mOffset(control.kind().kind == kPopupKind ? 1 : 0) {
    SetUpRange();
}

ui::View* AUCarbonViewControl::GetControl() const {
    return mAlive.expired() ? nullptr : mControl;
}

bool AUCarbonViewControl::ControlValueFor(float v, std::int32_t offset, std::int32_t* out) {
    std::int32_t rounded = 0;
    if (!roundToControl(v, &rounded)) return false;
    // Guards the addition against overflow: with offset 1, a rounded value of INT32_MAX is
    // refused.
    if (rounded > std::numeric_limits<std::int32_t>::max() - offset) return false;
    *out = rounded + offset;
    return true;
}

void AUCarbonViewControl::SetUpRange() {
    ui::View* control = GetControl();
    if (!control) return;
    const auto info = getParameterInfo(mUnit, mParameter);
    std::int32_t lo = 0, hi = 0;
    // If either bound does not convert, no range is taken from the parameter, rather than setting
    // only one end.
    const bool ranged = info && ControlValueFor(info->minValue, mOffset, &lo) &&
                        ControlValueFor(info->maxValue, mOffset, &hi);
    if (!IsPopup()) {
        if (ranged) control->setRange(lo, hi);
        return;
    }
    // A popup without a menu, or with an empty one, lists the parameter's value strings.
    auto menu = control->data<ui::MenuRef>(ui::kControlPopupButtonMenuRefTag);
    // A missing or null menu is replaced by a new empty one attached to the control. If attaching
    // fails, the range is left as it was.
    if (!menu || !*menu) {
        menu = ui::Menu::create(0);
        if (control->setData(ui::kControlPopupButtonMenuRefTag, *menu) != ui::noErr) return;
    }
    // Value strings are appended only to an empty menu, so a menu the product filled itself is
    // kept as it is.
    if ((*menu)->countItems() == 0)
        if (const auto strings = getParameterValueStrings(mUnit, mParameter))
            for (const std::string& s : *strings)
                (*menu)->appendItem(s);
    const std::int32_t items = (*menu)->countItems();
    // The range always spans every menu item. For example, min 0 and max 2 with offset 1 give lo 1
    // and hi 3, and with 5 items hi becomes 5. Without a known range the span is 1 to the item
    // count.
    control->setRange(ranged ? lo : 1, std::max(items, ranged ? hi : 1));
}

void AUCarbonViewControl::Update() {
    ui::View* control = GetControl();
    if (!control) return;
    ParameterValue v = 0;
    if (getParameter(mUnit, mParameter, kScopeGlobal, 0, &v) != noErr) return;
    std::int32_t value = 0;
    if (!ControlValueFor(v, mOffset, &value)) return;
    // ControlToParameter checks this flag, so a value-changed event raised by setValue is not sent
    // back to the unit.
    mUpdating = true;
    control->setValue(value);
    mUpdating = false;
}

void AUCarbonViewControl::ControlToParameter() {
    ui::View* control = GetControl();
    if (!control || mUpdating) return;
    // The subtraction is done in double so it cannot overflow; popup item 3 gives parameter value
    // 2.
    const auto v = static_cast<ParameterValue>(double(control->value()) - mOffset);
    setParameter(mUnit, mParameter, kScopeGlobal, 0, v);
}

}  // namespace platform::au
