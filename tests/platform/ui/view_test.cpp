// Views and controls: value clamping, control data by tag, properties, finding by ID, embedding,
// invalidation and menus.
#include "tests/platform/ui/ui_test_support.h"

namespace ui_test {
namespace {

// Each test gets a new 300x200 compositing document window. The views under test are added to its
// root view. The UiTest base also registers the TestLed class and captures traces.
class ViewTest : public UiTest {
protected:
    ViewTest()
        : win(ui::WindowClass::document, ui::kWindowCompositingAttribute,
              ui::Rect::make(0, 0, 300, 200)) {}
    ui::Window win;
};

TEST_F(ViewTest, ValueIsClampedToTheRangeAndLimitsStayOrdered) {
    struct Step {
        const char* what;
        std::function<void(ui::View&)> act;
        std::int32_t min, max, value;
    };
    // The steps run in order on one knob, so each row's expected minimum, maximum and value follow
    // from all the rows before it. For example, after "min above max" leaves 80/80/80,
    // setMaximum(-5) drags the minimum and the value down to -5. A reversed setRange(10, -10) is
    // stored as -10..10, and the value -5 stays because it is already inside.
    const Step steps[] = {
        {"range", [](ui::View& v) { v.setRange(0, 100); }, 0, 100, 0},
        {"inside", [](ui::View& v) { v.setValue(42); }, 0, 100, 42},
        {"above", [](ui::View& v) { v.setValue(500); }, 0, 100, 100},
        {"below", [](ui::View& v) { v.setValue(-1); }, 0, 100, 0},
        {"extremes", [](ui::View& v) { v.setValue(INT32_MAX); }, 0, 100, 100},
        {"max below value", [](ui::View& v) { v.setMaximum(60); }, 0, 60, 60},
        {"min above max", [](ui::View& v) { v.setMinimum(80); }, 80, 80, 80},
        {"max below min", [](ui::View& v) { v.setMaximum(-5); }, -5, -5, -5},
        {"reversed range", [](ui::View& v) { v.setRange(10, -10); }, -10, 10, -5},
        {"full 32-bit range", [](ui::View& v) { v.setRange(INT32_MIN, INT32_MAX); }, INT32_MIN,
         INT32_MAX, -5},
    };
    auto& knob = win.rootView().emplaceSubview<ui::Knob>();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        // SCOPED_TRACE names the step in any failure, because the later rows depend on the earlier
        // ones.
        s.act(knob);
        EXPECT_EQ(knob.minimum(), s.min);
        EXPECT_EQ(knob.maximum(), s.max);
        EXPECT_EQ(knob.value(), s.value);
    }
}

TEST_F(ViewTest, EveryValueChangeIsReportedOnceAndSameValueIsNot) {
    auto& knob = win.rootView().emplaceSubview<ui::Knob>();
    knob.setRange(0, 10);
    std::vector<std::int32_t> seen;
    // The handler records the value it sees at each notification. The expected list therefore
    // shows both how many changes were reported and the value each one reported.
    auto reg = knob.installEventHandler(
        {ui::kEventClassControl, ui::kEventControlValueFieldChanged}, [&](ui::Event& e) {
            seen.push_back(e.control()->value());
            return ui::noErr;
        });
    knob.setValue(3);
    // Setting the value the knob already holds must not notify.
    knob.setValue(3);
    knob.setValue(30);   // clamped to 10
    // Lowering the maximum below the value of 10 clamps it to 5, and that forced change is
    // reported like any other.
    knob.setMaximum(5);  // the value follows the limit
    EXPECT_EQ(seen, (std::vector<std::int32_t>{3, 10, 5}));
}

TEST_F(ViewTest, ControlDataByTagWithTypeChecks) {
    auto& text = win.rootView().emplaceSubview<ui::StaticText>();
    auto& popup = win.rootView().emplaceSubview<ui::PopupButton>();
    auto& edit = win.rootView().emplaceSubview<ui::EditText>();
    auto& knob = win.rootView().emplaceSubview<ui::Knob>();

    // Strings and bytes.
    EXPECT_EQ(text.setData(ui::kControlStaticTextCFStringTag, std::string("Delay")), ui::noErr);
    EXPECT_EQ(text.text(), "Delay");
    // The CFString tag and the text tag reach the same text. Bytes written through one come back
    // as a string through the other, and the edit field below does the same the other way round.
    EXPECT_EQ(text.setData(ui::kControlStaticTextTextTag, ui::Bytes{'H', 'i'}), ui::noErr);
    EXPECT_EQ(text.data<std::string>(ui::kControlStaticTextCFStringTag), "Hi");
    EXPECT_EQ(edit.setData(ui::kControlEditTextCFStringTag, std::string("name")), ui::noErr);
    EXPECT_EQ(edit.data<ui::Bytes>(ui::kControlEditTextTextTag), (ui::Bytes{'n', 'a', 'm', 'e'}));

    // The menu handle is shared, not copied.
    ui::MenuRef menu = ui::Menu::create(1);
    menu->appendItem("A");
    EXPECT_EQ(popup.setData(ui::kControlPopupButtonMenuRefTag, menu), ui::noErr);
    // The equality compares the handles themselves, so the popup must hand back the very menu it
    // was given.
    EXPECT_EQ(popup.data<ui::MenuRef>(ui::kControlPopupButtonMenuRefTag), menu);

    // The font style is understood by every control.
    ui::ControlFontStyleRec style;
    style.flags = ui::kControlUseForeColorMask | ui::kControlUseJustMask;
    style.just = ui::teCenter;
    style.foreColor = {32767, 65535, 32767};
    EXPECT_EQ(knob.setData(ui::kControlFontStyleTag, style), ui::noErr);
    // Reading the style back must give a record equal to the one written, with all its flags and
    // fields.
    EXPECT_EQ(knob.data<ui::ControlFontStyleRec>(ui::kControlFontStyleTag), style);

    // Wrong type plays the part of a wrong size; unknown tags are not supported.
    EXPECT_EQ(text.setData(ui::kControlStaticTextCFStringTag, 5), ui::errDataSizeMismatch);
    EXPECT_EQ(popup.setData(ui::kControlPopupButtonMenuRefTag, std::string("x")),
              ui::errDataSizeMismatch);
    EXPECT_EQ(knob.setData(ui::kControlFontStyleTag, 24), ui::errDataSizeMismatch);
    // "Sled" is a tag that TestLed answers, but a plain knob falls through to the default and
    // reports it as not supported. Both setting and reading it fail.
    EXPECT_EQ(knob.setData("Sled"_4cc, 1u), ui::errDataNotSupported);
    ui::ControlData out;
    EXPECT_EQ(knob.getData("Sled"_4cc, out), ui::errDataNotSupported);
    EXPECT_FALSE(knob.data<std::uint32_t>("Sled"_4cc));
    // The refused integer write did not touch the text set earlier.
    EXPECT_EQ(text.text(), "Hi");

    // The lenient readers registered classes use.
    EXPECT_EQ(ui::ControlData(std::int16_t{-1}).asUInt32(), 0xffffffffu);
    EXPECT_EQ(ui::ControlData(true).asUInt32(), 1u);
    EXPECT_FALSE(ui::ControlData(2.5).asUInt32());
    EXPECT_EQ(ui::ControlData(ui::Bytes{'o', 'k'}).asString(), "ok");
}

TEST_F(ViewTest, PropertiesAreKeptByCreatorAndTag) {
    auto& v = win.rootView().emplaceSubview<ui::Knob>();
    // Properties are keyed by the pair of creator and tag. "auid" under "AGUI" and under "mine"
    // are separate entries, each with its own value type.
    v.setProperty("AGUI"_4cc, "auid"_4cc, std::int32_t{65005});
    v.setProperty("AGUI"_4cc, "scal"_4cc, 0.5);
    v.setProperty("mine"_4cc, "auid"_4cc, std::string("other"));
    EXPECT_EQ(v.propertyAs<std::int32_t>("AGUI"_4cc, "auid"_4cc), 65005);
    EXPECT_EQ(v.propertyAs<double>("AGUI"_4cc, "scal"_4cc), 0.5);
    EXPECT_EQ(v.propertyAs<std::string>("mine"_4cc, "auid"_4cc), "other");
    // A property of another type reads as empty; it is not converted.
    EXPECT_FALSE(v.propertyAs<double>("AGUI"_4cc, "auid"_4cc));  // wrong type
    EXPECT_TRUE(v.removeProperty("AGUI"_4cc, "auid"_4cc));
    EXPECT_FALSE(v.property("AGUI"_4cc, "auid"_4cc));
    // Removing returns true only when something was there, so a second remove gives false.
    EXPECT_FALSE(v.removeProperty("AGUI"_4cc, "auid"_4cc));
}

TEST_F(ViewTest, FindByIDUnderARootOrInTheWindowFollowsTreeChanges) {
    auto& paneA = win.rootView().emplaceSubview<ui::UserPane>();
    auto& paneB = win.rootView().emplaceSubview<ui::UserPane>();
    auto& a = paneA.emplaceSubview<ui::Knob>();
    auto& b = paneB.emplaceSubview<ui::Knob>();
    a.setControlID({"AUid"_4cc, 65005});
    b.setControlID({"AUid"_4cc, 65005});               // the same id in two panes
    // Both knobs carry the same ID. The search goes depth first in insertion order, so paneA's
    // knob is found before paneB's.
    EXPECT_EQ(win.findByID({"AUid"_4cc, 65005}), &a);  // depth first, first wins
    EXPECT_EQ(paneB.findByID({"AUid"_4cc, 65005}), &b);
    EXPECT_EQ(paneA.findByID({"AUid"_4cc, 65006}), nullptr);
    EXPECT_EQ(win.findAllByID({"AUid"_4cc, 65005}).size(), 2u);

    // The search reads the IDs as they are now, so renumbering a takes effect at once.
    a.setControlID({"AUid"_4cc, 65006});
    EXPECT_EQ(win.findByID({"AUid"_4cc, 65005}), &b);
    EXPECT_EQ(win.findByID({"AUid"_4cc, 65006}), &a);

    // removeFromParent hands the subtree back to the caller. From then on the window no longer
    // finds b, and b reports no window.
    auto taken = paneB.removeFromParent();
    EXPECT_EQ(win.findByID({"AUid"_4cc, 65005}), nullptr);
    EXPECT_EQ(taken->findByID({"AUid"_4cc, 65005}), &b);  // a detached tree is searched too
    EXPECT_EQ(b.window(), nullptr);
    paneA.addSubview(std::move(taken));
    EXPECT_EQ(win.findByID({"AUid"_4cc, 65005}), &b);
    // Neither pane nor knob was given a frame, so after re-embedding b sits at the window origin.
    EXPECT_EQ(b.frameInWindow().origin, (ui::Point{0, 0}));
}

TEST_F(ViewTest, EmbeddingConvertsCoordinatesAndHitTestsTheTopmostVisibleView) {
    auto& pane = win.rootView().emplaceSubview<ui::UserPane>();
    pane.setFrame(ui::Rect::make(100, 50, 100, 100));
    auto& under = pane.emplaceSubview<ui::PushButton>();
    auto& over = pane.emplaceSubview<ui::PushButton>();
    under.setFrame(ui::Rect::make(10, 10, 50, 20));
    over.setFrame(ui::Rect::make(10, 10, 50, 20));
    // Coordinates add up through each parent: pane origin (100,50) plus button origin (10,10) plus
    // the local point (5,5) gives (115,65).
    EXPECT_EQ(over.convertToWindow({5, 5}), (ui::Point{115, 65}));
    EXPECT_EQ(over.convertFromWindow({115, 65}), (ui::Point{5, 5}));
    // The two buttons overlap exactly, and the one added later is topmost, so it takes the hit.
    EXPECT_EQ(win.rootView().hitView({120, 70}), &over);
    over.hide();
    EXPECT_EQ(win.rootView().hitView({120, 70}), &under);
    // Hiding the pane removes its whole subtree from hit testing. The button keeps its own visible
    // flag but is no longer visible in the window.
    pane.hide();
    EXPECT_EQ(win.rootView().hitView({120, 70}), nullptr);
    EXPECT_FALSE(under.isVisibleInWindow());
    EXPECT_TRUE(under.isVisible());
}

TEST_F(ViewTest, ChangesInvalidateOnlyWhenSomethingChanged) {
    auto& v = win.rootView().emplaceSubview<ui::Knob>();
    v.setRange(0, 10);
    const unsigned before = v.invalidationCount();
    // After setRange(0, 10) the knob already has value 0, is visible, enabled and not highlighted.
    // So each of these calls passes the current state and must not count an invalidation.
    v.setValue(0);  // unchanged
    v.setVisible(true);
    v.setEnabled(true);
    v.setHilite(ui::kControlNoPart);
    EXPECT_EQ(v.invalidationCount(), before);
    v.setValue(4);
    EXPECT_EQ(v.invalidationCount(), before + 1);
    // The window's flag is cleared first so the next step can show that a change in a view marks
    // both the view and its window.
    win.clearNeedsDisplay();
    EXPECT_FALSE(win.needsDisplay());
    v.setTitle("x");
    EXPECT_TRUE(v.needsDisplay());
    EXPECT_TRUE(win.needsDisplay());
}

TEST_F(ViewTest, MenusInsertDeleteAndEnableByCommand) {
    ui::MenuRef m = ui::Menu::create(1);
    m->appendItem("Store Program", 0, "xsps"_4cc);
    m->appendItem(" ", ui::kMenuItemAttrSeparator);
    m->appendItem("Backup", 0, "xbkp"_4cc);
    // Items are numbered from 1. Inserting after item 0 puts "First" at the front, which moves
    // Store Program to 2, the separator to 3 and Backup to 4.
    EXPECT_EQ(m->insertItem("First", 0), 1);
    // An index past the end appends, so "Last" becomes item 5.
    EXPECT_EQ(m->insertItem("Last", 99), 5);
    EXPECT_EQ(m->countItems(), 5);
    EXPECT_EQ(m->itemText(2), "Store Program");
    // Index 0 and index 6 are both out of range and read as empty text.
    EXPECT_EQ(m->itemText(0), "");
    EXPECT_EQ(m->itemText(6), "");
    EXPECT_EQ(m->itemWithCommand("xbkp"_4cc), 4);
    EXPECT_FALSE(m->isItemEnabled(3));  // a separator is never enabled

    m->disableCommand("xbkp"_4cc);
    EXPECT_FALSE(m->isItemEnabled(4));
    m->enableCommand("xbkp"_4cc);
    EXPECT_TRUE(m->isItemEnabled(4));
    // Command 0 stands for the whole menu, so every item reads as disabled until enableCommand(0).
    m->disableCommand(0);  // the whole menu
    EXPECT_FALSE(m->isItemEnabled(2));
    m->enableCommand(0);

    // Deleting past the end deletes what there is (the "delete up to 45 items" idiom).
    EXPECT_EQ(m->deleteItems(2, 45), 4);
    EXPECT_EQ(m->countItems(), 1);
    // A start past the end removes nothing and returns 0, and deleting item 0 reports failure.
    EXPECT_EQ(m->deleteItems(5, 1), 0);
    EXPECT_FALSE(m->deleteItem(0));

    m->setFont(ui::kControlFontSmallSystemFont, 10);
    EXPECT_EQ(m->font(), ui::kControlFontSmallSystemFont);
    EXPECT_EQ(m->fontSize(), 10);
}

TEST_F(ViewTest, RegisteredClassesStackAndGoWithTheirRegistration) {
    // The fixture registered TestLed for "test.bundle", and its control name "led" gives the class
    // name checked here.
    EXPECT_TRUE(ui::isViewClassRegistered("test.bundle.led"));
    {
        // A second registration under the same name hides the first while it is alive. Once it
        // goes out of scope, the TestLed registration answers again.
        auto second = ui::registerViewClass(
            "test.bundle.led", "test.bundle",
            [](const ui::ViewClassContext&) { return std::make_unique<ui::Knob>(); });
        auto v = ui::createViewOfClass("test.bundle.led");
        EXPECT_EQ(v->kind(), ui::kControlKindKnob);  // latest registration answers
    }
    auto v = ui::createViewOfClass("test.bundle.led");
    ASSERT_TRUE(v);
    EXPECT_NE(dynamic_cast<TestLed*>(v.get()), nullptr);
    // Resetting the fixture's registration removes the class, so creating it gives null.
    ledClass.reset();
    EXPECT_FALSE(ui::isViewClassRegistered("test.bundle.led"));
    EXPECT_EQ(ui::createViewOfClass("test.bundle.led"), nullptr);

    // A factory that throws gives a null view instead of an escaping exception, and its message is
    // written to the traces.
    auto throwing = ui::registerViewClass(
        "x.y", "x", [](const ui::ViewClassContext&) -> std::unique_ptr<ui::View> {
            throw std::runtime_error("no memory for pictures");
        });
    EXPECT_EQ(ui::createViewOfClass("x.y"), nullptr);
    EXPECT_TRUE(traces.contains("no memory for pictures"));
}

}  // namespace
}  // namespace ui_test
