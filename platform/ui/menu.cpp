/*
 * Implements Menu's item list and the sending of a chosen item's command. Items sit in a 0-based
 * vector while callers use 1-based indices, which the private item() lookups map and range-check,
 * so invalid indices read as empty values and writes to them answer false. chooseMenuItem builds
 * on isItemEnabled and itemCommand to turn a choice into a command event sent to a target.
 */
#include "platform/ui/menu.h"

#include <algorithm>

#include "platform/ui/events.h"

namespace platform::ui {

MenuRef Menu::create(MenuID id, std::uint32_t attributes) {
    return std::make_shared<Menu>(id, attributes);
}

// A new item starts enabled unless created with the disabled attribute; the answer is the new
// count, which is the item's 1-based index.
MenuItemIndex Menu::appendItem(std::string text, MenuItemAttributes attributes, CommandID command) {
    mItems.push_back(
        Item{std::move(text), attributes, command, (attributes & kMenuItemAttrDisabled) == 0, {}});
    return countItems();
}

MenuItemIndex Menu::insertItem(std::string text, MenuItemIndex afterItem,
                               MenuItemAttributes attributes, CommandID command) {
    // afterItem is clamped: in a 3-item menu, afterItem 7 gives at 3 and the new item is 4, and a
    // negative value inserts at the top.
    const int at = std::clamp(afterItem, 0, countItems());
    mItems.insert(
        mItems.begin() + at,
        Item{std::move(text), attributes, command, (attributes & kMenuItemAttrDisabled) == 0, {}});
    return at + 1;
}

int Menu::deleteItems(MenuItemIndex first, int count) {
    if (count <= 0 || !isValidItem(first)) return 0;
    // The count is cut to the items from first to the end: with 4 items, first 2 and count 10 give
    // n 3.
    const int n = std::min(count, countItems() - first + 1);
    mItems.erase(mItems.begin() + (first - 1), mItems.begin() + (first - 1 + n));
    return n;
}

std::string Menu::itemText(MenuItemIndex i) const {
    const Item* it = item(i);
    return it ? it->text : std::string();
}

bool Menu::setItemText(MenuItemIndex i, std::string text) {
    Item* it = item(i);
    if (!it) return false;
    it->text = std::move(text);
    return true;
}

std::string Menu::itemKeyEquivalent(MenuItemIndex i) const {
    const Item* it = item(i);
    return it ? it->keyEquivalent : std::string();
}

bool Menu::setItemKeyEquivalent(MenuItemIndex i, std::string text) {
    Item* it = item(i);
    if (!it) return false;
    it->keyEquivalent = std::move(text);
    return true;
}

CommandID Menu::itemCommand(MenuItemIndex i) const {
    const Item* it = item(i);
    return it ? it->command : 0;
}

bool Menu::setItemCommand(MenuItemIndex i, CommandID command) {
    Item* it = item(i);
    if (!it) return false;
    it->command = command;
    return true;
}

MenuItemAttributes Menu::itemAttributes(MenuItemIndex i) const {
    const Item* it = item(i);
    return it ? it->attributes : 0;
}

MenuItemIndex Menu::itemWithCommand(CommandID command) const {
    for (int i = 1; i <= countItems(); ++i)
        if (mItems[static_cast<std::size_t>(i - 1)].command == command) return i;
    return 0;
}

void Menu::setItemEnabled(MenuItemIndex i, bool enabled) {
    // Index 0 sets the whole menu's flag, which isItemEnabled checks for every item.
    if (i == 0) {
        mEnabled = enabled;
        return;
    }
    if (Item* it = item(i)) it->enabled = enabled;
}

bool Menu::isItemEnabled(MenuItemIndex i) const {
    const Item* it = item(i);
    // An invalid index answers false.
    return it && mEnabled && it->enabled && (it->attributes & kMenuItemAttrSeparator) == 0;
}

void Menu::setCommandEnabled(CommandID command, bool enabled) {
    if (command == 0) {
        mEnabled = enabled;
        return;
    }
    for (auto& it : mItems)
        if (it.command == command) it.enabled = enabled;
}

Status chooseMenuItem(Menu& menu, MenuItemIndex item, EventTarget& target) {
    // An item that is disabled, a separator, out of range or without a command sends nothing.
    if (!menu.isItemEnabled(item) || menu.itemCommand(item) == 0) return eventNotHandledErr;
    HICommand command;
    command.attributes = kHICommandFromMenu;
    command.commandID = menu.itemCommand(item);
    // The event carries the menu and item index so a handler can tell which item was chosen.
    command.menu = &menu;
    command.menuItemIndex = item;
    Event e = makeCommandEvent(command);
    return sendEventToEventTarget(e, target);
}

}  // namespace platform::ui
