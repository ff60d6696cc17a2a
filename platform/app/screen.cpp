#include "platform/app/screen.h"

#include <cmath>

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
    return {std::floor(mFrame.left() + (mFrame.width() - size.width) / 2),
            std::floor(mFrame.top() + (mFrame.height() - size.height) / 2)};
}

ui::Rect Screen::constrainFrame(const ui::Rect& frame) const {
    ui::Rect r = frame;
    if (r.top() < mVisible.top()) r.origin.y = mVisible.top();
    return r;
}

}  // namespace platform::app
