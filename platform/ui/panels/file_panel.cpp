/*
 * Runs an open or save file dialog inside a given window and reports the outcome through the Done
 * callback. The constructor lays out the heading, a name field when saving, the Where popup, the
 * FileListView and the Cancel and confirm buttons. It then installs command and key handlers and
 * opens the start folder. openFolder reads a folder into list rows and refreshes the popup's chain
 * of enclosing folders, while activate, confirm and cancel react to the list, the buttons and the
 * keys. finish sets mFinished, after which confirm and cancel do nothing, and for every answer
 * except cancel it stores the folder as the start folder for the next panel.
 */
#include "platform/ui/panels/file_panel.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "platform/trace/trace.h"

namespace platform::ui {

namespace fs = std::filesystem;

namespace {

constexpr CommandID kConfirm = "ok  "_4cc;
constexpr CommandID kCancel = "not!"_4cc;
constexpr CommandID kWhere = "fold"_4cc;

fs::path& startFolderSlot() {
    // Shared by every panel: finish writes it and startFolder reads it.
    static auto* folder = new fs::path;  // never destroyed, as the loop that reads it
    return *folder;
}

std::string lower(std::string s) {
    // The unsigned char cast keeps tolower defined for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// "name" in quotes (built by appending: GCC 12 warns wrongly about chained + on literals).
std::string quoted(const std::string& name) {
    std::string q("\"");
    q.append(name).append("\"");
    return q;
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // Only spaces are trimmed, from both ends: "  a b  " gives "a b", and text made only of spaces
    // gives "".
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

StaticText& label(View& root, const std::string& text, const Rect& frame) {
    auto& t = root.emplaceSubview<StaticText>();
    t.setFrame(frame);
    t.setText(text);
    return t;
}

}  // namespace

void FilePanel::setStartFolder(const fs::path& folder) {
    startFolderSlot() = folder;
}

fs::path FilePanel::startFolder() {
    // Choice order: the remembered folder, then HOME if it is set and non-empty, then the current
    // directory, then "/".
    if (!startFolderSlot().empty()) return startFolderSlot();
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    return ec ? fs::path("/") : here;
}

FilePanel::FilePanel(const FileDialogOptions& options, Window& window, Done done)
    : mOptions(options), mWindow(window), mDone(std::move(done)) {
    const bool saving = options.kind == FileDialogKind::putFile;
    View& root = window.rootView();
    // Layout runs top to bottom in y: the heading sits at 14, the next row 28 lower, and each
    // input row 32 below the one before.
    double y = 14;
    auto& heading = label(root, title(options), Rect::make(16, y, kSize.width - 32, 18));
    ControlFontStyleRec bold;
    bold.flags = kControlUseFaceMask;
    bold.style = kStyleBold;
    heading.setData(kControlFontStyleTag, bold);
    y += 28;
    if (saving) {
        label(root, "Save As:", Rect::make(16, y + 3, 70, 16));
        mName = &root.emplaceSubview<EditText>();
        mName->setControlID({"name"_4cc, 1});
        mName->setFrame(Rect::make(90, y, kSize.width - 106, 22));
        mName->setMaxLength(255);
        mName->setText(options.proposedName);
        y += 32;
    }
    label(root, "Where:", Rect::make(16, y + 3, 70, 16));
    mWhere = &root.emplaceSubview<PopupButton>();
    mWhere->setControlID({"fold"_4cc, 1});
    mWhere->setCommandID(kWhere);
    mWhere->setFrame(Rect::make(90, y, kSize.width - 106, 22));
    y += 32;
    // The list takes all the height that is left above the 56 pixels kept for the buttons.
    const double listHeight = kSize.height - y - 56;
    mList = &root.emplaceSubview<FileListView>();
    mList->setFrame(Rect::make(16, y, kSize.width - 32, listHeight));
    mList->onActivate = [this](int row) { activate(row); };
    mList->onParent = [this] {
        // At the root folder, Left and Backspace do nothing.
        if (mFolder.has_parent_path() && mFolder != mFolder.root_path())
            openFolder(mFolder.parent_path());
    };
    mList->onSelect = [this](int row) {
        // Clicking an existing file while saving takes its name.
        if (!mName || row < 0) return;
        const auto& r = mList->rows()[static_cast<std::size_t>(row)];
        // Clicking a folder leaves the typed name alone.
        if (!r.folder) mName->setText(r.name);
    };
    const double buttonsTop = kSize.height - 40;
    auto& cancelButton = root.emplaceSubview<PushButton>();
    cancelButton.setControlID({"cncl"_4cc, 0});
    cancelButton.setCommandID(kCancel);
    cancelButton.setTitle("Cancel");
    // Cancel and the confirm button are both 96 wide with 8 pixels between them, and confirm sits
    // at the right.
    cancelButton.setFrame(Rect::make(kSize.width - 216, buttonsTop, 96, 24));
    auto& okButton = root.emplaceSubview<PushButton>();
    okButton.setControlID({"okbt"_4cc, 0});
    okButton.setCommandID(kConfirm);
    okButton.setTitle(saving ? "Save" : "Open");
    okButton.setFrame(Rect::make(kSize.width - 112, buttonsTop, 96, 24));

    mCommands =
        window.installEventHandler({kEventClassCommand, kEventCommandProcess}, [this](Event& e) {
            const auto c = e.command();
            if (!c) return eventNotHandledErr;
            if (c->commandID == kConfirm) {
                confirm();
            } else if (c->commandID == kCancel) {
                cancel();
            } else if (c->commandID == kWhere) {
                // Popup values are 1-based. Item 1 is the current folder, which matches
                // mFolderChain[0].
                const auto i = static_cast<std::size_t>(mWhere->value() - 1);
                if (i < mFolderChain.size()) openFolder(mFolderChain[i]);
            } else {
                return eventNotHandledErr;
            }
            return noErr;
        });
    mKeys = window.installEventHandler({kEventClassKeyboard, kEventRawKeyDown}, [this](Event& e) {
        const auto* code = e.parameter<std::uint32_t>(kEventParamKeyCode);
        if (!code) return eventNotHandledErr;
        if (*code == kKeyEscape) {
            cancel();
            return noErr;
        }
        if (*code != kKeyReturn) return eventNotHandledErr;
        // Return on a folder in the list opens it; otherwise it confirms.
        const int row = mList->selected();
        // Return opens a folder only while the list holds the keyboard; with the name field
        // focused it confirms what was typed.
        if (mWindow.keyboardFocus() == mList && row >= 0 &&
            mList->rows()[static_cast<std::size_t>(row)].folder)
            activate(row);
        else
            confirm();
        return noErr;
    });

    // If the start folder can't be read, the panel falls back to "/".
    if (!openFolder(startFolder())) openFolder("/");
    takeKeyboard();
}

std::string FilePanel::title(const FileDialogOptions& options) {
    if (!options.message.empty()) return options.message;
    return options.kind == FileDialogKind::putFile ? "Save As" : "Open";
}

void FilePanel::takeKeyboard() {
    if (!mName) {
        mWindow.setKeyboardFocus(mList);
        return;
    }
    mWindow.setKeyboardFocus(mName);
    // The name before its extension is selected: typing renames the file and keeps its kind.
    const std::string& name = mName->text();
    const auto dot = name.rfind('.');
    // "report.txt" selects "report" (0 to 6), while ".profile" and "notes" select the whole name.
    mName->select(0, dot == std::string::npos || dot == 0 ? name.size() : dot);
}

bool FilePanel::accepts(const fs::path& file) const {
    if (mOptions.kind == FileDialogKind::putFile) {
        // Files like the proposed one (same extension) are the ones in focus while saving.
        const std::string wanted = lower(fs::path(mOptions.proposedName).extension().string());
        return wanted.empty() || lower(file.extension().string()) == wanted;
    }
    if (mOptions.extensions.empty()) return true;
    std::string ext = lower(file.extension().string());
    if (ext.empty()) return false;
    // Allowed extensions are compared without the dot, so "Photo.JPG" is compared as "jpg".
    ext.erase(0, 1);  // the dot
    for (const std::string& allowed : mOptions.extensions)
        if (ext == lower(allowed)) return true;
    return false;
}

bool FilePanel::openFolder(const fs::path& requested) {
    std::error_code ec;
    // weakly_canonical resolves "." and ".." and any symbolic links in the parts of the path that
    // exist.
    const fs::path folder = fs::weakly_canonical(requested, ec);
    std::vector<FileListView::Row> folders, files;
    // If canonicalizing fails, the path is read as it was requested.
    fs::directory_iterator it(ec ? requested : folder, ec);
    if (ec) {
        platform::trace("ERROR ui file dialog: cannot read the folder \"%s\": %s\n",
                        requested.string().c_str(), ec.message().c_str());
        // On failure the list and the current folder stay as they were.
        return false;
    }
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        // Names starting with a dot are left out.
        if (name.empty() || name[0] == '.') continue;  // hidden
        std::error_code typeError;
        if (entry.is_directory(typeError)) {
            folders.push_back({name, true, false});
        } else if (entry.is_regular_file(typeError)) {
            const bool wanted = accepts(entry.path());
            // When opening, files that aren't accepted are left out; when saving, they are listed
            // dimmed.
            if (!wanted && mOptions.kind == FileDialogKind::getFile) continue;
            files.push_back({name, false, !wanted});
        }
    }
    auto byName = [](const FileListView::Row& a, const FileListView::Row& b) {
        return lower(a.name) < lower(b.name);
    };
    // The sort ignores case, and folders come first, then files.
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    folders.insert(folders.end(), files.begin(), files.end());
    mFolder = ec ? requested : folder;
    mList->setRows(std::move(folders));
    fillFolderPopup();
    return true;
}

void FilePanel::fillFolderPopup() {
    mFolderChain.clear();
    auto menu = Menu::create();
    // The chain runs from the current folder up to the root: /usr/local/share gives share, local,
    // usr and then "/", which is shown by its full path because its filename is empty.
    for (fs::path p = mFolder;; p = p.parent_path()) {
        mFolderChain.push_back(p);
        const std::string name = p.filename().string();
        menu->appendItem(name.empty() ? p.string() : name);
        // The root's parent is the root itself, which ends the loop.
        if (!p.has_parent_path() || p.parent_path() == p) break;
    }
    mWhere->setMenu(menu);
    mWhere->setRange(1, menu->countItems());
    mWhere->setValue(1);
}

void FilePanel::activate(int row) {
    if (row < 0 || row >= static_cast<int>(mList->rows().size())) return;
    const auto& r = mList->rows()[static_cast<std::size_t>(row)];
    if (r.folder) {
        openFolder(mFolder / r.name);
        return;
    }
    // When opening, confirm uses the list's selected row, which the double click has already set
    // to this row.
    if (mOptions.kind == FileDialogKind::getFile) {
        confirm();
    } else if (mName) {
        mName->setText(r.name);
        confirm();
    }
}

void FilePanel::confirm() {
    if (mFinished) return;
    if (mOptions.kind == FileDialogKind::getFile) {
        const int row = mList->selected();
        // With nothing selected, confirming does nothing.
        if (row < 0) return;
        const auto& r = mList->rows()[static_cast<std::size_t>(row)];
        // A selected folder is opened rather than returned.
        if (r.folder) {
            activate(row);
            return;
        }
        finish(FileDialogAnswer::open(mFolder / r.name));
        return;
    }
    const std::string name = trimmed(mName ? mName->text() : std::string());
    // Names that isPlainFileName rejects bring up a caution alert, and the panel stays open.
    if (!isPlainFileName(name)) {
        runStandardAlert(AlertType::caution,
                         std::string("The name ").append(quoted(name)).append(" cannot be used."),
                         "A file name may not be empty, contain \"/\" or be \".\" or \"..\".");
        return;
    }
    const fs::path target = mFolder / name;
    std::error_code ec;
    bool replacing = false;
    // An error from exists is treated as no file being there.
    if (fs::exists(target, ec)) {
        if (fs::is_directory(target, ec)) {
            runStandardAlert(
                AlertType::caution,
                std::string("A folder named ").append(quoted(name)).append(" already exists."),
                "Choose another name.");
            return;
        }
        const int answer = runStandardAlert(
            AlertType::caution, quoted(name).append(" already exists. Do you want to replace it?"),
            std::string("A file with the same name already exists in ")
                .append(quoted(mFolder.filename().string()))
                .append(". Replacing it will overwrite its current contents."),
            {"Replace", "Cancel"});
        // Only button 1, Replace, goes on; Cancel or Escape leaves the panel open.
        if (answer != 1) return;
        replacing = true;
    }
    // replacing tells the caller that overwriting the file was confirmed.
    finish(FileDialogAnswer::save(mFolder, name, replacing));
}

void FilePanel::cancel() {
    if (!mFinished) finish(FileDialogAnswer::cancel());
}

void FilePanel::finish(FileDialogAnswer answer) {
    // mFinished is set before mDone runs, so any confirm or cancel reached from the callback is
    // ignored.
    mFinished = true;
    // Cancelling doesn't change where the next panel opens.
    if (answer.action != NavUserAction::cancel) setStartFolder(mFolder);
    if (mDone) mDone(std::move(answer));
}

}  // namespace platform::ui
