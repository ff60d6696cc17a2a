/*
 * Lays out, scrolls, hit-tests and draws a popped-up menu held in its own overlay window, and
 * turns pointer, wheel and key input into a highlight and finally a choice. The constructor sizes
 * the window from the menu's text and key widths and the screen, then scrolls the current item
 * into view. mFirst is the one scroll state: lastVisible, itemAt, itemTop and draw all walk rows
 * from it, with an arrow row above when it is past 1 and one below when items remain. Input
 * handlers stop once finish has recorded a result, which callers read through finished and chosen.
 */
#include "platform/ui/panels/menu_panel.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

const Color kBackground{0.97, 0.97, 0.97, 1};
const Color kBorder{0.45, 0.45, 0.48, 1};
const Color kText{0.08, 0.08, 0.08, 1};
const Color kDisabledText{0.60, 0.60, 0.60, 1};
const Color kHighlight{0.25, 0.50, 0.90, 1};
const Color kHighlightText{1, 1, 1, 1};

// The list itself: a view filling the window that the panel draws.
class MenuListView : public View {
public:
    // Holds the panel by reference; the panel owns the window this view sits in, and every draw
    // pass is forwarded to the panel.
    explicit MenuListView(MenuPanel& panel) : mPanel(panel) {}
    void draw(GraphicsContext& g) override { mPanel.draw(g); }

private:
    MenuPanel& mPanel;
};

}  // namespace

MenuPanel::MenuPanel(const Menu& menu, MenuItemIndex current, Size screen, double minWidth)
    : mMenu(menu), mCurrent(current) {
    const Font f = font();
    double textWidth = 0;
    double keyWidth = 0;
    double height = 2 * kPadding;
    // Items are numbered from 1; separators add their shorter row to the height but nothing to
    // either width.
    for (MenuItemIndex i = 1; i <= mMenu.countItems(); ++i) {
        height += rowHeight(i);
        if (mMenu.isSeparator(i)) continue;
        textWidth = std::max(textWidth, measureText(mMenu.itemText(i), f).width);
        const std::string key = mMenu.itemKeyEquivalent(i);
        if (!key.empty()) keyWidth = std::max(keyWidth, measureText(key, f).width);
    }
    // The key column costs room only when some item has a key: a longest text of 80 and a longest
    // key of 30 give 22 + 80 + 22 + 24 + 30 = 178.
    double width = kTextLeft + textWidth + kTextRight + (keyWidth > 0 ? kKeyGap + keyWidth : 0);
    // At least 100 wide and at least minWidth, which is ignored when it is not finite.
    width = std::max({100.0, width, std::isfinite(minWidth) ? minWidth : 0.0});
    // Never below three item rows, so a tiny screen still leaves an item between the two arrow
    // rows; a 768-high screen caps the height at 728.
    const double maxHeight = std::max(3 * kItemHeight, screen.height - 40);
    height = std::min(height, maxHeight);
    // The width cap keeps 20 of the screen's width free but never drops under 100.
    width = std::min(std::ceil(width), std::max(100.0, screen.width - 20));
    mWindow = std::make_unique<Window>(WindowClass::overlay, kWindowNoAttributes,
                                       Rect::make(0, 0, width, std::ceil(height)));
    mWindow->setName("popup-menu");
    mWindow->setBackgroundColor(kBackground);
    auto& list = mWindow->rootView().emplaceSubview<MenuListView>(*this);
    list.setFrame(Rect::make(0, 0, width, std::ceil(height)));
    // A disabled current item is still checked, but it is not highlighted.
    if (menu.isItemEnabled(current)) mHighlighted = current;
    // The current item is shown on opening, so a long menu may start scrolled.
    scrollTo(current);
}

Font MenuPanel::font() const {
    // The menu's own control font when it names one, else the small system theme font; a positive
    // menu font size overrides the size of either.
    Font f =
        mMenu.font() != 0 ? Font::forControlFont(mMenu.font()) : Font::theme(kThemeSmallSystemFont);
    if (mMenu.fontSize() > 0) f.size = mMenu.fontSize();
    return f;
}

double MenuPanel::rowHeight(MenuItemIndex item) const {
    return mMenu.isSeparator(item) ? kSeparatorHeight : kItemHeight;
}

bool MenuPanel::hasDownArrow() const {
    return lastVisible() < mMenu.countItems();
}

