/*
 * Checks a toolbar whose items come from a delegate. Each test attaches the toolbar to a 400×100
 * window that contains a content pane at (10,10). Attaching makes the window taller by
 * ToolbarView::kHeight and moves the content down by the same amount, and hiding the toolbar
 * undoes both. Clicks go through the toolbar's view to the item actions, which record their
 * identifiers in the delegate, and a selection is kept only for the items the delegate lists as
 * selectable.
 */
#include <gtest/gtest.h>

#include "platform/app/toolbar.h"
#include "platform/app/window_chrome.h"
#include "platform/ui/input.h"
#include "platform/ui/render.h"
#include "platform/ui/standard_controls.h"

namespace {

namespace app = platform::app;
namespace ui = platform::ui;

// Builds a new item for every identifier it is asked about, each with a label, a 32×32 image and
// an action. "missing" gets no item, so the toolbar drops it and five of the six default
// identifiers remain.
class Delegate : public app::ToolbarDelegate {
public:
    std::shared_ptr<app::ToolbarItem> itemForItemIdentifier(app::Toolbar&, const std::string& id,
                                                            bool) override {
        if (id == "missing") return nullptr;
        auto item = std::make_shared<app::ToolbarItem>(id);
        item->setLabel(id + " label");
        item->setImage(ui::Image::create(32, 32));
        // The action captures the delegate, so the delegate must outlive any click on these items.
        item->setAction([this](app::ToolbarItem& i) { clicked.push_back(i.itemIdentifier()); });
        return item;
    }
    std::vector<std::string> defaultItemIdentifiers(app::Toolbar&) override {
        return {"one",
                "missing",
                app::kToolbarSeparatorItemIdentifier,
                "two",
                app::kToolbarFlexibleSpaceItemIdentifier,
                "three"};
    }
    std::vector<std::string> allowedItemIdentifiers(app::Toolbar& t) override {
        // The allowed list is the default list, "missing" included.
        return defaultItemIdentifiers(t);
    }
    std::vector<std::string> selectableItemIdentifiers(app::Toolbar&) override {
        return {"one", "two"};
    }
    std::vector<std::string> clicked;
};

class Toolbars : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<ui::Window>(ui::WindowClass::document, 0,
                                              ui::Rect::make(50, 60, 400, 100));
        content = &window->rootView().emplaceSubview<ui::UserPane>();
        content->setFrame(ui::Rect::make(10, 10, 100, 50));
        toolbar = std::make_shared<app::Toolbar>("test");
        toolbar->setDelegate(&delegate);
        toolbar->attachToWindow(*window);
        window->show();
    }
    std::unique_ptr<ui::Window> window;
    ui::View* content = nullptr;
    std::shared_ptr<app::Toolbar> toolbar;
    Delegate delegate;
};

TEST_F(Toolbars, ItemsComeFromTheDelegateAndTheWindowGrows) {
    std::vector<std::string> ids;
    for (const auto& i : toolbar->items())
        ids.push_back(i->itemIdentifier());
    EXPECT_EQ(ids, (std::vector<std::string>{"one", app::kToolbarSeparatorItemIdentifier, "two",
                                             app::kToolbarFlexibleSpaceItemIdentifier, "three"}));
    // Only the height grows; the window's origin and width stay where they were.
    EXPECT_EQ(window->bounds(), ui::Rect::make(50, 60, 400, 100 + app::ToolbarView::kHeight));
    EXPECT_EQ(content->frame().top(), 10 + app::ToolbarView::kHeight);
    // The flexible space takes what is left: the last item sits at the right.
    const auto frames = toolbar->view()->itemFrames();
    // The flexible space absorbs the spare width, pushing "three" to within about 8 units of the
    // right edge.
    EXPECT_NEAR(frames.back().right(), 400 - 8, 1.0);
    // Hidden, the bar gives its room back.
    toolbar->setVisible(false);
    EXPECT_EQ(window->bounds().height(), 100);
    EXPECT_EQ(content->frame().top(), 10);
    toolbar->setVisible(true);
    EXPECT_EQ(content->frame().top(), 10 + app::ToolbarView::kHeight);
}

TEST_F(Toolbars, ClicksSelectSelectableItemsAndRunTheirActions) {
    const auto frames = toolbar->view()->itemFrames();
    // Index 2 is "two", because "missing" was dropped: one, separator, two, flexible space, three.
    ui::input::click(*window, toolbar->view()->convertToWindow(frames[2].center()));
    EXPECT_EQ(delegate.clicked, (std::vector<std::string>{"two"}));
    EXPECT_EQ(toolbar->selectedItemIdentifier(), "two");
    // Index 4 is "three": its action runs, but since it is not selectable the selection stays on
    // "two".
    ui::input::click(*window, toolbar->view()->convertToWindow(frames[4].center()));
    EXPECT_EQ(delegate.clicked.back(), "three");
    EXPECT_EQ(toolbar->selectedItemIdentifier(), "two");  // "three" is not selectable
    // A press that leaves the item before the release does nothing.
    ui::input::drag(*window, toolbar->view()->convertToWindow(frames[0].center()),
                    toolbar->view()->convertToWindow(frames[3].center()));
    EXPECT_EQ(delegate.clicked.size(), 2u);
    // clickItem reports false for the separator, for an unknown identifier and for a disabled
    // item; only an enabled real item runs its action.
    EXPECT_FALSE(toolbar->clickItem(app::kToolbarSeparatorItemIdentifier));
    EXPECT_FALSE(toolbar->clickItem("nothing"));
    toolbar->item("one")->setEnabled(false);
    EXPECT_FALSE(toolbar->clickItem("one"));
    EXPECT_TRUE(toolbar->clickItem("two"));
    // Drawn in every mode without a fault.
    for (const auto mode :
         {app::ToolbarDisplayMode::iconAndLabel, app::ToolbarDisplayMode::iconOnly,
          app::ToolbarDisplayMode::labelOnly}) {
        toolbar->setDisplayMode(mode);
        EXPECT_TRUE(ui::renderWindow(*window));
    }
}

TEST_F(Toolbars, TheWindowGoingFirstLeavesTheToolbarWithoutAView) {
    // Destroying the window first clears the toolbar's view and window, yet clickItem can still
    // run an item's action.
    window.reset();
    EXPECT_EQ(toolbar->view(), nullptr);
    EXPECT_EQ(toolbar->window(), nullptr);
    EXPECT_TRUE(toolbar->clickItem("two"));
}

}  // namespace
