// Actions: what menu items, buttons and the table and outline views send, named by selector
// ("open:", "storePreset:"). A sender without a target of its own sends to the first object of
// the responder chain that knows the action (Application::targetForAction).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::ui {
class View;
}

namespace platform::app {

struct MenuItem;

// The action the application itself answers: quit. Its menu item's key equivalent works from
// every window of the program, a sheet's included.
inline constexpr std::string_view kTerminateAction = "terminate:";

// Who sent an action.
struct ActionSender {
    enum class Kind { menuItem, control, program };
    Kind kind = Kind::program;
    std::string title;                      // the item's or control's title
    int tag = 0;                            // a menu item's tag, a control's value
    platform::ui::View* control = nullptr;  // the control, for control actions
};

class ActionTarget {
public:
    virtual ~ActionTarget() = default;
    virtual bool respondsToAction(std::string_view action) const = 0;
    // Performs an action it responds to.
    virtual void performAction(std::string_view action, const ActionSender& sender) = 0;
    // Whether a menu item sending one of its actions is enabled now.
    virtual bool validateMenuItem(const MenuItem& item) {
        (void)item;
        return true;
    }
};

// The selector table of a class: action name -> member function.
template <class T>
class ActionTable {
public:
    using Method = void (T::*)(const ActionSender&);
    ActionTable(std::initializer_list<std::pair<std::string_view, Method>> entries)
        : mEntries(entries) {}

    Method find(std::string_view action) const {
        const auto it = std::find_if(mEntries.begin(), mEntries.end(),
                                     [&](const auto& e) { return e.first == action; });
        return it == mEntries.end() ? nullptr : it->second;
    }
    bool contains(std::string_view action) const { return find(action) != nullptr; }
    // Runs the action on `object`; false when the table does not have it.
    bool perform(T& object, std::string_view action, const ActionSender& sender) const {
        const Method m = find(action);
        if (!m) return false;
        (object.*m)(sender);
        return true;
    }
    std::vector<std::string_view> names() const {
        std::vector<std::string_view> out;
        for (const auto& e : mEntries)
            out.push_back(e.first);
        return out;
    }

private:
    std::vector<std::pair<std::string_view, Method>> mEntries;
};

}  // namespace platform::app
