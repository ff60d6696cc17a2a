// A restore of the unit's memory going out through QV-Edit's open editor when something would end
// it part way (on any host fixture whose `mPelko` is the unit of the open editor). The bus is
// held while the restore starts, so what ends it meets its first chunk on the way to the unit.
// The person answers the question asked then with `mAnswer` (1: Cancel).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/menu_bar.h"
#include "platform/au/audio_unit.h"
#include "platform/midi/virtual_bus.h"
#include "platform/ui/dialogs.h"
#include "tests/host/host_fixture.h"
#include "tests/support/held_bus.h"

namespace host_test {

template <class Fixture>
class DuringRestore : public Fixture {
protected:
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove(mFile, ec);
        Fixture::TearDown();
    }
    app::MenuBar& menus() { return *app::Application::shared().mainMenu(); }

    // Restore Unit… with the unit's own dump chosen, as a person does it.
    void startRestore() {
        const std::vector<sim::Bytes> frames = this->mPelko->bulkDumpFrames();
        for (const sim::Bytes& f : frames)
            mDump.insert(mDump.end(), f.begin(), f.end());
        std::ofstream(mFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(mDump.data()),
                   static_cast<std::streamsize>(mDump.size()));
        this->mPelko->clearReceived();
        ui::ScopedFileDialogResponder chooses(
            [this](const ui::FileDialogOptions&) { return ui::FileDialogAnswer::open(mFile); });
        {
            test_support::HeldBus held;
            ASSERT_TRUE(menus().performItem("File", "Restore Unit\xE2\x80\xA6"));
            // The view runs the command at its next tick, the dialog is answered on the loop,
            // and the view shows that the restore is going out.
            const ui::Window* editor = this->mController->currentEditor()->window();
            for (int i = 0; i < 10 && !editor->attachedSheet(); ++i) {
                platform::runloop::advance(std::chrono::milliseconds(50));
                platform::runloop::runPending();
            }
            ASSERT_NE(editor->attachedSheet(), nullptr);
        }
        // The first chunk reaches the unit; the loop has not heard of it yet.
        ASSERT_TRUE(platform::midi::bus::waitUntilIdle(std::chrono::seconds(10)));
        ASSERT_TRUE(this->mController->restoreGoingOut());
    }

    // The person was asked once, with the restore's question, and could let it finish.
    void expectAskedOnce(const char* text, const char* goOn) {
        ASSERT_EQ(mQuestions.size(), 1u);
        EXPECT_EQ(mQuestions[0].error, AppController::kQuitDuringRestoreTitle);
        EXPECT_EQ(mQuestions[0].explanation, text);
        EXPECT_EQ(mQuestions[0].buttons,
                  (std::vector<std::string>{AppController::kQuitDuringRestoreCancel, goOn}));
    }

    // The restore goes on to its end; the unit stays with its editor, in GUI mode.
    void expectTheRestoreFinishes() {
        EXPECT_GE(this->tickUntil([&] { return !this->mController->restoreGoingOut(); }, 20), 0);
        EXPECT_EQ(this->mPelko->received(sim::proc::kBulkEnd).size(), 1u);
        EXPECT_TRUE(this->mPelko->guiMode());
    }

    // The restore went no further than whole frames from the start of the file, `atMost` bytes
    // (a chunk's worth when the loop did not run meanwhile), and the frame that ends GUI mode
    // followed them.
    void expectStoppedAtAFrameBoundaryWithGuiModeOff(std::size_t atMost = 4096) {
        this->tick(5);
        EXPECT_FALSE(this->mPelko->guiMode());
        EXPECT_TRUE(this->mPelko->received(sim::proc::kBulkEnd).empty());
        const std::vector<sim::ReceivedFrame> received = this->mPelko->received();
        for (const sim::ReceivedFrame& f : received)
            EXPECT_TRUE(f.valid) << "a frame cut: " << f.error;
        const auto guiOff = std::find_if(received.begin(), received.end(), [](const auto& f) {
            return f.proc == 0x41 && f.payload == sim::Bytes{0x30, 0x0A, 0x00, 0x00};
        });
        ASSERT_NE(guiOff, received.end());
        sim::Bytes restored;
        for (auto f = received.begin(); f != guiOff; ++f)
            restored.insert(restored.end(), f->raw.begin(), f->raw.end());
        EXPECT_GT(restored.size(), 0u);
        EXPECT_LE(restored.size(), atMost);
        EXPECT_TRUE(std::equal(restored.begin(), restored.end(), mDump.begin()));
    }

    std::filesystem::path mFile = std::filesystem::temp_directory_path() /
                                  ("qv-host-restore-" + std::to_string(::getpid()) + ".syx");
    sim::Bytes mDump;
    int mAnswer = 1;
    std::vector<ui::AlertRequest> mQuestions;
    ui::ScopedAlertResponder mPerson{[this](const ui::AlertRequest& a) {
        mQuestions.push_back(a);
        return mAnswer;
    }};
};

}  // namespace host_test
