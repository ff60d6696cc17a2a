// The view's command words and its control menu: each word runs exactly its action (a sheet, the
// drawer, a file dialog), known words without an action and unknown words do nothing, words that
// need the device library do nothing without it, and the control menu's values run their items.
#include <string>

#include "editor/controls/TImagePopup.h"
#include "tests/editor/sheet_fixture.h"

namespace view_test {
namespace {

using editor_sheets::XSetupDrawer;

// What a command left behind: the sheet shown on the view's window, the drawer's state and the
// file dialogs asked for ("get" or "put", the extensions, the proposed name).
struct Seen {
    std::string sheet;
    bool drawerOpen = false;
    std::vector<std::string> dialogs;
    friend bool operator==(const Seen&, const Seen&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Seen& s) {
        out << "sheet \"" << s.sheet << "\", drawer " << (s.drawerOpen ? "open" : "closed")
            << ", dialogs";
        for (const std::string& d : s.dialogs)
            out << " [" << d << "]";
        return out;
    }
};

class Commands : public SheetFixture {
protected:
    Seen Look() {
        Drain();  // a window-modal dialog is answered on the loop
        Seen s;
        if (ui::Window* sheet = Sheet()) s.sheet = sheet->name();
        if (XSetupDrawer* drawer = mView->GetSetupDrawer()) s.drawerOpen = drawer->IsOpen();
        for (const ui::FileDialogOptions& o : mDialogs) {
            std::string d = o.kind == ui::FileDialogKind::getFile ? "get" : "put";
            for (const std::string& e : o.extensions)
                d += " ." + e;
            if (!o.proposedName.empty()) d += " " + o.proposedName;
            if (o.parent != mWindow.get()) d += " (not on the view's window)";
            s.dialogs.push_back(d);
        }
        return s;
    }
    // Back to nothing shown: sheets hidden, the drawer closed, the dialogs forgotten.
    void Reset() {
        DismissSheets();
        if (XSetupDrawer* drawer = mView->GetSetupDrawer(); drawer && drawer->IsOpen())
            drawer->CloseSetupDrawer();
        Tick(5);
        mDialogs.clear();
    }
    std::string ProposedName() {
        std::string tone;
        Lib()->FillInToneNameForFile(tone);
        return EditorAUViewVanta::ProposedPresetFileName(tone, "pelkp");
    }
};

TEST_F(Commands, EachWordRunsExactlyItsAction) {
    AddUnit();
    EditorAUViewVanta& view = Open();
    ASSERT_TRUE(Ready());
    struct Case {
        const char* word;
        bool known;
        Seen seen;
    };
    const Case cases[] = {
        {"Stup", true, {"", true, {}}},
        {"open", true, {"", false, {"get .pelkp"}}},
        {"save", true, {"", false, {"put .pelkp " + ProposedName()}}},
        {"xbkp", true, {"", false, {"put .syx untitled.syx"}}},
        {"xres", true, {"", false, {"get .syx"}}},
        {"xdsl", true, {"sheetDevSelect", false, {}}},
        {"xrps", true, {"sheetRename", false, {}}},
        {"xsps", true, {"sheetStore", false, {}}},
        {"cMnu", true, {}},  // the control menu at its resting value runs nothing
        {"rLPS", true, {}},
        {"Tmp0", true, {}},
        {"Tmp1", true, {}},
        {"xprs", true, {}},
        {"xcon", true, {}},
        {"zzzz", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Reset();
        EXPECT_EQ(view.DoCommand(nullptr, platform::fourCharCode(c.word)), c.known);
        EXPECT_EQ(Look(), c.seen);
    }
    // From the host, through property 70001: the same.
    Reset();
    HostCommand("xsps");
    EXPECT_EQ(Look().sheet, "sheetStore");
}

TEST_F(Commands, ANibButtonsCommandReachesTheView) {
    AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    ui::HICommand command;
    command.attributes = ui::kHICommandFromControl;
    command.commandID = platform::fourCharCode("xrps");
    ui::Event e = ui::makeCommandEvent(command);
    ui::sendEventToEventTarget(e, *mView->GetRootPane());
    EXPECT_EQ(Look().sheet, "sheetRename");
}

TEST_F(Commands, WordsThatNeedTheLibraryDoNothingWithoutIt) {
    sim::SimulatedUnit& unit = AddUnit();
    EditorAUViewVanta& view = Open();
    ASSERT_TRUE(Ready());
    // The host closes the Audio Unit before the view: its library is gone with it.
    mUnit.reset();
    Drain();
    unit.clearReceived();
    for (const char* word : {"Tmp0", "Tmp1", "xcon", "xprs"}) {
        SCOPED_TRACE(word);
        EXPECT_TRUE(view.DoCommand(nullptr, platform::fourCharCode(word)));
        EXPECT_EQ(Look(), Seen{});
    }
    // The Save dialog proposes "untitled"; a sheet shows as it was and OK stores nothing.
    EXPECT_TRUE(view.DoCommand(nullptr, platform::fourCharCode("save")));
    EXPECT_EQ(Look().dialogs, std::vector<std::string>{"put .pelkp untitled.pelkp"});
    EXPECT_TRUE(view.DoCommand(nullptr, platform::fourCharCode("xsps")));
    ASSERT_NE(Sheet(), nullptr);
    ASSERT_TRUE(Click(*Sheet(), editor_sheets::kCommandOK));
    Drain();
    EXPECT_EQ(Sheet(), nullptr);
    EXPECT_TRUE(unit.received().empty());
}

class ControlMenu : public Commands {};

TEST_F(ControlMenu, IsBuiltHiddenWithItsElevenItems) {
    AddUnit();
    Open();
    auto* popup = dynamic_cast<TImagePopup*>(Control(controlID_ConMenu));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->maximum(), EditorAUViewVanta::kControlMenuMaximum);
    EXPECT_EQ(popup->value(), 1);
    ASSERT_NE(popup->Menu(), nullptr);
    const ui::Menu& menu = *popup->Menu();
    std::vector<std::string> texts;
    std::vector<int> separators;
    for (int i = 1; i <= menu.countItems(); ++i) {
        texts.push_back(menu.itemText(i));
        if (menu.isSeparator(i)) separators.push_back(i);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{" ", "Store Program", "Rename Program", " ",
                                               "Open Program", "Save Program", " ", "Backup",
                                               "Restore", " ", "Select Device"}));
    EXPECT_EQ(separators, (std::vector<int>{4, 7, 10}));
}

TEST_F(ControlMenu, EachValueRunsItsItemAndTheMenuComesBackToItsFirstItem) {
    AddUnit();
    EditorAUViewVanta& view = Open();
    ASSERT_TRUE(Ready());
    ui::View* popup = Control(controlID_ConMenu);
    ASSERT_NE(popup, nullptr);
    struct Case {
        int value;
        Seen seen;
    };
    const Case cases[] = {
        {0, {}},  // below the items: unknown, nothing
        {1, {}},
        {2, {"sheetStore", false, {}}},
        {3, {"sheetRename", false, {}}},
        {5, {"", false, {"get .pelkp"}}},
        {8, {"", false, {"put .syx untitled.syx"}}},
        {9, {"", false, {"get .syx"}}},
        {10, {}},  // a separator
        {11, {"sheetDevSelect", false, {}}},
        {12, {}},  // no item
        {13, {"sheetDevSelect", false, {}}},
        {14, {}},  // past the items: unknown, nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Reset();
        popup->setRange(0, 20);
        popup->setValue(c.value);
        ASSERT_EQ(popup->value(), c.value);
        view.DoControlMenu();
        EXPECT_EQ(popup->value(), 1);
        EXPECT_EQ(Look(), c.seen);
    }
}

TEST_F(ControlMenu, ChoosingAnItemRunsItThroughTheMenusCommand) {
    AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    ui::View* popup = Control(controlID_ConMenu);
    ASSERT_NE(popup, nullptr);
    popup->show();
    ui::ScopedPopupMenuResponder choose([](const ui::Menu&, ui::MenuItemIndex) { return 3; });
    ASSERT_TRUE(ui::input::choosePopupItem(*popup, 3));
    EXPECT_EQ(Look().sheet, "sheetRename");
    EXPECT_EQ(popup->value(), 1);
}

}  // namespace
}  // namespace view_test
