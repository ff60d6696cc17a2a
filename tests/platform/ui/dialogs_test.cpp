// Alerts and file dialogs answered by responders: the messages a callback gets, the reply, the
// window-modal sheet, and the refusal of a save name that would name a folder.
#include "tests/platform/ui/ui_test_support.h"

namespace ui_test {
namespace {

// Fixture giving each test a selected document window as parent and a dialog factory whose
// callback appends every message number to messages and, on the user action only, copies the reply
// into reply with getReply; tests then check those two fields after the dialog has been answered.
class DialogsTest : public UiTest {
protected:
    void SetUp() override {
        // A 400 by 300 document window, selected so that a dialog given it as options.parent runs
        // as a sheet on it.
        parent = std::make_unique<ui::Window>(ui::WindowClass::document, 0,
                                              ui::Rect::make(0, 0, 400, 300));
        parent->select();
    }

    // A dialog whose callback logs its messages and keeps the reply of the user action.
    std::shared_ptr<ui::FileDialog> dialog(ui::FileDialogOptions options) {
        // The callback captures this, so it writes to the fixture's messages and reply. getReply
        // is asked only on userAction, and the EXPECT makes the test fail if that reply is not
        // noErr.
        return ui::FileDialog::create(std::move(options),
                                      [this](ui::NavEventCallbackMessage m, ui::FileDialog& d) {
                                          messages.push_back(static_cast<int>(m));
                                          if (m == ui::NavEventCallbackMessage::userAction) {
                                              EXPECT_EQ(d.getReply(reply), ui::noErr);
                                          }
                                      });
    }

    // Owned by the fixture so that cases can close or reset it while a sheet hangs on it.
    std::unique_ptr<ui::Window> parent;
    std::vector<int> messages;
    ui::NavReply reply;
};

// The responder answers 2 when more than one button is offered, else 1. The first alert, given no
// button list, shows only OK and returns 1; the second, with Replace and Cancel, returns 2, the
// cancel button.
TEST_F(DialogsTest, AlertsAreAnsweredByTheResponder) {
    std::vector<ui::AlertRequest> shown;
    ui::ScopedAlertResponder responder([&](const ui::AlertRequest& r) {
        shown.push_back(r);
        return r.buttons.size() > 1 ? 2 : 1;
    });
    EXPECT_EQ(
        ui::runStandardAlert(ui::AlertType::stop, "OPEN FILE ERROR", "Not a matching file type"),
        ui::kAlertStdAlertOKButton);
    EXPECT_EQ(ui::runStandardAlert(ui::AlertType::note, "Replace?", "", {"Replace", "Cancel"}),
              ui::kAlertStdAlertCancelButton);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].type, ui::AlertType::stop);
    EXPECT_EQ(shown[0].error, "OPEN FILE ERROR");
    EXPECT_EQ(shown[0].explanation, "Not a matching file type");
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"OK"}));
}

TEST_F(DialogsTest, AnAlertWithoutResponderOrWithABadAnswerTakesTheDefaultButton) {
    // With no responder, a two-button alert takes button 1 and is traced as type, error and
    // explanation. The responder below answers 7, which is not a button of two, so button 1 is
    // taken again.
    EXPECT_EQ(ui::runStandardAlert(ui::AlertType::stop, "E", "x", {"A", "B"}), 1);
    EXPECT_TRUE(traces.contains("ui alert (stop): E / x"));
    ui::ScopedAlertResponder responder([](const ui::AlertRequest&) { return 7; });
    EXPECT_EQ(ui::runStandardAlert(ui::AlertType::note, "E", "x", {"A", "B"}), 1);
}

