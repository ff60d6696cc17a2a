// QV-Edit on a real X display (a virtual X server the test program starts): the controller
// against a simulated Pelko unit through the real PelkoEditor bundle, on the manual clock. Its
// windows appear on the server as the offscreen rendering draws them; the window manager's close
// request on the editor window closes the editor and its Audio Unit; Control-O typed in the
// editor window opens the preset dialog there; a save dialog goes with its editor; closing the
// main window or losing the display ends the program as its Quit does (the close box asks first
// while a restore is going out); under a window manager every title bar stays on the screen.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <signal.h>

#include <atomic>
#include <thread>

#include "boundary/EditorAUProperties.h"
#include "host/program/display_session.h"
#include "platform/app/menu_bar.h"
#include "platform/app/screen.h"
#include "platform/app/window_chrome.h"
#include "platform/au/audio_unit.h"
#include "platform/au/registry.h"
#include "platform/ui/panels/menu_panel.h"
#include "platform/ui/render.h"
#include "tests/host/during_restore.h"
#include "tests/host/host_fixture.h"
#include "tests/platform/ui/x11/openbox_session.h"
#include "tests/platform/ui/x11/robot.h"
#include "tests/platform/ui/x11/window_manager.h"
#include "tests/platform/ui/x11/xvfb_server.h"
#include "tests/support/image_difference.h"

namespace host_test {
namespace {

namespace x11 = platform::ui::x11;
using x11_test::Robot;
using x11_test::WindowManager;
using x11_test::XvfbServer;

constexpr std::uint32_t kXkEscape = 0xff1b;
// The menus of the main menu bar, by place.
constexpr std::size_t kFileMenu = 1;
constexpr std::size_t kPresetMenu = 2;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
// What the server shows may differ from the offscreen picture by rounding only.
constexpr int kPixelTolerance = 2;

// One server for the program's tests; a test that loses its display starts its own.
XvfbServer& sharedServer() {
    static XvfbServer server;
    return server;
}

class ServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(sharedServer().start(&error, kScreenWidth, kScreenHeight)) << error;
    }
    void TearDown() override { sharedServer().stop(); }
};
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

using test_images::maxPixelDifference;

