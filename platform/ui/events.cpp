/*
 * Delivers events to per-target handler lists and ties each handler to a movable registration. A
 * target owns a shared list of entries; a registration holds only a weak pointer to its entry, and
 * each entry holds a weak pointer back to the list, so either side may go first.
 * sendEventToEventTarget walks a target and then its next targets. Within each target it calls
 * matching handlers newest first, stopping as soon as one reports the event handled. The Event
 * accessors read typed parameters and fall back to defaults when one is missing.
 */
#include "platform/ui/events.h"

#include <algorithm>
#include <exception>

#include "platform/trace/trace.h"
#include "platform/ui/thread_check.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace platform::ui {

// Held through shared_ptr, so entries can refer back weakly and notice when their target is gone.
struct EventTarget::HandlerList {
    std::vector<std::shared_ptr<EventHandlerRegistration::Entry>> entries;
};

struct EventHandlerRegistration::Entry {
    std::vector<EventTypeSpec> types;
    EventHandler handler;
    std::weak_ptr<EventTarget::HandlerList> list;
    // Cleared on removal or when the target dies, so a handler already in a dispatch snapshot is
    // skipped.
    bool active = true;

    // Matches when the event's class and kind both equal those of any one spec.
    bool wants(const Event& e) const {
        return std::any_of(types.begin(), types.end(), [&](const EventTypeSpec& t) {
            return t.eventClass == e.eventClass() && t.eventKind == e.kind();
        });
    }
};

EventHandlerRegistration& EventHandlerRegistration::operator=(
    EventHandlerRegistration&& other) noexcept {
    if (this != &other) {
        // Drops this registration's own handler first, so assigning over a live registration
        // uninstalls it.
        reset();
        mEntry = std::move(other.mEntry);
        other.mEntry.reset();
    }
    return *this;
}

void EventHandlerRegistration::reset() {
    if (auto entry = mEntry.lock()) {
        entry->active = false;
        // If the target is gone, there is no list to remove the entry from.
        if (auto list = entry->list.lock()) {
            auto& v = list->entries;
            v.erase(std::remove(v.begin(), v.end(), entry), v.end());
        }
    }
    mEntry.reset();
}

bool EventHandlerRegistration::installed() const {
    auto entry = mEntry.lock();
    return entry && entry->active && !entry->list.expired();
}

EventTarget::EventTarget()
    : mHandlers(std::make_shared<HandlerList>()), mAlive(std::make_shared<int>(0)) {}

EventTarget::~EventTarget() {
    // Entries can outlive the target inside a running snapshot or a registration; marking them
    // inactive keeps them from running again.
    for (auto& e : mHandlers->entries)
        e->active = false;
}

EventHandlerRegistration EventTarget::installEventHandler(std::span<const EventTypeSpec> types,
                                                          EventHandler handler) {
    auto entry = std::make_shared<EventHandlerRegistration::Entry>();
    entry->types.assign(types.begin(), types.end());
    entry->handler = std::move(handler);
    entry->list = mHandlers;
    // Appended last, so dispatch calls it before every older handler on this target.
    mHandlers->entries.push_back(entry);
    EventHandlerRegistration reg;
    reg.mEntry = entry;
    return reg;
}

Status EventTarget::dispatchHere(Event& event, bool& destroyed) {
    destroyed = false;
    // A snapshot: handlers may install or remove handlers (or destroy the target) while running.
    const auto snapshot = mHandlers->entries;
    std::weak_ptr<void> alive = mAlive;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        const auto& entry = *it;
        // Entries removed during this dispatch are skipped; entries added during it wait for the
        // next event.
        if (!entry->active || !entry->wants(event)) continue;
        Status status = eventNotHandledErr;
        try {
            status = entry->handler(event);
        } catch (const std::exception& e) {
            platform::trace("ERROR ui event handler ('%s', %u) threw: %s\n",
                            fourCharCodeText(event.eventClass()).c_str(), event.kind(), e.what());
            // A throwing handler counts as having handled the event with eventInternalErr, which
            // stops dispatch.
            status = eventInternalErr;
        } catch (...) {
            platform::trace("ERROR ui event handler ('%s', %u) threw\n",
                            fourCharCodeText(event.eventClass()).c_str(), event.kind());
            status = eventInternalErr;
        }
        if (alive.expired()) {
            destroyed = true;
            // The target is gone, so neither it nor its chain may be touched; an unhandled result
            // is turned into noErr.
            return status == eventNotHandledErr ? noErr : status;
        }
        if (status != eventNotHandledErr) return status;
    }
    return eventNotHandledErr;
}

Status sendEventToEventTarget(Event& event, EventTarget& target) {
    checkMainThread("sendEventToEventTarget");
    EventTarget* current = &target;
    while (current) {
        bool destroyed = false;
        const Status status = current->dispatchHere(event, destroyed);
        if (destroyed || status != eventNotHandledErr) return status;
        // Unhandled here, so the event passes to the next target until the chain ends in null.
        current = current->nextEventTarget();
    }
    return eventNotHandledErr;
}

EventTarget& applicationEventTarget() {
    static EventTarget* app = new EventTarget();  // lives as long as the process
    return *app;
}

View* Event::control() const {
    if (auto v = parameter<View*>(kEventParamDirectObject)) return *v;
    return nullptr;
}

std::optional<HICommand> Event::command() const {
    if (auto c = parameter<HICommand>(kEventParamDirectObject)) return *c;
    return std::nullopt;
}

Window* Event::window() const {
    if (auto w = parameter<Window*>(kEventParamDirectObject)) return *w;
    // A window given as the direct object wins over the window-ref parameter.
    if (auto w = parameter<Window*>(kEventParamWindowRef)) return *w;
    return nullptr;
}

std::optional<Point> Event::mouseLocation() const {
    if (auto p = parameter<Point>(kEventParamMouseLocation)) return *p;
    return std::nullopt;
}

Modifiers Event::modifiers() const {
    if (auto m = parameter<Modifiers>(kEventParamKeyModifiers)) return *m;
    // Missing parameters give defaults: no modifiers, kControlNoPart, null pointers or empty
    // optionals.
    return 0;
}

ControlPartCode Event::part() const {
    if (auto p = parameter<ControlPartCode>(kEventParamControlPart)) return *p;
    return kControlNoPart;
}

Event makeControlEvent(EventKind kind, View& control, ControlPartCode part, Modifiers modifiers) {
    Event e(kEventClassControl, kind);
    e.setParameter<View*>(kEventParamDirectObject, &control);
    e.setParameter<ControlPartCode>(kEventParamControlPart, part);
    e.setParameter<Modifiers>(kEventParamKeyModifiers, modifiers);
    return e;
}

Event makeCommandEvent(const HICommand& command) {
    Event e(kEventClassCommand, kEventCommandProcess);
    e.setParameter<HICommand>(kEventParamDirectObject, command);
    return e;
}

Event makeWindowEvent(EventKind kind, Window& window) {
    Event e(kEventClassWindow, kind);
    e.setParameter<Window*>(kEventParamDirectObject, &window);
    return e;
}

}  // namespace platform::ui