// run returns noErr at once and the answer waits for the loop: until runPending the dialog is a
// sheet on the parent, blocking clicks, with no messages sent; afterwards the sheet is gone and
// the dialog freed.
TEST_F(DialogsTest, AWindowModalOpenDialogIsASheetAnsweredOnTheMainLoop) {
    ui::FileDialogOptions seen;
    ui::ScopedFileDialogResponder responder([&](const ui::FileDialogOptions& o) {
        seen = o;
        return ui::FileDialogAnswer::open("/presets/Hall.PELKP");
    });
    ui::FileDialogOptions o;
    o.kind = ui::FileDialogKind::getFile;
    o.creator = "QEdt"_4cc;
    o.fileTypes = {"rPrs"_4cc};
    o.extensions = {"pelkp"};
    o.parent = parent.get();
    auto d = dialog(o);
    ASSERT_EQ(d->run(), ui::noErr);
    // Watches the dialog without keeping it alive, so expiry after runPending shows the running
    // dialog was released only once it terminated.
    std::weak_ptr<ui::FileDialog> weak = d;
    d.reset();  // the toolkit keeps a running dialog alive

    // Shown as a sheet of the parent, not answered yet.
    ASSERT_NE(parent->attachedSheet(), nullptr);
    EXPECT_TRUE(messages.empty());
    // The click at 10,10 is refused because the parent has a sheet attached.
    EXPECT_FALSE(ui::input::click(*parent, {10, 10}));

    platform::runloop::runPending();
    EXPECT_EQ(messages, (std::vector<int>{12, 3}));  // user action, then terminate
    EXPECT_EQ(reply.action, ui::NavUserAction::open);
    EXPECT_TRUE(reply.validRecord);
    EXPECT_EQ(reply.selection, (std::vector<std::filesystem::path>{"/presets/Hall.PELKP"}));
    EXPECT_EQ(seen.extensions, (std::vector<std::string>{"pelkp"}));
    EXPECT_EQ(seen.fileTypes, (std::vector<ui::FourCharCode>{"rPrs"_4cc}));
    EXPECT_EQ(parent->attachedSheet(), nullptr);
    EXPECT_TRUE(weak.expired());
}

// A save answer with replacing set reaches the callback as saveAs, with folder and name passed
// through unchanged.
TEST_F(DialogsTest, ASaveDialogPassesTheNamesThroughAsText) {
    ui::ScopedFileDialogResponder responder([](const ui::FileDialogOptions& o) {
        EXPECT_EQ(o.proposedName, "Big Hall.pelkp");
        return ui::FileDialogAnswer::save("/home/user/presets", o.proposedName, true);
    });
    ui::FileDialogOptions o;
    o.kind = ui::FileDialogKind::putFile;
    o.proposedName = "Big Hall.pelkp";
    o.saveFileType = "rPrs"_4cc;
    o.saveCreator = "QEdt"_4cc;
    o.parent = parent.get();
    dialog(o)->run();
    platform::runloop::runPending();
    EXPECT_EQ(reply.action, ui::NavUserAction::saveAs);
    EXPECT_EQ(reply.saveFolder, "/home/user/presets");
    EXPECT_EQ(reply.saveFileName, "Big Hall.pelkp");
    EXPECT_TRUE(reply.replacing);
}

