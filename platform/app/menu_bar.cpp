/*
 * Implements the menu bar's lookups, item validation, control-key equivalents, and the view that
 * draws the bar and pops up its menus. Every way of choosing an item, by index, by titles, by key
 * or by click, ends in performItem by index, which validates the item through the application's
 * responder chain before sending its action. The view keeps no menu state beyond the open index:
 * it measures the titles again on each call, and each time it opens a menu it rebuilds a toolkit
 * menu from the bar's items after update has refreshed every item's enabled flag.
 */
#include "platform/app/menu_bar.h"

#include <algorithm>
#include <cctype>

#include "platform/app/application.h"
#include "platform/ui/input.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"

namespace platform::app {

namespace ui = platform::ui;

namespace {

// Bar colours: the face, the bottom edge, the title text, and the face behind the title of the
// menu that is open.
const ui::Color kBarFace{0.90, 0.90, 0.91, 1};
const ui::Color kBarEdge{0.70, 0.70, 0.72, 1};
const ui::Color kBarText{0.10, 0.10, 0.10, 1};
const ui::Color kOpenFace{0.24, 0.44, 0.80, 1};

ui::Font barFont() {
    return ui::Font::theme(ui::kThemeSystemFont);
}

}  // namespace

const AppMenu* MenuBar::menu(std::string_view title) const {
    const auto it = std::find_if(mMenus.begin(), mMenus.end(),
                                 [&](const AppMenu& m) { return m.title == title; });
    return it == mMenus.end() ? nullptr : &*it;
}

const MenuItem* MenuBar::item(std::string_view menuTitle, std::string_view itemTitle) const {
    const AppMenu* m = menu(menuTitle);
    if (!m) return nullptr;
    const auto it = std::find_if(m->items.begin(), m->items.end(),
                                 [&](const MenuItem& i) { return i.title == itemTitle; });
    return it == m->items.end() ? nullptr : &*it;
}

// Clears enabled first so every early return leaves the item disabled; it ends enabled only for an
// item with an action, allowed by the nib, whose target in the responder chain agrees through
// validateMenuItem.
bool MenuBar::validate(MenuItem& item) const {
    item.enabled = false;
    if (item.separator || !item.enabledInNib || item.action.empty()) return false;
    ActionTarget* target = Application::shared().targetForAction(item.action);
    item.enabled = target && target->validateMenuItem(item);
    return item.enabled;
}

void MenuBar::update() {
    for (AppMenu& m : mMenus)
        for (MenuItem& i : m.items)
            validate(i);
}

// Validates again here instead of trusting the last update, so a stale enabled flag cannot let an
// action through.
bool MenuBar::performItem(std::size_t menuIndex, std::size_t itemIndex) {
    if (menuIndex >= mMenus.size() || itemIndex >= mMenus[menuIndex].items.size()) return false;
    MenuItem& item = mMenus[menuIndex].items[itemIndex];
    if (!validate(item)) return false;
    ActionSender sender;
    sender.kind = ActionSender::Kind::menuItem;
    sender.title = item.title;
    sender.tag = item.tag;
    // A copy: the action may change the menus.
    const std::string action = item.action;
    // The action goes with no target given, and the sender describes the menu item by its kind,
    // title and tag.
    return Application::shared().sendAction(action, nullptr, sender);
}

// Every menu with that title is searched in bar order, so if two menus share a title and the first
// lacks the item, the second is tried.
bool MenuBar::performItem(std::string_view menuTitle, std::string_view itemTitle) {
    for (std::size_t m = 0; m < mMenus.size(); ++m) {
        if (mMenus[m].title != menuTitle) continue;
        for (std::size_t i = 0; i < mMenus[m].items.size(); ++i)
            if (mMenus[m].items[i].title == itemTitle) return performItem(m, i);
    }
    return false;
}

// Only the first item with this key counts: if it sends another action than onlyAction, the search
// ends with false and later items with the same key are never tried.
bool MenuBar::performKeyEquivalent(std::string_view key, std::string_view onlyAction) {
    if (key.empty()) return false;
    for (std::size_t m = 0; m < mMenus.size(); ++m)
        for (std::size_t i = 0; i < mMenus[m].items.size(); ++i) {
            const MenuItem& item = mMenus[m].items[i];
            if (item.keyEquivalent != key) continue;
            if (!onlyAction.empty() && item.action != onlyAction) return false;
            return performItem(m, i);
        }
    return false;
}

// Single characters are uppercased, with Shift added when the key was already uppercase; longer
// keys are appended as they are. Example: "o" gives "Ctrl+O", "O" gives "Ctrl+Shift+O", "F5" gives
// "Ctrl+F5".
std::string keyEquivalentLabel(std::string_view key) {
    if (key.empty()) return {};
    std::string label = "Ctrl+";
    const auto c = static_cast<unsigned char>(key.front());
    if (key.size() == 1 && std::isupper(c)) label += "Shift+";
    if (key.size() == 1)
        label += static_cast<char>(std::toupper(c));
    else
        label += key;
    return label;
}

bool performKeyEquivalent(MenuBar& bar, const ui::Event& keyEvent) {
    const auto* symbol = keyEvent.parameter<std::string>(ui::kEventParamKeySymbol);
    const ui::Modifiers m = keyEvent.modifiers();
    // Control must be held and Option or Command must not be; Shift passes, since the symbol's
    // case already carries it.
    if (!symbol || symbol->empty() || !(m & ui::controlKey) || (m & (ui::optionKey | ui::cmdKey)))
        return false;
    const ui::Window* w = keyEvent.window();
    if (!w) return false;
    if (w->windowClass() == ui::WindowClass::document ||
        w->windowClass() == ui::WindowClass::drawer)
        return bar.performKeyEquivalent(*symbol);
    // A sheet keeps its keys, but the program still quits from it, as its Quit item does.
    if (w->windowClass() == ui::WindowClass::sheet)
        return bar.performKeyEquivalent(*symbol, kTerminateAction);
    // Windows of any other class (dialogs, alerts, menus) keep their keys.
    return false;
}

// ---- MenuBarView

MenuBarView::MenuBarView(std::shared_ptr<MenuBar> bar) : mBar(std::move(bar)) {
    // Only the height is set here; the width starts at zero.
    setFrame(ui::Rect::make(0, 0, 0, kHeight));
}

// Titles are laid out left to right from x = 4, each as wide as its text plus kTitlePadding on
// both sides and as tall as the view. Example: titles measuring 30 and 40 give rectangles at x 4
// (width 50) and x 54 (width 60).
std::vector<ui::Rect> MenuBarView::titleRects() const {
    std::vector<ui::Rect> rects;
    const ui::Font font = barFont();
    double x = 4;
    for (const AppMenu& m : mBar->menus()) {
        const double w = ui::measureText(m.title, font).width + 2 * kTitlePadding;
        rects.push_back(ui::Rect::make(x, 0, w, bounds().height()));
        x += w;
    }
    return rects;
}

ui::Rect MenuBarView::titleRect(std::size_t index) const {
    const std::vector<ui::Rect> rects = titleRects();
    return index < rects.size() ? rects[index] : ui::Rect{};
}

std::size_t MenuBarView::titleAt(ui::Point local) const {
    const std::vector<ui::Rect> rects = titleRects();
    const auto it = std::find_if(rects.begin(), rects.end(),
                                 [&](const ui::Rect& r) { return r.contains(local); });
    // When no rectangle contains the point, the iterator is at the end and the result equals the
    // number of menus, which callers read as no title.
    return static_cast<std::size_t>(it - rects.begin());
}

ui::ControlPartCode MenuBarView::hitTest(ui::Point local) const {
    return titleAt(local) < mBar->menus().size() ? ui::kControlMenuPart : ui::kControlNoPart;
}

// Always answers false, and part stays kControlNoPart, whether an item was chosen or not.
bool MenuBarView::trackMouseDown(ui::MouseTracking& t, ui::ControlPartCode& part) {
    part = ui::kControlNoPart;
    std::size_t index = titleAt(t.where);
    // Checked after the popup returns: once it has expired the view may be gone, so none of its
    // members are touched.
    auto alive = lifetimeToken();
    // One menu after another while the person moves along the bar (the pointer onto another
    // title, Left or Right), until one is chosen from or closed.
    while (index < mBar->menus().size()) {
        // The toolkit's menu, with each item's state as validated now.
        mBar->update();
        const AppMenu& source = mBar->menus()[index];
        ui::Menu popup;
        for (const MenuItem& item : source.items) {
            // Separators go in with an empty title and get no key label; every other item gets its
            // label, which is empty when it has no key.
            const ui::MenuItemIndex at = popup.appendItem(
                item.separator ? std::string() : item.title,
                item.separator ? ui::kMenuItemAttrSeparator : ui::MenuItemAttributes{0});
            if (!item.enabled) popup.disableItem(at);
            if (!item.separator)
                popup.setItemKeyEquivalent(at, keyEquivalentLabel(item.keyEquivalent));
        }
        mOpenMenu = static_cast<int>(index);
        redraw();
        const ui::Point origin = window() ? window()->bounds().origin : ui::Point{0, 0};
        ui::PopupOrigin from;
        from.window = window();
        from.minWidth = titleRect(index).width();
        // Each title is offset by the view's origin in its window and by the window's origin, so
        // the popup can test the pointer against the bar's titles.
        for (const ui::Rect& r : titleRects())
            from.barTitles.push_back(r.offset(convertToWindow({0, 0}).x + origin.x,
                                              convertToWindow({0, 0}).y + origin.y));
        from.barIndex = index;
        int next = -1;
        from.switchTo = &next;
        const ui::Rect title = from.barTitles[index];
        const ui::MenuItemIndex chosen =
            ui::popUpMenuSelect(popup, {title.left(), title.bottom()}, 0, from);
        if (alive.expired()) return false;  // its window went while the menu was open
        mOpenMenu = -1;
        invalidate();
        // chosen counts items from 1, and zero means nothing was chosen. Example: the third item
        // gives 3 and sends performItem(index, 2), which ends tracking.
        if (chosen > 0) {
            mBar->performItem(index, static_cast<std::size_t>(chosen - 1));
            return false;
        }
        // A switch to another title sets next and opens that menu on the next pass; otherwise the
        // index moves past the end and the loop stops.
        index = next >= 0 ? static_cast<std::size_t>(next) : mBar->menus().size();
    }
    return false;
}

// Fills the bar and draws its bottom edge half a point inside the bounds, then draws each title
// centred in its rectangle, white on kOpenFace for the menu that is open.
void MenuBarView::draw(ui::GraphicsContext& g) {
    const ui::Rect b = bounds();
    g.setFillColor(kBarFace);
    g.fillRect(b);
    g.setStrokeColor(kBarEdge);
    g.strokeLine({0, b.height() - 0.5}, {b.width(), b.height() - 0.5});
    ui::TextOptions o;
    o.justification = ui::TextJustification::center;
    o.centerVertically = true;
    const std::vector<ui::Rect> rects = titleRects();
    const ui::Font font = barFont();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const ui::Rect& r = rects[i];
        if (static_cast<int>(i) == mOpenMenu) {
            g.setFillColor(kOpenFace);
            g.fillRect(r);
            g.setFillColor({1, 1, 1, 1});
        } else {
            g.setFillColor(kBarText);
        }
        g.drawText(mBar->menus()[i].title, font, r, o);
    }
}

}  // namespace platform::app
