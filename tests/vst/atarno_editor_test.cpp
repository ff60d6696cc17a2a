// ATarno's editor drawn offscreen: the picture against a reference, every control where the
// layout puts it, the routing picture following the routing, and the controls reaching the
// effect (menus and buttons quietly, knobs telling the host).
#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/ui/input.h"
#include "sim/tarno_personality.h"
#include "tests/vst/vst_fixture.h"

namespace vst_test {
namespace {

using AtarnoEditor = VstTest;

std::filesystem::path resource(const char* file) {
    return std::string(QV_VST_DIR_FOR_TESTS) + "/ATarno/Resources/" + file;
}

// With the simulated Tarno's start-up program and names: engine 2 on " Studio Delay", its light
// lit or dark.
TEST_F(AtarnoEditor, DrawnOffscreenAsTheReferencePicture) {
    addUnit(sim::tarnoPersonality());
    vsthost::PluginHost& host = load("ATarno");
    ASSERT_TRUE(ready(host));
    ASSERT_TRUE(host.openEditor());
    settle(1500ms);
    host.idleEditor();
    auto image = renderEditor();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 610);
    EXPECT_EQ(image->height(), 184);
    const std::filesystem::path reference = std::string(QV_VST_TEST_DATA) + "/atarno_editor.png";
    auto expected = ui::Image::loadPng(reference);
    ASSERT_TRUE(expected) << "no reference picture " << reference;
    // The tempo lights blink: their squares are left out.
    const int w = image->width(), h = image->height();
    if (expected->width() != w || expected->height() != h) FAIL() << "the size changed";
    const int difference =
        std::max({maxPixelDifference(*image, 0, 0, *expected, 0, 0, w, 70),
                  maxPixelDifference(*image, 0, 78, *expected, 0, 78, w, h - 78),
                  maxPixelDifference(*image, 0, 70, *expected, 0, 70, 290, 8),
                  maxPixelDifference(*image, 299, 70, *expected, 299, 70, 206, 8),
                  maxPixelDifference(*image, 514, 70, *expected, 514, 70, w - 514, 8)});
    if (difference > 40)
        image->writePng(std::filesystem::path(::testing::TempDir()) / "atarno_editor_actual.png");
    EXPECT_LE(difference, 40) << "the editor no longer looks as it did";
}

// Every control of the fixed layout, by tag: its knob (40 x 40; the balance 37 wide) with its
// value and label displays (60 x 16), or its menu, button, light or picture.
TEST_F(AtarnoEditor, EveryControlWhereTheLayoutPutsIt) {
    vsthost::PluginHost& host = load("ATarno");
    ASSERT_TRUE(host.openEditor());
    using R = ui::Rect;
    auto knob = [](int x, int valueX, int width = 40) {
        return std::vector<R>{R::make(x, 120, width, 40), R::make(valueX, 95, 60, 16),
                              R::make(valueX, 157, 60, 16)};
    };
    const std::map<int, std::vector<R>> layout = {
        {0, {R::make(16, 74, 100, 21)}},
        {1, knob(39, 33)},
        {2, knob(103, 96, 37)},
        {3, {R::make(188, 74, 100, 21)}},
        {4, knob(204, 192)},
        {5, knob(265, 252)},
        {6, knob(326, 312)},
        {7, {R::make(300, 72, 35, 21)}},
        {8, {R::make(348, 72, 35, 21)}},
        {9, {R::make(404, 74, 100, 21)}},
        {10, knob(421, 410)},
        {11, knob(482, 470)},
        {12, knob(543, 530)},
        {13, {R::make(515, 72, 35, 21)}},
        {14, {R::make(563, 72, 35, 21)}},
        {-3, {R::make(198, 3, 212, 31)}},
        {-5, {R::make(293, 72, 4, 4)}},
        {-6, {R::make(508, 72, 4, 4)}},
        {-99, {R::make(120, 74, 46, 19)}},
    };
    auto order = [](const R& a, const R& b) {
        return std::pair(a.left(), a.top()) < std::pair(b.left(), b.top());
    };
    for (auto [tag, expected] : layout) {
        auto rects = shown(tag);
        std::sort(rects.begin(), rects.end(), order);
        std::sort(expected.begin(), expected.end(), order);
        EXPECT_EQ(rects, expected) << "tag " << tag;
    }
    EXPECT_EQ(titleOf(-3), "Not Connected");
    // Routings and types are the Tarno's.
    host.setParameter(0, 2.0f / 3.0f);
    host.setParameter(3, 27.0f / 31.0f);
    host.setParameter(9, 1.0f);
    EXPECT_EQ(titleOf(0), " Dual Stereo ");
    EXPECT_EQ(titleOf(3), " Tremolo/Pan");
    EXPECT_EQ(titleOf(9), " Detune");
}

// The routing picture shows routing / 3 of its four pictures.
TEST_F(AtarnoEditor, TheRoutingPictureFollowsTheRouting) {
    vsthost::PluginHost& host = load("ATarno");
    ASSERT_TRUE(host.openEditor());
    auto strip = ui::Image::loadPng(resource("bmp20012.png"));
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->height(), 4 * 19);
    for (const int routing : {3, 0, 1, 2}) {
        host.setParameter(0, routing / 3.0f);
        host.idleEditor();
        auto image = renderEditor();
        ASSERT_TRUE(image);
        for (int picture = 0; picture < 4; ++picture) {
            // Inside its rounded corners, where the panel does not show through.
            const int difference =
                maxPixelDifference(*image, 123, 77, *strip, 3, picture * 19 + 3, 40, 13);
            if (picture == routing)
                EXPECT_LE(difference, 8) << "routing " << routing;
            else
                EXPECT_GT(difference, 8) << "routing " << routing << " shows picture " << picture;
        }
    }
}