// QV-Edit as the program starts it on a display: the display open and its screen reported before
// the main nib, the quit triggers installed, the editor open on the simulated Pelko unit.
class OnDisplay : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        XvfbServer& server = serverForTest();
        ASSERT_TRUE(server.running());
        mServerName = server.display();
        auto opened = x11::Display::open(mServerName);
        ASSERT_TRUE(opened.display) << opened.error;
        mDisplay = std::move(opened.display);
        qvedit::reportScreen(*mDisplay);
        mQuit = std::make_unique<qvedit::QuitTriggers>(*mDisplay);
        mWindowManager = std::make_unique<WindowManager>(mServerName);
        ASSERT_TRUE(mWindowManager->ok());
        mRobot = std::make_unique<Robot>(mServerName);
        ASSERT_TRUE(mRobot->ok());

        if (!withAUnit()) {
            ASSERT_NE(start(), nullptr);
            pastSplash();
            mDisplay->sync();
            return;
        }
        mPelko = &addPelko();
        addMoreUnits();
        ASSERT_NE(start(), nullptr);
        ASSERT_GE(tickUntil([&] {
                      return mController->poofCount() == -1 && mController->currentEditor() &&
                             mController->namesLoaded() && mController->currentRow() >= 0;
                  }),
                  0);
        mDisplay->sync();
    }

    void TearDown() override {
        HostFixture::TearDown();
        mRobot.reset();
        mWindowManager.reset();
        mQuit.reset();
        mDisplay.reset();
        app::Screen::main().setFrame(app::Screen::kDefaultFrame);
    }

    virtual XvfbServer& serverForTest() { return sharedServer(); }
    // Without a unit QV-Edit starts with no editor open.
    virtual bool withAUnit() const { return true; }
    virtual void addMoreUnits() {}

    // Runs the main loop (the display's input included) until `done`, a few seconds at most.
    static bool serveUntil(const std::function<bool()>& done) {
        return platform::runloop::runUntil(done, std::chrono::seconds(10));
    }

    // Where a point of a window is on the screen.
    static ui::Point onScreen(const ui::View& view, ui::Point local) {
        return view.convertToWindow(local) + view.window()->bounds().origin;
    }
    void click(ui::Point screen) {
        mRobot->click(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    // The person pops up a menu of the main window's menu bar and does `act` with it (the menu
    // runs the loop until it is answered, so the person acts from a thread of its own); false
    // when no menu appeared.
    bool withMenu(std::size_t index, const std::function<void(const Robot::Appeared&)>& act) {
        auto* bar = static_cast<app::MenuBarView*>(
            app::chrome::bar(*mController->mainWindow(), app::chrome::Bar::menuBar));
        if (!bar) return false;
        const ui::Point title = onScreen(*bar, bar->titleRect(index).center());
        mRobot->watchWindows();
        std::atomic<bool> done{false};
        bool appeared = false;
        std::thread person([&] {
            click(title);
            if (const auto menu = mRobot->waitForWindow()) {
                appeared = true;
                act(*menu);
            } else {
                mRobot->key(kXkEscape);
            }
            done = true;
        });
        serveUntil([&] { return done.load() && mDisplay->popupWindow() == nullptr; });
        person.join();
        mDisplay->sync();
        platform::runloop::runPending();
        return appeared;
    }
    // The person clicks item `item` (0-based) of a menu that appeared, then presses Escape (which
    // closes the menu when the item was disabled and left it open).
    void chooseThenEscape(const Robot::Appeared& menu, int item) {
        click({menu.x + 30.0, menu.y + ui::MenuPanel::kPadding + item * ui::MenuPanel::kItemHeight +
                                  ui::MenuPanel::kItemHeight / 2});
        mRobot->key(kXkEscape);
    }
    const app::MenuItem* menuItem(const char* menu, const char* item) const {
        return app::Application::shared().mainMenu()->item(menu, item);
    }
    // The items that send the open editor a command word.
    static constexpr std::pair<const char*, const char*> kEditorCommandItems[] = {
        {"File", "Open Preset…"},    {"File", "Save Preset"},   {"File", "Save Preset As…"},
        {"File", "Back Up Unit…"},   {"File", "Restore Unit…"}, {"Preset", "Store Preset…"},
        {"Preset", "Rename Preset…"}};

    std::unique_ptr<x11::Display> mDisplay;
    std::unique_ptr<qvedit::QuitTriggers> mQuit;
    std::unique_ptr<WindowManager> mWindowManager;
    std::unique_ptr<Robot> mRobot;
    std::string mServerName;
    sim::SimulatedUnit* mPelko = nullptr;
};

TEST_F(OnDisplay, TheMainAndEditorWindowsAppearOnTheServerAsTheyAreDrawn) {
    // The splash was centred on the display's screen, not on a default one.
    EXPECT_TRUE(app::Screen::main().frame() == ui::Rect::make(0, 0, kScreenWidth, kScreenHeight));
    EXPECT_TRUE(mController->poofCenter() == (ui::Point{kScreenWidth / 2, kScreenHeight / 2}));

    const std::filesystem::path shots = QV_HOST_SCREENS_DIR;
    std::filesystem::create_directories(shots);
    struct Shown {
        ui::Window* window;
        const char* title;
        const char* file;
    };
    const Shown windows[] = {
        {mController->mainWindow(), "QV-Edit", "qv-edit-main-window-x11.png"},
        {mController->currentEditor()->window(), "QV-Edit Editor", "qv-edit-editor-window-x11.png"},
    };
    for (const Shown& s : windows) {
        SCOPED_TRACE(s.title);
        ASSERT_NE(s.window, nullptr);
        const auto onServer = mWindowManager->find(s.title);
        ASSERT_TRUE(onServer);
        EXPECT_EQ(onServer->id, mDisplay->nativeId(*s.window));
        EXPECT_EQ(onServer->x, s.window->bounds().left());
        EXPECT_EQ(onServer->y, s.window->bounds().top());
        EXPECT_EQ(onServer->width, s.window->bounds().width());
        EXPECT_EQ(onServer->height, s.window->bounds().height());

        const auto server = mDisplay->screenshot(*s.window);
        ASSERT_TRUE(server);
        EXPECT_LE(maxPixelDifference(*server, *ui::renderWindow(*s.window)), kPixelTolerance);
        std::string error;
        EXPECT_TRUE(server->writePng(shots / s.file, &error)) << error;
    }
}

TEST_F(OnDisplay, TheCloseRequestOnTheEditorWindowClosesTheEditorAndItsAudioUnit) {
    const platform::au::ComponentInstance unit = mController->currentAudioUnitInstance();
    ASSERT_TRUE(platform::au::instanceRecord(unit));
    ASSERT_FALSE(mController->mainToolbar()->selectedItemIdentifier().empty());
    const std::uint32_t editorId = mDisplay->nativeId(*mController->currentEditor()->window());
    ASSERT_NE(editorId, 0u);

    mWindowManager->requestClose(editorId);
    ASSERT_TRUE(serveUntil([&] { return mController->currentEditor() == nullptr; }));
    EXPECT_EQ(mController->currentAudioUnitInstance(), nullptr);
    EXPECT_FALSE(platform::au::instanceRecord(unit));
    EXPECT_EQ(mController->mainToolbar()->selectedItemIdentifier(), "");
    mDisplay->sync();
    EXPECT_FALSE(mWindowManager->exists(editorId));
    // The program goes on: its main window stays, and nothing quit.
    EXPECT_TRUE(mWindowManager->find("QV-Edit"));
    EXPECT_FALSE(app::Application::shared().hasTerminated());

    // With no item chosen, the unit's item opens the editor again.
    mController->toolbaritemclicked(*mController->mainToolbar()->items().front());
    ASSERT_GE(tickUntil([&] { return mController->currentEditor() != nullptr; }), 0);
    mDisplay->sync();
    EXPECT_TRUE(mWindowManager->find("QV-Edit Editor"));
}

TEST_F(OnDisplay, ControlOInTheEditorWindowOpensThePresetDialogThere) {
    x11_test::Robot robot(mServerName);
    ASSERT_TRUE(robot.ok());
    ui::Window* editor = mController->currentEditor()->window();
    constexpr std::uint32_t kXkControlL = 0xffe3;
    constexpr std::uint32_t kXkEscape = 0xff1b;
    // The person clicks the editor window's corner (it takes the keyboard) and types Control-O.
    robot.click(int(editor->bounds().left()) + 2, int(editor->bounds().top()) + 2);
    robot.key('o', {kXkControlL});
    ASSERT_GE(tickUntil([&] { return editor->attachedSheet() != nullptr; }, 50), 0);
    EXPECT_EQ(editor->attachedSheet()->name(), "open-dialog");
    mDisplay->sync();
    robot.key(kXkEscape);
    EXPECT_GE(tickUntil([&] { return editor->attachedSheet() == nullptr; }, 50), 0);
}

TEST_F(OnDisplay, ClosingTheMainWindowQuitsAsTheMenuDoes) {
    ASSERT_TRUE(mPelko->guiMode());
    mWindowManager->requestClose(mDisplay->nativeId(*mController->mainWindow()));
    ASSERT_TRUE(serveUntil([] { return app::Application::shared().hasTerminated(); }));
    EXPECT_EQ(mController->currentEditor(), nullptr);
    EXPECT_EQ(mController->currentAudioUnitInstance(), nullptr);
    tick(5);
    EXPECT_FALSE(mPelko->guiMode());
    EXPECT_FALSE(mQuit->displayLost());
}

// The person chooses Store Preset and types a name at once, without a click: the sheet's name
// field has the keyboard, and takes no more of a long name than the unit keeps.
TEST_F(OnDisplay, TheStoreSheetTakesTheNameTypedAtOnceAndNoMoreThanTheUnitKeeps) {
    ui::Window* editor = mController->currentEditor()->window();
    ASSERT_TRUE(
        withMenu(kPresetMenu, [&](const Robot::Appeared& menu) { chooseThenEscape(menu, 0); }));
    ASSERT_GE(tickUntil([&] { return editor->attachedSheet() != nullptr; }, 20), 0);
    ui::Window* sheet = editor->attachedSheet();
    mDisplay->sync();
    mRobot->type("Cathedral Hall With A Long Tail");
    auto& name = dynamic_cast<ui::EditText&>(*sheet->findByID({platform::fourCharCode("edtx"), 1}));
    ASSERT_TRUE(serveUntil([&] { return name.text() == "Cathedral Hall W"; })) << name.text();
    constexpr std::uint32_t kXkReturn = 0xff0d;
    mRobot->key(kXkReturn);
    const int slot = 0;  // the popup's first user preset
    EXPECT_GE(tickUntil([&] {
                  const auto stored = mPelko->preset(kBankUser, slot);
                  return stored && stored->name == "Cathedral Hall W";
              }),
              0);
}

// Two Pelko units: a toolbar item each.
class TwoUnitsOnDisplay : public OnDisplay {
protected:
    void addMoreUnits() override { addPelko(); }
};

TEST_F(TwoUnitsOnDisplay, TheBackupDialogGoesWithItsEditorWhenAnotherUnitIsChosen) {
    ui::Window* editor = mController->currentEditor()->window();
    ASSERT_TRUE(
        app::Application::shared().mainMenu()->performItem("File", "Back Up Unit\xE2\x80\xA6"));
    // The editor's next idle tick opens the save dialog as a sheet of its window.
    ASSERT_GE(tickUntil([&] { return editor->attachedSheet() != nullptr; }), 0);
    mDisplay->sync();
    const std::uint32_t sheetId = mDisplay->nativeId(*editor->attachedSheet());
    ASSERT_NE(sheetId, 0u);
    ASSERT_TRUE(mWindowManager->exists(sheetId));

    // The other unit's item closes this editor (and its window) and opens that unit's.
    const std::string chosen = mController->mainToolbar()->selectedItemIdentifier();
    std::shared_ptr<app::ToolbarItem> otherItem;
    for (const auto& item : mController->mainToolbar()->items()) {
        const std::string& id = item->itemIdentifier();
        const bool standard = id == app::kToolbarSeparatorItemIdentifier ||
                              id == app::kToolbarSpaceItemIdentifier ||
                              id == app::kToolbarFlexibleSpaceItemIdentifier;
        if (id != chosen && !standard) otherItem = item;
    }
    ASSERT_TRUE(otherItem);
    const std::string other = otherItem->itemIdentifier();
    ASSERT_TRUE(mController->mainToolbar()->clickItem(other));
    ASSERT_GE(tickUntil([&] {
                  return mController->currentEditor() &&
                         mController->mainToolbar()->selectedItemIdentifier() == other;
              }),
              0);
    mDisplay->sync();
    EXPECT_FALSE(mWindowManager->exists(sheetId));
    for (ui::Window* w : ui::windowList()) {
        EXPECT_NE(w->name(), "save-dialog");
        EXPECT_EQ(w->attachedSheet(), nullptr);
    }
}

TEST_F(OnDisplay, WithNoEditorOpenItsCommandsAreDisabledAndTheBrowserSelectsNothing) {
    app::TableView* table = mController->presetTable();
    ASSERT_GE(table->selectedRow(), 0);  // the unit's current preset
    mWindowManager->requestClose(mDisplay->nativeId(*mController->currentEditor()->window()));
    ASSERT_TRUE(serveUntil([&] { return mController->currentEditor() == nullptr; }));
    // What the table marked was the closed editor's preset.
    EXPECT_EQ(table->selectedRow(), -1);

    // The person clicks a preset, then a bank: once the bank is chosen the first click has been
    // handled too, and it selected nothing.
    TreeNode* bank = mController->currentBank() == AppController::kUserBank
                         ? mController->factoryBankNode()
                         : mController->userBankNode();
    app::OutlineView* outline = mController->outline();
    click(onScreen(*table, table->rectOfRow(5).center()));
    click(onScreen(*outline, outline->rectOfRow(outline->rowForItem(bank)).center()));
    ASSERT_TRUE(serveUntil([&] { return outline->itemAtRow(outline->selectedRow()) == bank; }));
    EXPECT_EQ(table->selectedRow(), -1);
    EXPECT_EQ(mController->currentRow(), -1);

    // The person chooses Store Preset, which is disabled, and gives up.
    ASSERT_TRUE(
        withMenu(kPresetMenu, [&](const Robot::Appeared& menu) { chooseThenEscape(menu, 0); }));
    for (const auto& [menu, item] : kEditorCommandItems) {
        ASSERT_NE(menuItem(menu, item), nullptr) << item;
        EXPECT_FALSE(menuItem(menu, item)->enabled) << item;
    }
    EXPECT_TRUE(menuItem("QV-Edit", "Quit QV-Edit")->enabled);
}

TEST_F(OnDisplay, WhileASheetIsOpenTheCommandsThatOpenAnotherAreDisabled) {
    ui::Window* editor = mController->currentEditor()->window();
    // The person chooses Store Preset: the store sheet hangs from the editor's window.
    ASSERT_TRUE(
        withMenu(kPresetMenu, [&](const Robot::Appeared& menu) { chooseThenEscape(menu, 0); }));
    ASSERT_GE(tickUntil([&] { return editor->attachedSheet() != nullptr; }, 20), 0);
    ui::Window* sheet = editor->attachedSheet();
    mTrace.clear();

    // ... then Rename Preset, and Save Preset in the File menu: neither can act now.
    ASSERT_TRUE(
        withMenu(kPresetMenu, [&](const Robot::Appeared& menu) { chooseThenEscape(menu, 1); }));
    ASSERT_TRUE(
        withMenu(kFileMenu, [&](const Robot::Appeared& menu) { chooseThenEscape(menu, 1); }));
    tick(5);
    EXPECT_EQ(editor->attachedSheet(), sheet);
    EXPECT_FALSE(mTrace.contains("ERROR")) << mTrace.text();
    for (const auto& [menu, item] : kEditorCommandItems)
        EXPECT_FALSE(menuItem(menu, item)->enabled) << item;

    // Once the sheet is gone they act again.
    sheet->hideSheet();
    ASSERT_TRUE(withMenu(kPresetMenu, [&](const Robot::Appeared& menu) {
        mRobot->key(kXkEscape);
        (void)menu;
    }));
    for (const auto& [menu, item] : kEditorCommandItems)
        EXPECT_TRUE(menuItem(menu, item)->enabled) << item;
}

// Two Pelko units under a window manager (openbox on a display of the test's own), as a person's
// desktop has them; with a panel along the top of the screen when `panelHeight` says so.
class UnderAWindowManager : public OnDisplay {
protected:
    virtual int panelHeight() const { return 0; }
    XvfbServer& serverForTest() override {
        std::string error;
        EXPECT_TRUE(mOwnServer.start(&error, kScreenWidth, kScreenHeight)) << error;
        EXPECT_TRUE(mOpenbox.start(mOwnServer.display(), &error)) << error;
        if (panelHeight() > 0) {
            mPanel = std::make_unique<x11_test::DesktopPanel>(mOwnServer.display(), panelHeight());
            EXPECT_TRUE(mPanel->ok());
            // The window manager takes the panel's strip off the work area in its own time (and
            // may miss a panel shown while it settles: it is shown again then).
            WindowManager watch(mOwnServer.display());
            bool reserved = false;
            for (int attempt = 0; attempt < 10 && !reserved; ++attempt) {
                if (attempt > 0) mPanel->showAgain();
                reserved = watch.waitUntil(
                    [&] {
                        const auto area = watch.workArea();
                        return area && area->y == panelHeight();
                    },
                    std::chrono::seconds(2));
            }
            EXPECT_TRUE(reserved);
        }
        return mOwnServer;
    }
    void addMoreUnits() override { addPelko(); }
    void TearDown() override {
        OnDisplay::TearDown();
        mPanel.reset();
        mOpenbox.stop();
    }
    // Serves the display until the window manager shows the window framed where the program put
    // it; then whether its whole frame, title bar first, lies in the work area.
    ::testing::AssertionResult frameInWorkArea(const ui::Window& w) {
        const std::uint32_t id = mDisplay->nativeId(w);
        std::optional<WindowManager::Shown> place;
        int titleBar = 0;
        const bool shown = serveUntil([&] {
            place = id ? mWindowManager->geometry(id) : std::nullopt;
            titleBar = id ? mWindowManager->frameTop(id) : 0;
            return place && titleBar > 0 && place->x == w.bounds().left() &&
                   place->y == w.bounds().top();
        });
        if (!shown) return ::testing::AssertionFailure() << "not shown where the program put it";
        const auto area = mWindowManager->workArea();
        if (!area) return ::testing::AssertionFailure() << "no work area";
        if (place->y - titleBar < area->y || place->x < area->x ||
            place->x + place->width > area->x + area->width ||
            place->y + place->height > area->y + area->height)
            return ::testing::AssertionFailure()
                   << "the frame's top at y = " << place->y - titleBar << ", the content at "
                   << place->x << "," << place->y << " " << place->width << "x" << place->height
                   << "; the work area at " << area->x << "," << area->y << " " << area->width
                   << "x" << area->height;
        return ::testing::AssertionSuccess();
    }
    // The whole screen as the server shows it, frames and panels included.
    void writeScreen(const std::string& file) {
        mDisplay->sync();
        xcb_connection_t* c = mDisplay->connection();
        const xcb_window_t root = mDisplay->screen()->root;
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(c,
                                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, 0, 0,
                                              kScreenWidth, kScreenHeight, ~0u),
                                nullptr),
            &std::free);
        ASSERT_TRUE(reply);
        ASSERT_GE(xcb_get_image_data_length(reply.get()), kScreenWidth * kScreenHeight * 4);
        const std::uint8_t* data = xcb_get_image_data(reply.get());
        auto image = ui::Image::create(kScreenWidth, kScreenHeight);
        cairo_surface_flush(image->surface());
        unsigned char* out = cairo_image_surface_get_data(image->surface());
        const int stride = cairo_image_surface_get_stride(image->surface());
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                std::uint32_t p;
                std::memcpy(&p, data + (y * kScreenWidth + x) * 4, 4);
                reinterpret_cast<std::uint32_t*>(out + y * stride)[x] = 0xff000000u | p;
            }
        cairo_surface_mark_dirty(image->surface());
        const std::filesystem::path shots = QV_HOST_SCREENS_DIR;
        std::filesystem::create_directories(shots);
        std::string error;
        EXPECT_TRUE(image->writePng(shots / file, &error)) << error;
    }
    // Serves the display until the window is framed and shows its content at `at` on the screen.
    bool shownAt(const ui::Window& w, ui::Point at) {
        return serveUntil([&] {
            const std::uint32_t id = mDisplay->nativeId(w);
            const auto place = id ? mWindowManager->geometry(id) : std::nullopt;
            return place && mWindowManager->frameTop(id) > 0 && place->x == at.x &&
                   place->y == at.y && w.bounds().origin == at;
        });
    }
    // The toolbar item of the unit whose editor is not open.
    std::string otherItem() const {
        const std::string chosen = mController->mainToolbar()->selectedItemIdentifier();
        for (const auto& item : mController->mainToolbar()->items()) {
            const std::string& id = item->itemIdentifier();
            if (id != chosen && id != app::kToolbarSeparatorItemIdentifier &&
                id != app::kToolbarSpaceItemIdentifier &&
                id != app::kToolbarFlexibleSpaceItemIdentifier)
                return id;
        }
        return {};
    }

    XvfbServer mOwnServer;
    x11_test::OpenboxSession mOpenbox;
    std::unique_ptr<x11_test::DesktopPanel> mPanel;
};

