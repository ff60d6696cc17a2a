// The editor kit on its own: the frame owns its views attached or not, controls mark themselves
// dirty and the frame's idle paints them, the option menu refuses values outside its entries,
// knobs follow the mouse, bitmaps take their transparent colour, and texts handed to a host are
// cut at a character boundary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/trace/trace.h"
#include "platform/ui/input.h"
#include "platform/ui/window.h"
#include "platform/vst/audio_effect.h"
#include "platform/vst/gui/bitmap.h"
#include "platform/vst/gui/controls.h"
#include "platform/vst/gui/frame.h"
#include "platform/vst/gui/option_menu.h"
#include "platform/vst/gui/param_display.h"

namespace {

namespace vst = platform::vst;
namespace ui = platform::ui;

struct Counted : vst::CView {
    explicit Counted(int* gone) : CView({0, 0, 10, 10}), mGone(gone) {}
    ~Counted() override { ++*mGone; }
    int* mGone;
};

struct Listener : vst::CControlListener {
    void valueChanged(vst::CDrawContext*, vst::CControl* control) override {
        values.push_back(control->getValue());
    }
    std::vector<float> values;
};

TEST(Frame, OwnsItsViewsAttachedOrNot) {
    int gone = 0;
    {
        vst::CFrame frame({0, 0, 100, 50}, nullptr, nullptr);
        auto* a = new Counted(&gone);
        auto* b = new Counted(&gone);
        auto* c = new Counted(&gone);
        frame.addView(a);
        frame.addView(b);
        frame.addView(c);
        EXPECT_EQ(frame.getNbViews(), 3u);
        EXPECT_TRUE(frame.removeView(b));  // detached, kept
        EXPECT_FALSE(frame.isChild(b));
        EXPECT_EQ(frame.getNbViews(), 2u);
        EXPECT_EQ(frame.ownedViewCount(), 3u);
        // Attached again, it is drawn last (on top).
        frame.addView(b);
        EXPECT_EQ(frame.getView(2), b);
        EXPECT_TRUE(frame.removeView(c, true));  // detached and destroyed
        EXPECT_EQ(gone, 1);
        frame.removeView(a);
        EXPECT_FALSE(frame.addView(nullptr));
    }
    EXPECT_EQ(gone, 3);  // the detached one too
}

TEST(Frame, DirtyControlsArePaintedAtIdle) {
    vst::CFrame frame({0, 0, 100, 50}, nullptr, nullptr);
    auto* knob = new vst::CKnob({10, 10, 40, 40}, nullptr, 3, nullptr, nullptr);
    frame.addView(knob);
    frame.window().clearNeedsDisplay();
    knob->peer().clearNeedsDisplay();
    knob->setDirty(false);
    knob->setValue(0.5f);
    EXPECT_TRUE(knob->isDirty());
    EXPECT_FALSE(knob->peer().needsDisplay());
    frame.idle();
    EXPECT_TRUE(knob->peer().needsDisplay());
    // The same value again marks nothing.
    knob->setDirty(false);
    knob->setValue(0.5f);
    EXPECT_FALSE(knob->isDirty());
}

TEST(OptionMenu, RefusesValuesOutsideItsEntries) {
    vst::COptionMenu menu({0, 0, 100, 21}, nullptr, 1);
    for (const char* e : {" A", " B", " C"})
        menu.addEntry(e);
    menu.setValue(2);
    EXPECT_EQ(menu.getCurrent(), 2);
    for (const float bad : {3.0f, 31.0f, -1.0f, std::nanf("")}) {
        menu.setValue(bad);
        EXPECT_EQ(menu.getCurrent(), 2) << bad;
    }
    EXPECT_TRUE(menu.checkEntryAlone(1));
    EXPECT_FALSE(menu.checkEntryAlone(3));
    EXPECT_EQ(menu.getChecked(), 1);
    EXPECT_EQ(menu.peer().title(), " C");
    menu.removeAllEntry();
    EXPECT_EQ(menu.getNbEntries(), 0);
    EXPECT_EQ(menu.getChecked(), -1);
}

TEST(Controls, FollowTheMouseAndTellTheirListener) {
    Listener listener;
    vst::CFrame frame({0, 0, 200, 100}, nullptr, nullptr);
    auto* knob = new vst::CKnob({10, 10, 55, 55}, &listener, 3, nullptr, nullptr);
    auto* kick = new vst::CKickButton({100, 10, 135, 31}, &listener, 17, 21, nullptr);
    auto* toggle = new vst::COnOffButton({140, 10, 175, 31}, &listener, 18, nullptr);
    frame.addView(knob);
    frame.addView(kick);
    frame.addView(toggle);
    // Up by half the drag range: half the knob's range.
    ui::input::drag(frame.window(), {32, 32}, {32, 32 - vst::CKnob::kDragRange / 2}, 8);
    EXPECT_NEAR(knob->getValue(), 0.5f, 0.01f);
    ASSERT_FALSE(listener.values.empty());
    listener.values.clear();
    // A kick button holds 1 while pressed, then 0; the on/off button toggles.
    ui::input::click(frame.window(), {110, 20});
    EXPECT_EQ(listener.values, (std::vector<float>{1.0f, 0.0f}));
    listener.values.clear();
    ui::input::click(frame.window(), {150, 20});
    ui::input::click(frame.window(), {150, 20});
    EXPECT_EQ(listener.values, (std::vector<float>{1.0f, 0.0f}));
    // The knob's handle points at 7:30 for the minimum and 4:30 for the maximum.
    const vst::CPoint low = knob->handlePoint(0), high = knob->handlePoint(1);
    EXPECT_LT(low.h, 32);
    EXPECT_GT(low.v, 32);
    EXPECT_GT(high.h, 32);
    EXPECT_GT(high.v, 32);
}

TEST(ParamDisplay, ShowsWhatItsCallbackWrites) {
    vst::CParamDisplay display({0, 0, 54, 16});
    display.setValue(0.25f);
    EXPECT_EQ(display.text(), "0.25");
    display.setStringConvert(
        [](float, char* text, void* data) {
            if (data) std::strcpy(text, static_cast<const char*>(data));
        },
        const_cast<char*>("49 ms"));
    EXPECT_EQ(display.text(), "49 ms");
}

TEST(Bitmap, LoadsByNumberAndKeysOutItsTransparentColour) {
    platform::ScopedTraceCapture traces;
    vst::setCurrentResourceFolder(std::string(QV_VST_DIR_FOR_TESTS) + "/APelko/Resources");
    vst::CBitmap knob(134);
    ASSERT_TRUE(knob.isLoaded());
    EXPECT_EQ(knob.getWidth(), 45);
    vst::CBitmap missing(4711);
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_TRUE(traces.contains("bmp04711.png"));
    // Drawn without alpha, white left out: the corner is not drawn, the middle is opaque.
    knob.setTransparentColor(vst::kWhiteCColor);
    knob.setNoAlpha(true);
    // Only the size was read so far: the picture is decoded when first drawn.
    EXPECT_FALSE(knob.isDecoded());
    auto target = ui::Image::create(45, 45);
    {
        ui::GraphicsContext g(*target);
        vst::CDrawContext context(g);
        knob.draw(context, {0, 0, 45, 45});
    }
    EXPECT_TRUE(knob.isDecoded());
    EXPECT_EQ(target->pixel(0, 0).alpha, 0.0);
    EXPECT_EQ(target->pixel(22, 22).alpha, 1.0);
}

// A picture file that is no PNG picture, or whose size is unusable, gives an empty bitmap.
TEST(Bitmap, AFileThatIsNoPictureGivesAnEmptyBitmap) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qv-bitmaps-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                    'I',  'H', 'D', 'R', 0,    0,    0,    0,    0, 0, 0, 7};
    struct Row {
        int id;
        std::string bytes;
    } rows[] = {
        {1, "not a picture at all, but long enough"},
        {2, std::string(reinterpret_cast<const char*>(header), sizeof header)},  // 0 wide
        {3, std::string(reinterpret_cast<const char*>(header), 12)},             // cut short
    };
    platform::ScopedTraceCapture traces;
    vst::setCurrentResourceFolder(folder);
    for (const Row& r : rows) {
        char name[32];
        std::snprintf(name, sizeof name, "bmp%05d.png", r.id);
        std::ofstream(folder / name, std::ios::binary) << r.bytes;
        vst::CBitmap bitmap(r.id);
        EXPECT_FALSE(bitmap.isLoaded()) << r.id;
        EXPECT_EQ(bitmap.getWidth(), 0) << r.id;
        EXPECT_EQ(bitmap.getHeight(), 0) << r.id;
    }
    std::filesystem::remove_all(folder);
}

TEST(HostText, CutAtACharacterBoundaryAndAlwaysTerminated) {
    char text[8];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(vst::copyHostText(text, "abcdefghij", 8), 7u);
    EXPECT_STREQ(text, "abcdefg");
    // "é" is two bytes: it is not split.
    EXPECT_EQ(vst::copyHostText(text, "abcdef\xC3\xA9", 8), 6u);
    EXPECT_STREQ(text, "abcdef");
    // A byte that starts no character ends the text there.
    EXPECT_EQ(vst::copyHostText(text,
                                "ab\xFF"
                                "cd",
                                8),
              2u);
    EXPECT_EQ(vst::copyHostText(nullptr, "ab", 8), 0u);
    EXPECT_EQ(vst::readHostText("abcdef", 3), "abc");
    EXPECT_EQ(vst::readHostText(nullptr, 3), "");
}

}  // namespace
