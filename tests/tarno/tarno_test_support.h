// TarnoEditor's device library driven by the manual clock against simulated Tarno units on the
// virtual bus.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "device/base/DeviceTargets.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "sim/simulated_unit.h"
#include "sim/tarno_personality.h"
#include "tarno/library/XDeviceLibTarno.h"
#include "tarno/params/XParamTarno.h"
#include "tarno/params/tarno_param_bindings.h"
#include "tests/device/library/library_fakes.h"

namespace tarno_test {

using namespace std::chrono_literals;
namespace runloop = platform::runloop;
namespace bus = platform::midi::bus;
namespace slot = tarno::slot;

using library_test::RecordingOwner;

inline void Settle() {
    ASSERT_TRUE(bus::settle()) << "the bus and the loop never settled";
}

// A request as the unit received it.
struct Request {
    std::uint8_t proc;
    std::vector<std::uint8_t> payload;
    bool operator==(const Request&) const = default;
};

class TarnoTest : public ::testing::Test {
protected:
    runloop::ScopedManualClock clock;
    platform::ScopedTraceCapture traces;
    RecordingOwner owner;
    std::vector<std::unique_ptr<sim::SimulatedUnit>> units;

    sim::SimulatedUnit& AddUnit() {
        units.push_back(std::make_unique<sim::SimulatedUnit>(sim::tarnoPersonality()));
        return *units.back();
    }
    std::unique_ptr<XDeviceLibTarno> NewLibrary() {
        auto lib = std::make_unique<XDeviceLibTarno>(&owner);
        lib->Initialize();
        Settle();
        return lib;
    }
    // One tick of the library's 50 ms timer, and everything it caused.
    static void Tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            runloop::advance(50ms);
            Settle();
        }
    }
    // A library talking to its unit: identified, names and edit buffer in.
    std::unique_ptr<XDeviceLibTarno> Started() {
        auto lib = NewLibrary();
        Tick(6);
        EXPECT_TRUE(lib->GetNamesLoadedFlag());
        return lib;
    }
    static std::vector<Request> Requests(const sim::SimulatedUnit& unit) {
        std::vector<Request> requests;
        for (const auto& f : unit.received())
            requests.push_back({f.proc, f.payload});
        return requests;
    }
    static int Count(const sim::SimulatedUnit& unit, std::uint8_t proc) {
        return static_cast<int>(unit.received(proc).size());
    }
};

}  // namespace tarno_test
