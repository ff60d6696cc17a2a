// The display's event dispatch: what the X server sends, handed to the toolkit's input calls (the
// person's mouse and keys, with double clicks counted and input kept from windows a modal window
// blocks), to the popup menu open now, to the windows' geometry and to the clipboard.
#include <xcb/xcb.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/trace/trace.h"
#include "platform/ui/input.h"
#include "platform/ui/panels/menu_panel.h"
#include "platform/ui/window.h"
#include "platform/ui/x11/display.h"
#include "platform/ui/x11/native_window.h"
#include "platform/ui/x11/xcb_reply.h"

namespace platform::ui::x11 {

namespace {

// Two presses closer than this in time and place make a double click.
constexpr std::uint32_t kDoubleClickMs = 400;
// Compared on each axis separately in handleButton, so the allowed area is a square: a press 4
// pixels right and 4 down from the last still counts, one 5 pixels right does not.
constexpr double kDoubleClickDistance = 4;

// X core button numbers: 1 is the left button; 4 and 5 are single wheel steps up and down, each
// arriving as a press followed by a release.
constexpr int kButtonLeft = 1;
constexpr int kButtonWheelUp = 4;
constexpr int kButtonWheelDown = 5;

}  // namespace

// Dispatches every available event and reports whether there was at least one. With readSocket the
// socket is read for new events; without it only events xcb has already queued are taken.
// mConnection is tested on each turn, so the loop stops if it becomes null while an event is
// dispatched.
bool Display::drainEvents(bool readSocket) {
    bool any = false;
    while (mConnection) {
        xcb_generic_event_t* e =
            readSocket ? xcb_poll_for_event(mConnection) : xcb_poll_for_queued_event(mConnection);
        if (!e) break;
        any = true;
        // Holds the event so FreeDeleter frees it after dispatch, also on dispatch's early
        // returns.
        std::unique_ptr<xcb_generic_event_t, FreeDeleter> owned(e);
        dispatch(e);
    }
    // A broken connection shows up as no more events, so it is checked only once draining stops.
    if (mConnection && xcb_connection_has_error(mConnection)) connectionLost();
    return any;
}

// With no modal window, every window takes input. Otherwise only the last window in mModal takes
// it, along with windows whose chain of sheet parents (or drawer parents, where a window has no
// sheet parent) reaches it. Example: a drawer of the modal sheet passes, but the document behind
// that sheet does not.
bool Display::takesInput(const Window& w) const {
    if (mModal.empty()) return true;
    const Window* modal = mModal.back();
    for (const Window* v = &w; v; v = v->sheetParent() ? v->sheetParent() : v->drawerParent())
        if (v == modal) return true;
    return false;
}

// Reached only when no popup menu is open. A blocked window gets nothing, wheel steps act on press
// only, and buttons other than left and the wheel are dropped.
void Display::handleButton(NativeWindow& nw, bool press, int button, Point at, std::uint16_t state,
                           std::uint32_t time) {
    Window& w = nw.window();
    if (!takesInput(w)) return;
    const Modifiers modifiers = modifiersFromState(state);
    if (button == kButtonWheelUp || button == kButtonWheelDown) {
        if (press) input::mouseWheel(w, at, button == kButtonWheelUp ? 1 : -1, modifiers);
        return;
    }
    if (button != kButtonLeft) return;
    if (!press) {
        input::mouseUp(w, at, modifiers);
        return;
    }
    // The time difference is unsigned, so a press whose time reads lower than the stored one gives
    // a huge value and starts a new count.
    const bool again = mLastPress.window == nw.id() && time - mLastPress.time <= kDoubleClickMs &&
                       std::abs(at.x - mLastPress.at.x) <= kDoubleClickDistance &&
                       std::abs(at.y - mLastPress.at.y) <= kDoubleClickDistance;
    // Each quick press raises the count by one: a third press within the limits gives 3, so triple
    // clicks reach mouseDown as such.
    const int count = again ? mLastPress.count + 1 : 1;
    // Stored on every press, so the next press is compared with this one, not with the first press
    // of the series.
    mLastPress = {nw.id(), time, at, count};
    // A click gives the window the keyboard (an embedded editor included).
    if (w.windowClass() != WindowClass::overlay)
        xcb_set_input_focus(mConnection, XCB_INPUT_FOCUS_PARENT, nw.id(), time);
    input::mouseDown(w, at, modifiers, count);
}

// Nothing happens when no popup is open or the popup has already finished. Otherwise the chosen
// bar index is stored before the current popup closes.
void Display::switchPopupTo(int index) {
    if (!mPopup || mPopup->finished()) return;
    mPopupSwitch = index;
    mPopup->close();
}

void Display::dispatch(xcb_generic_event_t* event) {
    // The low seven bits are the event code, with 0 meaning an error. The high bit marks an event
    // another client sent with SendEvent.
    const std::uint8_t type = event->response_type & 0x7f;
    const bool synthetic = (event->response_type & 0x80) != 0;
    if (type == 0) {
        // Errors of requests on windows that went away meanwhile (a host closing its window).
        const auto* err = reinterpret_cast<xcb_generic_error_t*>(event);
        ++mRefusedRequests;
        platform::trace("ui display: X error %u on request %u\n", err->error_code, err->major_code);
        return;
    }
    // Key map changes are taken by the keyboard before the switch below sees them.
    if (mKeyboard.handleEvent(event)) return;
    switch (type) {
        case XCB_EXPOSE: {
            const auto* e = reinterpret_cast<xcb_expose_event_t*>(event);
            // Events for windows this display does not know are ignored; the cases below do the
            // same.
            if (NativeWindow* nw = nativeForId(e->window))
                nw->exposed(Rect::make(e->x, e->y, e->width, e->height));
            break;
        }
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: {
            const auto* e = reinterpret_cast<xcb_button_press_event_t*>(event);
            const bool press = type == XCB_BUTTON_PRESS;
            // Only button presses and key presses update mLastInputTime; releases and motion leave
            // it.
            if (press) mLastInputTime = e->time;
            const Point at{double(e->event_x), double(e->event_y)};
            // While a popup menu is open it takes every button event, wherever the event lands,
            // and no window sees it.
            if (mPopup) {
                if (e->detail == kButtonWheelUp || e->detail == kButtonWheelDown) {
                    if (press) mPopup->wheel(e->detail == kButtonWheelUp ? 1 : -1);
                } else if (press) {
                    mPopup->buttonPressed(at);
                } else {
                    mPopup->buttonReleased(at);
                }
                break;
            }
            if (NativeWindow* nw = nativeForId(e->event))
                handleButton(*nw, press, e->detail, at, e->state, e->time);
            break;
        }
        case XCB_MOTION_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_motion_notify_event_t*>(event);
            const Point at{double(e->event_x), double(e->event_y)};
            if (mPopup) {
                mPopup->pointerMoved(at);
                // Onto another title of the menu's bar: that menu opens instead.
                const Point root{double(e->root_x), double(e->root_y)};
                // event_x and event_y are relative to the window that got the event, so bar titles
                // are tested with root coordinates. The title of the open menu is skipped so that
                // moving over it does not switch again.
                if (mPopupOrigin)
                    for (std::size_t i = 0; i < mPopupOrigin->barTitles.size(); ++i)
                        if (i != mPopupOrigin->barIndex &&
                            mPopupOrigin->barTitles[i].contains(root))
                            switchPopupTo(static_cast<int>(i));
                break;
            }
            // Outside a popup, only moves with the left button held go on as drags; plain movement
            // is dropped.
            if (!(e->state & XCB_BUTTON_MASK_1)) break;
            if (NativeWindow* nw = nativeForId(e->event); nw && takesInput(nw->window()))
                input::mouseDragged(nw->window(), at, modifiersFromState(e->state));
            break;
        }
        case XCB_KEY_PRESS: {
            const auto* e = reinterpret_cast<xcb_key_press_event_t*>(event);
            mLastInputTime = e->time;
            const auto key = mKeyboard.translate(e->detail, e->state);
            if (!key) break;
            if (mPopup) {
                const std::size_t titles = mPopupOrigin ? mPopupOrigin->barTitles.size() : 0;
                // Left and right step across the bar's menus only when it has more than one title;
                // otherwise the popup gets them like any other key.
                if (titles > 1 && (key->code == kKeyLeft || key->code == kKeyRight)) {
                    // The menu beside it on the bar, round at the ends.
                    const std::size_t step = key->code == kKeyRight ? 1 : titles - 1;
                    switchPopupTo(static_cast<int>((mPopupOrigin->barIndex + step) % titles));
                    break;
                }
                mPopup->key(*key);
                break;
            }
            NativeWindow* nw = nativeForId(e->event);
            if (!nw) break;
            // A window showing a sheet passes its keys to the sheet (which blocks the window).
            Window* target = &nw->window();
            // Follows attached sheets down to the last visible one, so a sheet shown on a sheet
            // gets the keys.
            while (Window* sheet = target->attachedSheet()) {
                if (!sheet->isVisible()) break;
                target = sheet;
            }
            if (takesInput(*target)) input::keyDown(*target, *key);
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            NativeWindow* nw = nativeForId(e->window);
            if (!nw) break;
            Window& w = nw->window();
            // Starts from the current bounds, so an embedded window keeps its origin and only its
            // size comes from the server.
            Rect r = w.bounds();
            r.size = {double(e->width), double(e->height)};
            if (!nw->embedded()) {
                Point root{double(e->x), double(e->y)};
                // A synthetic event's x and y are taken as root coordinates as they are. If the
                // translate request fails, root keeps those values.
                if (!synthetic) {
                    // Relative to a window manager's frame: ask where that is on the screen.
                    XcbReply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(
                        mConnection,
                        xcb_translate_coordinates(mConnection, e->window, mScreen->root, 0, 0),
                        nullptr));
                    if (t) root = {double(t->dst_x), double(t->dst_y)};
                }
                r.origin = root;
            }
            // An unchanged result calls neither setBounds nor the moves below.
            if (r == w.bounds()) break;
            const Point moved = r.origin - w.bounds().origin;
            // True only while setBounds runs, marking this bounds change as one the server
            // reported.
            nw->applyingServerGeometry = true;
            w.setBounds(r);
            nw->applyingServerGeometry = false;
            // A sheet and the drawers go where their parent went.
            if (moved != Point{0, 0}) {
                if (Window* sheet = w.attachedSheet())
                    sheet->moveTo(sheet->bounds().origin + moved);
                for (Window* other : windowList())
                    if (other->drawerParent() == &w && other->isVisible())
                        other->moveTo(other->bounds().origin + moved);
            }
            break;
        }
        case XCB_MAP_NOTIFY: {
            // A new window, sheet or alert takes the keyboard (NativeWindow::show).
            const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (NativeWindow* nw = nativeForId(e->window)) nw->mappedOnServer(true);
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
            if (NativeWindow* nw = nativeForId(e->window)) nw->mappedOnServer(false);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            // Only an embedded window is destroyed behind our back (with its host's window).
            const auto* e = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
            if (NativeWindow* nw = nativeForId(e->window)) nw->destroyedOnServer();
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* e = reinterpret_cast<xcb_client_message_event_t*>(event);
            // Only the window manager's delete request is handled; any other client message is
            // ignored.
            if (e->type != atom("WM_PROTOCOLS") || e->data.data32[0] != atom("WM_DELETE_WINDOW"))
                break;
            // A close request for a window that a modal window blocks is dropped.
            if (NativeWindow* nw = nativeForId(e->window); nw && takesInput(nw->window()))
                nw->window().requestClose();
            break;
        }
        case XCB_SELECTION_REQUEST:
            answerSelectionRequest(*reinterpret_cast<xcb_selection_request_event_t*>(event));
            break;
        case XCB_SELECTION_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_selection_notify_event_t*>(event);
            // Only replies addressed to the display's clipboard window are taken.
            if (e->requestor == mClipboardWindow) clipboardArrived(*e);
            break;
        }
        case XCB_SELECTION_CLEAR: {
            // Another program copied: the clipboard is its now.
            const auto* e = reinterpret_cast<xcb_selection_clear_event_t*>(event);
            // Both the owner and the selection must match; a clear for another selection leaves
            // mOwnsClipboard as it was.
            if (e->owner == mClipboardWindow && e->selection == atom("CLIPBOARD"))
                mOwnsClipboard = false;
            break;
        }
        case XCB_FOCUS_IN: {
            const auto* e = reinterpret_cast<xcb_focus_in_event_t*>(event);
            // An overlay never becomes the active window, even when it gets the keyboard.
            if (NativeWindow* nw = nativeForId(e->event);
                nw && nw->window().windowClass() != WindowClass::overlay)
                nw->window().activate();
            break;
        }
        default:
            break;
    }
}
}  // namespace platform::ui::x11
