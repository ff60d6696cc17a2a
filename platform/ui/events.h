// Events: classes and kinds with typed parameters, handlers on targets and their propagation.
//
// A handler is installed on a target (a control, a window or the application) for a list of
// (class, kind) pairs and answers noErr when it handled the event or eventNotHandledErr to let the
// event go on: to the target's other handlers (latest installed first), then to the next target
// (control -> enclosing controls -> window -> application). Installing answers an RAII
// registration; a handler lives as long as it and its target. The toolkit itself sends the
// control-hit, value-changed, command and window events when a control is clicked, dragged or a
// menu item is chosen. No exception leaves a handler: the toolkit reports it and stops the event.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/ui/types.h"

namespace platform::ui {

class View;
class Window;
class Menu;

using EventClass = FourCharCode;
using EventKind = std::uint32_t;
using EventParamName = FourCharCode;

inline constexpr EventClass kEventClassControl = "cntl"_4cc;
inline constexpr EventClass kEventClassCommand = "cmds"_4cc;
inline constexpr EventClass kEventClassWindow = "wind"_4cc;
inline constexpr EventClass kEventClassMouse = "mous"_4cc;
inline constexpr EventClass kEventClassKeyboard = "keyb"_4cc;
inline constexpr EventClass kEventClassMenu = "menu"_4cc;

inline constexpr EventKind kEventControlHit = 1;
inline constexpr EventKind kEventControlValueFieldChanged = 151;
inline constexpr EventKind kEventCommandProcess = 1;
inline constexpr EventKind kEventWindowActivated = 5;
inline constexpr EventKind kEventWindowDeactivated = 6;
inline constexpr EventKind kEventWindowShown = 24;
inline constexpr EventKind kEventWindowHidden = 25;
inline constexpr EventKind kEventWindowBoundsChanged = 27;
inline constexpr EventKind kEventWindowClosed = 72;
// The person asks to close the window (its close box): a handler that answers noErr keeps it
// open, or closes it itself; unhandled, the window closes (kEventWindowClosed follows).
inline constexpr EventKind kEventWindowClose = 73;
inline constexpr EventKind kEventWindowDrawerOpening = 220;
inline constexpr EventKind kEventWindowDrawerOpened = 221;
inline constexpr EventKind kEventWindowDrawerClosing = 222;
inline constexpr EventKind kEventWindowDrawerClosed = 223;
inline constexpr EventKind kEventMouseDown = 1;
inline constexpr EventKind kEventMouseUp = 2;
inline constexpr EventKind kEventMouseDragged = 6;
inline constexpr EventKind kEventMouseWheelMoved = 10;
inline constexpr EventKind kEventRawKeyDown = 1;

inline constexpr EventParamName kEventParamDirectObject = "----"_4cc;
inline constexpr EventParamName kEventParamMouseLocation = "mloc"_4cc;
inline constexpr EventParamName kEventParamKeyModifiers = "kmod"_4cc;
inline constexpr EventParamName kEventParamControlPart = "cprt"_4cc;
inline constexpr EventParamName kEventParamKeyText = "ktxt"_4cc;    // UTF-8 text of a key
inline constexpr EventParamName kEventParamKeySymbol = "ksym"_4cc;  // KeyInput::symbol
inline constexpr EventParamName kEventParamKeyCode = "kcod"_4cc;
inline constexpr EventParamName kEventParamWindowRef = "wind"_4cc;
inline constexpr EventParamName kEventParamClickCount = "ccnt"_4cc;       // int
inline constexpr EventParamName kEventParamMouseWheelDelta = "mwdl"_4cc;  // int

// The commands of a dialog's OK and Cancel buttons: Return presses the first, Escape the second.
inline constexpr CommandID kHICommandOK = "ok  "_4cc;
inline constexpr CommandID kHICommandCancel = "not!"_4cc;

// Command attributes.
inline constexpr std::uint32_t kHICommandFromMenu = 1;
inline constexpr std::uint32_t kHICommandFromControl = 2;

// The direct object of a command event.
struct HICommand {
    std::uint32_t attributes = 0;
    CommandID commandID = 0;
    View* control = nullptr;  // when the command came from a control
    Menu* menu = nullptr;     // when it came from a menu item
    int menuItemIndex = 0;    // 1-based
};

struct EventTypeSpec {
    EventClass eventClass = 0;
    EventKind eventKind = 0;
};

class Event {
public:
    Event(EventClass c, EventKind k) : mClass(c), mKind(k) {}

