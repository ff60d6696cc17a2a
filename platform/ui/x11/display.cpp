// The display itself: its connection to the X server, the toolkit's windows on it and what the
// toolkit tells it of them, painting and screenshots, the modal loops and the popup menu, and which
// display a program opens. What the server sends is dispatched in display_events.cpp; the clipboard
// is display_clipboard.cpp's, the window manager's answers desktop.cpp's.
#include "platform/ui/x11/display.h"

#include <xcb/xcb.h>

#include <errno.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "platform/ui/panels/menu_panel.h"
#include "platform/ui/window.h"
#include "platform/ui/x11/native_window.h"
#include "platform/ui/x11/xcb_reply.h"

namespace platform::ui::x11 {

namespace {

// A modal loop or popup ends when it is answered or the display goes; no wall-clock limit.
constexpr auto kNoTimeLimit = std::chrono::hours(24 * 365);

// Searches every allowed depth for the root visual's visualtype; nullptr leads connect to refuse
// the screen.
xcb_visualtype_t* findVisual(xcb_screen_t* screen) {
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths)) {
        for (auto v = xcb_depth_visuals_iterator(depths.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual) return v.data;
    }
    return nullptr;
}

}  // namespace

Display::Opened Display::open(const std::string& name) {
    Opened result;
    // One display at a time: the global backend marks that one is open.
    if (displayBackend()) {
        result.cause = DisplayError::alreadyOpen;
        result.error = "a display is open already";
        return result;
    }
    // If connect fails, the half-made display is destroyed when this returns; only a connected one
    // becomes the backend.
    std::unique_ptr<Display> d(new Display);
    if (!d->connect(name, &result.cause, &result.error)) {
        platform::trace("ERROR ui display: %s\n", result.error.c_str());
        return result;
    }
    // Registered before ownership passes to the caller; ~Display and connectionLost unregister it
    // only while it is still the backend.
    setDisplayBackend(d.get());
    result.display = std::move(d);
    return result;
}

bool Display::connect(const std::string& requested, DisplayError* cause, std::string* error) {
    const char* env = std::getenv("DISPLAY");
    // An explicit name wins over DISPLAY; with both empty the open fails with noDisplayName.
    mName = !requested.empty() ? requested : (env ? env : "");
    if (mName.empty()) {
        *cause = DisplayError::noDisplayName;
        *error = "no X display is named (DISPLAY is not set)";
        return false;
    }
    int screenNumber = 0;
    // xcb_connect sets screenNumber from the display name; ":0.1" gives 1.
    xcb_connection_t* c = xcb_connect(mName.c_str(), &screenNumber);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        *cause = DisplayError::cannotConnect;
        *error = "cannot open the X display \"" + mName + "\"";
        return false;
    }
    mConnection = c;
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    // A screen number past the last leaves mScreen null, hence mVisual null, and the check below
    // refuses the display.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    mScreen = screens.rem ? screens.data : nullptr;
    mVisual = mScreen ? findVisual(mScreen) : nullptr;
    // Pictures go to the server as they are: 32-bit pixels with red in bits 16-23, in the byte
    // order of this machine.
    bool pixels32 = false;
    // The screen needs a pixmap format of its own depth stored in 32 bits per pixel.
    for (auto f = xcb_setup_pixmap_formats_iterator(xcb_get_setup(c)); f.rem; xcb_format_next(&f))
        if (mScreen && f.data->depth == mScreen->root_depth && f.data->bits_per_pixel == 32)
            pixels32 = true;
    const bool littleEndian = xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    // !mVisual is tested first, so a null mScreen never reaches mScreen->root_depth; painting and
    // screenshots copy pixels assuming exactly this layout.
    if (!mVisual || mVisual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || mScreen->root_depth != 24 ||
        !pixels32 || !littleEndian || mVisual->red_mask != 0xff0000u ||
        mVisual->green_mask != 0xff00u || mVisual->blue_mask != 0xffu) {
        *cause = DisplayError::unsupportedScreen;
        *error = "the X display \"" + mName + "\" has no 24-bit true-colour screen to draw on";
        // The pointer is cleared after disconnecting so the destructor does not disconnect again.
        xcb_disconnect(c);
        mConnection = nullptr;
        return false;
    }
    mScreenSize = {double(mScreen->width_in_pixels), double(mScreen->height_in_pixels)};
    std::string keyboardError;
    if (!mKeyboard.start(c, &keyboardError)) {
        *cause = DisplayError::noKeyboard;
        *error = "the X display \"" + mName + "\": " + keyboardError;
        xcb_disconnect(c);
        mConnection = nullptr;
        return false;
    }
    // The clipboard's window: never shown, it owns what is copied and receives what is pasted.
    mClipboardWindow = xcb_generate_id(c);
    // Values follow the mask's bit order as X requires: override-redirect, then the event mask.
    const std::uint32_t clipboardValues[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    // Off-screen, 1x1, input-only and override-redirect, so the window manager leaves it alone.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, mClipboardWindow, mScreen->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, clipboardValues);
    // The first callback drains events when the socket is readable; the second runs before the
    // loop sleeps.
    mWatch = runloop::FdWatch(xcb_get_file_descriptor(c), {[this] { drainEvents(true); },
                                                           [this] {
                                                               // Painting can read events into the
                                                               // library's queue while it waits for
                                                               // a reply; those are handled here,
                                                               // since the socket will not wake the
                                                               // loop for them.
                                                               if (!connected()) return false;
                                                               paintAll();
                                                               if (mConnection)
                                                                   xcb_flush(mConnection);
                                                               return drainEvents(false);
                                                           }});
    return true;
}