MenuItemIndex MenuPanel::lastVisible() const {
    // The answer is the last item whose whole row fits above the bottom padding, never less than
    // mFirst. Example: a 100-high window at mFirst 1 with ten 20-high items has bottom 96; not all
    // fit, so rows must end by 76 and items 1 to 3 show, leaving 76 to 96 for the down arrow.
    const double bottom = mWindow->bounds().height() - kPadding;
    // Leave room for a down arrow unless every remaining item fits.
    double y = kPadding + (mFirst > 1 ? kItemHeight : 0);
    double rest = 0;
    for (MenuItemIndex i = mFirst; i <= mMenu.countItems(); ++i)
        rest += rowHeight(i);
    const bool allFit = y + rest <= bottom;
    MenuItemIndex last = mFirst - 1;
    for (MenuItemIndex i = mFirst; i <= mMenu.countItems(); ++i) {
        if (y + rowHeight(i) > bottom - (allFit ? 0 : kItemHeight)) break;
        y += rowHeight(i);
        last = i;
    }
    return std::max(last, mFirst);
}

void MenuPanel::scrollBy(int items) {
    // The target first row is kept between 1 and the item count.
    const MenuItemIndex first = std::clamp(mFirst + items, 1, std::max(1, mMenu.countItems()));
    if (first == mFirst) return;
    mFirst = first;
    // Scrolled no further than needed to show the last item.
    while (mFirst > 1) {
        const MenuItemIndex keep = mFirst;
        --mFirst;
        if (lastVisible() < mMenu.countItems()) {
            mFirst = keep;
            break;
        }
    }
    // Any change of mFirst needs a redraw.
    mWindow->invalidate();
}

void MenuPanel::scrollTo(MenuItemIndex item) {
    if (!mMenu.isValidItem(item)) return;
    // An item above the top becomes the first row.
    if (item < mFirst) scrollBy(item - mFirst);
    // Scrolls down one item at a time until the item is shown; the second test ends the loop once
    // the menu's end is in view.
    while (item > lastVisible() && lastVisible() < mMenu.countItems())
        scrollBy(1);
}

double MenuPanel::itemTop(MenuItemIndex item) {
    // An invalid item answers the top padding. This scrolls the menu, which is why it is not
    // const.
    if (!mMenu.isValidItem(item)) return kPadding;
    scrollTo(item);
    double y = contentTop();
    for (MenuItemIndex i = mFirst; i < item; ++i)
        y += rowHeight(i);
    return y;
}

MenuItemIndex MenuPanel::itemAt(Point local) const {
    const Rect b = mWindow->rootView().bounds();
    // Points outside the window, in the top padding or up-arrow row, or below the last visible row
    // (the down-arrow row and bottom padding) all answer 0.
    if (!b.contains(local)) return 0;
    double y = contentTop();
    if (local.y < y) return 0;
    for (MenuItemIndex i = mFirst; i <= lastVisible(); ++i) {
        if (local.y < y + rowHeight(i)) return i;
        y += rowHeight(i);
    }
    return 0;
}

void MenuPanel::pointerMoved(Point local) {
    if (mFinished) return;
    if (!mHaveFirstPoint) {
        mHaveFirstPoint = true;
        mFirstPoint = local;
    } else if (std::hypot(local.x - mFirstPoint.x, local.y - mFirstPoint.y) > kDragSlop) {
        mArmed = true;
    }
    const MenuItemIndex item = itemAt(local);
    // Separators, disabled items and empty space clear the highlight; a redraw happens only when
    // it changes.
    const MenuItemIndex lit = mMenu.isItemEnabled(item) ? item : 0;
    if (lit != mHighlighted) {
        mHighlighted = lit;
        mWindow->invalidate();
    }
}

void MenuPanel::buttonPressed(Point local) {
    if (mFinished) return;
    if (!mWindow->rootView().bounds().contains(local)) {
        // A press outside closes with no choice.
        finish(0);
        return;
    }
    // Any press inside arms the menu, so the following release can choose even without movement.
    mArmed = true;
    const double h = mWindow->bounds().height();
    // A page is the visible rows less one, at least 1: showing items 5 to 12 pages by 7.
    const int page = std::max(1, lastVisible() - mFirst);
    // The arrow rows are hit by position: the top kPadding + kItemHeight, or the same height above
    // the bottom.
    if (hasUpArrow() && local.y < kPadding + kItemHeight) {
        scrollBy(-page);
        return;
    }
    if (hasDownArrow() && local.y >= h - kPadding - kItemHeight) {
        scrollBy(page);
        return;
    }
    // Elsewhere the press only moves the highlight.
    pointerMoved(local);
}

void MenuPanel::buttonReleased(Point local) {
    if (mFinished || !mArmed) return;  // the release of the click that opened the menu
    if (!mWindow->rootView().bounds().contains(local)) {
        finish(0);
        return;
    }
    const MenuItemIndex item = itemAt(local);
    // A release that finds no enabled item leaves the menu open.
    if (mMenu.isItemEnabled(item)) finish(item);
}

