// The sheet and drawer windows of an editor's nib hold every control their code looks up (the code
// skips a missing control silently, so only this check notices one), each with the command the code
// expects, visible OK and Cancel buttons where a person needs them, and every picture they draw.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/sheets/NibSheet.h"
#include "editor/sheets/SheetControlIDs.h"
#include "editor/sheets/XBDSheet.h"
#include "editor/sheets/XErrorSheet.h"
#include "editor/sheets/XNameSheets.h"
#include "editor/sheets/XSetupDrawer.h"
#include "editor/sheets/XUpdateSheet.h"
#include "editor/view/EditorAUViewControlIDs.h"
#include "platform/kit/image_cache.h"
#include "platform/ui/ui.h"

namespace sheet_nib_check {

namespace ui = platform::ui;
using platform::ui::ControlID;

// What one editor's nib holds beyond the windows every editor keeps; the defaults ask for none of
// these extras, so only the common windows are checked.
struct Expected {
    // The two generic store sheets (PelkoEditor's nib keeps them).
    bool genStoreSheets = false;
    // The error sheet's message 'Emsg'/0.
    bool errorMessage = false;
    // The pictures the code puts onto the root controls.
    std::vector<std::string> rootImages;
};

// Builds a table of the expected windows, creates each one from `source`, and checks its class,
// its looked-up controls and their commands, its visible OK and Cancel buttons, and that every
// picture it draws is in `images`; then it checks the drawer's edge and the root pictures.
inline void CheckSheetWindows(const editor_sheets::NibSource& source,
                              const ui::ImageCacheRef& images, const Expected& expected) {
    namespace es = editor_sheets;
    const ui::CommandID ok = es::kCommandOK, cancel = es::kCommandCancel;
    struct Window {
        std::string name;
        ui::WindowClass windowClass;
        std::vector<std::pair<ControlID, ui::CommandID>> controls;  // command 0: any
        std::vector<ui::CommandID> buttons;                         // commands of visible buttons
    };
    // The store, rename, device-select and generic store sheets all share this popup-and-name
    // pair.
    const std::vector<std::pair<ControlID, ui::CommandID>> nameControls = {
        {es::kPopupButtonPopup, 0}, {es::kEditTextName, 0}};
    // The error sheet always needs its root control; 'Emsg'/0 is required only when
    // `expected.errorMessage` is set.
    std::vector<std::pair<ControlID, ui::CommandID>> errorControls = {{es::kRootControlID, 0}};
    if (expected.errorMessage) errorControls.emplace_back(es::controlID_Emsg, 0);
    // The bulk-dump sheet's OK is only looked up with its command, so it may stay hidden, and only
    // Cancel must be visible; the drawer needs no visible button at all.
    std::vector<Window> windows = {
        {es::XStoreSheet::kWindowName, ui::WindowClass::sheet, nameControls, {ok, cancel}},
        {es::XRenameSheet::kWindowName, ui::WindowClass::sheet, nameControls, {ok, cancel}},
        {es::XDevSelectSheet::kWindowName, ui::WindowClass::sheet, nameControls, {ok, cancel}},
        {es::XBDSheet::kWindowName,
         ui::WindowClass::sheet,
         {{es::controlID_bdprog, 0},
          {es::kBulkDumpText, 0},
          {es::kBulkDumpOK, ok},
          {es::kBulkDumpCancel, cancel}},
         {cancel}},
        {es::XUpdateSheet::kWindowName,
         ui::WindowClass::sheet,
         {{es::kProgressBarControlID, 0},
          {es::kTextIDSuc, 0},
          {es::kTextIDFailed, 0},
          {es::kUpdateSheetOK, ok}},
         {ok}},
        {es::XErrorSheet::kWindowName, ui::WindowClass::sheet, errorControls, {ok}},
        {es::XSetupDrawer::kDrawerName,
         ui::WindowClass::drawer,
         {{es::kRootControlID, 0},
          {es::kConID_DSPModeOff, 0},
          {es::kConID_DSPSWMode, 0},
          {es::kConID_DSPHWMode, 0},
          {es::kConID_HWPI_Enable, 0},
          {es::kConID_SendGain, es::kCmmd_HWPISendGain},
          {es::kConID_ReturnGain, es::kCmmd_HWPIReturnGain},
          {es::kConID_Latency, es::kCmmd_HWPILatency}},
         {}},
    };
    // These two sheets are found by name and must have the store sheet's controls and buttons.
    if (expected.genStoreSheets)
        for (const char* name : {"sheetGenStoreCab", "sheetGenStoreAmpCab"})
            windows.push_back({name, ui::WindowClass::sheet, nameControls, {ok, cancel}});
    for (const Window& w : windows) {
        // The same control IDs recur across windows, so each failure is tagged with the window it
        // came from.
        SCOPED_TRACE(w.name);
        std::unique_ptr<ui::Window> window = source.CreateWindow(w.name, "test");
        // ASSERT returns from the whole function, so when a window is missing, the later windows,
        // the drawer's edge and the root pictures go unchecked.
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowClass(), w.windowClass);
        for (const auto& [id, command] : w.controls) {
            ui::View* v = window->findByID(id);
            EXPECT_NE(v, nullptr) << ui::controlIDText(id);
            // A missing control has already failed above; a command of 0 in the table accepts any
            // command.
            if (v && command != 0) {
                EXPECT_EQ(v->commandID(), command) << ui::controlIDText(id);
            }
        }
        std::vector<ui::CommandID> buttons;
        // Looks through the whole tree, since returning true keeps forEach going, and collects the
        // commands of every visible OK or Cancel view.
        window->rootView().forEach([&](ui::View& v) {
            if (v.isVisible() && (v.commandID() == ok || v.commandID() == cancel))
                buttons.push_back(v.commandID());
            return true;
        });
        // Each required button must appear at least once; extra or repeated buttons do not fail
        // the check.
        for (const ui::CommandID b : w.buttons)
            EXPECT_NE(std::find(buttons.begin(), buttons.end(), b), buttons.end())
                << platform::fourCharCodeText(b);
        // Every picture it draws is in the bundle.
        window->rootView().forEach([&](ui::View& v) {
            // Only ui::Picture views are checked, by their image name; other views that draw
            // images are not.
            if (const auto* picture = dynamic_cast<ui::Picture*>(&v)) {
                EXPECT_NE(ui::TImageCache::GetImage(images.get(), picture->imageName()), nullptr)
                    << picture->imageName();
            }
            return true;
        });
    }
    // A fresh drawer window is created just to read its preferred edge, which must be the bottom.
    EXPECT_EQ(source.CreateWindow(es::XSetupDrawer::kDrawerName, "test")->drawerPreferredEdge(),
              ui::WindowEdge::bottom);
    // These names are checked only against the image cache, not against any window.
    for (const std::string& image : expected.rootImages)
        EXPECT_NE(ui::TImageCache::GetImage(images.get(), image), nullptr) << image;
}

}  // namespace sheet_nib_check
