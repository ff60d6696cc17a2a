// QV-Edit's bundle: every control the controller looks up is in the main nib, the editor nib
// has its window, and the bank tree gives the rows the browser expects.
#include "platform/ui/nib.h"
#include "host/AUEditController.h"
#include "platform/ui/render.h"
#include "tests/host/host_fixture.h"

namespace host_test {
namespace {

using Bundle = HostFixture;

TEST_F(Bundle, TheMainNibHasEveryOutlet) {
    ASSERT_NE(start(), nullptr);
    ui::Window* w = mController->mainWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->name(), AppController::kMainWindowName);
    for (const ui::ControlID id :
         {AppController::kOutlineViewID, AppController::kPresetTableID,
          AppController::kSelectionOutputID, AppController::kAllowOnDropOnGroupID,
          AppController::kAllowOnDropOnLeafID, AppController::kAllowBetweenDropID,
          AppController::kOnlyAcceptDropOnRootID})
        EXPECT_NE(w->findByID(id), nullptr) << ui::controlIDText(id);
    EXPECT_NE(mController->outline(), nullptr);
    EXPECT_NE(mController->presetTable(), nullptr);
    EXPECT_GE(mController->outline()->columnWithIdentifier("NameColumn"), 0);
    EXPECT_GE(mController->presetTable()->columnWithIdentifier("index"), 0);
    EXPECT_EQ(mController->presetTable()->highlightedTableColumn()->identifier(), "index");
    // The menu bar sits at the top of the main window.
    ASSERT_NE(app::Application::shared().mainMenu(), nullptr);
    EXPECT_NE(app::Application::shared().mainMenu()->menu("File"), nullptr);
    // The drop options stay off: nothing is dragged.
    EXPECT_FALSE(mController->allowOnDropOnGroup());
    EXPECT_FALSE(mController->onlyAcceptDropOnRoot());
}

TEST_F(Bundle, TheEditorNibAndTheResources) {
    const app::MainBundle& bundle = *app::Application::shared().mainBundle();
    auto nib = ui::Nib::load(bundle.resources(), AUEditController::kEditorNibName);
    ASSERT_TRUE(nib) << nib.error();
    EXPECT_TRUE(nib.value().hasWindow("Window"));
    for (const char* image : {"Vantaicon.png", "X-splashMAC.png", "ToolbarPoof.png", "Image1.png"})
        EXPECT_TRUE(bundle.imageNamed(image)) << image;
    EXPECT_EQ(bundle.localizedString("Vanta(B)"), "Vanta B");
    EXPECT_EQ(bundle.localizedString("Pelko-1"), "Pelko-1");
}

TEST_F(Bundle, TheBankTreeShowsTheUserBankAtRowOneAndTheFactoryBankAtRowTwo) {
    ASSERT_NE(start(), nullptr);
    app::OutlineView* o = mController->outline();
    ASSERT_EQ(o->numberOfRows(), 3);
    EXPECT_TRUE(o->isItemExpanded(o->itemAtRow(0)));
    EXPECT_EQ(o->itemAtRow(1), mController->userBankNode());
    EXPECT_EQ(o->itemAtRow(2), mController->factoryBankNode());
    // Each row takes the next icon of the bundle's list, in turn.
    EXPECT_EQ(simpleData(static_cast<TreeNode*>(o->itemAtRow(0)))->iconRep(), nullptr);
    tick();
    ui::renderWindow(*mController->mainWindow());
    EXPECT_NE(simpleData(static_cast<TreeNode*>(o->itemAtRow(0)))->iconRep(), nullptr);
    EXPECT_NE(simpleData(static_cast<TreeNode*>(o->itemAtRow(1)))->iconRep(),
              simpleData(static_cast<TreeNode*>(o->itemAtRow(0)))->iconRep());
}

}  // namespace
}  // namespace host_test