Display::~Display() {
    // The watch goes first so no callback runs during teardown; native windows go while the
    // connection is still open.
    mWatch.reset();
    mNatives.clear();
    if (mConnection) xcb_disconnect(mConnection);
    if (displayBackend() == this) setDisplayBackend(nullptr);
}

std::uint32_t Display::atom(const char* name) {
    // Lookups are cached by name, failures (XCB_ATOM_NONE) included; without a connection NONE is
    // returned and not cached.
    auto it = mAtoms.find(name);
    if (it != mAtoms.end()) return it->second;
    if (!mConnection) return XCB_ATOM_NONE;
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        mConnection,
        xcb_intern_atom(mConnection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    const std::uint32_t a = reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
    mAtoms.emplace(name, a);
    return a;
}

NativeWindow* Display::nativeFor(const Window& w) const {
    // Keyed by the toolkit window's address; a native id is found only by a linear search.
    auto it = mNatives.find(&w);
    return it == mNatives.end() ? nullptr : it->second.get();
}

NativeWindow* Display::nativeForId(std::uint32_t id) const {
    for (const auto& [w, nw] : mNatives)
        if (nw->id() == id) return nw.get();
    return nullptr;
}

std::uint32_t Display::nativeId(const Window& w) const {
    const NativeWindow* nw = nativeFor(w);
    // 0 when the window has no native window.
    return nw ? nw->id() : 0;
}

Window* Display::windowForNativeId(std::uint32_t id) const {
    const NativeWindow* nw = nativeForId(id);
    return nw ? &nw->window() : nullptr;
}

Window* Display::popupWindow() const {
    return mPopup ? &mPopup->window() : nullptr;
}

NativeWindow& Display::ensureNative(Window& w) {
    // operator[] inserts an empty slot the first time, so each toolkit window gets at most one
    // native window, made lazily.
    auto& slot = mNatives[&w];
    if (!slot) slot = std::make_unique<NativeWindow>(*this, w);
    return *slot;
}

// ---- toolkit notifications

void Display::windowShown(Window& w) {
    // While disconnected no native window is made; windowHidden needs no check since it only
    // touches existing ones.
    if (!connected()) return;
    ensureNative(w).show();
    // Its sheet and drawers come back with it.
    if (Window* sheet = w.attachedSheet(); sheet && sheet->isVisible()) ensureNative(*sheet).show();
    for (Window* drawer : w.attachedDrawers())
        if (drawer->isVisible()) ensureNative(*drawer).show();
}

void Display::windowHidden(Window& w) {
    if (NativeWindow* nw = nativeFor(w)) nw->hide();
    // A sheet or drawer is not left on the screen without its window.
    if (Window* sheet = w.attachedSheet())
        if (NativeWindow* nw = nativeFor(*sheet)) nw->hide();
    for (Window* drawer : w.attachedDrawers())
        if (NativeWindow* nw = nativeFor(*drawer)) nw->hide();
}

void Display::windowMoved(Window& w) {
    // Skipped while the native window's applyingServerGeometry flag is set, so that change is not
    // sent back to the server.
    if (NativeWindow* nw = nativeFor(w); nw && !nw->applyingServerGeometry) nw->applyGeometry();
}

void Display::windowNeedsDisplay(Window&) {
    // Painted before the loop next sleeps (update), so many changes cost one copy.
}

void Display::windowDestroyed(Window& w) {
    // The window leaves the modal stack and its native window is destroyed; the flush sends
    // pending requests at once.
    mModal.erase(std::remove(mModal.begin(), mModal.end(), &w), mModal.end());
    mNatives.erase(&w);
    if (mConnection) xcb_flush(mConnection);
}

Status Display::embedWindow(Window& w, std::uintptr_t nativeParent) {
    if (!connected()) return errInvalidWindowRef;
    const auto parent = static_cast<xcb_window_t>(nativeParent);
    XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        mConnection, xcb_get_window_attributes(mConnection, parent), nullptr));
    // The parent must be nonzero, fit in 32 bits and exist on the server, as the attributes reply
    // shows.
    if (nativeParent == 0 || nativeParent > 0xFFFFFFFFu || !attributes) {
        platform::trace("ERROR ui display: there is no window 0x%lx to embed in\n",
                        static_cast<unsigned long>(nativeParent));
        return errInvalidWindowRef;
    }
    // An existing native window is moved under the parent; otherwise one is made already embedded.
    if (NativeWindow* nw = nativeFor(w))
        nw->reparent(parent);
    else
        mNatives[&w] = std::make_unique<NativeWindow>(*this, w, parent);
    // Shown only if the toolkit window is visible now; otherwise a later show does it.
    if (w.isVisible()) nativeFor(w)->show();
    xcb_flush(mConnection);
    return noErr;
}

