// Where a control's value lies in its range, and the value a place or a knob's drag gives it: the
// rules the toolkit's value controls and the Audio Unit view kit's follow alike.
#pragma once

#include <cstdint>

#include "platform/ui/view.h"

namespace platform::ui {

// Where the view's value lies in its range, 0..1 (0 for an empty range).
double valueFraction(const View& view);
// The value at `fraction` of the view's range (held to 0..1), rounded; the value it has for a
// fraction that is not a number.
std::int32_t valueAtFraction(const View& view, double fraction);
// A knob's value while the mouse drags it from the press, where it had `startValue`: moving right
// or up raises it, the full range takes `dragPoints` points of movement (ten times as many with
// the option key). Measured from the press, so rounding never drifts.
std::int32_t knobDragValue(const View& view, std::int32_t startValue, const MouseTracking& t,
                           double dragPoints);

}  // namespace platform::ui
