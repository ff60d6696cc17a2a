// The open and save dialogs for a person at a display, built from the toolkit's own controls into
// a window the file dialog provides (its sheet, or a window of its own).
//
// It shows the folder being looked at with its enclosing folders in a popup (choose one to go
// there), the folders and files inside (an open dialog lists only the files whose extension it
// accepts; a save dialog shows the others dimmed, and clicking one takes its name), and for saving
// a name field. Keyboard: Up and Down move in the list, Return opens a folder or confirms,
// Backspace or Left goes to the enclosing folder, Escape cancels, Tab moves between the name
// field and the list. Saving over an existing file asks "replace?" first.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/ui/dialogs.h"
#include "platform/ui/panels/file_list_view.h"
#include "platform/ui/standard_controls.h"
#include "platform/ui/window.h"

namespace platform::ui {

class FilePanel {
public:
    static constexpr Size kSize{520, 380};
    using Done = std::function<void(FileDialogAnswer)>;

    // Fills `window` (of kSize) with the panel; `done` gets the person's answer once.
    FilePanel(const FileDialogOptions& options, Window& window, Done done);
    FilePanel(const FilePanel&) = delete;
    FilePanel& operator=(const FilePanel&) = delete;

    // Where the next panel starts (the last folder a panel answered from, else the home folder).
    static void setStartFolder(const std::filesystem::path& folder);
    static std::filesystem::path startFolder();

    const std::filesystem::path& folder() const { return mFolder; }
    // Shows another folder; false (staying where it is) when it cannot be read.
    bool openFolder(const std::filesystem::path& folder);
    FileListView& list() { return *mList; }
    EditText* nameField() { return mName; }
    // The name field takes the keyboard with the proposed name's stem selected (the list when
    // opening): as the panel is made and again once its sheet is shown.
    void takeKeyboard();
    // The panel's heading and its window's title: the dialog's message, else "Save As" or "Open".
    static std::string title(const FileDialogOptions& options);

    // What the buttons do.
    void confirm();
    void cancel();

private:
    void fillFolderPopup();
    void activate(int row);
    void finish(FileDialogAnswer answer);
    bool accepts(const std::filesystem::path& file) const;

    FileDialogOptions mOptions;
    Window& mWindow;
    Done mDone;
    bool mFinished = false;
    std::filesystem::path mFolder;
    std::vector<std::filesystem::path> mFolderChain;  // the popup's items: this folder upwards
    FileListView* mList = nullptr;
    PopupButton* mWhere = nullptr;
    EditText* mName = nullptr;
    EventHandlerRegistration mCommands;
    EventHandlerRegistration mKeys;
};

}  // namespace platform::ui