Point Display::screenOrigin(const Window& w) const {
    NativeWindow* nw = nativeFor(w);
    // A top-level window's bounds are already global; an embedded one is translated to root
    // coordinates, keeping the bounds origin if that fails.
    if (!connected() || !nw || !nw->embedded()) return w.bounds().origin;
    XcbReply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(
        mConnection, xcb_translate_coordinates(mConnection, nw->id(), mScreen->root, 0, 0),
        nullptr));
    return t ? Point{double(t->dst_x), double(t->dst_y)} : w.bounds().origin;
}

// ---- painting

void Display::paintAll() {
    if (!connected()) return;
    for (auto& [w, nw] : mNatives)
        nw->paint();
}

void Display::update() {
    if (!connected()) return;
    // Events first, so painting reflects what they changed; the flush then sends the drawing.
    drainEvents(true);
    paintAll();
    if (mConnection) xcb_flush(mConnection);
}

void Display::sync() {
    // Painting may answer events and events may need painting: a few rounds settle both.
    for (int round = 0; round < 4 && connected(); ++round) {
        paintAll();
        // The focus request is a round trip: when its reply arrives the server has handled every
        // earlier request and sent their events.
        XcbReply<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
        // When drainEvents reports false, a last paint and flush end the rounds early; at most
        // four rounds run.
        if (!drainEvents(true)) {
            paintAll();
            if (mConnection) xcb_flush(mConnection);
            break;
        }
    }
}

std::shared_ptr<Image> Display::screenshot(const Window& w) {
    NativeWindow* nw = nativeFor(w);
    if (!connected() || !nw || nw->gone()) return nullptr;
    // Synced first, so the image includes the latest painting.
    sync();
    // Fractional sizes round up: a width of 100.2 takes 101 pixels.
    const int width = static_cast<int>(std::ceil(w.bounds().width()));
    const int height = static_cast<int>(std::ceil(w.bounds().height()));
    XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        mConnection,
        xcb_get_image(mConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, nw->id(), 0, 0,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), ~0u),
        nullptr));
    if (!reply) return nullptr;
    const std::uint8_t* data = xcb_get_image_data(reply.get());
    const int length = xcb_get_image_data_length(reply.get());
    // True-colour pixels of 32 bits, red in bits 16-23 (checked when the display was opened).
    if (length < width * height * 4) return nullptr;
    auto image = Image::create(width, height);
    // Cairo needs a flush before its pixels are written directly and mark_dirty after.
    cairo_surface_flush(image->surface());
    unsigned char* out = cairo_image_surface_get_data(image->surface());
    const int stride = cairo_image_surface_get_stride(image->surface());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(out + y * stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p;
            std::memcpy(&p, data + (y * width + x) * 4, 4);
            // Colour is kept and alpha forced opaque: 0x12ABCDEF becomes 0xFFABCDEF. memcpy reads
            // unaligned bytes in this machine's order, which the open check made the server's.
            row[x] = 0xff000000u | (p & 0x00ffffffu);
        }
    }
    cairo_surface_mark_dirty(image->surface());
    return image;
}