// How often the views of a tag were asked to paint again.
unsigned paintRequests(int tag) {
    unsigned n = 0;
    vst::LoopThread::call([&] {
        for (ui::Window* w : ui::windowList())
            for (ui::View* v : w->findAllByID({vst::kControlSignature, tag}))
                n += v->invalidationCount();
    });
    return n;
}

// A new effect type, from the host or chosen in the editor, makes its processor's knobs and their
// value and label texts paint again at once (they now stand for the new type's parameters); the
// other processor's stay as they are.
TEST_F(AtarnoEditor, ANewTypeRepaintsItsProcessorsKnobsAndTexts) {
    struct Case {
        const char* what;
        int typeTag;
        std::vector<int> own, other;
        bool fromMenu;
    };
    const Case cases[] = {
        {"engine 1 from the host", 3, {4, 5, 6}, {10, 11, 12}, false},
        {"engine 2 from the host", 9, {10, 11, 12}, {4, 5, 6}, false},
        {"engine 1 in its menu", 3, {4, 5, 6}, {10, 11, 12}, true},
    };
    vsthost::PluginHost& host = load("ATarno");
    ASSERT_TRUE(host.openEditor());
    int type = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settle(100ms);
        std::map<int, unsigned> before;
        for (const auto* tags : {&c.own, &c.other})
            for (const int tag : *tags)
                before[tag] = paintRequests(tag);
        type = type == 20 ? 23 : 20;  // " Mod Delay" / " Compressor"
        if (c.fromMenu) {
            vst::LoopThread::call([&] {
                for (ui::Window* w : ui::windowList())
                    if (ui::View* menu = w->findByID({vst::kControlSignature, c.typeTag}))
                        ui::input::choosePopupItem(*menu, type + 1);
            });
        } else {
            host.setParameter(c.typeTag, type / 31.0f);
        }
        for (const int tag : c.own)
            EXPECT_GE(paintRequests(tag), before[tag] + 3) << "tag " << tag;
        for (const int tag : c.other)
            EXPECT_EQ(paintRequests(tag), before[tag]) << "tag " << tag;
    }
}

// A type or routing chosen in a menu reaches the effect as its share of the list, without telling
// the host; a knob turned tells the host; the bypass button tells it too.
TEST_F(AtarnoEditor, ControlsReachTheEffect) {
    vsthost::PluginHost& host = load("ATarno");
    ASSERT_TRUE(host.openEditor());
    host.clearAutomations();
    auto onView = [](int tag, const std::function<void(ui::View&)>& act) {
        vst::LoopThread::call([&] {
            for (ui::Window* w : ui::windowList())
                if (ui::View* v = w->findByID({vst::kControlSignature, tag})) act(*v);
        });
    };
    onView(3, [](ui::View& menu) { ui::input::choosePopupItem(menu, 20); });  // " Pong Delay"
    onView(0, [](ui::View& menu) { ui::input::choosePopupItem(menu, 4); });   // " Mono Split "
    EXPECT_FLOAT_EQ(host.getParameter(3), 19.0f / 31.0f);
    EXPECT_FLOAT_EQ(host.getParameter(0), 1.0f);
    EXPECT_TRUE(host.automations().empty());
    onView(5, [](ui::View& knob) { ui::input::dragView(knob, 0, -100); });
    onView(14, [](ui::View& button) { ui::input::clickView(button); });
    settle(50ms);
    const auto seen = host.automations();
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const vsthost::Automation& a) {
        return a.index == 5 && a.value > 0.4f;
    }));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const vsthost::Automation& a) {
        return a.index == 14 && a.value == 1.0f;
    }));
    EXPECT_EQ(host.getParameter(14), 1.0f);
}

TEST_F(AtarnoEditor, ABypassButtonIsLitExactlyWhileItsEngineIsBypassed) {
    vsthost::PluginHost& host = load("ATarno");
    ASSERT_TRUE(host.openEditor());
    expectLitExactlyWhileBypassed(host, {{8, 348}, {14, 563}});
}

}  // namespace
}  // namespace vst_test
