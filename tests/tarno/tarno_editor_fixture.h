// Opens TarnoEditor through the registry, as any host does, against simulated Tarno units on the
// virtual MIDI bus, with a manual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "device/library/XDeviceLibBase.h"
#include "editor/EditorAUProperties.h"
#include "platform/au/audio_unit.h"
#include "platform/au/registry.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/clock.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "sim/simulated_unit.h"
#include "sim/tarno_personality.h"

namespace tarno_editor_test {

namespace au = platform::au;
using namespace std::chrono_literals;

class TarnoEditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv(au::kPluginPathVariable, QV_PLUGIN_DIR_FOR_TESTS, 1);
        au::rescanComponents();
    }
    void TearDown() override {
        mInstances.clear();
        platform::runloop::runPending();
        mUnits.clear();
    }

    sim::SimulatedUnit& addUnit() {
        mUnits.push_back(std::make_unique<sim::SimulatedUnit>(sim::tarnoPersonality()));
        return *mUnits.back();
    }

    au::ComponentInstance open() {
        au::ComponentInstance raw = nullptr;
        const au::Component c = au::findComponentByName("NORVANE: Tarno");
        EXPECT_TRUE(c);
        EXPECT_EQ(au::openComponent(c, &raw), au::noErr);
        EXPECT_EQ(au::initialize(raw), au::noErr);
        mInstances.emplace_back(raw);
        return raw;
    }
    void close(au::ComponentInstance unit) {
        std::erase_if(mInstances, [&](const au::ScopedInstance& i) { return i.get() == unit; });
    }

    static std::int32_t word(au::ComponentInstance unit, au::PropertyId id) {
        return au::getPropertyValue<std::int32_t>(unit, id).value_or(-999);
    }
    static float param(au::ComponentInstance unit, au::ParameterId id) {
        float v = -999;
        au::getParameter(unit, id, au::kScopeGlobal, 0, &v);
        return v;
    }
    static void drain() {
        if (!platform::midi::bus::settle()) ADD_FAILURE() << "the bus and the loop never settled";
    }
    template <class F>
    bool runUntil(F&& done, int steps = 3000) {
        for (int i = 0; i < steps; ++i) {
            if (done()) return true;
            platform::runloop::advance(10ms);
            drain();
        }
        return done();
    }
    // Connected, the names are in and the unit's program has arrived.
    bool ready(au::ComponentInstance unit) {
        bool valuesSeen = false;
        return runUntil([&] {
            if (word(unit, kQovProperty_ParamsChangedFlag) == 1) valuesSeen = true;
            const std::int32_t state = word(unit, kQovProperty_MIDIConnState);
            const bool connected =
                state == kMIDIConnState_Connected || state == kMIDIConnState_GUIMode;
            return valuesSeen && connected && word(unit, kQovProperty_NamesLoadedFlag) == 1;
        });
    }
    void settle(int steps = 50) {
        for (int i = 0; i < steps; ++i) {
            platform::runloop::advance(10ms);
            drain();
        }
    }

    platform::runloop::ScopedManualClock mClock;
    platform::ScopedTraceCapture mTrace;
    std::vector<std::unique_ptr<sim::SimulatedUnit>> mUnits;
    std::vector<au::ScopedInstance> mInstances;
};

}  // namespace tarno_editor_test
