// Drawing and offscreen rendering: a window rendered to PNG matches the committed reference within
// a tolerance; hidden views are not drawn; images load only from inside their resources folder;
// text survives bad UTF-8 and wraps in its box; a screenshot replaces its file in one step.
//
// The reference is regenerated on purpose only: QV_UPDATE_UI_REFERENCE=1 writes it anew.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/kit/image_cache.h"
#include "tests/platform/ui/reference_image.h"
#include "tests/platform/ui/ui_test_support.h"

namespace ui_test {
namespace {

class RenderTest : public UiTest {};

TEST_F(RenderTest, AWindowRendersAsTheReferenceImage) {
    auto w = window("render", "window");
    ASSERT_TRUE(w);
    const auto reference = dataDir() / "render_reference.png";
    const auto out = std::filesystem::path(testing::TempDir()) / "render_window.png";
    std::string error;
    ASSERT_TRUE(ui::renderWindowToPng(*w, out, &error)) << error;
    if (updatingReference(out, reference))
        GTEST_SKIP() << "reference image written to " << reference;
    // Small per-pixel differences (anti-aliasing, font hinting) are allowed; a few pixels may
    // differ more (the little text), no more than 2 % of the image.
    EXPECT_TRUE(matchesReference(out, reference));
}

// A screenshot is saved as every file is: a new file put in place whole. The file it replaces is
// not written into, so another name for the same data (a hard link) keeps what it held, and
// nothing but the picture is left in the folder.
TEST_F(RenderTest, AScreenshotReplacesItsFileInOneStep) {
    namespace fs = std::filesystem;
    auto w = window("render", "window");
    ASSERT_TRUE(w);
    const fs::path dir = fs::path(testing::TempDir()) / "ui_shots";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path other = dir / "other.bin", shot = dir / "shot.png";
    { std::ofstream(other) << "old"; }
    fs::create_hard_link(other, shot);
    std::string error;
    ASSERT_TRUE(ui::renderWindowToPng(*w, shot, &error)) << error;
    EXPECT_TRUE(ui::Image::loadPng(shot)) << "not a picture";
    std::ifstream in(other);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    fs::remove_all(dir);
}

TEST_F(RenderTest, PicturesDrawTheirImageAndHiddenViewsDrawNothing) {
    auto w = window("render", "window");
    ASSERT_TRUE(w);
    auto img = ui::renderWindow(*w);
    EXPECT_FALSE(w->needsDisplay());
    // The checker picture at (4,4) 32x32: yellow top-left quarter, blue next to it.
    const ui::Color yellow = img->pixel(8, 8);
    EXPECT_NEAR(yellow.red, 1, 0.05);
    EXPECT_NEAR(yellow.blue, 0, 0.05);
    EXPECT_NEAR(img->pixel(24, 8).blue, 1, 0.05);
    // The red picture inside the pane at window (8,68); the hidden one at (124,68) shows the pane.
    EXPECT_NEAR(img->pixel(16, 76).red, 1, 0.05);
    const ui::Color underHidden = img->pixel(136, 80);
    EXPECT_NEAR(underHidden.red, 0x60 / 255.0, 0.02);
    EXPECT_NEAR(underHidden.green, 0x6a / 255.0, 0.02);

    // Showing it draws it; moving the pane moves everything in it.
    w->findByID({"pict"_4cc, 2})->show();
    EXPECT_TRUE(w->needsDisplay());
    img = ui::renderWindow(*w);
    EXPECT_NEAR(img->pixel(136, 80).red, 1, 0.05);
    EXPECT_NEAR(img->pixel(136, 80).green, 0, 0.05);
}

TEST_F(RenderTest, ValuePicturesFollowTheValue) {
    auto w = window("every_kind", "window");
    ASSERT_TRUE(w);
    auto* note = dynamic_cast<ui::Picture*>(w->findByID({"Note"_4cc, 0}));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->currentImageName(), "images/lamp1.png");
    const ui::Point at = note->frameInWindow().center();
    EXPECT_NEAR(ui::renderWindow(*w)->pixel(int(at.x), int(at.y)).green, 1, 0.05);
    note->setValue(0);
    EXPECT_NEAR(ui::renderWindow(*w)->pixel(int(at.x), int(at.y)).green, 128 / 255.0, 0.05);
}

TEST_F(RenderTest, ImagesLoadOnlyFromInsideTheirFolder) {
    ui::ImageCache cache(dataDir());
    EXPECT_TRUE(cache.image("images/red.png"));
    EXPECT_TRUE(cache.image("images/red", "png"));
    EXPECT_EQ(cache.image("images/red.png"), cache.image("images/red.png"));  // cached
    for (const char* name : {"../data/images/red.png", "/etc/hostname", "images/../images/red.png",
                             "images//red.png", "images\\red.png", "", "./images/red.png"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(cache.image(name));
    }
    EXPECT_TRUE(traces.contains("resource name refused"));
    EXPECT_FALSE(cache.image("images/missing.png"));
    EXPECT_FALSE(cache.image("images/broken.png"));
    EXPECT_TRUE(traces.contains("not a readable PNG"));

    // A link inside the folder may not lead out of it.
    const auto dir = std::filesystem::path(testing::TempDir()) / "ui_res";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::create_symlink(dataDir() / "images" / "red.png", dir / "escape.png");
    ui::ImageCache linked(dir);
    EXPECT_FALSE(linked.image("escape.png"));
    EXPECT_TRUE(traces.contains("leads outside its folder"));
    std::filesystem::remove_all(dir);
}

// Every image cache (each window, each view of each bundle) and the kit's images by path share
// one decoding of a file: what the first decoded, the others answer; a file replaced on disk is
// decoded anew.
TEST_F(RenderTest, AFileIsDecodedOncePerProcessUntilItChanges) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "ui_decoded";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(ui::Image::create(4, 4)->writePng(dir / "pic.png"));
    ui::ImageCache first(dir);
    const auto decoded = first.image("pic", "png");
    ASSERT_TRUE(decoded);
    ui::ImageCache second(dir);
    EXPECT_EQ(second.image("pic.png"), decoded);
    EXPECT_EQ(ui::TImageCache::GetImage(dir / "pic.png"), decoded);

    ASSERT_TRUE(ui::Image::create(8, 4)->writePng(dir / "pic.png"));
    ui::ImageCache third(dir);
    const auto replaced = third.image("pic.png");
    ASSERT_TRUE(replaced);
    EXPECT_NE(replaced, decoded);
    EXPECT_EQ(replaced->width(), 8);
    std::filesystem::remove_all(dir);
}

TEST_F(RenderTest, TextIsRepairedMeasuredAndWrapped) {
    EXPECT_EQ(ui::sanitizeUtf8("ok \xC3\xA9"), "ok \xC3\xA9");
    EXPECT_EQ(ui::sanitizeUtf8("a\xFF"
                               "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(ui::sanitizeUtf8("\xC3"), "\xEF\xBF\xBD");  // cut short
    EXPECT_EQ(ui::sanitizeUtf8("\xED\xA0\x80"),
              "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
    EXPECT_EQ(ui::sanitizeUtf8(std::string("a\0b", 3)),
              "a\xEF\xBF\xBD"
              "b");

    auto img = ui::Image::create(100, 40);
    ui::GraphicsContext g(*img);
    const ui::Font font = ui::Font::theme(ui::kThemeSmallSystemFont);
    const ui::Size one = g.measureText("Delay", font);
    EXPECT_GT(one.width, 10);
    EXPECT_GT(one.height, 8);
    EXPECT_GT(g.measureText("Delay Delay", font).width, one.width * 1.8);
    EXPECT_EQ(g.wrapText("one two three four", font, g.measureText("three four", font).width + 1),
              (std::vector<std::string>{"one two", "three four"}));
    EXPECT_EQ(g.wrapText("a\nb", font, 500), (std::vector<std::string>{"a", "b"}));

    // Bad text does not break the context: drawing afterwards still works.
    g.setFillColor({1, 1, 1, 1});
    g.drawText("bad \xFF\xFE text", font, ui::Rect::make(0, 0, 100, 20));
    EXPECT_EQ(cairo_status(g.native()), CAIRO_STATUS_SUCCESS);
    g.setFillColor({0, 0, 1, 1});
    g.fillRect(ui::Rect::make(90, 30, 10, 10));
    EXPECT_NEAR(img->pixel(95, 35).blue, 1, 0.01);
    // Save and restore bring the colours back; an extra restore is ignored.
    g.save();
    g.setFillColor({1, 0, 0, 1});
    g.restore();
    EXPECT_EQ(g.fillColor(), (ui::Color{0, 0, 1, 1}));
    g.restore();
    EXPECT_EQ(cairo_status(g.native()), CAIRO_STATUS_SUCCESS);
}

TEST_F(RenderTest, AThrowingClassDoesNotStopTheWindowFromDrawing) {
    struct Faulty : ui::View {
        void draw(ui::GraphicsContext&) override { throw std::runtime_error("no pictures"); }
    };
    struct Odd : ui::View {
        void draw(ui::GraphicsContext&) override { throw 7; }  // not even an exception
    };
    ui::Window w(ui::WindowClass::document, 0, ui::Rect::make(0, 0, 20, 20));
    w.setBackgroundColor({0, 1, 0, 1});
    w.rootView().emplaceSubview<Faulty>().setFrame(ui::Rect::make(0, 0, 10, 10));
    auto& odd = w.rootView().emplaceSubview<Odd>();
    odd.setFrame(ui::Rect::make(10, 0, 10, 10));
    odd.setControlID({"odd "_4cc, 1});
    auto img = ui::renderWindow(w);
    EXPECT_NEAR(img->pixel(15, 15).green, 1, 0.01);
    EXPECT_TRUE(traces.contains("no pictures"));
    EXPECT_TRUE(traces.contains("'odd '/1 failed to draw"));
}

}  // namespace
}  // namespace ui_test
