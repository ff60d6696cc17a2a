// Menus: items with text, command id and attributes; popup selection.
//
// A menu is shared (MenuRef): a popup control holds it as its 'mhan' data and the code that filled
// it may keep it too. Items are numbered from 1, as the platform does. Choosing an item headlessly
// goes through the popup-menu responder (input.h), the same path a display backend will take.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/types.h"

namespace platform::ui {

class EventTarget;
class Window;

using MenuID = std::int16_t;
using MenuItemIndex = int;  // 1-based; 0 means no item
using MenuItemAttributes = std::uint32_t;
inline constexpr MenuItemAttributes kMenuItemAttrDisabled = 1u << 0;
inline constexpr MenuItemAttributes kMenuItemAttrSeparator = 1u << 6;

class Menu;
using MenuRef = std::shared_ptr<Menu>;

class Menu {
public:
    static MenuRef create(MenuID id = 0, std::uint32_t attributes = 0);
    explicit Menu(MenuID id = 0, std::uint32_t attributes = 0) : mId(id), mAttributes(attributes) {}

    MenuID id() const { return mId; }
    std::uint32_t attributes() const { return mAttributes; }

    int countItems() const { return static_cast<int>(mItems.size()); }

    // Appends an item; answers its index.
    MenuItemIndex appendItem(std::string text, MenuItemAttributes attributes = 0,
                             CommandID command = 0);
    // Inserts after `afterItem` (0 = at the top; beyond the end = at the end); answers the index.
    MenuItemIndex insertItem(std::string text, MenuItemIndex afterItem,
                             MenuItemAttributes attributes = 0, CommandID command = 0);
    // Deletes `count` items from `first`; indices out of range are ignored. Answers how many went.
    int deleteItems(MenuItemIndex first, int count);
    bool deleteItem(MenuItemIndex item) { return deleteItems(item, 1) == 1; }
    void deleteAllItems() { mItems.clear(); }

    bool isValidItem(MenuItemIndex item) const { return item >= 1 && item <= countItems(); }
    std::string itemText(MenuItemIndex item) const;  // "" for an invalid index
    bool setItemText(MenuItemIndex item, std::string text);
    // The key equivalent shown at the item's right ("Ctrl+O"); "" for none or an invalid index.
    std::string itemKeyEquivalent(MenuItemIndex item) const;
    bool setItemKeyEquivalent(MenuItemIndex item, std::string text);
    CommandID itemCommand(MenuItemIndex item) const;
    bool setItemCommand(MenuItemIndex item, CommandID command);
    MenuItemAttributes itemAttributes(MenuItemIndex item) const;
    bool isSeparator(MenuItemIndex item) const {
        return (itemAttributes(item) & kMenuItemAttrSeparator) != 0;
    }
    // The first item with that command, 0 if none.
    MenuItemIndex itemWithCommand(CommandID command) const;

    void enableItem(MenuItemIndex item) { setItemEnabled(item, true); }
    void disableItem(MenuItemIndex item) { setItemEnabled(item, false); }
    void setItemEnabled(MenuItemIndex item, bool enabled);
    // An item is enabled when it is not disabled, not a separator, and the menu is enabled.
    bool isItemEnabled(MenuItemIndex item) const;
    // Enables or disables every item with that command; command 0 acts on the whole menu.
    void enableCommand(CommandID command) { setCommandEnabled(command, true); }
    void disableCommand(CommandID command) { setCommandEnabled(command, false); }
    void setCommandEnabled(CommandID command, bool enabled);
    bool isEnabled() const { return mEnabled; }

    // Font of the menu: a theme font id (ControlFontStyleRec font numbers) or 0, and a size in
    // points (0 = the font's own).
    void setFont(std::int16_t font, std::uint16_t size) {
        mFont = font;
        mFontSize = size;
    }
    std::int16_t font() const { return mFont; }
    std::uint16_t fontSize() const { return mFontSize; }

private:
    struct Item {
        std::string text;
        MenuItemAttributes attributes = 0;
        CommandID command = 0;
        bool enabled = true;
        std::string keyEquivalent;
    };
    const Item* item(MenuItemIndex i) const {
        return isValidItem(i) ? &mItems[static_cast<std::size_t>(i - 1)] : nullptr;
    }
    Item* item(MenuItemIndex i) {
        return isValidItem(i) ? &mItems[static_cast<std::size_t>(i - 1)] : nullptr;
    }

    MenuID mId;
    std::uint32_t mAttributes;
    std::vector<Item> mItems;
    bool mEnabled = true;
    std::int16_t mFont = 0;
    std::uint16_t mFontSize = 0;
};

// Where a popped-up menu comes from: the window it belongs to (the menu closes without a choice
// when that window is hidden or goes) and the width of the control it opens from (the menu is at
// least as wide).
struct PopupOrigin {
    const Window* window = nullptr;
    double minWidth = 0;
    // A menu of a menu bar: the screen rectangles of the bar's titles and which is this menu's.
    // On a display, the pointer moving onto another title, or Left and Right, closes the menu
    // without a choice and sets `*switchTo` to the menu to open instead (else it stays -1).
    std::vector<Rect> barTitles;
    std::size_t barIndex = 0;
    int* switchTo = nullptr;
};

// Pops the menu up with `currentItem` marked, at `globalTopLeft`; answers the chosen item or 0 when
// the menu was closed without a choice. Headless, the popup-menu responder chooses (input.h); a
// disabled or out-of-range answer counts as no choice. Without an origin, the control being
// pressed now (if any) is the origin.
MenuItemIndex popUpMenuSelect(Menu& menu, Point globalTopLeft, MenuItemIndex currentItem);
MenuItemIndex popUpMenuSelect(Menu& menu, Point globalTopLeft, MenuItemIndex currentItem,
                              const PopupOrigin& origin);

// Chooses a menu item as the user would: sends its command event (when the item has a command and
// is enabled) to `target` and along its chain. Answers the handler status or eventNotHandledErr.
Status chooseMenuItem(Menu& menu, MenuItemIndex item, EventTarget& target);

}  // namespace platform::ui