TEST_F(UnderAWindowManager, TheEditorWindowKeepsThePlaceThePersonGaveItAndTheMainWindowStays) {
    ui::Window* editor = mController->currentEditor()->window();
    ui::Window* main = mController->mainWindow();
    const ui::Point editorAt = editor->bounds().origin, mainAt = main->bounds().origin;
    ASSERT_TRUE(shownAt(*editor, editorAt));
    ASSERT_TRUE(shownAt(*main, mainAt));

    // The person drags the editor by its title bar.
    const auto place = mWindowManager->geometry(mDisplay->nativeId(*editor));
    ASSERT_TRUE(place);
    const int grabX = place->x + 40,
              grabY = place->y - mWindowManager->frameTop(mDisplay->nativeId(*editor)) / 2;
    mRobot->dragAtAHandsPace(grabX, grabY, grabX + 60, grabY + 40, 6);
    const ui::Point moved = editorAt + ui::Point{60, 40};
    ASSERT_TRUE(shownAt(*editor, moved));

    // Each toolbar click opens the other unit's editor where the person put the last one; the
    // main window, lined up with it again, is where the program puts it, its left edge kept.
    for (int click = 1; click <= 3; ++click) {
        SCOPED_TRACE(click);
        const std::string other = otherItem();
        ASSERT_FALSE(other.empty());
        ASSERT_TRUE(mController->mainToolbar()->clickItem(other));
        ASSERT_GE(tickUntil([&] {
                      return mController->currentEditor() &&
                             mController->mainToolbar()->selectedItemIdentifier() == other;
                  }),
                  0);
        ui::Window* opened = mController->currentEditor()->window();
        EXPECT_TRUE(shownAt(*opened, moved));
        EXPECT_TRUE(shownAt(*main, {mainAt.x, main->bounds().top()}));
    }
}

