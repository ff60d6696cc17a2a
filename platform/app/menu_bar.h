// The application's menu bar: menus of items that send actions, validated before they are shown
// or chosen, and the view that shows the bar at the top of the main window (a click on a title
// pops its menu up through the toolkit, so headless runs answer it with the popup responder).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/actions.h"
#include "platform/ui/view.h"

namespace platform::app {

struct MenuItem {
    std::string title;
    std::string action;         // selector; empty: the item sends nothing
    std::string keyEquivalent;  // one character, chosen together with the control key
    int tag = 0;
    bool separator = false;
    bool enabledInNib = true;  // false: always disabled
    bool enabled = true;       // the state after the last validation
};

struct AppMenu {
    std::string title;
    std::vector<MenuItem> items;
};

class MenuBar {
public:
    std::vector<AppMenu>& menus() { return mMenus; }
    const std::vector<AppMenu>& menus() const { return mMenus; }
    const AppMenu* menu(std::string_view title) const;
    const MenuItem* item(std::string_view menuTitle, std::string_view itemTitle) const;

    // Validates every item: enabled when the nib allows it, a target in the responder chain takes
    // its action, and that target's validateMenuItem agrees.
    void update();
    // Chooses an item as a person would: validated first; a disabled item, a separator or an
    // index out of range does nothing. Answers whether the action was sent.
    bool performItem(std::size_t menuIndex, std::size_t itemIndex);
    bool performItem(std::string_view menuTitle, std::string_view itemTitle);
    // The item whose key equivalent is `key` (with the control key held), chosen as above; with
    // `onlyAction`, only when that item sends that action.
    bool performKeyEquivalent(std::string_view key, std::string_view onlyAction = {});

private:
    bool validate(MenuItem& item) const;
    std::vector<AppMenu> mMenus;
};

// How a menu shows a key equivalent: "Ctrl+O" for "o", "Ctrl+Shift+O" for "O".
std::string keyEquivalentLabel(std::string_view key);

// Chooses the item a key-down event names: Control held (Shift may be, nothing else) with the
// key's symbol, typed in a document window or its drawer. Sheets, dialogs, alerts and menus keep
// their keys (a person answers them first), except that a sheet lets the Quit item's key through.
// Answers whether an action was sent.
bool performKeyEquivalent(MenuBar& bar, const platform::ui::Event& keyEvent);

// The bar drawn across the top of a window.
class MenuBarView : public platform::ui::View {
public:
    static constexpr double kHeight = 22;
    static constexpr double kTitlePadding = 10;

    explicit MenuBarView(std::shared_ptr<MenuBar> bar);
    MenuBar& menuBar() { return *mBar; }
    // The title's rectangle of menu `index`, in this view's coordinates (empty past the end).
    platform::ui::Rect titleRect(std::size_t index) const;
    // Every title's rectangle, in menu order (one measuring pass).
    std::vector<platform::ui::Rect> titleRects() const;

    std::uint32_t behaviors() const override { return 0; }
    platform::ui::ControlPartCode hitTest(platform::ui::Point local) const override;
    bool trackMouseDown(platform::ui::MouseTracking& t,
                        platform::ui::ControlPartCode& part) override;
    void draw(platform::ui::GraphicsContext& g) override;

private:
    // The menu whose title is under `local`, or the number of menus for none.
    std::size_t titleAt(platform::ui::Point local) const;

    std::shared_ptr<MenuBar> mBar;
    int mOpenMenu = -1;  // the menu popped up now, drawn highlighted
};

}  // namespace platform::app
