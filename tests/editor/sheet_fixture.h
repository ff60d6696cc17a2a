// The view's sheets, drawer and file dialogs under test: the in-process view of view_fixture.h
// against simulated Pelko units, with the dialogs and alerts answered by responders that keep what
// they were asked, and a scratch folder for the files.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/sheets/XBDSheet.h"
#include "editor/sheets/XErrorSheet.h"
#include "editor/sheets/XNameSheets.h"
#include "editor/sheets/XSetupDrawer.h"
#include "editor/sheets/XUpdateSheet.h"
#include "tests/editor/dialog_answers.h"
#include "tests/editor/view_fixture.h"

namespace view_test {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const fs::path& path, const std::string& text) {
    WriteBytes(path, Bytes(text.begin(), text.end()));
}

class SheetFixture : public ViewFixture {
protected:
    SheetFixture() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("qv-sheets-") + info->test_suite_name() + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        // The test's name and the process: tests (and other checkouts' runs) go side by side.
        mFolder = fs::path(::testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
    }
    ~SheetFixture() override {
        std::error_code ec;
        fs::remove_all(mFolder, ec);
    }

    // The next file dialogs are answered with these, in order; then they are cancelled.
    void Answer(ui::FileDialogAnswer answer) { mPerson.Answer(std::move(answer)); }

    // The sheet the view's window shows now.
    ui::Window* Sheet() const { return mWindow ? mWindow->attachedSheet() : nullptr; }
    // Its control with that command (the buttons).
    ui::View* Button(ui::Window& window, ui::CommandID command) const {
        ui::View* found = nullptr;
        window.rootView().forEach([&](ui::View& v) {
            if (v.commandID() != command || !v.isVisible()) return true;
            found = &v;
            return false;
        });
        return found;
    }
    bool Click(ui::Window& window, ui::CommandID command) {
        ui::View* button = Button(window, command);
        return button && ui::input::clickView(*button);
    }
    // A command word as QV-Edit sends it: through property 70001, run by the view's next Idle.
    void HostCommand(const char* word) {
        ASSERT_EQ(au::setPropertyValue<std::int32_t>(
                      mUnit.get(), kQovProperty_ViewCommand,
                      static_cast<std::int32_t>(platform::fourCharCode(word))),
                  au::noErr);
        Tick();
    }
    // Hides whatever sheet the window shows and answers a dialog still waiting.
    void DismissSheets() {
        Drain();
        while (ui::Window* sheet = Sheet())
            sheet->hideSheet();
    }

    fs::path mFolder;
    editor_test_support::DialogAnswers mPerson;
    std::vector<ui::FileDialogOptions>& mDialogs = mPerson.dialogs;
    std::vector<ui::AlertRequest>& mAlerts = mPerson.alerts;
};

}  // namespace view_test
