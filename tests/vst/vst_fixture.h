// Loads the real VST bundles with dlopen, as a Linux host does (tools/vsthost), against simulated
// units created in this process (the plug-in's MIDI reaches them through the process-wide MIDI
// system), with the manual clock: time moves on the plug-ins' loop thread when a test advances it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/au/registry.h"
#include "platform/runloop/clock.h"
#include "platform/trace/trace.h"
#include "platform/ui/graphics.h"
#include "platform/ui/render.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include "platform/vst/aeffect.h"
#include "platform/vst/gui/view.h"
#include "platform/vst/loop_thread.h"
#include "sim/simulated_unit.h"
#include "tests/support/image_difference.h"
#include "tools/vsthost/loop_control.h"
#include "tools/vsthost/plugin_host.h"

namespace vst_test {

namespace vst = platform::vst;
namespace ui = platform::ui;
using namespace std::chrono_literals;

// Where the simulated Pelko keeps what the tests look at (position 1: the program's routing;
// 2 and 3: the engines).
inline constexpr sim::ParamKey kUnitRouting{kParamID_Routing, kPosition_Global};
inline constexpr sim::ParamKey kUnitEng1Type{kParamID_EffectType, kPosition_Proc1};
inline constexpr sim::ParamKey kUnitEng2Type{kParamID_EffectType, kPosition_Proc2};
inline constexpr sim::ParamKey kUnitEng1Mix{kParamID_EffectMix, kPosition_Proc1};

inline std::string vstLibrary(const std::string& name) {
    return std::string(QV_VST_DIR_FOR_TESTS) + "/" + name + "/" + name + ".so";
}

// The editor's window drawn offscreen, as the host would see it.
inline std::shared_ptr<ui::Image> renderEditor() {
    std::shared_ptr<ui::Image> image;
    vst::LoopThread::call([&] {
        for (ui::Window* w : ui::windowList())
            if (w->isVisible()) image = ui::renderWindow(*w);
    });
    return image;
}

// How many pixels of the area (x, y, w, h) glow red: a lit bypass light.
inline int redPixels(const ui::Image& image, int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h && j < image.height(); ++j)
        for (int i = x; i < x + w && i < image.width(); ++i) {
            const ui::Color c = image.pixel(i, j);
            if (c.red > 0.8 && c.green < 0.45 && c.blue < 0.4) ++n;
        }
    return n;
}

// A bypass button of an editor: its parameter and where its light stands on the window.
struct BypassButton {
    int tag;
    int x;
    int y = 72;
};

// A lit bypass button means the engine is bypassed, as on every editor: the parameter is 0 while
// the engine is left out and 1 while it runs; the host's values are not touched.
inline void expectLitExactlyWhileBypassed(vsthost::PluginHost& host,
                                          std::initializer_list<BypassButton> buttons) {
    for (const BypassButton b : buttons) {
        for (const float value : {0.0f, 1.0f}) {
            SCOPED_TRACE("tag " + std::to_string(b.tag) + " = " + std::to_string(value));
            host.setParameter(b.tag, value);
            host.idleEditor();
            auto image = renderEditor();
            ASSERT_TRUE(image);
            const bool lit = redPixels(*image, b.x, b.y, 35, 21) > 3;
            EXPECT_EQ(lit, value == 0.0f);
            EXPECT_EQ(host.getParameter(b.tag), value);
        }
    }
}

using test_images::maxPixelDifference;

class VstTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv(platform::au::kPluginPathVariable, QV_PLUGIN_DIR_FOR_TESTS, 1);
        platform::au::rescanComponents();
    }
    void TearDown() override {
        mHosts.clear();
        mUnits.clear();
    }

    sim::SimulatedUnit& addUnit(sim::Personality personality = sim::pelkoPersonality()) {
        mUnits.push_back(std::make_unique<sim::SimulatedUnit>(std::move(personality)));
        return *mUnits.back();
    }

    vsthost::PluginHost& load(const std::string& name = "APelko") {
        std::string error;
        auto host = vsthost::PluginHost::load(vstLibrary(name), &error);
        EXPECT_TRUE(host) << error;
        if (!host) throw std::runtime_error(error);
        host->start();
        mHosts.push_back(std::move(host));
        return *mHosts.back();
    }

    static bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
        return vsthost::runUntil(done, limit);
    }
    static void settle(std::chrono::milliseconds d = 500ms) {
        vsthost::runUntil([] { return false; }, d);
    }
    // The unit's values reached the plug-in (the full update announces them to the host).
    static bool ready(const vsthost::PluginHost& host) {
        return runUntil([&] { return !host.automations().empty(); });
    }

    // The plug-ins' loop thread; a host never hears from it directly (it may hold a lock there).
    static std::thread::id loopThread() {
        std::thread::id id;
        vst::LoopThread::call([&] { id = std::this_thread::get_id(); });
        return id;
    }

    static std::size_t count(const sim::SimulatedUnit& unit, std::uint8_t proc) {
        return unit.received(proc).size();
    }

    // Two plug-ins on two units: parameter `index` set on each reaches its own unit only.
    static void expectEachDrivesItsOwnUnit(vsthost::PluginHost& a, vsthost::PluginHost& b,
                                           sim::SimulatedUnit& first, sim::SimulatedUnit& second,
                                           int index) {
        first.clearReceived();
        second.clearReceived();
        b.setParameter(index, 0.3f);
        ASSERT_TRUE(runUntil([&] { return count(second, sim::proc::kParamValue) == 1; }, 2s));
        EXPECT_EQ(count(first, sim::proc::kParamValue), 0u);
        a.setParameter(index, a.getParameter(index) > 0.5f ? 0.1f : 0.9f);
        ASSERT_TRUE(runUntil([&] { return count(first, sim::proc::kParamValue) == 1; }, 2s));
        EXPECT_EQ(count(second, sim::proc::kParamValue), 1u);
    }

    // What the editor window shows for a control tag: the rectangles of its attached views.
    static std::vector<ui::Rect> shown(int tag) {
        std::vector<ui::Rect> rects;
        vst::LoopThread::call([&] {
            for (ui::Window* w : ui::windowList())
                for (ui::View* v : w->findAllByID({vst::kControlSignature, tag}))
                    if (v->isVisibleInWindow()) rects.push_back(v->frame());
        });
        return rects;
    }
    // The title (shown entry) or value of a control's toolkit view, read on the loop thread.
    static std::string titleOf(int tag) {
        std::string title;
        vst::LoopThread::call([&] {
            for (ui::Window* w : ui::windowList())
                if (ui::View* v = w->findByID({vst::kControlSignature, tag})) title = v->title();
        });
        return title;
    }
    static int valueOf(int tag) {
        int value = -1;
        vst::LoopThread::call([&] {
            for (ui::Window* w : ui::windowList())
                if (ui::View* v = w->findByID({vst::kControlSignature, tag})) value = v->value();
        });
        return value;
    }

    platform::runloop::ScopedManualClock mClock;
    platform::ScopedTraceCapture mTraces;
    std::vector<std::unique_ptr<sim::SimulatedUnit>> mUnits;
    std::vector<std::unique_ptr<vsthost::PluginHost>> mHosts;
};

}  // namespace vst_test