// The main window's title bar and close box are on the screen, below a desktop's panel too: at
// start, and after each editor opening lines the main window up with the editor again; the person
// can move it by its title bar. No request of the program's is refused meanwhile.
class TitleBarOnTheScreen : public UnderAWindowManager, public ::testing::WithParamInterface<int> {
protected:
    int panelHeight() const override { return GetParam(); }
};

TEST_P(TitleBarOnTheScreen, AtStartAndAfterEachEditorOpening) {
    ui::Window* main = mController->mainWindow();
    ASSERT_TRUE(frameInWorkArea(*main));
    EXPECT_TRUE(frameInWorkArea(*mController->currentEditor()->window()));
    writeScreen("qv-edit-under-openbox-panel-" + std::to_string(GetParam()) + ".png");

    // The person drags the main window by its title bar.
    const std::uint32_t id = mDisplay->nativeId(*main);
    const auto place = mWindowManager->geometry(id);
    ASSERT_TRUE(place);
    const int grabX = place->x + 60, grabY = place->y - mWindowManager->frameTop(id) / 2;
    const ui::Point before = main->bounds().origin;
    mRobot->dragAtAHandsPace(grabX, grabY, grabX + 50, grabY + 30, 6);
    ASSERT_TRUE(shownAt(*main, before + ui::Point{50, 30}));

    for (int click = 1; click <= 3; ++click) {
        SCOPED_TRACE(click);
        const std::string other = otherItem();
        ASSERT_TRUE(mController->mainToolbar()->clickItem(other));
        ASSERT_GE(tickUntil([&] {
                      return mController->currentEditor() &&
                             mController->mainToolbar()->selectedItemIdentifier() == other;
                  }),
                  0);
        EXPECT_TRUE(frameInWorkArea(*main));
        EXPECT_TRUE(frameInWorkArea(*mController->currentEditor()->window()));
    }
    writeScreen("qv-edit-under-openbox-panel-" + std::to_string(GetParam()) + "-switched.png");
    // Every window shown took the keyboard without a request the server refused.
    EXPECT_EQ(mDisplay->refusedRequests(), 0u);
}

