#include "platform/ui/x11/native_window.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/ui/render.h"
#include "platform/ui/window.h"
#include "platform/ui/x11/display.h"
#include "platform/ui/x11/xcb_reply.h"

namespace platform::ui::x11 {

namespace {

// More separate areas than this are drawn as their bounding box.
constexpr std::size_t kMaxAreas = 16;

Rect wholePixels(const Rect& r) {
    const double l = std::floor(r.left()), t = std::floor(r.top());
    return Rect::make(l, t, std::ceil(r.right()) - l, std::ceil(r.bottom()) - t);
}

void collect(View& view, Point origin, const Rect& clip, std::vector<Rect>& out) {
    if (!view.isVisible()) return;
    const Rect f = view.frame();
    const Rect inWindow = f.offset(origin.x, origin.y).intersected(clip);
    if (inWindow.isEmpty()) return;
    if (view.needsDisplay()) {
        out.push_back(wholePixels(inWindow));
        return;  // the subviews are drawn with it
    }
    const Point inner = origin + f.origin;
    for (std::size_t i = 0; i < view.subviewCount(); ++i)
        collect(*view.subviewAt(i), inner, inWindow, out);
}

const std::uint32_t kEventMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                 XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                 XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                 XCB_EVENT_MASK_FOCUS_CHANGE;

std::uint16_t pixels(double v) {
    return static_cast<std::uint16_t>(std::clamp(std::ceil(v), 1.0, 16384.0));
}
std::int16_t coordinate(double v) {
    return static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}

}  // namespace

std::vector<Rect> invalidAreas(Window& window) {
    const Rect whole =
        Rect::make(0, 0, std::ceil(window.bounds().width()), std::ceil(window.bounds().height()));
    if (!window.needsDisplay()) return {};
    std::vector<Rect> areas;
    View& root = window.rootView();
    if (!root.needsDisplay())
        for (std::size_t i = 0; i < root.subviewCount(); ++i)
            collect(*root.subviewAt(i), {0, 0}, whole, areas);
    // The window itself (its background, its title) or the root view: all of it.
    if (areas.empty()) return {whole};
    if (areas.size() > kMaxAreas) {
        Rect box = areas.front();
        for (const Rect& r : areas)
            box = box.united(r);
        return {box};
    }
    return areas;
}

NativeWindow::NativeWindow(Display& display, Window& window, std::uint32_t foreignParent)
    : mDisplay(display), mWindow(window), mForeignParent(foreignParent) {
    xcb_connection_t* c = display.connection();
    xcb_screen_t* screen = display.screen();
    mId = xcb_generate_id(c);
    const Rect b = window.bounds();
    const bool overlay = window.windowClass() == WindowClass::overlay;
    // No background: the server never clears the window before we copy our picture (no flicker).
    const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_GRAVITY_NORTH_WEST,
                                    overlay && !foreignParent ? 1u : 0u, kEventMask};
    const Point at = foreignParent ? Point{0, 0} : b.origin;
    xcb_create_window(
        c, XCB_COPY_FROM_PARENT, mId, foreignParent ? foreignParent : screen->root,
        coordinate(at.x), coordinate(at.y), pixels(b.width()), pixels(b.height()), 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
        XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
        values);
    mGc = xcb_generate_id(c);
    xcb_create_gc(c, mGc, mId, 0, nullptr);
    setProperties();
}

NativeWindow::~NativeWindow() {
    if (xcb_connection_t* c = mDisplay.connection(); c && !mGone) {
        xcb_free_gc(c, mGc);
        xcb_destroy_window(c, mId);
    }
}

void NativeWindow::setProperties() {
    xcb_connection_t* c = mDisplay.connection();
    // WM_CLASS: the instance and the class name, each ending in a NUL.
    const WindowClassNames names = windowClass();
    std::string wmClass = names.instance;
    wmClass.push_back('\0');
    wmClass.append(names.className).push_back('\0');
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, mId, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
    if (mWindow.windowClass() == WindowClass::overlay || mForeignParent) return;
    // The close box asks us instead of the window manager killing the connection.
    const std::uint32_t deleteWindow = mDisplay.atom("WM_DELETE_WINDOW");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, mId, mDisplay.atom("WM_PROTOCOLS"), XCB_ATOM_ATOM,
                        32, 1, &deleteWindow);
    setKindProperties(mDisplay, mId, mWindow.windowClass());
}