// ---- a lost connection

void Display::connectionLost() {
    platform::trace("ERROR ui display: the connection to the X display \"%s\" was lost\n",
                    mName.c_str());
    // The watch stops, any popup and clipboard ownership are dropped, and a pending paste finishes
    // with nothing.
    mWatch.reset();
    mPopup = nullptr;
    mOwnsClipboard = false;
    finishPaste({});
    // Each native window is told its server window is gone before all are destroyed.
    for (auto& [w, nw] : mNatives)
        nw->destroyedOnServer();
    mNatives.clear();
    xcb_disconnect(mConnection);
    mConnection = nullptr;
    // The windows live on without a display.
    if (displayBackend() == this) setDisplayBackend(nullptr);
    if (mLostHandler) {
        // A copy is called, so the handler survives even if it replaces mLostHandler or destroys
        // what holds it.
        auto handler = mLostHandler;
        handler();
    }
}

// ---- modal loops

MenuItemIndex Display::popUpMenu(const Menu& menu, Point globalTopLeft, MenuItemIndex current,
                                 const PopupOrigin& from) {
    // 0 also stands for no choice; one popup at a time, and none without a connection.
    if (!connected() || mPopup) return 0;
    // The menu belongs to its control's window: it closes when that window is hidden or goes.
    const Window* owner = from.window;
    const std::weak_ptr<void> ownerAlive = owner ? owner->lifetimeToken() : std::weak_ptr<void>();
    // True once the owner is destroyed, hidden, or its native window is gone; always false with no
    // owner.
    auto ownerGone = [&] {
        if (!owner) return false;
        if (ownerAlive.expired() || !owner->isVisible()) return true;
        const NativeWindow* nw = nativeFor(*owner);
        return nw && nw->gone();
    };
    if (ownerGone()) return 0;
    MenuPanel panel(menu, current, mScreenSize, from.minWidth);
    Window& w = panel.window();
    // The current item lies over the anchor, as the control showed it; the menu stays on screen.
    const Size size = w.bounds().size;
    // The current item lies over the anchor: anchor y 300 and item top 40 give y 260. The clamps
    // keep the menu on screen, or at 0 when wider or taller than it.
    Point origin{globalTopLeft.x, globalTopLeft.y - panel.itemTop(current)};
    origin.x = std::clamp(origin.x, 0.0, std::max(0.0, mScreenSize.width - size.width));
    origin.y = std::clamp(origin.y, 0.0, std::max(0.0, mScreenSize.height - size.height));
    w.moveTo(origin);
    w.show();
    NativeWindow& nw = ensureNative(w);
    const std::uint16_t pointerEvents =
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
    // Both grabs go with the window's showing, before any answer is awaited: a key pressed as
    // soon as the menu is seen is the menu's.
    const auto pointerGrab =
        xcb_grab_pointer(mConnection, 0, nw.id(), pointerEvents, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    // Both grab requests are sent before either reply is awaited.
    const auto keyboardGrab = xcb_grab_keyboard(mConnection, 0, nw.id(), XCB_CURRENT_TIME,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    XcbReply<xcb_grab_pointer_reply_t> pointer(
        xcb_grab_pointer_reply(mConnection, pointerGrab, nullptr));
    XcbReply<xcb_grab_keyboard_reply_t> keyboard(
        xcb_grab_keyboard_reply(mConnection, keyboardGrab, nullptr));
    // A failed pointer grab is only traced and the menu still runs; the keyboard reply is not
    // checked.
    if (!pointer || pointer->status != XCB_GRAB_STATUS_SUCCESS)
        platform::trace("ui display: the menu could not take the pointer\n");
    // mPopup marks the popup as open for the loop's duration; the bar state is kept only when bar
    // titles were given, and mPopupSwitch starts at -1.
    mPopup = &panel;
    mPopupOrigin = from.barTitles.empty() ? nullptr : &from;
    mPopupSwitch = -1;
    runloop::runUntil(
        [&] { return panel.finished() || !connected() || ownerGone() || runloop::quitRequested(); },
        kNoTimeLimit);
    mPopup = nullptr;
    mPopupOrigin = nullptr;
    // Receives -1 unless the loop set another value.
    if (from.switchTo) *from.switchTo = mPopupSwitch;
    if (connected()) {
        xcb_ungrab_pointer(mConnection, XCB_CURRENT_TIME);
        xcb_ungrab_keyboard(mConnection, XCB_CURRENT_TIME);
    }
    w.hide();
    if (mConnection) xcb_flush(mConnection);
    // A choice counts only if the menu finished and its owner is still there; otherwise 0.
    return panel.finished() && !ownerGone() ? panel.chosen() : 0;
}

void Display::runModal(Window& modal, const std::function<bool()>& done) {
    if (!connected()) return;
    mModal.push_back(&modal);
    // select() shows, raises and, unless the window refuses activation, activates it.
    modal.select();
    auto alive = modal.lifetimeToken();
    runloop::runUntil(
        [&] {
            if (alive.expired() || !connected() || runloop::quitRequested()) return true;
            // An exception from done ends the loop rather than leaving it.
            try {
                return done();
            } catch (...) {
                return true;
            }
        },
        kNoTimeLimit);
    // A destroyed modal was already removed by windowDestroyed, called from ~Window.
    if (!alive.expired())
        mModal.erase(std::remove(mModal.begin(), mModal.end(), &modal), mModal.end());
}

// ---- the program's window class

namespace {

std::optional<WindowClassNames>& chosenClass() {
    static std::optional<WindowClassNames> names;
    return names;
}

}  // namespace

void setWindowClass(WindowClassNames names) {
    chosenClass() = std::move(names);
}

WindowClassNames windowClass() {
    // Names given to setWindowClass win; otherwise both come from the program name.
    if (chosenClass()) return *chosenClass();
    std::string name = program_invocation_short_name ? program_invocation_short_name : "";
    // An empty program name falls back to "qv", so name[0] below exists.
    if (name.empty()) name = "qv";
    WindowClassNames names{name, name};
    // "MyTool" gives instance "mytool" and class "MyTool"; "viewer" gives "viewer" and "Viewer":
    // only the first letter is raised, the rest kept.
    std::transform(names.instance.begin(), names.instance.end(), names.instance.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    names.className[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return names;
}

// ---- choosing the display

namespace {

// The display word asked for: the option, else QV_DISPLAY.
std::string requestedDisplay(const std::string& option) {
    // The option wins over QV_DISPLAY; neither gives an empty word.
    if (!option.empty()) return option;
    const char* env = std::getenv("QV_DISPLAY");
    return env ? env : "";
}

}  // namespace

std::optional<DisplayMode> chooseDisplayMode(const std::string& option, std::string* error) {
    const std::string word = requestedDisplay(option);
    // Empty or "auto" picks x11 only when DISPLAY is set and non-empty.
    if (word.empty() || word == "auto") {
        const char* display = std::getenv("DISPLAY");
        return display && *display ? DisplayMode::x11 : DisplayMode::headless;
    }
    if (word == "x11") return DisplayMode::x11;
    if (word == "headless" || word == "none") return DisplayMode::headless;
    // An unknown word gives nullopt, with a message when error is given.
    if (error) *error = "unknown display \"" + word + "\" (use x11, headless or auto)";
    return std::nullopt;
}

bool isX11Requested(const std::string& option) {
    // Only an explicit "x11" counts, not auto choosing it.
    return requestedDisplay(option) == "x11";
}

Display::Opened startDisplay(const std::string& option) {
    Display::Opened result;
    std::string error;
    const auto mode = chooseDisplayMode(option, &error);
    if (!mode) {
        result.cause = DisplayError::unknownMode;
        result.error = error;
        platform::trace("ERROR ui display: %s\n", error.c_str());
        return result;
    }
    // Headless returns a result with no display opened and no error set.
    if (*mode == DisplayMode::headless) return result;
    return Display::open();
}

}  // namespace platform::ui::x11
