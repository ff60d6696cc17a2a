// The setup drawer: it opens at the bottom edge of the view's window and toggles through its
// states; its mode buttons always show the Audio Unit's mode word; its hardware-insert controls
// write the Audio Unit's block (property 64000) and latency, and a value change closes it.
#include <cmath>

#include "tests/editor/sheet_fixture.h"

namespace view_test {
namespace {

using editor_sheets::XSetupDrawer;

// Helpers for these tests: each one looks the drawer up again through the view on every call, so
// nothing here holds a pointer across a drawer being made or closed.
class Drawer : public SheetFixture {
protected:
    XSetupDrawer& SetupDrawer() { return *mView->GetSetupDrawer(); }
    ui::Window* DrawerWindow() { return SetupDrawer().GetDrawerWindow(); }
    // Returns null until the first opening has made the drawer window, so callers such as
    // ModeButtons get no crash when the drawer does not exist yet.
    ui::View* DrawerControl(ControlID id) {
        return DrawerWindow() ? DrawerWindow()->findByID(id) : nullptr;
    }
    // The Audio Unit's own block, as property 64000 gives it.
    float* Block() {
        // The property hands back a pointer to the block, not its contents, so the size passed in
        // is the size of a pointer; if the get fails, block stays null and the caller's null check
        // catches it.
        float* block = nullptr;
        std::uint32_t size = sizeof block;
        au::getProperty(mUnit.get(), kQovProperty_HardwareInsertBlock, au::kScopeGlobal, 0, &block,
                        &size);
        return block;
    }
    double KeptLatency() {
        // Reaches the object behind the instance, taking it to be an EditorAUVanta, to read the
        // latency it keeps.
        return static_cast<EditorAUVanta*>(au::audioUnitObject(mUnit.get()))->GetKeptLatency();
    }
    // Button values in the order off, software, hardware, with -1 for a button not found; for
    // example {0, 1, 0} means software mode is shown.
    std::vector<int> ModeButtons() {
        std::vector<int> values;
        for (const ControlID id :
             {editor_sheets::kConID_DSPModeOff, editor_sheets::kConID_DSPSWMode,
              editor_sheets::kConID_DSPHWMode})
            values.push_back(DrawerControl(id) ? DrawerControl(id)->value() : -1);
        return values;
    }
    // Ticks five times so the opening animation ends; the later tests rely on a drawer that is
    // fully open, not one still opening.
    void OpenDrawer() {
        HostCommand("Stup");
        Tick(5);
        ASSERT_EQ(DrawerWindow()->drawerState(), ui::DrawerState::open);
    }
};

TEST_F(Drawer, OpensAtTheBottomEdgeAndTogglesThroughItsStates) {
    AddUnit();
    EditorAUViewVanta& view = Open();
    ASSERT_TRUE(Ready());
    EXPECT_EQ(DrawerWindow(), nullptr);  // made at the first opening
    ASSERT_TRUE(view.DoCommand(nullptr, platform::fourCharCode("Stup")));
    ASSERT_NE(DrawerWindow(), nullptr);
    EXPECT_EQ(DrawerWindow()->drawerParent(), mWindow.get());
    EXPECT_EQ(DrawerWindow()->drawerCurrentEdge(), ui::WindowEdge::bottom);
    EXPECT_TRUE(mWindow->isActive());
    // Each step may toggle first, then advances the manual clock by wait, then checks the state;
    // an empty wait checks right after the toggle, while the animation is still running.
    struct Step {
        const char* what;
        bool toggle;  // 'Stup' first
        platform::runloop::Duration wait;
        ui::DrawerState state;
        bool open;
    };
    // The first step has no toggle because the command above already opened the drawer; "closed
    // while opening" toggles during the opening and must go straight to closing.
    const Step steps[] = {
        {"opening", false, {}, ui::DrawerState::opening, true},
        {"open", false, ui::Window::kDrawerAnimationTime, ui::DrawerState::open, true},
        {"closing", true, {}, ui::DrawerState::closing, false},
        {"closed", false, ui::Window::kDrawerAnimationTime, ui::DrawerState::closed, false},
        {"opening again", true, {}, ui::DrawerState::opening, true},
        {"closed while opening", true, {}, ui::DrawerState::closing, false},
        {"closed again", false, ui::Window::kDrawerAnimationTime, ui::DrawerState::closed, false},
    };
    // Kept from the first opening so every step can check that the same window is reused.
    ui::Window* window = DrawerWindow();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.toggle) {
            ASSERT_TRUE(view.DoCommand(nullptr, platform::fourCharCode("Stup")));
        }
        platform::runloop::advance(s.wait);
        EXPECT_EQ(window->drawerState(), s.state);
        EXPECT_EQ(SetupDrawer().IsOpen(), s.open);
        EXPECT_EQ(DrawerWindow(), window);  // one window, kept
    }
}

