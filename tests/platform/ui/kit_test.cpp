// The Audio Unit view kit and what the toolkit gained for it: the 'AUid' binding rule, class
// registrations per component, nibs built into an existing view, the image cache, bundle fonts,
// the kit's controls, screenshots with sheets and drawers, and the main-thread check.
#include <cmath>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/kit/au_carbon_view_nib.h"
#include "platform/kit/bundle_fonts.h"
#include "platform/kit/image_cache.h"
#include "platform/kit/kit_controls.h"
#include "platform/ui/render_attached.h"
#include "platform/ui/thread_check.h"
#include "tests/platform/ui/ui_test_support.h"

namespace ui_test {
namespace {

namespace au = platform::au;

// Adds nothing to UiTest; the tests below use its images, traces and data folder.
class Kit : public UiTest {};

// The published parameters are 65000 to 65033.
TEST_F(Kit, AnAUidNumberNamesTheParameterItIsACopyOf) {
    std::vector<au::ParameterId> published;
    for (au::ParameterId p = 0; p < 34; ++p)
        published.push_back(65000 + p);
    struct Row {
        std::int32_t number;
        std::optional<au::ParameterId> parameter;
    };
    // The rows fit subtracting a multiple of 1000, k times with k below 20, to reach a published
    // id. For example, 84033 − 19·1000 = 65033 and 67004 − 2·1000 = 65004, while 85000 would need
    // k = 20.
    const std::vector<Row> rows = {
        {65000, 65000},        {66005, 65005},        {84033, 65033},
        {67004, 65004},        {85000, std::nullopt},  // k = 20: past the copies
        {65034, std::nullopt},                         // no such parameter
        {9999, std::nullopt},                          // the root pane
        {64999, std::nullopt}, {-5, std::nullopt},    {0, std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ui::auidParameter(r.number, published), r.parameter) << r.number;
    // Plain ids bind as themselves.
    const std::vector<au::ParameterId> plain = {0, 1, 2};
    // With plain ids 0 to 2, 2001 − 2·1000 = 1 binds, but no multiple of 1000 taken from 9999
    // lands on 0, 1 or 2.
    EXPECT_EQ(ui::auidParameter(2001, plain), 1u);
    EXPECT_EQ(ui::auidParameter(9999, plain), std::nullopt);
}

// A class that remembers which registration made it.
struct Marked : ui::View {
    static const char* GetControlName() { return "marked"; }
    explicit Marked(const ui::ViewClassContext& ctx) : bundle(ctx.bundleID) {}
    std::string bundle;
};

TEST_F(Kit, EachScopeMakesViewsOfItsOwnRegistrations) {
    // Two bundles with one identifier, each in a scope of its own.
    ui::ViewClassScope a, b;
    // Scope a's registration carries an image cache and b's carries none, so the cache of a
    // created view shows which registration made it.
    auto imagesA = std::make_shared<ui::ImageCache>(dataDir());
    auto regA = ui::registerViewClassForBundle<Marked>("same.bundle", imagesA, &a);
    auto regB = ui::registerViewClassForBundle<Marked>("same.bundle", nullptr, &b);
    {
        // While an Active guard lives, its scope is the one createViewOfClass searches; leaving
        // the block ends that.
        ui::ViewClassScope::Active active(a);
        auto v = ui::createViewOfClass("same.bundle.marked");
        ASSERT_TRUE(v);
        EXPECT_EQ(v->imageCache(), imagesA.get());
    }
    {
        ui::ViewClassScope::Active active(b);
        auto v = ui::createViewOfClass("same.bundle.marked");
        ASSERT_TRUE(v);
        EXPECT_EQ(v->imageCache(), nullptr);  // b's registration, without images
    }
    // Another scope sees neither; a registration outside scopes answers inside any of them.
    ui::ViewClassScope c;
    {
        // Scope c has no registration of its own, yet the test.bundle.led class, registered
        // outside any scope, is still found.
        ui::ViewClassScope::Active active(c);
        EXPECT_FALSE(ui::isViewClassRegistered("same.bundle.marked"));
        EXPECT_TRUE(ui::isViewClassRegistered("test.bundle.led"));
    }
    // With every guard gone, no scope is active, which shows as id 0.
    EXPECT_EQ(ui::ViewClassScope::activeID(), 0u);
    // A scope's registration goes with it.
    regA.reset();
    // After regA is reset, scope a no longer finds the class. This guard stays active until the
    // end of the test.
    ui::ViewClassScope::Active active(a);
    EXPECT_FALSE(ui::isViewClassRegistered("same.bundle.marked"));
}

// buildInto fills an existing pane. The pane takes the nib window's id and its size of 420 by 300
// while keeping its origin at 30, 40. Built views get either the fixture's image cache or the
// pane's.
TEST_F(Kit, ANibWindowIsBuiltIntoAnExistingView) {
    auto nib = ui::Nib::load(ui::ResourceFolder(dataDir()), "every_kind");
    ASSERT_TRUE(nib.ok()) << nib.error();
    ui::Window host(ui::WindowClass::document, 0, ui::Rect::make(0, 0, 800, 600));
    ui::View& pane = host.rootView().emplaceSubview<ui::UserPane>();
    pane.setFrame(ui::Rect::make(30, 40, 10, 10));
    auto content = nib.value().buildInto("window", pane);
    ASSERT_TRUE(content.ok()) << content.error();
    EXPECT_EQ(content.value().size, (ui::Size{420, 300}));
    EXPECT_TRUE(content.value().attributes & ui::kWindowCompositingAttribute);
    EXPECT_EQ(pane.controlID(), (ui::ControlID{"AUid"_4cc, 9999}));
    EXPECT_EQ(pane.frame(), ui::Rect::make(30, 40, 420, 300));
    ASSERT_NE(host.findByID({"cMnu"_4cc, 0}), nullptr);
    EXPECT_EQ(host.findByID({"Tmpo"_4cc, 1})->imageCache(), images.get());
    EXPECT_EQ(host.findByID({"lwbl"_4cc, 0})->imageCache(), pane.imageCache());

    // A window that fails to build adds nothing.
    auto broken = ui::Nib::loadString(
        "<nib><window name='w' width='10' height='10'>"
        "<control kind='knob' id='ok  /1'/><control class='no.such.class'/></window></nib>",
        "broken.nib");
    // The knob is valid, but the unknown class fails the build and the target pane is left with no
    // subviews. A window name absent from the nib fails as well.
    ASSERT_TRUE(broken.ok());
    ui::View& other = host.rootView().emplaceSubview<ui::UserPane>();
    EXPECT_FALSE(broken.value().buildInto("w", other).ok());
    EXPECT_EQ(other.subviewCount(), 0u);
    EXPECT_FALSE(nib.value().buildInto("no such window", other).ok());
}

// The folder may end with a slash, and the type may be part of the name. The same name outside the
// folder, a null cache, and a name reaching outside with .. all give no image.
TEST_F(Kit, TheImageCacheFindsImagesByNameTypeAndFolderAndByPath) {
    ui::ImageCache bundle(dataDir());
    const auto red = ui::TImageCache::GetImage(&bundle, "red", "png", "images");
    ASSERT_TRUE(red);
    EXPECT_TRUE(ui::TImageCache::GetImage(&bundle, "red.png", {}, "images/"));
    EXPECT_FALSE(ui::TImageCache::GetImage(&bundle, "red", "png"));  // not at the top
    EXPECT_FALSE(ui::TImageCache::GetImage(nullptr, "red", "png", "images"));
    EXPECT_FALSE(ui::TImageCache::GetImage(&bundle, "../data/images/red", "png", "images"));

    const auto byPath = ui::TImageCache::GetImage(dataDir() / "images" / "red.png");
    ASSERT_TRUE(byPath);
    // A second lookup by the same path answers the same cached image.
    EXPECT_EQ(ui::TImageCache::GetImage(dataDir() / "images" / "red.png"), byPath);
    const std::size_t cached = ui::TImageCache::CachedURLCount();
    // Clearing traces first ensures the error checked below comes from these lookups. The broken
    // file fails twice yet adds only one cache entry.
    traces.clear();
    EXPECT_FALSE(ui::TImageCache::GetImage(dataDir() / "images" / "broken.png"));
    EXPECT_FALSE(ui::TImageCache::GetImage(dataDir() / "images" / "broken.png"));
    EXPECT_EQ(ui::TImageCache::CachedURLCount(), cached + 1);  // the failure is remembered
    EXPECT_TRUE(traces.contains("ERROR TImageCache::GetImage"));
}

// Without a Fonts folder, activateBundleFonts answers 0. A .ttf file that is not a font is not
// counted and is traced as an error, while the .txt file is skipped without a trace. The folder is
// removed before and after, so each run starts empty.
TEST_F(Kit, ABundlesFontsAreAddedOnceAndBrokenOnesSkipped) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "font_bundle";
    std::filesystem::remove_all(dir);
    EXPECT_EQ(ui::activateBundleFonts(dir), 0);  // no Fonts folder: nothing to do
    std::filesystem::create_directories(dir / ui::kBundleFontsFolder);
    std::ofstream(dir / ui::kBundleFontsFolder / "Broken.ttf") << "not a font";
    std::ofstream(dir / ui::kBundleFontsFolder / "notes.txt") << "not a font file either";
    EXPECT_EQ(ui::activateBundleFonts(dir), 0);
    EXPECT_TRUE(traces.contains("ERROR bundle font Broken.ttf"));
    EXPECT_FALSE(traces.contains("notes.txt"));
    std::filesystem::remove_all(dir);
}

// The rows fit rounding (value − min) / (max − min) · (frames − 1). For example, 50 of 0..99 with
// 11 frames gives 5.05, so frame 5, and 30 with 4 frames gives 0.91, so frame 1. With one frame
// the product is 0.
TEST_F(Kit, AFilmstripShowsTheFrameOfTheValue) {
    ui::TKnobControl knob;
    knob.setRange(0, 99);
    struct Row {
        std::int32_t value;
        int frames;
        int frame;
    };
    for (const Row r : {Row{0, 100, 0}, Row{99, 100, 99}, Row{50, 100, 50}, Row{50, 11, 5},
                        Row{99, 1, 0}, Row{30, 4, 1}}) {
        knob.setValue(r.value);
        EXPECT_EQ(ui::filmstripFrame(knob, r.frames), r.frame) << r.value << "/" << r.frames;
    }
    ui::TKnobControl flat;  // no range: the first frame
    EXPECT_EQ(ui::filmstripFrame(flat, 10), 0);
}

// The knob runs from 0 to 160 and moves one unit per point, with right and up both adding: 20
// right and 10 up give 30. With option held the move is a tenth, so 10 points left take off 1,
// giving 29. The picture button flips between 0 and 1.
TEST_F(Kit, KnobsTurnWithTheDragAndButtonsFlip) {
    ui::Window w(ui::WindowClass::document, 0, ui::Rect::make(0, 0, 200, 200));
    auto& knob = w.rootView().emplaceSubview<ui::TKnobControl>();
    knob.setFrame(ui::Rect::make(10, 10, 48, 48));
    knob.setRange(0, 160);
    auto& button = w.rootView().emplaceSubview<ui::TValuePictButtonControl>();
    button.setFrame(ui::Rect::make(100, 10, 40, 26));
    button.setRange(0, 1);
    w.select();
    ASSERT_TRUE(ui::input::dragView(knob, 20, -10, 3));  // 30 points right and up
    EXPECT_EQ(knob.value(), 30);
    ASSERT_TRUE(ui::input::dragView(knob, -10, 0, 1, ui::optionKey));  // finer: a tenth
    EXPECT_EQ(knob.value(), 29);
    ui::input::clickView(button);
    EXPECT_EQ(button.value(), 1);
    ui::input::clickView(button);
    EXPECT_EQ(button.value(), 0);
    // The kit's view object answers for itself.
    EXPECT_EQ(knob.data<ui::TViewNoCompositingCompatible*>(ui::kKitViewObjectTag), &knob);
    EXPECT_EQ(knob.setData(ui::kKitViewObjectTag, &knob), ui::errDataNotSupported);
}

// wordData accepts only 32-bit integers and reads int32 -1 as all bits set; 16-bit and 64-bit
// integers and bool give nothing. pointerData<int> accepts only an int pointer, not a void pointer
// or a plain int.
TEST_F(Kit, ControlDataOfTheWrongSizeIsRecognised) {
    EXPECT_EQ(ui::wordData(std::uint32_t{7}), 7u);
    EXPECT_EQ(ui::wordData(std::int32_t{-1}), 0xFFFFFFFFu);
    EXPECT_FALSE(ui::wordData(std::uint16_t{7}));
    EXPECT_FALSE(ui::wordData(std::int64_t{7}));
    EXPECT_FALSE(ui::wordData(true));
    int x = 0;
    EXPECT_EQ(ui::pointerData<int>(&x), &x);
    EXPECT_FALSE(ui::pointerData<int>(static_cast<void*>(&x)));
    EXPECT_FALSE(ui::pointerData<int>(x));
}

// The parent is red and 200 by 100, the sheet green and 100 by 40, and the drawer blue and 120 by
// 30, with offsets of 20 and a preferred bottom edge.
TEST_F(Kit, AScreenshotShowsTheWindowWithItsSheetAndDrawer) {
    ui::Window parent(ui::WindowClass::document, 0, ui::Rect::make(0, 0, 200, 100));
    parent.setBackgroundColor({1, 0, 0, 1});
    ui::Window sheet(ui::WindowClass::sheet, 0, ui::Rect::make(0, 0, 100, 40));
    sheet.setBackgroundColor({0, 1, 0, 1});
    ui::Window drawer(ui::WindowClass::drawer, 0, ui::Rect::make(0, 0, 120, 30));
    drawer.setBackgroundColor({0, 0, 1, 1});
    drawer.setDrawerOffsets(20, 20);
    parent.select();
    ASSERT_EQ(drawer.setDrawerParent(&parent), ui::noErr);
    drawer.setDrawerPreferredEdge(ui::WindowEdge::bottom);

    // Only the window while nothing is attached.
    EXPECT_EQ(ui::renderWindowWithAttachments(parent)->height(), 100);
    ASSERT_EQ(sheet.showSheet(parent), ui::noErr);
    ASSERT_EQ(drawer.openDrawer(ui::WindowEdge::defaultEdge, false), ui::noErr);
    // The drawer's 30 points below the window add to its 100, giving 130 in all, while the sheet
    // stays within the window's bounds.
    EXPECT_EQ(ui::attachedArea(parent), ui::Rect::make(0, 0, 200, 130));
    auto image = ui::renderWindowWithAttachments(parent);
    ASSERT_EQ(image->width(), 200);
    ASSERT_EQ(image->height(), 130);
    EXPECT_NEAR(image->pixel(100, 20).green, 1, 0.05);  // the sheet, centred at the top
    EXPECT_NEAR(image->pixel(10, 20).red, 1, 0.05);     // the window beside it
    EXPECT_NEAR(image->pixel(100, 115).blue, 1, 0.05);  // the drawer below, inset by its offsets
    // x = 5 lies inside the drawer's 20-point offset, outside the drawer itself, so the pixel is
    // transparent.
    EXPECT_EQ(image->pixel(5, 115).alpha, 0);
    // A drawer on the left lies at negative coordinates of the window.
    drawer.closeDrawer(false);
    drawer.setDrawerPreferredEdge(ui::WindowEdge::left);
    drawer.openDrawer(ui::WindowEdge::defaultEdge, false);
    // On the left edge the area starts at −120 and is 320 wide. The image starts at the area's
    // left edge, so its x of 10 falls inside the drawer.
    EXPECT_EQ(ui::attachedArea(parent), ui::Rect::make(-120, 0, 320, 100));
    EXPECT_NEAR(ui::renderWindowWithAttachments(parent)->pixel(10, 50).blue, 1, 0.05);
}

// The abort setting is saved, then turned off so that a call from another thread is traced instead
// of aborting, and restored after the thread joins. The same invalidate call on the main thread
// leaves no trace.
TEST_F(Kit, TheToolkitReportsCallsFromAnotherThread) {
    const bool aborts = ui::abortsOnThreadViolation();
    ui::setAbortOnThreadViolation(false);
    ui::View view;
    EXPECT_TRUE(ui::isMainThread());
    std::thread other([&] {
        EXPECT_FALSE(ui::isMainThread());
        view.invalidate();
    });
    other.join();
    ui::setAbortOnThreadViolation(aborts);
    EXPECT_TRUE(traces.contains("ERROR ui View::invalidate called off the main thread"));
    traces.clear();
    view.invalidate();
    EXPECT_FALSE(traces.contains("off the main thread"));
}

}  // namespace
}  // namespace ui_test