INSTANTIATE_TEST_SUITE_P(WithoutAndWithAPanel, TitleBarOnTheScreen, ::testing::Values(0, 40));

// With no unit no editor opens: the main window shows where its nib puts it, below the panel.
class NoUnitBelowAPanel : public UnderAWindowManager {
protected:
    int panelHeight() const override { return 40; }
    bool withAUnit() const override { return false; }
};

TEST_F(NoUnitBelowAPanel, TheMainWindowsTitleBarIsOnTheScreen) {
    ASSERT_EQ(mController->currentEditor(), nullptr);
    EXPECT_TRUE(frameInWorkArea(*mController->mainWindow()));
}

// A restore going out when the person clicks the main window's close box, or a signal comes: the
// close box is Quit (asked first, Cancel lets the restore finish), a signal quits without asking.
// The window manager's request arrives while the loop runs, so the bus is held until the request
// reaches the program (the restore is still going out then); it is let go before anything the
// request does. A quit stops the restore at a frame boundary before its end.
class RestoreOnDisplay : public DuringRestore<OnDisplay> {
protected:
    std::size_t beforeTheEnd() const { return mDump.size() - 1; }
    // The person clicks the main window's close box (and answers when asked).
    void clickTheMainWindowsCloseBox(const std::function<bool()>& until) {
        test_support::HeldBus held;
        // Installed last, so it hears the request first.
        const ui::EventHandlerRegistration arrived =
            ui::applicationEventTarget().installEventHandler(
                ui::EventTypeSpec{ui::kEventClassWindow, ui::kEventWindowClose}, [&](ui::Event&) {
                    held.Release();
                    return ui::eventNotHandledErr;
                });
        mWindowManager->requestClose(mDisplay->nativeId(*mController->mainWindow()));
        EXPECT_TRUE(serveUntil(until));
    }
};