TEST_F(Drawer, TheModeButtonsAlwaysShowTheAudioUnitsModeWord) {
    AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    OpenDrawer();
    struct Case {
        std::uint32_t written;
        std::vector<int> buttons;
    };
    // The Audio Unit keeps 1 and makes anything else 0.
    const Case cases[] = {{1, {0, 1, 0}}, {0, {1, 0, 0}}, {2, {1, 0, 0}}, {1, {0, 1, 0}}};
    // The last case writes 1 again, so the click below starts with software mode shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        ASSERT_EQ(
            au::setPropertyValue<std::uint32_t>(mUnit.get(), kQovProperty_ModeWord, c.written),
            au::noErr);
        // The buttons are refreshed from the property here, by this call.
        SetupDrawer().UpdateControls();
        EXPECT_EQ(ModeButtons(), c.buttons);
    }
    // A click on another mode button changes nothing: after the pause the buttons show the word.
    const auto t0 = platform::runloop::now();
    ASSERT_TRUE(ui::input::clickView(*DrawerControl(editor_sheets::kConID_DSPHWMode)));
    // The click takes exactly one second of the manual clock before the buttons show the word
    // again.
    EXPECT_EQ(platform::runloop::now() - t0, std::chrono::seconds(1));
    EXPECT_EQ(ModeButtons(), (std::vector<int>{0, 1, 0}));
}

TEST_F(Drawer, EachCommandWritesItsEntryOfTheBlock) {
    AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    float* block = Block();
    ASSERT_NE(block, nullptr);
    OpenDrawer();
    EXPECT_EQ(SetupDrawer().GetHWInsertBlock(), block);
    struct Case {
        const char* command;
        std::int32_t value;
        int entry;  // -1: none
        float stored;
        double latency;  // the Audio Unit's latency afterwards
    };
    // Values are cut to 16 bits: 70000 - 65536 = 4464 and 40000 - 65536 = -25536. Only the latency
    // entry also sets the unit's latency, which then stays at 5. hwEN and "ok  " use entry -1,
    // which matches no index, so no entry changes.
    const Case cases[] = {
        {"hwSG", 12, XSetupDrawer::kBlockSendGain, 12.0f, 0.0},
        {"hwRG", -7, XSetupDrawer::kBlockReturnGain, -7.0f, 0.0},
        {"hwLT", 5, XSetupDrawer::kBlockLatency, 5.0f, 5.0},
        {"hwSG", 70000, XSetupDrawer::kBlockSendGain, 4464.0f, 5.0},      // read as 16 bits
        {"hwRG", 40000, XSetupDrawer::kBlockReturnGain, -25536.0f, 5.0},  // negative in 16 bits
        {"hwEN", 1, -1, 0.0f, 5.0},
        {"ok  ", 1, -1, 0.0f, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.value));
        // A snapshot taken before the command, so the check below can prove that only the named
        // entry changed.
        float before[XSetupDrawer::kHWInsertBlockSize];
        std::copy(block, block + XSetupDrawer::kHWInsertBlockSize, before);
        ui::View control;
        // The range is wide enough that the case values, such as 70000, reach the drawer
        // unclamped.
        control.setRange(-100000, 100000);
        control.setValue(c.value);
        SetupDrawer().DoCommand(platform::fourCharCode(c.command), &control);
        for (int i = 0; i < XSetupDrawer::kHWInsertBlockSize; ++i)
            EXPECT_EQ(block[i], i == c.entry ? c.stored : before[i]) << "entry " << i;
        EXPECT_EQ(KeptLatency(), c.latency);
    }
    // No control: nothing.
    SetupDrawer().DoCommand(platform::fourCharCode("hwLT"), nullptr);
    // Still 5 from the hwLT case above.
    EXPECT_EQ(block[XSetupDrawer::kBlockLatency], 5.0f);
}

TEST_F(Drawer, MovingAControlWritesItsValueAndClosesTheDrawer) {
    AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    float* block = Block();
    OpenDrawer();
    ui::View* send = DrawerControl(editor_sheets::kConID_SendGain);
    ASSERT_NE(send, nullptr);
    // Dragging a quarter of the control's width gives a value that is not zero.
    ASSERT_TRUE(ui::input::dragView(*send, send->frame().width() / 4, 0, 1));
    EXPECT_NE(send->value(), 0);
    EXPECT_EQ(block[XSetupDrawer::kBlockSendGain], static_cast<float>(send->value()));
    // The drawer reports closed as soon as the value is written; the five ticks let the closing
    // animation finish.
    EXPECT_FALSE(SetupDrawer().IsOpen());
    Tick(5);
    EXPECT_EQ(DrawerWindow()->drawerState(), ui::DrawerState::closed);
}

TEST_F(Drawer, ABlockThatWentWithItsAudioUnitIsNotWritten) {
    AddUnit();
    Open();
    ASSERT_TRUE(Ready());
    OpenDrawer();
    mUnit.reset();  // the host closes the Audio Unit first
    // With the Audio Unit gone, the test expects the drawer to give no block pointer at all.
    EXPECT_EQ(SetupDrawer().GetHWInsertBlock(), nullptr);
    ui::View control;
    control.setRange(0, 100);
    control.setValue(9);
    SetupDrawer().DoCommand(editor_sheets::kCmmd_HWPILatency, &control);  // harmless
    SetupDrawer().UpdateControls();
    EXPECT_EQ(ModeButtons(), (std::vector<int>{1, 0, 0}));  // left as they were
}

}  // namespace
}  // namespace view_test
