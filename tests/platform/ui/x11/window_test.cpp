// Windows on a real X server: what the server shows is what the offscreen rendering draws, only
// invalid areas are drawn again, titles, sheets and drawers reach the server with their parent.
#include <xcb/xcb.h>

#include <cstdlib>

#include "platform/ui/x11/native_window.h"
#include "tests/platform/ui/x11/x11_test_support.h"

namespace x11_test {
namespace {

// xcb replies are malloc'd and owned by the caller; this frees them.
struct Free {
    void operator()(void* p) const { std::free(p); }
};

// Where the server has the window: its position on the screen, its size and whether it is shown.
struct ServerWindow {
    // Position in root coordinates; width and height as the geometry request gives them, without
    // the border.
    int x = 0, y = 0, width = 0, height = 0;
    bool viewable = false;
};

class WindowTest : public DisplayTest {
protected:
    // Three round trips on the display's connection. If any of them fails, the result stays all
    // zeros and not viewable, so the checks fail instead of dereferencing a null reply.
    ServerWindow onServer(const ui::Window& w) {
        ServerWindow s;
        xcb_connection_t* c = display->connection();
        const xcb_window_t id = display->nativeId(w);
        std::unique_ptr<xcb_get_geometry_reply_t, Free> g(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
        std::unique_ptr<xcb_translate_coordinates_reply_t, Free> t(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, id, display->screen()->root, 0, 0), nullptr));
        std::unique_ptr<xcb_get_window_attributes_reply_t, Free> a(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
        if (!g || !t || !a) return s;
        s = {t->dst_x, t->dst_y, g->width, g->height, a->map_state == XCB_MAP_STATE_VIEWABLE};
        return s;
    }
    // Raw property bytes, at most 1024 of them, whatever their type; a missing property gives an
    // empty string. Format-32 values come back as native integers, which the transient-for check
    // relies on.
    std::string property(const ui::Window& w, xcb_atom_t name) {
        xcb_connection_t* c = display->connection();
        std::unique_ptr<xcb_get_property_reply_t, Free> r(xcb_get_property_reply(
            c,
            xcb_get_property(c, 0, display->nativeId(w), name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr));
        if (!r) return {};
        return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                           static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
    }
};

TEST_F(WindowTest, TheServerShowsWhatTheOffscreenRenderingDraws) {
    auto win = nibWindow("window", {30, 50});
    ASSERT_TRUE(win);
    const ServerWindow s = onServer(*win);
    EXPECT_TRUE(s.viewable);
    EXPECT_EQ(s.x, 30);
    EXPECT_EQ(s.y, 50);
    // The size the nib gives this window; the same 420 by 300 appears below as the whole-window
    // invalid area.
    EXPECT_EQ(s.width, 420);
    EXPECT_EQ(s.height, 300);
    EXPECT_EQ(property(*win, XCB_ATOM_WM_NAME), "Every kind");

    auto shot = display->screenshot(*win);
    ASSERT_TRUE(shot);
    auto offscreen = ui::renderWindow(*win);
    // The server's pixels may differ from the offscreen rendering by at most 2, as
    // maxPixelDifference measures it.
    EXPECT_LE(maxPixelDifference(*shot, *offscreen), 2);
    shot->writePng(::testing::TempDir() + "every_kind_on_x11.png");

    // A change is drawn again on the server, and so is a new title.
    win->findByID({"AUid"_4cc, 65004})->setValue(90);
    win->findByID({"cbox"_4cc, 1})->setValue(1);
    win->setTitle("Pelko — Program 1");
    settle();
    shot = display->screenshot(*win);
    EXPECT_LE(maxPixelDifference(*shot, *ui::renderWindow(*win)), 2);
    // The new title is read from _NET_WM_NAME, the UTF-8 title property, because it holds a
    // non-ASCII dash.
    EXPECT_EQ(property(*win, display->atom("_NET_WM_NAME")), "Pelko — Program 1");
}

TEST_F(WindowTest, OnlyTheInvalidViewsAreDrawnAgain) {
    auto win = nibWindow("window");
    ASSERT_TRUE(win);
    EXPECT_TRUE(x11::invalidAreas(*win).empty());
    ui::View& knob = *win->findByID({"AUid"_4cc, 65004});
    ui::View& check = *win->findByID({"cbox"_4cc, 1});
    knob.setValue(10);
    check.setValue(1);
    const auto areas = x11::invalidAreas(*win);
    ASSERT_EQ(areas.size(), 2u);
    // The check box comes first here, even though the knob changed first.
    EXPECT_EQ(areas[0], check.frameInWindow());
    EXPECT_EQ(areas[1], knob.frameInWindow());
    // A view inside a container is drawn within the container's clip; the window's own change
    // (its background) needs everything.
    win->findByID({"pane"_4cc, 2})->setTitle("x");
    // The pane's change adds a third area to the knob and check box, which are still invalid.
    EXPECT_EQ(x11::invalidAreas(*win).size(), 3u);
    // settle is run first so the background change is measured alone: it yields the whole 420 by
    // 300 window as one area.
    settle();
    win->setBackgroundColor({0.2, 0.2, 0.2, 1});
    EXPECT_EQ(x11::invalidAreas(*win), (std::vector<ui::Rect>{ui::Rect::make(0, 0, 420, 300)}));
}

TEST_F(WindowTest, ASheetHangsFromItsParentAndADrawerOpensAtItsEdge) {
    auto win = nibWindow("window", {100, 100});
    auto nib = ui::Nib::load(ui::ResourceFolder(dataDir()), "every_kind");
    auto sheet = nib.value().createWindow("sheetStore").take();
    auto drawer = nib.value().createWindow("drawerSetup").take();
    ASSERT_EQ(sheet->showSheet(*win), ui::noErr);
    settle();
    ServerWindow s = onServer(*sheet);
    EXPECT_TRUE(s.viewable);
    // The sheet is centred on the parent: 100 + (420 - 300) / 2 = 160 for a sheet 300 wide. Its
    // top is the parent's top, y 100.
    EXPECT_EQ(s.x, 100 + (420 - 300) / 2);
    EXPECT_EQ(s.y, 100);
    const std::uint32_t parentId = display->nativeId(*win);
    // WM_TRANSIENT_FOR holds the parent's window id as one 32-bit value, compared here byte for
    // byte.
    EXPECT_EQ(property(*sheet, XCB_ATOM_WM_TRANSIENT_FOR),
              std::string(reinterpret_cast<const char*>(&parentId), 4));
    EXPECT_LE(maxPixelDifference(*display->screenshot(*sheet), *ui::renderWindow(*sheet)), 2);
    sheet->hideSheet();
    settle();
    EXPECT_FALSE(onServer(*sheet).viewable);

    ASSERT_EQ(drawer->setDrawerParent(win.get()), ui::noErr);
    ASSERT_EQ(drawer->openDrawer(ui::WindowEdge::right), ui::noErr);
    // The run loop is advanced by the drawer animation time so the drawer reaches its open state.
    platform::runloop::advance(ui::Window::kDrawerAnimationTime);
    settle();
    EXPECT_EQ(drawer->drawerState(), ui::DrawerState::open);
    s = onServer(*drawer);
    EXPECT_TRUE(s.viewable);
    // Opened at the right edge, the drawer starts at the parent's right side, 100 + 420 = 520, and
    // 60 below the parent's top.
    EXPECT_EQ(s.x, 100 + 420);
    EXPECT_EQ(s.y, 100 + 60);
    drawer->closeDrawer();
    platform::runloop::advance(ui::Window::kDrawerAnimationTime);
    settle();
    EXPECT_FALSE(onServer(*drawer).viewable);

    // Destroying the parent first undoes the links; nothing is left on the server.
    ASSERT_EQ(sheet->showSheet(*win), ui::noErr);
    settle();
    // The parent goes while its sheet is still shown, then the sheet and the drawer; each settle
    // lets the server handle one destruction before the next.
    win.reset();
    settle();
    sheet.reset();
    drawer.reset();
    settle();
}

TEST_F(WindowTest, AnOverlayHasNoFrameAndTheCloseBoxClosesTheWindow) {
    auto nib = ui::Nib::load(ui::ResourceFolder(dataDir()), "every_kind");
    auto overlay = nib.value().createWindow("overlay").take();
    overlay->moveTo({500, 400});
    overlay->show();
    settle();
    xcb_connection_t* c = display->connection();
    std::unique_ptr<xcb_get_window_attributes_reply_t, Free> a(xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, display->nativeId(*overlay)), nullptr));
    ASSERT_TRUE(a);
    // override_redirect keeps a window manager from framing or placing the overlay.
    EXPECT_TRUE(a->override_redirect);

    // The window manager's close request (WM_DELETE_WINDOW) closes the window.
    auto win = nibWindow("window");
    bool closed = false;
    auto r =
        win->installEventHandler({ui::kEventClassWindow, ui::kEventWindowClosed}, [&](ui::Event&) {
            closed = true;
            return ui::noErr;
        });
    // This is the same WM_PROTOCOLS message WindowManager::requestClose builds, with the timestamp
    // field left 0. It is sent with an empty mask, so it reaches the client that created the
    // window.
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = display->nativeId(*win);
    m.type = display->atom("WM_PROTOCOLS");
    m.data.data32[0] = display->atom("WM_DELETE_WINDOW");
    xcb_send_event(c, 0, m.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    xcb_flush(c);
    // The handler sets closed when the window reports being closed; runUntil keeps the loop
    // running until then.
    EXPECT_TRUE(runUntil([&] { return closed; }));
    EXPECT_FALSE(win->isVisible());
}

}  // namespace
}  // namespace x11_test
