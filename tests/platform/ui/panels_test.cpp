// The panels a person answers on a display, driven headless: the wheel on value controls, the
// popup menu's choosing rules and scrolling, an alert's keys, and the file panel's listing,
// navigation and refusal of bad names.
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/ui/panels/alert_panel.h"
#include "platform/ui/panels/file_panel.h"
#include "platform/ui/panels/menu_panel.h"
#include "tests/platform/ui/ui_test_support.h"

namespace ui_test {
namespace {

namespace fs = std::filesystem;

using PanelsTest = UiTest;

TEST_F(PanelsTest, TheWheelStepsKnobsAndSlidersAndReportsTheValue) {
    auto win = window("every_kind", "window");
    ASSERT_TRUE(win);
    struct Case {
        const char* what;
        ui::ControlID id;
        int notches;
        ui::Modifiers modifiers;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"knob up three (a hundredth of 0..100 each)", {"AUid"_4cc, 65004}, 3, 0, 53},
        {"knob down with option (one step)", {"AUid"_4cc, 65004}, -2, ui::optionKey, 48},
        {"knob clamps at its maximum", {"AUid"_4cc, 65004}, 500, 0, 100},
        {"slider -20..20 down", {"hwpi"_4cc, 1}, -4, 0, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::View& v = *win->findByID(c.id);
        if (c.id.signature == "AUid"_4cc) v.setValue(50);
        if (c.id.signature == "hwpi"_4cc) v.setValue(0);
        EXPECT_TRUE(
            ui::input::mouseWheel(*win, v.frameInWindow().center(), c.notches, c.modifiers));
        EXPECT_EQ(v.value(), c.expected);
    }
    // A handler sees the wheel first and may take it; a button ignores it.
    ui::View& knob = *win->findByID({"AUid"_4cc, 65004});
    auto r = knob.installEventHandler(
        {ui::kEventClassMouse, ui::kEventMouseWheelMoved}, [](ui::Event& e) {
            return *e.parameter<int>(ui::kEventParamMouseWheelDelta) > 0 ? ui::noErr
                                                                         : ui::eventNotHandledErr;
        });
    knob.setValue(50);
    ui::input::mouseWheel(*win, knob.frameInWindow().center(), 1);
    EXPECT_EQ(knob.value(), 50);
    EXPECT_FALSE(
        ui::input::mouseWheel(*win, win->findByID({"butn"_4cc, 1})->frameInWindow().center(), 1));
}

TEST_F(PanelsTest, AMenuPanelChoosesOnlyDeliberately) {
    auto menu = ui::Menu::create();
    menu->appendItem("Hall");
    menu->appendItem("", ui::kMenuItemAttrSeparator);
    menu->appendItem("Plate");
    menu->appendItem("Room");
    menu->disableItem(4);
    ui::MenuPanel panel(*menu, 3, {800, 600});
    const double top = panel.itemTop(3);
    const ui::Point onPlate{40, top + 5};
    // The release of the opening click, without moving, leaves the menu open.
    panel.pointerMoved(onPlate);
    panel.buttonReleased(onPlate);
    EXPECT_FALSE(panel.finished());
    // Disabled items and separators are not chosen; a release on an item after moving is.
    panel.pointerMoved({40, panel.itemTop(4) + 5});
    EXPECT_EQ(panel.highlighted(), 0);
    panel.buttonReleased({40, panel.itemTop(4) + 5});
    EXPECT_FALSE(panel.finished());
    panel.pointerMoved({40, panel.itemTop(1) + 5});
    panel.buttonReleased({40, panel.itemTop(1) + 5});
    EXPECT_TRUE(panel.finished());
    EXPECT_EQ(panel.chosen(), 1);

    // Keys skip the separator and the disabled item; a press outside closes without a choice.
    ui::MenuPanel keys(*menu, 1, {800, 600});
    keys.key({"", ui::kKeyDown, 0, {}});
    EXPECT_EQ(keys.highlighted(), 3);
    keys.key({"", ui::kKeyDown, 0, {}});
    EXPECT_EQ(keys.highlighted(), 3);
    keys.key({"", ui::kKeyReturn, 0, {}});
    EXPECT_EQ(keys.chosen(), 3);
    ui::MenuPanel outside(*menu, 1, {800, 600});
    outside.buttonPressed({-5, 10});
    EXPECT_TRUE(outside.finished());
    EXPECT_EQ(outside.chosen(), 0);
}

TEST_F(PanelsTest, ALongMenuScrollsToShowTheCurrentItem) {
    auto menu = ui::Menu::create();
    for (int i = 1; i <= 200; ++i)
        menu->appendItem("Preset " + std::to_string(i));
    ui::MenuPanel panel(*menu, 150, {800, 600});
    EXPECT_LE(panel.window().bounds().height(), 560);
    const double top = panel.itemTop(150);
    EXPECT_EQ(panel.itemAt({40, top + 5}), 150);
    EXPECT_GT(panel.firstVisible(), 1);
    panel.wheel(100);
    EXPECT_EQ(panel.firstVisible(), 1);
    panel.key({"", ui::kKeyUp, 0, {}});  // from 150: 149, scrolled back into view
    EXPECT_EQ(panel.highlighted(), 149);
    EXPECT_EQ(panel.itemAt({40, panel.itemTop(149) + 5}), 149);
    EXPECT_TRUE(ui::renderWindowToPng(panel.window(), ::testing::TempDir() + "menu_panel.png"));
}

TEST_F(PanelsTest, AMenuPanelShowsKeyEquivalentsAndIsAsWideAsItsControl) {
    // A program's File menu.
    auto menu = ui::Menu::create();
    menu->appendItem("Open Preset\xE2\x80\xA6");
    menu->setItemKeyEquivalent(1, "Ctrl+O");
    menu->appendItem("Save Preset");
    menu->setItemKeyEquivalent(2, "Ctrl+S");
    menu->appendItem("Save Preset As\xE2\x80\xA6");
    menu->appendItem("", ui::kMenuItemAttrSeparator);
    menu->appendItem("Back Up Unit\xE2\x80\xA6");
    menu->disableItem(5);
    ui::MenuPanel panel(*menu, 0, {800, 600});
    const ui::Font font = ui::Font::theme(ui::kThemeSmallSystemFont);
    const double textWidth = ui::measureText("Save Preset As\xE2\x80\xA6", font).width;
    const double keyWidth = ui::measureText("Ctrl+O", font).width;
    const double width = panel.window().bounds().width();
    EXPECT_GE(width, ui::MenuPanel::kTextLeft + textWidth + ui::MenuPanel::kKeyGap + keyWidth +
                         ui::MenuPanel::kTextRight);
    // The key equivalent is drawn at the right of its item, and only there.
    auto image = ui::renderWindow(panel.window());
    ASSERT_TRUE(image);
    auto inkIn = [&](ui::MenuItemIndex item) {
        int ink = 0;
        const double top = panel.itemTop(item);
        for (int y = int(top) + 2; y < int(top + ui::MenuPanel::kItemHeight) - 2; ++y)
            for (int x = int(width - ui::MenuPanel::kTextRight - keyWidth);
                 x < int(width - ui::MenuPanel::kTextRight); ++x)
                if (image->pixel(x, y).red < 0.5) ++ink;
        return ink;
    };
    EXPECT_GT(inkIn(1), 20);
    EXPECT_GT(inkIn(2), 20);
    EXPECT_EQ(inkIn(3), 0);
    EXPECT_EQ(inkIn(5), 0);
    EXPECT_TRUE(ui::renderWindowToPng(panel.window(), ::testing::TempDir() + "menu_keys.png"));

    // At least as wide as the control it opens from; never wider than the screen.
    struct Width {
        double control;
        double expected;
    };
    for (const Width& w : {Width{300, 300}, Width{5000, 780}, Width{0, width},
                           Width{std::numeric_limits<double>::quiet_NaN(), width}}) {
        SCOPED_TRACE(w.control);
        ui::MenuPanel wide(*menu, 0, {800, 600}, w.control);
        EXPECT_EQ(wide.window().bounds().width(), w.expected);
    }
}

TEST_F(PanelsTest, AFileListShowsItsScrollBarWhenTheRowsDoNotFit) {
    ui::Window w(ui::WindowClass::floating, 0, ui::Rect::make(0, 0, 300, 200));
    auto& list = w.rootView().emplaceSubview<ui::FileListView>();
    list.setFrame(ui::Rect::make(10, 10, 200, 5 * ui::FileListView::kRowHeight));
    w.show();
    std::vector<ui::FileListView::Row> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back({"file " + std::to_string(i), false, false});
    list.setRows(rows);
    EXPECT_FALSE(list.hasScroller());
    EXPECT_TRUE(list.scrollerTrack().isEmpty());
    for (int i = 3; i < 30; ++i)
        rows.push_back({"file " + std::to_string(i), false, false});
    list.setRows(rows);
    ASSERT_TRUE(list.hasScroller());

    // The thumb is drawn in its track, at the top.
    const ui::Rect thumb = list.scrollerThumb();
    EXPECT_LT(thumb.height(), list.scrollerTrack().height() / 2);
    EXPECT_DOUBLE_EQ(thumb.top(), list.scrollerTrack().top());
    auto image = ui::renderWindow(w);
    const ui::Point mid = list.convertToWindow(thumb.center());
    const ui::Color c = image->pixel(int(mid.x), int(mid.y));
    EXPECT_LT(c.red, 0.8);  // the thumb, not the white of the rows

    // A click in the track pages without selecting; dragging the thumb scrolls to the end.
    const ui::Rect track = list.scrollerTrack();
    const ui::Point below = list.convertToWindow({track.center().x, track.bottom() - 4});
    EXPECT_TRUE(ui::input::click(w, below));
    EXPECT_EQ(list.firstVisible(), 4);
    EXPECT_EQ(list.selected(), -1);
    const ui::Point grab = list.convertToWindow(list.scrollerThumb().center());
    ui::input::drag(w, grab, {grab.x, grab.y + 200});
    EXPECT_EQ(list.firstVisible(), 25);
    EXPECT_EQ(list.selected(), -1);
    ui::input::mouseWheel(w, list.convertToWindow({20, 20}), 2);
    EXPECT_EQ(list.firstVisible(), 19);
    // Rows are clicked left of the scroll bar.
    EXPECT_EQ(list.rowAt({20, 5}), 19);
    EXPECT_EQ(list.rowAt({track.center().x, 5}), -1);
    EXPECT_TRUE(ui::renderWindowToPng(w, ::testing::TempDir() + "file_list_scroller.png"));
}

TEST_F(PanelsTest, AnAlertPanelAnswersByButtonOrKey) {
    struct Case {
        const char* what;
        std::vector<std::string> buttons;
        std::uint32_t key;
        int expected;
    };
    const Case cases[] = {
        {"Return presses the default", {"Replace", "Cancel"}, ui::kKeyReturn, 1},
        {"Escape presses Cancel", {"Replace", "Cancel"}, ui::kKeyEscape, 2},
        {"Escape on a single button", {}, ui::kKeyEscape, 1},
        {"Escape without a Cancel does nothing", {"A", "B"}, ui::kKeyEscape, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::AlertPanel panel({ui::AlertType::caution, "Title", "Text", c.buttons});
        panel.window().show();
        ui::input::pressKey(panel.window(), c.key);
        EXPECT_EQ(panel.pressed(), c.expected);
    }
    ui::AlertPanel panel({ui::AlertType::stop, "OPEN FILE ERROR", "Not a matching file type", {}});
    panel.window().show();
    EXPECT_TRUE(ui::input::clickView(*panel.button(1)));
    EXPECT_EQ(panel.pressed(), 1);
    EXPECT_TRUE(ui::renderWindowToPng(panel.window(), ::testing::TempDir() + "alert_panel.png"));
}

TEST_F(PanelsTest, AFilePanelListsNavigatesAndRefusesNamesThatNameAFolder) {
    const fs::path folder = fs::path(::testing::TempDir()) / "qv_file_panel";
    fs::remove_all(folder);
    fs::create_directories(folder / "Sub");
    for (const char* f : {"a.pelkp", "b.syx", ".hidden.pelkp"})
        std::ofstream(folder / f) << "x";
    ui::FilePanel::setStartFolder(folder);
    ui::FileDialogOptions o;
    o.kind = ui::FileDialogKind::putFile;
    o.proposedName = "new.pelkp";
    ui::Window w(ui::WindowClass::floating, 0, {{0, 0}, ui::FilePanel::kSize});
    std::optional<ui::FileDialogAnswer> answer;
    ui::FilePanel panel(o, w, [&](ui::FileDialogAnswer a) { answer = std::move(a); });
    w.show();
    std::vector<std::string> names;
    for (const auto& r : panel.list().rows())
        names.push_back(r.name + (r.dimmed ? " (dimmed)" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"Sub", "a.pelkp", "b.syx (dimmed)"}));

    // A name that would leave the folder is refused with an alert; the panel stays.
    std::vector<std::string> alerts;
    ui::ScopedAlertResponder responder([&](const ui::AlertRequest& r) {
        alerts.push_back(r.error);
        return 2;  // Cancel
    });
    panel.nameField()->setText("../escape.pelkp");
    ui::input::pressKey(w, ui::kKeyReturn);
    EXPECT_FALSE(answer);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "The name \"../escape.pelkp\" cannot be used.");
    // An existing name asks first; Cancel keeps the panel; the folder itself cannot be replaced.
    panel.nameField()->setText("a.pelkp");
    ui::input::clickView(*w.findByID({"okbt"_4cc, 0}));
    EXPECT_FALSE(answer);
    EXPECT_EQ(alerts.back(), "\"a.pelkp\" already exists. Do you want to replace it?");
    panel.nameField()->setText("Sub");
    ui::input::pressKey(w, ui::kKeyReturn);
    EXPECT_EQ(alerts.back(), "A folder named \"Sub\" already exists.");
    EXPECT_FALSE(answer);

    // Into the subfolder by keys, and back; a good name is answered with its folder.
    w.setKeyboardFocus(&panel.list());
    ui::input::pressKey(w, ui::kKeyDown);
    ui::input::pressKey(w, ui::kKeyReturn);
    EXPECT_EQ(panel.folder(), fs::weakly_canonical(folder / "Sub"));
    ui::input::pressKey(w, ui::kKeyBackspace);
    EXPECT_EQ(panel.folder(), fs::weakly_canonical(folder));
    // A folder that cannot be read leaves the panel where it was.
    EXPECT_FALSE(panel.openFolder(folder / "missing"));
    EXPECT_EQ(panel.folder(), fs::weakly_canonical(folder));
    panel.nameField()->setText("  Fresh.pelkp ");
    ui::input::pressKey(w, ui::kKeyReturn);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->action, ui::NavUserAction::saveAs);
    EXPECT_EQ(answer->name, "Fresh.pelkp");
    EXPECT_EQ(answer->folder, fs::weakly_canonical(folder));
    EXPECT_EQ(ui::FilePanel::startFolder(), fs::weakly_canonical(folder));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace ui_test