void setKindProperties(Display& display, std::uint32_t window, WindowClass kind) {
    xcb_connection_t* c = display.connection();
    const char* type = "_NET_WM_WINDOW_TYPE_NORMAL";
    switch (kind) {
        case WindowClass::sheet:
            type = "_NET_WM_WINDOW_TYPE_DIALOG";
            break;
        case WindowClass::drawer:
        case WindowClass::floating:
            type = "_NET_WM_WINDOW_TYPE_UTILITY";
            break;
        case WindowClass::document:
        case WindowClass::overlay:
            break;
    }
    const std::uint32_t typeAtom = display.atom(type);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, display.atom("_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &typeAtom);
    if (kind == WindowClass::sheet) {
        const std::uint32_t modal = display.atom("_NET_WM_STATE_MODAL");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, display.atom("_NET_WM_STATE"),
                            XCB_ATOM_ATOM, 32, 1, &modal);
    }
    if (kind == WindowClass::drawer) {
        // A drawer has no frame of its own: it belongs to its parent's edge.
        const std::uint32_t hints[5] = {2, 0, 0, 0, 0};  // decorations: none
        const std::uint32_t motif = display.atom("_MOTIF_WM_HINTS");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, motif, motif, 32, 5, hints);
    }
}

void NativeWindow::updateTitle() {
    if (mTitleSet && mTitle == mWindow.title()) return;
    mTitle = mWindow.title();
    mTitleSet = true;
    xcb_connection_t* c = mDisplay.connection();
    const std::string title = sanitizeUtf8(mTitle);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, mId, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, mId, mDisplay.atom("_NET_WM_NAME"),
                        mDisplay.atom("UTF8_STRING"), 8, static_cast<std::uint32_t>(title.size()),
                        title.data());
}

void NativeWindow::updateSizeHints() {
    if (mForeignParent || mWindow.windowClass() == WindowClass::overlay) return;
    const Size size = mWindow.bounds().size;
    if (size == mHintedSize) return;
    mHintedSize = size;
    // WM_SIZE_HINTS: flags, x, y, width, height, min w/h, max w/h, increments, aspects, base
    // w/h, window gravity (18 words).
    std::uint32_t hints[18] = {};
    enum : std::uint32_t {
        kUSPosition = 1,
        kPPosition = 4,
        kPMinSize = 16,
        kPMaxSize = 32,
        kPWinGravity = 512,
    };
    constexpr std::uint32_t kStaticGravity = 10;
    // Static gravity: a position we give is the content's, not the frame's. Without it a window
    // manager puts the frame there, and every move of a window (a sheet following its parent,
    // the main window lined up with the editor) lands a title bar's height or a border lower.
    hints[0] = kUSPosition | kPPosition | kPWinGravity;
    hints[17] = kStaticGravity;
    if (!mWindow.hasAttribute(kWindowResizableAttribute)) {
        hints[0] |= kPMinSize | kPMaxSize;
        hints[5] = hints[7] = pixels(size.width);
        hints[6] = hints[8] = pixels(size.height);
    }
    xcb_change_property(mDisplay.connection(), XCB_PROP_MODE_REPLACE, mId, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}

void NativeWindow::applyGeometry() {
    if (mGone) return;
    const Rect b = mWindow.bounds();
    const Point at = mForeignParent ? Point{0, 0} : b.origin;
    const std::uint32_t values[] = {static_cast<std::uint32_t>(coordinate(at.x)),
                                    static_cast<std::uint32_t>(coordinate(at.y)), pixels(b.width()),
                                    pixels(b.height())};
    updateSizeHints();
    xcb_configure_window(mDisplay.connection(), mId,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
}

void NativeWindow::reparent(std::uint32_t foreignParent) {
    if (mGone) return;
    mForeignParent = foreignParent;
    xcb_reparent_window(mDisplay.connection(), mId,
                        foreignParent ? foreignParent : mDisplay.screen()->root, 0, 0);
    applyGeometry();
}

void NativeWindow::show() {
    if (mGone) return;
    xcb_connection_t* c = mDisplay.connection();
    updateTitle();
    // Sheets and drawers belong to their parent (the window manager keeps them together).
    Window* owner = mWindow.sheetParent() ? mWindow.sheetParent() : mWindow.drawerParent();
    if (owner && !mForeignParent)
        if (const std::uint32_t ownerId = mDisplay.nativeId(*owner)) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, mId, XCB_ATOM_WM_TRANSIENT_FOR,
                                XCB_ATOM_WINDOW, 32, 1, &ownerId);
        }
    applyGeometry();
    // A window shown (a document, a sheet, an alert) takes the keyboard as soon as it is on the
    // screen, so keys typed right after it appears reach it; the server refuses the keyboard for
    // a window that is not viewable. Without a window manager the map shows the window at once,
    // and the keyboard goes with it in the same breath; a window manager shows it later
    // (mappedOnServer, exposed).
    mWantsFocus = mWindow.windowClass() != WindowClass::overlay && !mForeignParent &&
                  !mWindow.hasAttribute(kWindowNoActivatesAttribute);
    const bool shownLater = mWantsFocus && windowManagerRuns();
    xcb_map_window(c, mId);
    if (mWantsFocus && !shownLater) {
        mWantsFocus = false;
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, mId, XCB_CURRENT_TIME);
    }
    if (mWindow.windowClass() == WindowClass::overlay || owner) {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c, mId, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    }
}

