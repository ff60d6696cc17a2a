// A popped-up menu as a window of its own: the items drawn in a list, the current one checked, the
// one under the pointer highlighted, each item's key equivalent at its right. The display backend
// shows the window at the anchor, routes the pointer and keys to it while the menu is open, and
// asks it for the choice.
//
// Press on the control, drag to an item and release chooses it; a click that leaves the menu open
// is followed by a click on an item; a press outside or Escape closes it without a choice; Up,
// Down and Return choose by keyboard. A menu taller than the screen scrolls (wheel, keys, or the
// arrow rows at its ends).
#pragma once

#include <memory>

#include "platform/ui/graphics.h"
#include "platform/ui/menu.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace platform::ui {

class MenuPanel {
public:
    static constexpr double kItemHeight = 20;
    static constexpr double kSeparatorHeight = 9;
    static constexpr double kPadding = 4;
    // Where an item's text starts (the check mark is left of it), the space right of the text or
    // key equivalent, and the least gap between an item's text and its key equivalent.
    static constexpr double kTextLeft = 22;
    static constexpr double kTextRight = 22;
    static constexpr double kKeyGap = 24;
    // How far the pointer moves before a release counts as a choice.
    static constexpr double kDragSlop = 4;

    // `screen` bounds the panel's size; the panel is at least `minWidth` wide (its control's
    // width). It shows a copy of the menu, so the control may go while it is open. The window is
    // made, not shown.
    MenuPanel(const Menu& menu, MenuItemIndex current, Size screen, double minWidth = 0);
    MenuPanel(const MenuPanel&) = delete;
    MenuPanel& operator=(const MenuPanel&) = delete;

    Window& window() { return *mWindow; }
    const Menu& menu() const { return mMenu; }

    // The top of an item's row in the window (the item is scrolled into view first).
    double itemTop(MenuItemIndex item);
    // The item at a point of the window, 0 for none (padding, separator rows count as their item).
    MenuItemIndex itemAt(Point local) const;
    MenuItemIndex highlighted() const { return mHighlighted; }
    MenuItemIndex firstVisible() const { return mFirst; }

    // Input, in window coordinates.
    void pointerMoved(Point local);
    void buttonPressed(Point local);
    void buttonReleased(Point local);
    void wheel(int delta);
    void key(const KeyInput& key);
    // Closes the menu without a choice.
    void close() { finish(0); }

    bool finished() const { return mFinished; }
    // The chosen item, 0 when the menu closed without a choice.
    MenuItemIndex chosen() const { return mChosen; }

    void draw(GraphicsContext& g);

private:
    double rowHeight(MenuItemIndex item) const;
    // The rows shown: above and below arrows when scrolled, and the last visible item.
    bool hasUpArrow() const { return mFirst > 1; }
    bool hasDownArrow() const;
    MenuItemIndex lastVisible() const;
    double contentTop() const { return kPadding + (hasUpArrow() ? kItemHeight : 0); }
    void scrollBy(int items);
    void scrollTo(MenuItemIndex item);
    void moveHighlight(int step);
    void finish(MenuItemIndex item);
    Font font() const;

    const Menu mMenu;
    MenuItemIndex mCurrent;
    std::unique_ptr<Window> mWindow;
    MenuItemIndex mFirst = 1;
    MenuItemIndex mHighlighted = 0;
    bool mArmed = false;
    bool mHaveFirstPoint = false;
    Point mFirstPoint;
    bool mFinished = false;
    MenuItemIndex mChosen = 0;
};

}  // namespace platform::ui
