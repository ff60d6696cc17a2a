// QV-Edit as a test sees it: simulated units on the virtual bus, the manual clock, the build's
// QV-Edit bundle as the main bundle, the main nib loaded as the program loads it, and the 0.1 s
// timer driven tick by tick.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/AppController.h"
#include "platform/app/application.h"
#include "platform/app/main_nib.h"
#include "platform/au/registry.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/clock.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/input.h"
#include "sim/simulated_unit.h"
#include "sim/vanta_personality.h"
#include "tests/host/start_qv_edit.h"

namespace host_test {

namespace app = platform::app;
namespace ui = platform::ui;

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The stand-ins of the tests play the editors; of the build's own plug-ins only
        // PelkoEditor is there (the others would shadow their stand-ins or stand in for an editor
        // a test takes to be missing).
        ::setenv(platform::au::kPluginPathVariable, QV_HOST_TEST_PLUGIN_DIR, 1);
        ::setenv(platform::au::kPluginPathOnlyVariable, "1", 1);
        platform::au::rescanComponents();
        app::Application::shared().reset();
        app::Application::shared().setMainBundle(app::MainBundle::open(QV_APP_BUNDLE_DIR));
        ASSERT_NE(app::Application::shared().mainBundle(), nullptr);
    }

    void TearDown() override {
        ::unsetenv(platform::au::kPluginPathOnlyVariable);
        ::unsetenv(platform::au::kPluginPathVariable);
        app::Application::shared().reset();
        platform::runloop::runPending();
        // A test that quit leaves the loop's quit waiting for a run() that never came; it would
        // end the next test's menus and dialogs at once. The run it waits for takes it.
        if (platform::runloop::quitRequested()) platform::runloop::run();
        platform::midi::bus::settle();
        mUnits.clear();
        mRawEndpoints.clear();
    }

public:
    sim::SimulatedUnit& addPelko() {
        mUnits.push_back(std::make_unique<sim::SimulatedUnit>(sim::pelkoPersonality()));
        return *mUnits.back();
    }
    sim::SimulatedUnit& addVanta(sim::VantaMode mode) {
        mUnits.push_back(std::make_unique<sim::SimulatedUnit>(sim::vantaPersonality(mode)));
        return *mUnits.back();
    }
    sim::SimulatedUnit& addUnit(sim::Personality p) {
        mUnits.push_back(std::make_unique<sim::SimulatedUnit>(std::move(p)));
        return *mUnits.back();
    }
    // A source named like a unit, and nothing else (units that are only counted).
    void addSourceNamed(const std::string& name) {
        platform::midi::EndpointInfo info;
        info.name = name;
        mRawEndpoints.push_back(platform::midi::bus::addSource(info));
    }

    // Loads the main nib as the program does; the controller it makes.
    AppController* start() {
        std::string error;
        mController = host_start::startQvEdit(mControllerClass, &error);
        EXPECT_NE(mController, nullptr) << error;
        return mController;
    }

    // One tick of the host's timer: 0.1 s, and everything it set off on the bus.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++mTick;
            beforeTick(mTick);
            platform::runloop::advance(std::chrono::milliseconds(100));
            if (!platform::midi::bus::settle()) ADD_FAILURE() << "the bus never settled";
        }
    }
    // Ticks until `done` (at most `limit` ticks); the tick it became true at, or -1.
    int tickUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return mTick;
            tick();
        }
        return done() ? mTick : -1;
    }

protected:
    // Clicks a row of the preset table or the banks outline as a person does (a second apart,
    // so two clicks never make a double click).
    void clickTableRow(int row) {
        app::TableView* t = mController->presetTable();
        t->scrollRowToVisible(row);
        clickRowOf(*t, row);
    }
    void clickOutlineRow(int row) { clickRowOf(*mController->outline(), row); }
    void clickRowOf(app::TableView& view, int row) {
        ui::input::click(*mController->mainWindow(),
                         view.convertToWindow(view.rectOfRow(row).center()));
        mClock.clock().advanceTo(mClock.clock().now() + std::chrono::seconds(1));
    }
    // "<stem> 1" .. "<stem> n".
    static std::vector<std::string> numberedNames(const std::string& stem, int n) {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i)
            out.push_back(stem + " " + std::to_string(i));
        return out;
    }

protected:
    // Called with the number of the tick about to run.
    virtual void beforeTick(int) {}

    // The splash's end: the windows show.
    void pastSplash() {
        tickUntil([&] { return mController->poofCount() == -1; });
    }

    platform::runloop::ScopedManualClock mClock;
    platform::ScopedTraceCapture mTrace;
    ui::ScopedAlertResponder mAlerts{[this](const ui::AlertRequest& a) {
        mAlertTexts.push_back(a.error + " " + a.explanation);
        return 1;
    }};
    std::vector<std::string> mAlertTexts;
    std::vector<std::unique_ptr<sim::SimulatedUnit>> mUnits;
    struct RawEndpoint {
        platform::midi::EndpointRef ref;
        RawEndpoint(platform::midi::EndpointRef r) : ref(r) {}  // NOLINT
        ~RawEndpoint() {
            if (ref) platform::midi::bus::removeEndpoint(ref);
        }
        RawEndpoint(RawEndpoint&& o) noexcept : ref(std::exchange(o.ref, 0)) {}
        RawEndpoint& operator=(RawEndpoint&&) = delete;
    };
    std::vector<RawEndpoint> mRawEndpoints;
    app::ObjectClassRegistration mControllerClass;
    AppController* mController = nullptr;
    int mTick = 0;
};

}  // namespace host_test
