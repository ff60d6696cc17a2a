// Shared helpers of the user-interface tests: the test resources folder, a manual clock with
// silenced traces, and a nib loaded from the data folder with its test class registered.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "platform/ui/ui.h"

namespace ui_test {

namespace ui = platform::ui;
using ui::operator""_4cc;

inline std::filesystem::path dataDir() {
    return QV_UI_TEST_DATA_DIR;
}

// The registered class of the test nib: a lamp whose 'Sled' state picks an image.
class TestLed : public ui::View {
public:
    static const char* GetControlName() { return "led"; }
    explicit TestLed(const ui::ViewClassContext& ctx)
        : View({"obel"_4cc, "bttn"_4cc}), bundle(ctx.bundleID) {}
    ui::ControlKind kind() const override { return {"obel"_4cc, "bttn"_4cc}; }
    ui::ControlPartCode hitTest(ui::Point p) const override {
        return bounds().contains(p) ? ui::kControlButtonPart : ui::kControlNoPart;
    }
    void draw(ui::GraphicsContext& g) override {
        if (auto* cache = imageCache())
            if (auto img = cache->image(title() + std::to_string(state) + ".png"))
                g.drawImage(*img, bounds());
    }
    std::uint32_t state = 0;
    std::string bundle;

protected:
    ui::Status setControlData(ui::ControlDataTag tag, const ui::ControlData& d) override {
        if (tag == "Sled"_4cc) {
            auto v = d.asUInt32();
            if (!v) return ui::errDataSizeMismatch;
            state = *v;
            invalidate();
            return ui::noErr;
        }
        return View::setControlData(tag, d);
    }
    ui::Status getControlData(ui::ControlDataTag tag, ui::ControlData& out) const override {
        if (tag == "Sled"_4cc) {
            out = state;
            return ui::noErr;
        }
        return View::getControlData(tag, out);
    }
};

class UiTest : public ::testing::Test {
protected:
    UiTest()
        : images(std::make_shared<ui::ImageCache>(dataDir() / "images")),
          ledClass(ui::registerViewClassForBundle<TestLed>("test.bundle", images)) {}

    // A window of the test nib, shown.
    std::unique_ptr<ui::Window> window(const std::string& nibName, const std::string& name) {
        auto nib = ui::Nib::load(ui::ResourceFolder(dataDir()), nibName);
        EXPECT_TRUE(nib.ok()) << nib.error();
        if (!nib.ok()) return nullptr;
        auto w = nib.value().createWindow(name);
        EXPECT_TRUE(w.ok()) << w.error();
        if (!w.ok()) return nullptr;
        auto win = w.take();
        win->select();
        return win;
    }

    platform::runloop::ScopedManualClock clock;
    platform::ScopedTraceCapture traces;
    ui::ImageCacheRef images;
    ui::ViewClassRegistration ledClass;
};

}  // namespace ui_test
