// The screen model: where windows may go. One main screen, with its frame in global coordinates
// (y downward from the top left) and the visible part that windows may use. A display backend
// sets the real size and tells the work area; headless, the default size stands.
#pragma once

#include "platform/ui/types.h"

namespace platform::app {

class Screen {
public:
    static constexpr platform::ui::Rect kDefaultFrame{{0, 0}, {1440, 900}};

    static Screen& main();

    platform::ui::Rect frame() const { return mFrame; }
    // The frame without the desktop's own bars; windows are kept inside it. The display's work
    // area when it knows one (asked each time: panels come and go), else what was set.
    platform::ui::Rect visibleFrame() const;
    // A display backend reports the screen here; `visible` defaults to the whole frame.
    void setFrame(const platform::ui::Rect& frame);
    void setFrame(const platform::ui::Rect& frame, const platform::ui::Rect& visible);

    // The origin that centres a rectangle of `size` on the screen (whole points).
    platform::ui::Point centeredOrigin(platform::ui::Size size) const;
    // A window's content frame moved so the window, with what the window manager puts around it
    // (`extents`: title bar and borders), lies inside the visible frame; a window larger than
    // that keeps its title bar and left edge inside. Its size is kept.
    platform::ui::Rect constrainFrame(const platform::ui::Rect& frame,
                                      const platform::ui::FrameExtents& extents = {}) const;

private:
    platform::ui::Rect mFrame = kDefaultFrame;
    platform::ui::Rect mVisible = kDefaultFrame;
};

}  // namespace platform::app
