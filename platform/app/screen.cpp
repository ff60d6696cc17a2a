/*
 * Holds one process-wide screen whose frame and visible frame a display backend sets, and answers
 * geometry from them. visibleFrame prefers the display's current work area over the stored one, so
 * constrainFrame follows it.
 */
#include "platform/app/screen.h"

#include <cmath>

#include "platform/ui/input.h"

namespace platform::app {

namespace ui = platform::ui;

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

void Screen::setFrame(const ui::Rect& frame) {
    setFrame(frame, frame);
}

void Screen::setFrame(const ui::Rect& frame, const ui::Rect& visible) {
    mFrame = frame;
    mVisible = visible;
}

ui::Point Screen::centeredOrigin(ui::Size size) const {
    // Example: a 1440x900 frame at the origin and size 400x300 gives (520, 300); a width of 401
    // gives 519.5, floored to 519.
    return {std::floor(mFrame.left() + (mFrame.width() - size.width) / 2),
            std::floor(mFrame.top() + (mFrame.height() - size.height) / 2)};
}

ui::Rect Screen::visibleFrame() const {
    if (const auto area = ui::workArea()) return *area;
    return mVisible;
}

ui::Rect Screen::constrainFrame(const ui::Rect& frame, const ui::FrameExtents& extents) const {
    const ui::Rect area = visibleFrame();
    // The window as the screen shows it, frame included.
    ui::Rect outer = ui::Rect::make(frame.left() - extents.left, frame.top() - extents.top,
                                    frame.width() + extents.left + extents.right,
                                    frame.height() + extents.top + extents.bottom);
    // In from the right and the bottom first, so the left edge and the title bar win.
    if (outer.right() > area.right()) outer.origin.x = area.right() - outer.width();
    if (outer.bottom() > area.bottom()) outer.origin.y = area.bottom() - outer.height();
    // Example: an area 1440 wide and an outer rectangle 1600 wide: the right check moves x to
    // -160, then the left check sets it to 0, leaving 160 points past the right edge.
    if (outer.left() < area.left()) outer.origin.x = area.left();
    if (outer.top() < area.top()) outer.origin.y = area.top();
    // Converts back from the outer rectangle to the content origin; the size stays the frame's
    // own.
    return {{outer.left() + extents.left, outer.top() + extents.top}, frame.size};
}

}  // namespace platform::app
