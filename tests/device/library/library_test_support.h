// A device library driven by the manual clock against simulated units on the virtual bus.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "device/base/DeviceTargets.h"
#include "device/library/XDeviceLibVanta.h"
#include "device/params/XParamVanta.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "sim/simulated_unit.h"
#include "tests/device/library/library_fakes.h"

namespace library_test {

using namespace std::chrono_literals;
namespace runloop = platform::runloop;
namespace bus = platform::midi::bus;

// Runs everything in flight: MIDI deliveries, the unit's answers, posted input on the loop.
inline void Settle() {
    ASSERT_TRUE(bus::settle()) << "the bus and the loop never settled";
}

class LibraryTest : public ::testing::Test {
protected:
    runloop::ScopedManualClock clock;
    platform::ScopedTraceCapture traces;
    RecordingOwner owner;

    std::unique_ptr<XDeviceLibVanta> NewLibrary() {
        auto lib = std::make_unique<XDeviceLibVanta>(&owner);
        lib->Initialize();
        Settle();  // the timer's first tick is due at once
        return lib;
    }
    // Ticks of the pause a newly chosen unit's endpoints take to settle (1 s).
    static constexpr int kNewConnectionTicks = 20;
    // One tick of the library's 50 ms timer, and everything it caused.
    static void Tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            runloop::advance(50ms);
            Settle();
        }
    }
    static std::vector<std::uint8_t> Procs(const sim::SimulatedUnit& unit) {
        std::vector<std::uint8_t> procs;
        for (const auto& frame : unit.received())
            procs.push_back(frame.proc);
        return procs;
    }
    static int Count(const sim::SimulatedUnit& unit, std::uint8_t proc) {
        return static_cast<int>(unit.received(proc).size());
    }
    // A library that goes hands the unit back (its last frames): they are delivered before the
    // next test, not dropped with the bus as the process ends.
    void TearDown() override { EXPECT_TRUE(bus::settle()); }
};

}  // namespace library_test