TEST_F(RestoreOnDisplay, TheMainWindowsCloseBoxAsksFirstAndCancelLetsTheRestoreFinish) {
    startRestore();
    clickTheMainWindowsCloseBox([&] { return !mQuestions.empty(); });
    expectAskedOnce(AppController::kQuitDuringRestoreText, AppController::kQuitDuringRestoreQuit);
    EXPECT_FALSE(app::Application::shared().hasTerminated());
    EXPECT_TRUE(mController->mainWindow()->isVisible());
    expectTheRestoreFinishes();
}

TEST_F(RestoreOnDisplay, TheMainWindowsCloseBoxAnsweredQuitStopsTheRestoreAtAFrameBoundary) {
    mAnswer = AppController::kStopRestoreButton;
    startRestore();
    clickTheMainWindowsCloseBox([] { return app::Application::shared().hasTerminated(); });
    EXPECT_EQ(mQuestions.size(), 1u);
    expectStoppedAtAFrameBoundaryWithGuiModeOff(beforeTheEnd());
    EXPECT_EQ(platform::au::openInstanceCount(), 0u);
}

// The signal is read on the loop's first round, long before the restore's chunks have all gone.
TEST_F(RestoreOnDisplay, ASignalQuitsWithoutAskingAndTheRestoreStopsTheSameWay) {
    startRestore();
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    ASSERT_TRUE(serveUntil([] { return app::Application::shared().hasTerminated(); }));
    EXPECT_TRUE(mQuestions.empty());
    expectStoppedAtAFrameBoundaryWithGuiModeOff(beforeTheEnd());
    EXPECT_EQ(platform::au::openInstanceCount(), 0u);
}

