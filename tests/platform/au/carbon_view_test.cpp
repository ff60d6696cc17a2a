// The view base of an Audio Unit's editor: a view made inside the host's window by the typed
// creation call, controls bound to the fake unit's parameters both ways without echo, a failed
// start-up that leaves nothing behind, and hosts that close things in any order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/au/audio_unit.h"
#include "platform/au/carbon_view_base.h"
#include "platform/au/registry.h"
#include "platform/four_char_code.h"
#include "platform/runloop/clock.h"
#include "platform/trace/trace.h"
#include "platform/ui/ui.h"
#include "tests/platform/au/bundle/fake_unit.h"

using platform::operator""_4cc;

namespace au = platform::au;
namespace ui = platform::ui;

namespace {

// How TestView::CreateUI ends: success, an error status, or an exception.
enum class StartUp { ok, fails, throws };

// A view with a knob on the fake unit's "Mix" (2) and a popup on its "Mode" (1).
class TestView : public au::AUCarbonViewBase {
public:
    using AUCarbonViewBase::AUCarbonViewBase;
    // Static so tests can choose the outcome before create(); the fixture resets it to ok before
    // each test.
    static inline StartUp sStartUp = StartUp::ok;

    // The controls are added before the failure checks, so the failure tests show that a pane
    // which already holds controls is removed.
    au::OSStatus CreateUI(float, float) override {
        ui::View* pane = GetCarbonPane();
        knob = &pane->emplaceSubview<ui::Knob>();
        knob->setFrame(ui::Rect::make(10, 10, 48, 48));
        popup = &pane->emplaceSubview<ui::PopupButton>();
        popup->setFrame(ui::Rect::make(70, 10, 100, 22));
        // Binds the knob to Mix (2) and the popup to Mode (1).
        AddControl(*knob, 2);
        AddControl(*popup, 1);
        if (sStartUp == StartUp::fails) return au::errInvalidArgument;
        if (sStartUp == StartUp::throws) throw std::runtime_error("no controls today");
        return au::noErr;
    }
    ui::Knob* knob = nullptr;
    ui::PopupButton* popup = nullptr;
};

// Entry of the view component that SetUp registers in-process.
au::OSStatus TestViewEntry(au::EntryCall* call) {
    return au::dispatchComponentEntry<TestView>(call);
}

// Opens the fake unit and an in-process TestView instance, and builds a host window with a user
// pane as the parent for the plug-in's view.
class CarbonView : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv(au::kPluginPathVariable, QV_TEST_PLUGIN_DIR, 1);
        au::rescanComponents();
        TestView::sStartUp = StartUp::ok;
        au::ComponentInstance raw = nullptr;
        ASSERT_EQ(au::openComponent(fake::kUnit, &raw), au::noErr);
        mUnit.reset(raw);
        // Static because the registry keeps registrations, so it runs once per process and later
        // tests reuse the component.
        static const au::Component viewComponent =
            au::registerComponent({au::kTypeView, "TsCv"_4cc, "QvTs"_4cc, 0, 0},
                                  "QV Test: carbon view", "", TestViewEntry);
        ASSERT_EQ(au::openComponent(viewComponent, &raw), au::noErr);
        mViewInstance.reset(raw);
        // A 400 by 300 window whose root gets a 300 by 200 pane at (20, 30) to hold the plug-in
        // view.
        mWindow = std::make_unique<ui::Window>(ui::WindowClass::document, 0,
                                               ui::Rect::make(0, 0, 400, 300));
        mParent = &mWindow->rootView().emplaceSubview<ui::UserPane>();
        mParent->setFrame(ui::Rect::make(20, 30, 300, 200));
        mWindow->select();
    }
    // The cast holds because this instance was opened through TestViewEntry.
    TestView* view() {
        return static_cast<TestView*>(au::viewComponentObject(mViewInstance.get()));
    }
    // Asks the view to build its pane inside mParent at (5, 6), 200 by 100; status is optional.
    ui::View* create(au::OSStatus* status = nullptr) {
        return au::createCarbonView(mViewInstance.get(), mUnit.get(), *mWindow, mParent,
                                    ui::Rect::make(5, 6, 200, 100), status);
    }
    // Unchecked read: -1 shows a call that failed to write v.
    float parameter(au::ParameterId id) {
        float v = -1;
        au::getParameter(mUnit.get(), id, au::kScopeGlobal, 0, &v);
        return v;
    }

    platform::runloop::ScopedManualClock mClock;
    platform::ScopedTraceCapture mTrace;
    // Members are destroyed in reverse order: the window goes before the view closes, and the unit
    // closes last, so the view must cope with a window already gone.
    au::ScopedInstance mUnit;
    au::ScopedInstance mViewInstance;
    std::unique_ptr<ui::Window> mWindow;
    ui::View* mParent = nullptr;
};