void MenuPanel::wheel(int delta) {
    // Each wheel unit scrolls three items, positive deltas towards the top.
    if (!mFinished) scrollBy(-delta * 3);
}

void MenuPanel::moveHighlight(int step) {
    // With nothing highlighted the search starts at the first visible item in either direction,
    // since the first step lands on mFirst.
    MenuItemIndex i = mHighlighted ? mHighlighted : (step > 0 ? mFirst - 1 : mFirst + 1);
    for (;;) {
        i += step;
        // Running off either end leaves the highlight where it was.
        if (!mMenu.isValidItem(i)) return;
        if (mMenu.isItemEnabled(i)) break;
    }
    mHighlighted = i;
    scrollTo(i);
    mWindow->invalidate();
}

void MenuPanel::key(const KeyInput& k) {
    if (mFinished) return;
    switch (k.code) {
        case kKeyUp:
            moveHighlight(-1);
            break;
        case kKeyDown:
            moveHighlight(1);
            break;
        case kKeyReturn:
            // Return chooses only an enabled highlighted item; otherwise nothing happens.
            if (mMenu.isItemEnabled(mHighlighted)) finish(mHighlighted);
            break;
        case kKeyEscape:
            finish(0);
            break;
        default:
            break;
    }
}

void MenuPanel::finish(MenuItemIndex item) {
    // Only records the result; nothing here hides the window, and every input handler ignores
    // later input once mFinished is set.
    mFinished = true;
    mChosen = item;
}

void MenuPanel::draw(GraphicsContext& g) {
    const Rect b = mWindow->rootView().bounds();
    g.setFillColor(kBackground);
    g.fillRect(b);
    const Font f = font();
    TextOptions o;
    o.centerVertically = true;
    // Arrows are 10-wide, 6-high triangles centred in an item-high row starting at y.
    auto arrow = [&](double y, bool up) {
        const double cx = b.width() / 2, cy = y + kItemHeight / 2;
        g.setFillColor(kText);
        if (up)
            g.fillPolygon({{cx - 5, cy + 3}, {cx + 5, cy + 3}, {cx, cy - 3}});
        else
            g.fillPolygon({{cx - 5, cy - 3}, {cx + 5, cy - 3}, {cx, cy + 3}});
    };
    // The up arrow takes the row that contentTop skips.
    if (hasUpArrow()) arrow(kPadding, true);
    double y = contentTop();
    // Rows span the same items lastVisible measures, so what is drawn matches what itemAt hits.
    for (MenuItemIndex i = mFirst; i <= lastVisible(); ++i) {
        const double h = rowHeight(i);
        if (mMenu.isSeparator(i)) {
            g.setStrokeColor({0.78, 0.78, 0.80, 1});
            // A separator is a line across the middle of its row, 8 in from each side.
            g.strokeLine({8, y + h / 2}, {b.width() - 8, y + h / 2});
            y += h;
            continue;
        }
        const bool lit = i == mHighlighted;
        if (lit) {
            g.setFillColor(kHighlight);
            g.fillRect(Rect::make(0, y, b.width(), h));
        }
        // The highlight text colour wins over the enabled and disabled colours.
        const Color text = lit ? kHighlightText : mMenu.isItemEnabled(i) ? kText : kDisabledText;
        g.setFillColor(text);
        if (i == mCurrent) {
            // The check mark of the current item.
            g.setStrokeColor(text);
            g.setLineWidth(2);
            // The check is two strokes, from (7, mid) down to (10, mid + 4) and up to (16, mid -
            // 4), left of kTextLeft.
            g.strokeLine({7, y + h / 2}, {10, y + h / 2 + 4});
            g.strokeLine({10, y + h / 2 + 4}, {16, y + h / 2 - 4});
            g.setLineWidth(1);
        }
        // The text box runs to 8 from the right edge, while the key is right-justified in a box
        // ending kTextRight from it.
        g.drawText(mMenu.itemText(i), f, Rect::make(kTextLeft, y, b.width() - kTextLeft - 8, h), o);
        if (const std::string key = mMenu.itemKeyEquivalent(i); !key.empty()) {
            TextOptions right = o;
            right.justification = TextJustification::right;
            g.drawText(key, f, Rect::make(kTextLeft, y, b.width() - kTextLeft - kTextRight, h),
                       right);
        }
        y += h;
    }
    // The down arrow fills the item-high row above the bottom padding that lastVisible reserved.
    if (hasDownArrow()) arrow(b.height() - kPadding - kItemHeight, false);
    g.setStrokeColor(kBorder);
    // Inset by half a unit so the 1-wide border falls inside the window's bounds.
    g.strokeRect(b.inset(0.5, 0.5));
}

}  // namespace platform::ui