// Each answer here is either a cancel or a save or open reply the dialog refuses: a name with
// folder parts, an empty name, "..", an open with no file, or a save reply to an open dialog. All
// arrive as userAction then terminate, with action cancel, no valid record and no save name.
TEST_F(DialogsTest, CancelsAndRefusedAnswersReachTheCallbackAsCancel) {
    struct Case {
        const char* what;
        ui::FileDialogKind kind;
        ui::FileDialogAnswer answer;
    };
    const Case cases[] = {
        {"cancel", ui::FileDialogKind::getFile, ui::FileDialogAnswer::cancel()},
        {"name with a folder", ui::FileDialogKind::putFile,
         ui::FileDialogAnswer::save("/tmp", "../../etc/passwd")},
        {"empty name", ui::FileDialogKind::putFile, ui::FileDialogAnswer::save("/tmp", "")},
        {"dot-dot", ui::FileDialogKind::putFile, ui::FileDialogAnswer::save("/tmp", "..")},
        {"open without a file", ui::FileDialogKind::getFile,
         ui::FileDialogAnswer{ui::NavUserAction::open, {}, {}, {}, false}},
        {"save answer to an open dialog", ui::FileDialogKind::getFile,
         ui::FileDialogAnswer::save("/tmp", "x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // messages and reply belong to the fixture, so each case starts them empty.
        messages.clear();
        reply = {};
        ui::ScopedFileDialogResponder responder(
            [&](const ui::FileDialogOptions&) { return c.answer; });
        ui::FileDialogOptions o;
        o.kind = c.kind;
        o.modality = ui::DialogModality::appModal;  // answered inside run()
        // No runPending is needed: an app-modal dialog delivers both messages before run returns.
        dialog(o)->run();
        EXPECT_EQ(messages, (std::vector<int>{12, 3}));
        EXPECT_EQ(reply.action, ui::NavUserAction::cancel);
        EXPECT_FALSE(reply.validRecord);
        EXPECT_TRUE(reply.saveFileName.empty());
    }
}

// A parent that already shows a sheet makes run fail with errWindowHasSheet; the dialog is then
// not running, getReply gives paramErr, and no message is sent even after the loop runs.
TEST_F(DialogsTest, AParentWithASheetRefusesAWindowModalDialog) {
    ui::Window sheet(ui::WindowClass::sheet, 0, ui::Rect::make(0, 0, 100, 50));
    sheet.showSheet(*parent);
    ui::FileDialogOptions o;
    o.parent = parent.get();
    auto d = dialog(o);
    EXPECT_EQ(d->run(), ui::errWindowHasSheet);
    EXPECT_FALSE(d->isRunning());
    ui::NavReply r;
    EXPECT_EQ(d->getReply(r), ui::paramErr);
    platform::runloop::runPending();
    EXPECT_TRUE(messages.empty());
}

TEST_F(DialogsTest, ASheetDialogIsCancelledAndFreedWhenItsParentGoesFirst) {
    // The answer would come on the next pass of the loop; the parent goes before it.
    ui::ScopedFileDialogResponder responder(
        [](const ui::FileDialogOptions&) { return ui::FileDialogAnswer::open("/x.pelkp"); });
    struct Case {
        const char* what;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"the parent is closed", [this] { parent->close(); }},
        {"the parent is destroyed", [this] { parent.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh parent each case, since the previous case closed or destroyed the old one.
        parent = std::make_unique<ui::Window>(ui::WindowClass::document, 0,
                                              ui::Rect::make(0, 0, 400, 300));
        parent->select();
        messages.clear();
        reply = {};
        ui::FileDialogOptions o;
        o.parent = parent.get();
        auto d = dialog(o);
        ASSERT_EQ(d->run(), ui::noErr);
        const std::weak_ptr<ui::FileDialog> running = d;
        // After the test drops its reference, only the running dialog itself keeps it alive, as
        // the ASSERT below checks.
        d.reset();
        ASSERT_FALSE(running.expired());
        // Ending the parent answers the sheet at once: userAction with cancel and terminate arrive
        // before runPending, the dialog is freed, and no window named "open-dialog" remains.
        c.end();
        EXPECT_EQ(messages, (std::vector<int>{12, 3}));
        EXPECT_EQ(reply.action, ui::NavUserAction::cancel);
        EXPECT_TRUE(running.expired());
        for (ui::Window* w : ui::windowList())
            EXPECT_NE(w->name(), "open-dialog");
        platform::runloop::runPending();  // the answer that was on its way finds no dialog
        // Still two messages, so the pending open answer was dropped rather than delivered late.
        EXPECT_EQ(messages.size(), 2u);
    }
}

// A throwing alert responder yields the OK button and a trace. A throwing file-dialog responder,
// run from the loop, is caught there: the callback gets cancel, the throw is traced and the sheet
// is removed.
TEST_F(DialogsTest, RespondersThatThrowAnythingGiveTheDefaultAnswer) {
    {
        ui::ScopedAlertResponder responder([](const ui::AlertRequest&) -> int { throw 1; });
        EXPECT_EQ(ui::runStandardAlert(ui::AlertType::caution, "E", "x", {"A", "B"}),
                  ui::kAlertStdAlertOKButton);
        EXPECT_TRUE(traces.contains("alert responder threw"));
    }
    // The window-modal dialog is answered on the main loop, which nothing may escape.
    ui::ScopedFileDialogResponder responder(
        [](const ui::FileDialogOptions&) -> ui::FileDialogAnswer { throw 2; });
    ui::FileDialogOptions o;
    o.parent = parent.get();
    ASSERT_EQ(dialog(o)->run(), ui::noErr);
    EXPECT_NO_THROW(platform::runloop::runPending());
    EXPECT_EQ(messages, (std::vector<int>{12, 3}));
    EXPECT_EQ(reply.action, ui::NavUserAction::cancel);
    EXPECT_TRUE(traces.contains("file dialog responder threw"));
    EXPECT_EQ(parent->attachedSheet(), nullptr);
}

TEST_F(DialogsTest, ACallbackMayDropTheParentAndAThrowingCallbackIsContained) {
    ui::ScopedFileDialogResponder responder(
        [](const ui::FileDialogOptions&) { return ui::FileDialogAnswer::open("/x.syx"); });
    ui::FileDialogOptions o;
    o.parent = parent.get();
    // This callback drops the parent and throws on each message; the loop still delivers both
    // messages in order and traces the exception text.
    auto d = ui::FileDialog::create(o, [this](ui::NavEventCallbackMessage m, ui::FileDialog&) {
        messages.push_back(static_cast<int>(m));
        parent.reset();
        throw std::runtime_error("callback failed");
    });
    d->run();
    d.reset();
    platform::runloop::runPending();
    EXPECT_EQ(messages, (std::vector<int>{12, 3}));
    EXPECT_TRUE(traces.contains("callback failed"));
}

}  // namespace
}  // namespace ui_test
