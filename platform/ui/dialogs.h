// Standard alerts and the open and save file dialogs.
//
// Headless, both are answered by a responder the program or test installs (press button 1; choose
// file X; cancel; save as "name" in folder Y). An alert runs until it is answered. A file dialog
// that is window-modal to a parent shows as that window's sheet and is answered on the main loop
// after run() returns, as the platform's sheet dialogs are; its callback then gets the user-action
// message and the terminate message. The proposed save name is handed to the responder as text and
// the chosen name comes back as text beside its folder: the toolkit never joins a name into a path.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/events.h"
#include "platform/ui/types.h"

namespace platform::ui {

class Window;
class FilePanel;

// ---- alerts

enum class AlertType { stop, note, caution, plain };

// Buttons, 1-based: the default button is 1.
inline constexpr int kAlertStdAlertOKButton = 1;
inline constexpr int kAlertStdAlertCancelButton = 2;
inline constexpr int kAlertStdAlertOtherButton = 3;

struct AlertRequest {
    AlertType type = AlertType::note;
    std::string error;                 // the alert's title line
    std::string explanation;           // the text under it
    std::vector<std::string> buttons;  // button 1 first; {"OK"} when none were given
};

// Answers the button pressed (1-based). An answer outside the buttons counts as button 1.
using AlertResponder = std::function<int(const AlertRequest&)>;

class ScopedAlertResponder {
public:
    explicit ScopedAlertResponder(AlertResponder responder);
    ~ScopedAlertResponder();
    ScopedAlertResponder(const ScopedAlertResponder&) = delete;
    ScopedAlertResponder& operator=(const ScopedAlertResponder&) = delete;

private:
    AlertResponder mPrevious;
};

// Shows the alert until it is answered; answers the button. Without a responder a person at an
// interactive display answers it (a window of its own, modal); with neither, the default button
// answers (the alert is traced so it is not lost).
int runStandardAlert(AlertType type, std::string error, std::string explanation,
                     std::vector<std::string> buttons = {});

// ---- file dialogs

enum class FileDialogKind { getFile, putFile };
enum class DialogModality { appModal, windowModal };

// The user's action, with the platform's numbers.
enum class NavUserAction : int {
    none = 0,
    cancel = 1,
    open = 2,
    saveAs = 3,
    choose = 4,
};

// Callback messages, with the platform's numbers.
enum class NavEventCallbackMessage : int {
    terminate = 3,
    userAction = 12,
};

struct FileDialogOptions {
    FileDialogKind kind = FileDialogKind::getFile;
    std::string message;
    // Type list (open): accepted file types of one creator; empty means any.
    FourCharCode creator = 0;
    std::vector<FourCharCode> fileTypes;
    // Extension popup (open): accepted extensions without the dot; empty means any.
    std::vector<std::string> extensions;
    // Save: the proposed name, and the type and creator the file is to get.
    std::string proposedName;
    FourCharCode saveFileType = 0;
    FourCharCode saveCreator = 0;
    // Window-modal dialogs show as a sheet of the parent.
    Window* parent = nullptr;
    DialogModality modality = DialogModality::windowModal;
};

struct NavReply {
    bool validRecord = false;
    NavUserAction action = NavUserAction::none;
    std::vector<std::filesystem::path> selection;  // open: the chosen files
    std::filesystem::path saveFolder;              // save: the folder chosen
    std::string saveFileName;                      // save: the name typed, as text
    bool replacing = false;                        // save: the user agreed to replace a file
};

struct FileDialogAnswer {
    NavUserAction action = NavUserAction::cancel;
    std::vector<std::filesystem::path> files;
    std::filesystem::path folder;
    std::string name;
    bool replacing = false;

    static FileDialogAnswer cancel() { return {}; }
    static FileDialogAnswer open(std::filesystem::path file) {
        FileDialogAnswer a;
        a.action = NavUserAction::open;
        a.files.push_back(std::move(file));
        return a;
    }
    static FileDialogAnswer save(std::filesystem::path folder, std::string name,
                                 bool replacing = false) {
        FileDialogAnswer a;
        a.action = NavUserAction::saveAs;
        a.folder = std::move(folder);
        a.name = std::move(name);
        a.replacing = replacing;
        return a;
    }
};

using FileDialogResponder = std::function<FileDialogAnswer(const FileDialogOptions&)>;

class ScopedFileDialogResponder {
public:
    explicit ScopedFileDialogResponder(FileDialogResponder responder);
    ~ScopedFileDialogResponder();
    ScopedFileDialogResponder(const ScopedFileDialogResponder&) = delete;
    ScopedFileDialogResponder& operator=(const ScopedFileDialogResponder&) = delete;

private:
    FileDialogResponder mPrevious;
};

class FileDialog;
using FileDialogCallback = std::function<void(NavEventCallbackMessage, FileDialog&)>;

// A file dialog. The toolkit keeps it alive while it runs; the creator need not.
class FileDialog : public std::enable_shared_from_this<FileDialog> {
public:
    static std::shared_ptr<FileDialog> create(FileDialogOptions options,
                                              FileDialogCallback callback);
    ~FileDialog();
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    // Starts the dialog. App-modal: answered before this returns. Window-modal: shown as a sheet of
    // the parent and answered on the main loop (errWindowHasSheet when the parent shows one); it
    // is cancelled (and freed) when the parent is closed or destroyed first. Without a responder,
    // a person at an interactive display answers it in a file panel.
    Status run();
    bool isRunning() const { return mRunning; }

    const FileDialogOptions& options() const { return mOptions; }
    NavUserAction userAction() const { return mReply.action; }
    // The reply of the user's action; paramErr before there is one.
    Status getReply(NavReply& out) const;

private:
    FileDialog(FileDialogOptions options, FileDialogCallback callback);
    void answer();
    // Takes the answer: checks it, keeps the reply, hides the sheet, tells the callback.
    void finish(FileDialogAnswer a);
    void notify(NavEventCallbackMessage message);

    FileDialogOptions mOptions;
    FileDialogCallback mCallback;
    NavReply mReply;
    bool mRunning = false;
    bool mAnswered = false;
    std::unique_ptr<Window> mSheet;
    EventHandlerRegistration mParentGone;  // the sheet is closed with its parent
    std::shared_ptr<FilePanel> mPanel;     // the person's panel on an interactive display
    std::unique_ptr<Window> mPanelWindow;  // its window when the dialog is not a sheet
    std::shared_ptr<FileDialog> mSelf;     // keeps a running dialog alive
};

// True when `name` is a plain file name (no folder parts, no "." or "..", no NUL).
bool isPlainFileName(std::string_view name);

}  // namespace platform::ui
