// Parameter texts on a real X display (a virtual server the test program starts): the server keeps
// the window's picture and draws again only what was invalidated, so a text that changed must be
// drawn again by its control, whatever other drawing came first. What the server shows is compared
// with a window opened fresh on the new state. TarnoEditor's view and its Audio Unit are compiled
// in, against a simulated Tarno unit on the manual clock.
#include <memory>

#include "editor/controls/TTransparentEditText_Vanta.h"
#include "platform/kit/kit_view.h"
#include "tarno/editor/TTransparentEditText.h"
#include "tarno/params/tarno_param_bindings.h"
#include "tests/platform/ui/x11/x11_test_support.h"
#include "tests/tarno/tarno_view_fixture.h"

namespace x11_test {
namespace {

namespace au = platform::au;
using tarno_view_test::TarnoEditorBuild;

constexpr int kMix1 = 3;  // the Tarno editor's mix of processor 1 (0..99)

class TextsOnADisplay : public DisplayTest,
                        protected view_fixture::InProcessView<TarnoEditorBuild> {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        SetUpFixture();
    }
    void TearDown() override {
        TearDownFixture();
        settle();
        DisplayTest::TearDown();
    }
    // Connected, names and program in, the popups filled; everything drawn on the server.
    bool Ready() {
        const bool ok =
            RunUntilConnectedAnd([&](XDeviceLibVanta&) { return mView->IsPresetMenuFilled(); });
        settle();
        return ok;
    }
    // A few idle periods of the view (the unit's answers come in), then what the server shows of
    // its window.
    std::shared_ptr<ui::Image> TickAndShoot() {
        Tick(10);
        settle();
        return display->screenshot(*mWindow);
    }
};

// A parameter text control of either class, bound to the mix of processor 1 as the kit binds it,
// beside a control of its own window that is drawn again alone.
struct TextCase {
    const char* what;
    std::function<ui::View&(ui::Window&)> make;
};

ui::View& BindText(ui::View& text, au::ComponentInstance unit, std::uint32_t selector) {
    text.setFrame(ui::Rect::make(20, 20, 54, 12));
    text.setProperty(ui::kKitPropertyCreator, ui::kKitBoundParameterTag,
                     au::ParameterId(kPublishedParamIDBase + kMix1));
    text.setData(platform::fourCharCode("EDAU"), unit);
    text.setData(platform::fourCharCode("QELT"), selector);
    ui::ControlFontStyleRec white;
    white.flags = 0x48;
    white.foreColor = {65535, 65535, 65535};
    text.setData(ui::kControlFontStyleTag, white);
    return text;
}

TEST_F(TextsOnADisplay, AChangedTextReachesTheScreenAfterADrawingOfAnotherControl) {
    AddUnit();
    ASSERT_EQ(openUnit(), au::noErr);
    const TextCase cases[] = {
        {"the Vanta views' text",
         [&](ui::Window& w) -> ui::View& {
             return BindText(w.rootView().emplaceSubview<TTransparentEditText_Vanta>(), mUnit.get(),
                             1);
         }},
        {"TarnoEditor's text",
         [&](ui::Window& w) -> ui::View& {
             return BindText(w.rootView().emplaceSubview<tarno::TTransparentEditText>(),
                             mUnit.get(), 1);
         }},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetAUParameter(kMix1, 20);
        auto window = std::make_unique<ui::Window>(ui::WindowClass::document, 0,
                                                   ui::Rect::make(60, 60, 200, 80));
        window->setBackgroundColor({0.1, 0.1, 0.1, 1});
        ui::View& text = c.make(*window);
        auto* refresh = dynamic_cast<ParameterTextControl*>(&text);
        ASSERT_NE(refresh, nullptr);
        ui::View& other = window->rootView().emplaceSubview<ui::StaticText>();
        other.setFrame(ui::Rect::make(120, 20, 60, 20));
        window->select();
        settle();
        refresh->RefreshText();
        settle();

        // The value changes; another control is drawn again before the view's next refresh.
        SetAUParameter(kMix1, 77, false);
        other.invalidate();
        settle();
        refresh->RefreshText();  // what the view's idle tick does
        settle();
        const auto shown = display->screenshot(*window);
        ASSERT_TRUE(shown);

        // The same window opened fresh on the new value.
        auto fresh = std::make_unique<ui::Window>(ui::WindowClass::document, 0,
                                                  ui::Rect::make(300, 60, 200, 80));
        fresh->setBackgroundColor({0.1, 0.1, 0.1, 1});
        ParameterTextControl* freshText = dynamic_cast<ParameterTextControl*>(&c.make(*fresh));
        fresh->rootView().emplaceSubview<ui::StaticText>().setFrame(
            ui::Rect::make(120, 20, 60, 20));
        fresh->select();
        freshText->RefreshText();
        settle();
        const auto expected = display->screenshot(*fresh);
        ASSERT_TRUE(expected);
        EXPECT_LE(maxPixelDifference(*shown, *expected), 2)
            << "the screen still shows the old text";
        fresh.reset();
        window.reset();
        settle();
    }
}

// A new effect type chosen in TarnoEditor's view: its processor's labels and values show the new
// type's at once on the screen (a popup's menu ends with a drawing of the popup alone), as a view
// opened fresh on that type draws them.
TEST_F(TextsOnADisplay, ANewTypeChosenInTheViewShowsItsLabelsAndValuesOnTheScreen) {
    struct Case {
        const char* what;
        int type;
    };
    for (const Case& c : {Case{"Compressor", 23}, Case{"Chorus", 24}}) {
        SCOPED_TRACE(c.what);
        mUnits.clear();
        AddUnit();
        Open();
        ASSERT_TRUE(Ready());
        ASSERT_NE(Param(tarno::slot::kType1), float(c.type));
        {
            ui::ScopedPopupMenuResponder pick(
                [&c](const ui::Menu&, ui::MenuItemIndex) { return c.type + 1; });
            ASSERT_TRUE(
                ui::input::choosePopupItem(*Control({ui::kAUidSignature, 65001}), c.type + 1));
        }
        settle();
        ASSERT_EQ(Param(tarno::slot::kType1), float(c.type));
        const auto shown = TickAndShoot();
        ASSERT_TRUE(shown);

        // A view opened fresh on the same Audio Unit, which now runs that type.
        closeView();
        settle();
        ASSERT_EQ(openView(TarnoEditorBuild::windowBounds), au::noErr);
        mWindow->select();
        ASSERT_TRUE(Ready());
        const auto expected = TickAndShoot();
        ASSERT_TRUE(expected);
        const int difference = maxPixelDifference(*shown, *expected);
        EXPECT_LE(difference, 2) << "processor 1 still shows the old type's texts";
        if (difference > 2) {
            shown->writePng(::testing::TempDir() + "tarno_new_type_" + c.what + ".png");
            expected->writePng(::testing::TempDir() + "tarno_fresh_type_" + c.what + ".png");
        }
        Close();
        settle();
    }
}

}  // namespace
}  // namespace x11_test
