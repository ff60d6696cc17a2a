// The error sheet: a window "sheetError" whose background picture tells the kind of error. It
// looks nothing up: a window the nib lacks makes showing do nothing (reported), a missing root
// control 'AUid'/9999 leaves it without the picture, a missing image gives the plain background.
// PelkoEditor installs no handler on it and nothing calls DoErrorSheet; a build that shows it
// with a message overrides Initialize (to install the common handler) and the background.
#pragma once

#include <string>

#include "editor/sheets/NibSheet.h"

namespace editor_sheets {

class XErrorSheet : public NibSheet {
public:
    static constexpr const char* kWindowName = "sheetError";
    // The error code whose background is "error1.png"; every other code gives "error2.png".
    static constexpr int kErrorCodeFirstPicture = 5;

    XErrorSheet(NibSource source, platform::ui::Window* parent, XDeviceLibBase* lib);

    virtual bool HasBackgroundPict() const { return true; }
    // Chosen once, when the window is first made.
    virtual std::string GetBackgroundFilename() const;

    virtual void Initialize();
    Status DoErrorSheet(XDeviceLibBase* lib, int code);
    void DoOK() override { HideSheet(); }

    int GetErrorCode() const { return mErrorCode; }
    // The picture the sheet was made with (empty before).
    const std::string& GetBackground() const { return mBackground; }

protected:
    void InitBackground();

    int mErrorCode = 0;
    std::string mBackground;
};

}  // namespace editor_sheets