TEST_F(CarbonView, IsMadeInsideTheHostsParentAndAnswered) {
    ui::View* pane = create();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->parent(), mParent);
    EXPECT_EQ(pane->frame(), ui::Rect::make(5, 6, 200, 100));
    EXPECT_EQ(view()->GetCarbonPane(), pane);
    EXPECT_EQ(view()->GetCarbonWindow(), mWindow.get());
    EXPECT_EQ(view()->GetEditAudioUnit(), mUnit.get());
    // One view per instance.
    au::OSStatus status = au::noErr;
    EXPECT_EQ(create(&status), nullptr);
    EXPECT_EQ(status, au::errInvalidArgument);
}

TEST_F(CarbonView, RefusesWhatIsNotAWindowOrAnAudioUnit) {
    au::ViewCreateParams params;
    // Default params name no window, so the call is refused.
    EXPECT_EQ(au::createView(mViewInstance.get(), mUnit.get(), params), au::errInvalidArgument);
    ui::Window other(ui::WindowClass::document, 0, ui::Rect::make(0, 0, 10, 10));
    params.window = mWindow.get();
    params.parentPane = &other.rootView();  // not in this window
    EXPECT_EQ(au::createView(mViewInstance.get(), mUnit.get(), params), au::errInvalidArgument);
    params.parentPane = nullptr;
    // A view instance as the edit unit is refused as not being an audio unit.
    EXPECT_EQ(au::createView(mViewInstance.get(), mViewInstance.get(), params),
              au::errBadComponentInstance);
    // None of the refused calls added anything: mParent is empty and the root holds only mParent.
    EXPECT_EQ(mParent->subviewCount(), 0u);
    EXPECT_EQ(mWindow->rootView().subviewCount(), 1u);
}

// Controls take their range and value from the bound parameters, and user input sets the
// parameters.
TEST_F(CarbonView, ControlsShowTheirParametersAndSetThem) {
    ASSERT_NE(create(), nullptr);
    TestView& v = *view();
    // The knob takes the parameter's range and its value, rounded once.
    EXPECT_EQ(v.knob->minimum(), 0);
    EXPECT_EQ(v.knob->maximum(), 2);
    EXPECT_EQ(v.knob->value(), 1);  // 0.5
    // The popup lists the value strings and shows value + 1.
    ASSERT_TRUE(v.popup->menu());
    EXPECT_EQ(v.popup->menu()->countItems(), 3);
    EXPECT_EQ(v.popup->menu()->itemText(3), "High");
    // Mode 0 shows as item 1.
    EXPECT_EQ(v.popup->value(), 1);

    // Item 3 sets Mode to 3 - 1 = 2.
    ui::input::choosePopupItem(*v.popup, 3);
    EXPECT_EQ(parameter(1), 2.0f);
    // The drag brings the knob to its maximum of 2, and Mix follows as 2.0.
    ui::input::dragView(*v.knob, 64, 0, 2);
    EXPECT_EQ(v.knob->value(), 2);
    EXPECT_EQ(parameter(2), 2.0f);
}

// A host set moves the control but is not echoed back, and a silently stored value shows only
// after Update.
TEST_F(CarbonView, AValueFromTheUnitMovesTheControlAndIsNotSentBack) {
    ASSERT_NE(create(), nullptr);
    TestView& v = *view();
    int notified = 0;
    au::addParameterListener(
        mUnit.get(), [&](au::ComponentInstance, au::ParameterId id, au::Scope, au::Element, float) {
            if (id == 2) ++notified;
        });
    // The host sets 1.4: the knob shows 1, and nothing rounds the unit's 1.4 back to 1.
    ASSERT_EQ(au::setParameter(mUnit.get(), 2, au::kScopeGlobal, 0, 1.4f), au::noErr);
    // 1.4 rounds to 1 on the knob.
    EXPECT_EQ(v.knob->value(), 1);
    EXPECT_EQ(parameter(2), 1.4f);
    // Only the host's own set was notified: the knob's move did not set Mix again.
    EXPECT_EQ(notified, 1);
    // A value stored without telling anyone shows after Update.
    au::audioUnitObject(mUnit.get())->Globals().set(2, 2.0f);
    EXPECT_EQ(v.knob->value(), 1);
    v.Update(true);
    EXPECT_EQ(v.knob->value(), 2);
    // Update moved the knob without setting the parameter.
    EXPECT_EQ(notified, 1);
}

