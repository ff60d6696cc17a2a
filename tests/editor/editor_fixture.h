// Opens PelkoEditor through the registry, as any host does, against simulated Pelko units on the
// virtual MIDI bus, with a manual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "boundary/EditorAUProperties.h"
#include "device/library/XDeviceLibBase.h"
#include "platform/au/audio_unit.h"
#include "platform/au/registry.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/clock.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "sim/personality.h"
#include "sim/simulated_unit.h"
#include "tests/support/open_editor.h"

namespace editor_test {

namespace au = platform::au;
using platform::operator""_4cc;

inline constexpr au::ComponentDescription kPelkoEditor{"aufx"_4cc, "PkoD"_4cc, "Nrvn"_4cc, 0, 0};

class EditorFixture : public ::testing::Test {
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
        mUnits.push_back(std::make_unique<sim::SimulatedUnit>(mUnitPersonality()));
        return *mUnits.back();
    }

    au::ComponentInstance open() {
        mInstances.push_back(test_editors::openEditorNamed(mEditorName));
        return mInstances.back().get();
    }

    static std::int32_t word(au::ComponentInstance unit, au::PropertyId id) {
        return au::getPropertyValue<std::int32_t>(unit, id).value_or(-999);
    }

    static bool connected(au::ComponentInstance unit) {
        const std::int32_t state = word(unit, kQovProperty_MIDIConnState);
        return state == kMIDIConnState_Connected || state == kMIDIConnState_GUIMode;
    }

    // Runs everything in flight: MIDI deliveries, the units' answers and the work they post to
    // the loop (no wall-clock guess at how long the MIDI thread needs).
    static void drain() {
        if (!platform::midi::bus::settle())
            ADD_FAILURE() << "the MIDI bus and the loop never settled";
    }

    // Runs the loop, in 10 ms steps of the manual clock, until `done` or `steps` run out.
    template <class F>
    bool runUntil(F&& done, int steps = 3000) {
        for (int i = 0; i < steps; ++i) {
            if (done()) return true;
            platform::runloop::advance(std::chrono::milliseconds(10));
            drain();
        }
        return done();
    }

    // Connected, the preset names are in and the unit's current program has arrived (the first
    // values from the unit raise the changed flag; nothing raises it before them).
    bool ready(au::ComponentInstance unit) {
        bool valuesSeen = false;
        return runUntil([&] {
            if (word(unit, kQovProperty_ParamsChangedFlag) == 1) valuesSeen = true;
            return valuesSeen && connected(unit) && word(unit, kQovProperty_NamesLoadedFlag) == 1;
        });
    }

    // Lets the loop settle (answers to the last requests) without waiting for a condition.
    void settle(int steps = 50) {
        for (int i = 0; i < steps; ++i) {
            platform::runloop::advance(std::chrono::milliseconds(10));
            drain();
        }
    }

    // The editor `open` opens and the unit `addUnit` adds: PelkoEditor and a Pelko unit unless a
    // fixture for another build says otherwise.
    const char* mEditorName = "NORVANE: Pelko";
    sim::Personality (*mUnitPersonality)() = &sim::pelkoPersonality;

    platform::runloop::ScopedManualClock mClock;
    platform::ScopedTraceCapture mTrace;
    std::vector<std::unique_ptr<sim::SimulatedUnit>> mUnits;
    std::vector<au::ScopedInstance> mInstances;
};

}  // namespace editor_test
