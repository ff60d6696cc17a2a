// The Vanta unit's device library in each of its modes, driven by the manual clock against the
// simulated Vanta unit on the virtual bus. The editors are a table: Dual Stereo engine A and B,
// Stereo and Surround.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "device/base/DeviceTargets.h"
#include "device/library/XDeviceLibVantaMode.h"
#include "device/params/XParamVanta.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "sim/simulated_unit.h"
#include "sim/vanta_personality.h"
#include "tests/device/library/library_fakes.h"

namespace vanta_test {

using namespace std::chrono_literals;
namespace runloop = platform::runloop;
namespace bus = platform::midi::bus;

// One of the four editors: the unit's mode, the device it talks to, its name for messages.
struct Editor {
    const char* name;
    VantaMode mode;
    unsigned char device;
    sim::VantaMode unitMode;
};
inline constexpr Editor kDualStereoA{"VantaDualStereoA", VantaMode::dualStereo, kDeviceID_EngineA,
                                     sim::VantaMode::dualStereo};
inline constexpr Editor kDualStereoB{"VantaDualStereoB", VantaMode::dualStereo, kDeviceID_EngineB,
                                     sim::VantaMode::dualStereo};
inline constexpr Editor kStereo{"VantaStereo", VantaMode::stereo, kDeviceID_EngineA,
                                sim::VantaMode::stereo};
inline constexpr Editor kSurround{"VantaSurround", VantaMode::surround, kDeviceID_EngineA,
                                  sim::VantaMode::surround};
inline constexpr Editor kEditors[] = {kDualStereoA, kDualStereoB, kStereo, kSurround};

inline std::string EditorName(const ::testing::TestParamInfo<Editor>& info) {
    return info.param.name;
}

using library_test::RecordingOwner;

inline void Settle() {
    ASSERT_TRUE(bus::settle()) << "the bus and the loop never settled";
}

// A frame as the unit received it: its header IDs, proc and payload.
struct Frame {
    int device;
    int family;
    int product;
    int proc;
    std::vector<std::uint8_t> payload;
    bool operator==(const Frame&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Frame& f) {
    char head[64];
    std::snprintf(head, sizeof head, "%02X %02X %02X proc %02X [", f.device, f.family, f.product,
                  f.proc);
    os << head;
    for (std::uint8_t b : f.payload) {
        char byte[4];
        std::snprintf(byte, sizeof byte, " %02X", b);
        os << byte;
    }
    return os << " ]";
}

inline std::vector<Frame> Frames(const sim::SimulatedUnit& unit) {
    std::vector<Frame> frames;
    for (const sim::ReceivedFrame& f : unit.received())
        frames.push_back({f.device, f.family, f.product, f.proc, f.payload});
    return frames;
}

class VantaFixture {
protected:
    runloop::ScopedManualClock clock;
    platform::ScopedTraceCapture traces;
    std::vector<std::unique_ptr<sim::SimulatedUnit>> units;

    sim::SimulatedUnit& AddUnit(sim::VantaMode mode) {
        units.push_back(std::make_unique<sim::SimulatedUnit>(sim::vantaPersonality(mode)));
        return *units.back();
    }

    static std::unique_ptr<XDeviceLibVantaMode> NewLibrary(const Editor& editor,
                                                           device::LibraryOwner* owner) {
        auto lib = std::make_unique<XDeviceLibVantaMode>(
            owner, XDeviceLibVantaMode::Settings(editor.mode, editor.device), editor.mode);
        lib->Initialize();
        Settle();  // the timer's first tick is due at once
        return lib;
    }
    // One tick of the Vanta library's 100 ms timer, and everything it caused.
    static void Tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            runloop::advance(100ms);
            Settle();
        }
    }
    // Connected, the start-up exchange done and the edit buffer in.
    static void Start(XDeviceLibVantaMode& lib) {
        Tick(6);
        (void)lib;
    }
};

class VantaLibraryTest : public VantaFixture, public ::testing::Test {};
class VantaEditorsTest : public VantaFixture, public ::testing::TestWithParam<Editor> {};

}  // namespace vanta_test
