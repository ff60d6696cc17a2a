// APelko's editor drawn offscreen: the picture against a reference, and the layouts the routing
// and the engine types choose (which controls are shown, and where).
#include <algorithm>
#include <filesystem>

#include "platform/ui/graphics.h"
#include "platform/ui/input.h"
#include "platform/ui/render.h"
#include "tests/vst/vst_fixture.h"

namespace vst_test {
namespace {

using ApelkoEditor = VstTest;

// Both engines, with the simulated unit's start-up program and names.
TEST_F(ApelkoEditor, DrawnOffscreenAsTheReferencePicture) {
    addUnit();
    vsthost::PluginHost& host = load();
    ASSERT_TRUE(ready(host));
    ASSERT_TRUE(host.openEditor());
    settle(1500ms);
    host.idleEditor();
    auto image = renderEditor();
    ASSERT_TRUE(image);
    const std::filesystem::path reference = std::string(QV_VST_TEST_DATA) + "/apelko_editor.png";
    auto expected = ui::Image::loadPng(reference);
    ASSERT_TRUE(expected) << "no reference picture " << reference;
    const int difference = maxPixelDifference(*image, *expected);
    if (difference > 40)
        image->writePng(std::filesystem::path(::testing::TempDir()) / "apelko_editor_actual.png");
    EXPECT_LE(difference, 40) << "the editor no longer looks as it did";
}

struct LayoutCase {
    const char* what;
    int routing;  // position 0..4
    int type1;
    int type2;
    std::vector<int> shownTags;
    std::vector<int> hiddenTags;
    int knob5X;  // where the first engine-1 knob is, 0 when hidden
};

class ApelkoLayout : public VstTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ApelkoLayout, FollowsTheRoutingAndTheTypes) {
    const LayoutCase& c = GetParam();
    vsthost::PluginHost& host = load();  // no unit: the host's values alone
    ASSERT_TRUE(host.openEditor());
    host.setParameter(1, c.type1 / 31.0f);
    host.setParameter(2, c.type2 / 31.0f);
    host.setParameter(0, c.routing / 4.0f);
    host.idleEditor();
    for (const int tag : c.shownTags)
        EXPECT_FALSE(shown(tag).empty()) << c.what << ": tag " << tag;
    for (const int tag : c.hiddenTags)
        EXPECT_TRUE(shown(tag).empty()) << c.what << ": tag " << tag;
    const auto knob = shown(5);
    if (c.knob5X == 0) {
        EXPECT_TRUE(knob.empty()) << c.what;
    } else {
        ASSERT_FALSE(knob.empty()) << c.what;
        // The knob and its two displays.
        EXPECT_EQ(knob.size(), 3u) << c.what;
        EXPECT_TRUE(std::any_of(knob.begin(), knob.end(), [&](const ui::Rect& r) {
            return r.left() == c.knob5X;
        })) << c.what;
    }
    const char* routings[] = {" Dual Mono", " Cascade ", " Parallel ", " Mono Split ", " Stereo "};
    EXPECT_EQ(titleOf(0), routings[c.routing]) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Routings, ApelkoLayout,
    ::testing::Values(
        LayoutCase{"stereo, Gated Reverb: one row of three",
                   4,
                   11,
                   0,
                   {5, 6, 7, 3},
                   {4, 8, 9, 19, 20, 21, 22, 2, 32, 31, -6},
                   192},
        LayoutCase{"stereo, 2-Tap Delay: ten controls",
                   4,
                   17,
                   0,
                   {5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
                   {15, 16, 19, 4},
                   192},
        LayoutCase{"stereo, De Esser: one row of three", 4, 29, 0, {5, 6, 7}, {8, 9, 19}, 192},
        LayoutCase{"stereo, a type past the stereo list: the menu keeps Small Hall",
                   4,
                   31,
                   0,
                   {5, 6, 7, 8, 9, 16},
                   {19, 4},
                   192},
        LayoutCase{"cascade, Tape Delay and Large Plate",
                   1,
                   18,
                   3,
                   {5, 6, 7, 8, 19, 20, 21, 4},
                   {9, 22},
                   134},
        LayoutCase{"dual mono, Large Hall and Pong Delay",
                   0,
                   1,
                   19,
                   {5, 6, 7, 19, 20, 21, 22},
                   {8, 9, 16},
                   134}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ApelkoEditor, ARoutingChangeRelaysOutAtOnce) {
    vsthost::PluginHost& host = load();
    ASSERT_TRUE(host.openEditor());
    host.setParameter(1, 11 / 31.0f);
    EXPECT_FALSE(shown(19).empty());
    host.setParameter(0, 1.0f);  // stereo
    EXPECT_TRUE(shown(19).empty());
    host.setParameter(0, 0.5f);  // parallel
    EXPECT_FALSE(shown(19).empty());
}

TEST_F(ApelkoEditor, ReopenedItShowsTheCurrentValues) {
    vsthost::PluginHost& host = load();
    ASSERT_TRUE(host.openEditor());
    host.closeEditor();
    EXPECT_TRUE(shown(3).empty());
    host.setParameter(2, 19 / 31.0f);
    ASSERT_TRUE(host.openEditor());
    EXPECT_EQ(titleOf(2), " Pong Delay");
    EXPECT_FALSE(shown(22).empty());  // a delay shows its fourth control
}

// A host closing the editor while one of its menus is open (the menu runs a nested loop that
// serves the host's calls): the menu's choice is dropped, nothing is used after it went.
TEST_F(ApelkoEditor, ClosedWhileAMenuIsOpen) {
    vsthost::PluginHost& host = load();
    ASSERT_TRUE(host.openEditor());
    bool asked = false;
    ui::ScopedPopupMenuResponder closing([&](const ui::Menu&, ui::MenuItemIndex) {
        asked = true;
        host.closeEditor();  // from inside the menu, as a host's call served by its loop
        return 5;            // " Stereo "
    });
    vst::LoopThread::call([] {
        for (ui::Window* w : ui::windowList())
            if (ui::View* menu = w->findByID({vst::kControlSignature, 0}))
                ui::input::clickView(*menu);
    });
    EXPECT_TRUE(asked);
    settle(50ms);
    EXPECT_EQ(host.getParameter(0), 0.0f);
    EXPECT_TRUE(shown(0).empty());
    // It opens again as usual.
    ASSERT_TRUE(host.openEditor());
    EXPECT_FALSE(shown(0).empty());
}

TEST_F(ApelkoEditor, ABypassButtonIsLitExactlyWhileItsEngineIsBypassed) {
    vsthost::PluginHost& host = load("APelko");
    ASSERT_TRUE(host.openEditor());
    expectLitExactlyWhileBypassed(host, {{18, 300}, {32, 519}});
}

}  // namespace
}  // namespace vst_test