void NativeWindow::hide() {
    if (mGone) return;
    xcb_unmap_window(mDisplay.connection(), mId);
    mMapped = false;
    mWantsFocus = false;
}

void NativeWindow::mappedOnServer(bool mapped) {
    mMapped = mapped;
    if (!mapped) return;
    mExposed.push_back(Rect::make(0, 0, mWindow.bounds().width(), mWindow.bounds().height()));
    takeFocusIfViewable();
}

void NativeWindow::exposed(const Rect& area) {
    mExposed.push_back(area);
    // A window manager may show its frame only after the window itself: then the first expose
    // says the window is on the screen.
    takeFocusIfViewable();
}

bool NativeWindow::windowManagerRuns() const {
    // A window manager is the one client that redirects what is shown on the root window.
    xcb_connection_t* c = mDisplay.connection();
    XcbReply<xcb_get_window_attributes_reply_t> root(xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, mDisplay.screen()->root), nullptr));
    return root && (root->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
}

void NativeWindow::takeFocusIfViewable() {
    if (!mWantsFocus || mGone) return;
    xcb_connection_t* c = mDisplay.connection();
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, mId), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return;
    mWantsFocus = false;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, mId, XCB_CURRENT_TIME);
}

bool NativeWindow::paint() {
    if (mGone || !mMapped || !mWindow.isVisible()) return false;
    updateTitle();
    const Rect b = mWindow.bounds();
    const int width = pixels(b.width()), height = pixels(b.height());
    std::vector<Rect> areas;
    if (!mPicture || mPicture->width() != width || mPicture->height() != height) {
        mPicture = Image::create(width, height);
        areas.push_back(Rect::make(0, 0, width, height));
        mWindow.invalidate();
    } else {
        areas = invalidAreas(mWindow);
    }
    if (!areas.empty()) {
        // Cleared first: what a view invalidates while it draws is drawn on the next pass.
        mWindow.clearNeedsDisplay();
        GraphicsContext g(*mPicture);
        cairo_t* cr = g.native();
        for (const Rect& r : areas)
            cairo_rectangle(cr, r.left(), r.top(), r.width(), r.height());
        cairo_clip(cr);
        drawWindow(mWindow, g);
    }
    areas.insert(areas.end(), mExposed.begin(), mExposed.end());
    mExposed.clear();
    if (areas.empty()) return false;
    for (const Rect& r : areas)
        copyToServer(r);
    return true;
}

void NativeWindow::copyToServer(const Rect& area) {
    // The picture's pixels are the server's format already (32 bits, red in bits 16-23; checked
    // when the display was opened): rows of the area go up as they are, in bands that keep each
    // request small.
    const int width = mPicture->width(), height = mPicture->height();
    const Rect r = wholePixels(area).intersected(Rect::make(0, 0, width, height));
    if (r.isEmpty()) return;
    const int x = static_cast<int>(r.left()), y = static_cast<int>(r.top());
    const int w = static_cast<int>(r.width()), h = static_cast<int>(r.height());
    cairo_surface_t* surface = mPicture->surface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int band = std::max(1, 64 * 1024 / (w * 4));
    std::vector<std::uint8_t> rows;
    for (int top = y; top < y + h; top += band) {
        const int n = std::min(band, y + h - top);
        rows.resize(static_cast<std::size_t>(w) * 4 * n);
        for (int i = 0; i < n; ++i)
            std::memcpy(rows.data() + static_cast<std::size_t>(i) * w * 4,
                        data + static_cast<std::size_t>(top + i) * stride + x * 4,
                        static_cast<std::size_t>(w) * 4);
        xcb_put_image(mDisplay.connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, mId, mGc,
                      static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(n),
                      static_cast<std::int16_t>(x), static_cast<std::int16_t>(top), 0,
                      mDisplay.screen()->root_depth, static_cast<std::uint32_t>(rows.size()),
                      rows.data());
    }
}

}  // namespace platform::ui::x11
