// The bulk-dump sheet: follows a backup of the unit's memory (the library's counter of frames
// received drives its progress control), lets the user cancel it, and says how it ended (done,
// failed and why, refused); it also follows a restore while it goes out to the unit and says how
// it ended. OK hides it (a restore goes on, and its outcome shows when it ends).
//
// Its window "sheetBulkDump" is made at the first showing; it needs nothing: the progress control
// 'Bdpr'/0, the text 'Bdtx'/0 and the buttons 'Bdok'/0 (OK) and 'Bdcn'/0 (Cancel) are used when
// the nib has them.
#pragma once

#include <string>

#include "device/library/XDeviceLibBase.h"
#include "editor/sheets/NibSheet.h"

namespace editor_sheets {

class XBDSheet : public NibSheet {
public:
    static constexpr const char* kWindowName = "sheetBulkDump";

    // What the sheet shows.
    enum class Mode { hidden, progress, restoring, outcome };

    XBDSheet(NibSource source, platform::ui::Window* parent, XDeviceLibBase* lib);

    void Initialize();
    // Shows the sheet (again at every call) with the progress control at `value`; Cancel ends the
    // backup.
    Status DoBDSheet(int value);
    // Shows how the backup or restore ended; OK hides the sheet.
    Status ShowResult(const BulkDumpResult& result);
    // Shows that a restore from `fileName` is going out to the unit.
    Status ShowRestoreRunning(const std::string& fileName);
    // Hides the sheet.
    void Hide();
    void DoOK() override;
    // The library the Cancel button ends the backup of.
    void SetDevLib(XDeviceLibBase* lib) { mDevLib = lib; }

    Mode GetMode() const { return mMode; }
    // The text the sheet shows now.
    std::string GetText() const;

    // The texts of each state, in the sheet's own words.
    static std::string ProgressText(int frames);
    // Why a backup or restore did not happen or failed, as the user reads it: the status's text,
    // or where the status alone does not say enough (another mode of the unit), the result's.
    static std::string ReasonText(const device::Result& why);
    static std::string ResultText(const BulkDumpResult& result);
    static std::string RestoreRunningText(const std::string& fileName);

protected:
    // Cancel ends the running backup as failed (the view shows the outcome at its next look);
    // without one running it hides the sheet.
    void ControlHit(platform::ui::View& control, platform::ui::CommandID command) override;

private:
    Status Show(Mode mode, const std::string& text);

    Mode mMode = Mode::hidden;
};

}  // namespace editor_sheets
