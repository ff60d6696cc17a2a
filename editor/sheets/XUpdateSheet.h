// The firmware-update sheet: a progress bar and a success or failure text. Its window
// "sheetUpdate" is made by the constructor and needs 'Prog'/0, 'succ'/0 and 'succ'/1 (their
// absence is raised as the lookup's status). It reports success only when the view tells it the
// update succeeded, failure when it failed or was refused; its OK button (shown once a result is
// there) hides it.
#pragma once

#include "editor/sheets/NibSheet.h"

namespace editor_sheets {

class XUpdateSheet : public NibSheet {
public:
    static constexpr const char* kWindowName = "sheetUpdate";

    XUpdateSheet(NibSource source, platform::ui::Window* parent, XDeviceLibBase* lib);

    void Initialize();
    Status DoUpdateSheet(XDeviceLibBase* lib);
    // Sets the bar (percent); it says nothing about success.
    void SetProgress(int percent);
    // Shows the success or the failure text (only when both exist) and the OK button.
    void SetResult(bool ok);
    void DoOK() override;

    bool ShowsSuccess() const;
    bool ShowsFailure() const;
    int GetProgress() const;

protected:
    // The sheet ignores every click but OK, and acts at once.
    void ControlHit(platform::ui::View& control, platform::ui::CommandID command) override;

private:
    platform::ui::View* mProgressBar = nullptr;
    platform::ui::View* mTextSuccess = nullptr;
    platform::ui::View* mTextFailed = nullptr;
};

}  // namespace editor_sheets