// ControlValueFor rounds a parameter value, adds an offset and reports false, leaving the output
// as it was, when the value is NaN, infinite or beyond int32 range.
TEST_F(CarbonView, ValuesThatAreNoNumberOrDoNotFitAreRefused) {
    std::int32_t out = -7;
    EXPECT_FALSE(au::AUCarbonViewControl::ControlValueFor(std::nanf(""), 0, &out));
    EXPECT_FALSE(
        au::AUCarbonViewControl::ControlValueFor(std::numeric_limits<float>::infinity(), 0, &out));
    EXPECT_FALSE(au::AUCarbonViewControl::ControlValueFor(3e10f, 0, &out));
    EXPECT_EQ(out, -7);
    // 2.5 rounds to 3, plus offset 1 gives 4.
    EXPECT_TRUE(au::AUCarbonViewControl::ControlValueFor(2.5f, 1, &out));
    EXPECT_EQ(out, 4);
    // -0.4 rounds to 0.
    EXPECT_TRUE(au::AUCarbonViewControl::ControlValueFor(-0.4f, 0, &out));
    EXPECT_EQ(out, 0);
}

// Both failure modes return null, remove the pane and its controls from the host's parent; the
// exception is reported as errUnknown and traced.
TEST_F(CarbonView, AFailedStartUpLeavesNothingInTheHostsWindow) {
    TestView::sStartUp = StartUp::fails;
    au::OSStatus status = au::noErr;
    EXPECT_EQ(create(&status), nullptr);
    EXPECT_EQ(status, au::errInvalidArgument);
    EXPECT_EQ(mParent->subviewCount(), 0u);
    // Controls added before CreateUI failed were dropped too.
    EXPECT_TRUE(view()->GetControls().empty());

    TestView::sStartUp = StartUp::throws;
    EXPECT_EQ(create(&status), nullptr);
    EXPECT_EQ(status, au::errUnknown);
    EXPECT_EQ(mParent->subviewCount(), 0u);
    EXPECT_TRUE(mTrace.contains("no controls today"));
}

// Closing the view removes its pane; if the window is destroyed first, the view drops its pointers
// and still closes.
TEST_F(CarbonView, ClosingTheViewTakesItsPaneAndAGoneWindowIsCopedWith) {
    ASSERT_NE(create(), nullptr);
    // Resetting the scoped instance closes the view.
    mViewInstance.reset();
    EXPECT_EQ(mParent->subviewCount(), 0u);

    // The host destroys its window first, then closes the view.
    au::ComponentInstance raw = nullptr;
    // Opened by description, which finds the component registered in SetUp.
    ASSERT_EQ(au::openComponent({au::kTypeView, "TsCv"_4cc, "QvTs"_4cc, 0, 0}, &raw), au::noErr);
    mViewInstance.reset(raw);
    ASSERT_NE(create(), nullptr);
    mWindow.reset();
    // With the window gone, both accessors return null, and Update and the close below still run
    // to their end.
    EXPECT_EQ(view()->GetCarbonPane(), nullptr);
    EXPECT_EQ(view()->GetCarbonWindow(), nullptr);
    view()->Update(true);
    mViewInstance.reset();
}

// After the edit unit closes, the view knows it and stops reading or setting its parameters.
TEST_F(CarbonView, AUnitClosedUnderTheViewIsNoLongerRead) {
    ASSERT_NE(create(), nullptr);
    EXPECT_TRUE(view()->IsEditAudioUnitOpen());
    mUnit.reset();
    // Answers from the unit's handle, which the registry now refuses.
    EXPECT_FALSE(view()->IsEditAudioUnitOpen());
    view()->Update(true);
    ui::input::dragView(*view()->knob, 64, 0, 1);  // nothing to set: the call is refused
    mViewInstance.reset();
    // The pane is removed on close even with the unit gone.
    EXPECT_EQ(mParent->subviewCount(), 0u);
}

// A closed handle stays refused even after later opens.
TEST(Registry, AStaleHandleCannotCloseAgain) {
    ::setenv(au::kPluginPathVariable, QV_TEST_PLUGIN_DIR, 1);
    au::rescanComponents();
    au::ComponentInstance first = nullptr;
    ASSERT_EQ(au::openComponent(fake::kUnit, &first), au::noErr);
    ASSERT_EQ(au::closeComponent(first), au::noErr);
    EXPECT_EQ(au::closeComponent(first), au::errBadComponentInstance);
    // A new instance never gets the closed one's handle, so the stale one stays refused.
    au::ComponentInstance second = nullptr;
    ASSERT_EQ(au::openComponent(fake::kUnit, &second), au::noErr);
    // Handles are not reused, so the stale first handle never comes to name the new instance.
    EXPECT_NE(second, first);
    EXPECT_EQ(au::closeComponent(first), au::errBadComponentInstance);
    EXPECT_NE(au::audioUnitObject(second), nullptr);
    EXPECT_EQ(au::audioUnitObject(first), nullptr);
    EXPECT_EQ(au::closeComponent(second), au::noErr);
}

}  // namespace