// SIGTERM (the session's end) and SIGINT (Control-C in the terminal) end the program as its Quit
// does: the unit leaves its GUI mode and the editor closes.
class QuitBySignal : public OnDisplay, public ::testing::WithParamInterface<int> {};

TEST_P(QuitBySignal, EndsTheSessionAsQuitDoes) {
    ASSERT_TRUE(mPelko->guiMode());
    ASSERT_EQ(::kill(::getpid(), GetParam()), 0);
    ASSERT_TRUE(serveUntil([] { return app::Application::shared().hasTerminated(); }));
    EXPECT_EQ(mQuit->quitSignal(), GetParam());
    EXPECT_EQ(mController->currentEditor(), nullptr);
    tick(5);
    EXPECT_FALSE(mPelko->guiMode());
}

INSTANTIATE_TEST_SUITE_P(TermAndInt, QuitBySignal, ::testing::Values(SIGTERM, SIGINT));

// A display of its own, to lose.
class LosingTheDisplay : public OnDisplay {
protected:
    XvfbServer& serverForTest() override {
        std::string error;
        EXPECT_TRUE(mOwnServer.start(&error, 800, 600)) << error;
        return mOwnServer;
    }
    XvfbServer mOwnServer;
};

TEST_F(LosingTheDisplay, EndsTheProgramAndTheUnitLeavesItsGUIMode) {
    ASSERT_TRUE(mPelko->guiMode());
    mWindowManager.reset();
    mOwnServer.stop();
    ASSERT_TRUE(serveUntil([&] { return mQuit->displayLost(); }));
    EXPECT_TRUE(app::Application::shared().hasTerminated());
    EXPECT_FALSE(mDisplay->connected());
    EXPECT_EQ(mController->currentEditor(), nullptr);
    tick(5);
    EXPECT_FALSE(mPelko->guiMode());
}

}  // namespace
}  // namespace host_test
