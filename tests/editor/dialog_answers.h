// The person at the file dialogs and alerts, for tests: the dialogs are answered with the answers
// queued (then cancelled), and every dialog and alert asked is kept.
#pragma once

#include <deque>
#include <vector>

#include "platform/ui/dialogs.h"

namespace editor_test_support {

class DialogAnswers {
public:
    // The next file dialogs are answered with these, in order.
    void Answer(platform::ui::FileDialogAnswer answer) { mAnswers.push_back(std::move(answer)); }

    std::vector<platform::ui::FileDialogOptions> dialogs;
    std::vector<platform::ui::AlertRequest> alerts;

private:
    std::deque<platform::ui::FileDialogAnswer> mAnswers;
    platform::ui::ScopedFileDialogResponder mDialogResponder{
        [this](const platform::ui::FileDialogOptions& o) {
            dialogs.push_back(o);
            if (mAnswers.empty()) return platform::ui::FileDialogAnswer::cancel();
            platform::ui::FileDialogAnswer a = std::move(mAnswers.front());
            mAnswers.pop_front();
            return a;
        }};
    platform::ui::ScopedAlertResponder mAlertResponder{[this](const platform::ui::AlertRequest& r) {
        alerts.push_back(r);
        return platform::ui::kAlertStdAlertOKButton;
    }};
};

}  // namespace editor_test_support