    EventClass eventClass() const { return mClass; }
    EventKind kind() const { return mKind; }

    template <class T>
    void setParameter(EventParamName name, T value) {
        for (auto& [n, v] : mParams)
            if (n == name) {
                v = std::move(value);
                return;
            }
        mParams.emplace_back(name, std::any(std::move(value)));
    }
    // The parameter with that name and exactly that type, or nullptr.
    template <class T>
    const T* parameter(EventParamName name) const {
        for (const auto& [n, v] : mParams)
            if (n == name) return std::any_cast<T>(&v);
        return nullptr;
    }

    // Typed access to the parameters the toolkit sets.
    View* control() const;                     // direct object of a control event
    std::optional<HICommand> command() const;  // direct object of a command event
    Window* window() const;                    // direct object of a window event
    std::optional<Point> mouseLocation() const;
    Modifiers modifiers() const;   // 0 when absent
    ControlPartCode part() const;  // kControlNoPart when absent

private:
    EventClass mClass;
    EventKind mKind;
    std::vector<std::pair<EventParamName, std::any>> mParams;
};

using EventHandler = std::function<Status(Event&)>;

// Keeps one installed handler; removes it when destroyed (or when reset).
class EventHandlerRegistration {
public:
    EventHandlerRegistration() = default;
    EventHandlerRegistration(EventHandlerRegistration&&) noexcept = default;
    EventHandlerRegistration& operator=(EventHandlerRegistration&& other) noexcept;
    ~EventHandlerRegistration() { reset(); }
    EventHandlerRegistration(const EventHandlerRegistration&) = delete;
    EventHandlerRegistration& operator=(const EventHandlerRegistration&) = delete;

    void reset();
    bool installed() const;

    struct Entry;  // the installed handler, shared with its target's list

private:
    friend class EventTarget;
    std::weak_ptr<Entry> mEntry;
};

// Something that receives events: a view, a window or the application.
class EventTarget {
public:
    EventTarget();
    virtual ~EventTarget();
    EventTarget(const EventTarget&) = delete;
    EventTarget& operator=(const EventTarget&) = delete;

    [[nodiscard]] EventHandlerRegistration installEventHandler(std::span<const EventTypeSpec> types,
                                                               EventHandler handler);
    [[nodiscard]] EventHandlerRegistration installEventHandler(EventTypeSpec type,
                                                               EventHandler handler) {
        return installEventHandler(std::span<const EventTypeSpec>(&type, 1), std::move(handler));
    }

    // Where an unhandled event goes next; nullptr ends the chain.
    virtual EventTarget* nextEventTarget() const { return nullptr; }

    // Alive while the target exists (the dispatcher checks it after every handler).
    std::weak_ptr<void> lifetimeToken() const { return mAlive; }

    struct HandlerList;  // the installed handlers, shared with their registrations

private:
    friend Status sendEventToEventTarget(Event&, EventTarget&);
    // Runs this target's handlers; sets `destroyed` when a handler destroyed the target.
    Status dispatchHere(Event& event, bool& destroyed);

    std::shared_ptr<HandlerList> mHandlers;
    std::shared_ptr<int> mAlive;
};

// Sends an event to a target and along the chain; answers the status of the handler that
// handled it, or eventNotHandledErr.
Status sendEventToEventTarget(Event& event, EventTarget& target);

// The application target: the end of every chain.
EventTarget& applicationEventTarget();

// Events the toolkit builds.
Event makeControlEvent(EventKind kind, View& control, ControlPartCode part = kControlNoPart,
                       Modifiers modifiers = 0);
Event makeCommandEvent(const HICommand& command);
Event makeWindowEvent(EventKind kind, Window& window);

}  // namespace platform::ui
