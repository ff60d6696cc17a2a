// The ControlIDs the sheets look their controls up by. The root control 'AUid'/9999 is named in
// NibSheet.h. The view's own controls are named in the view (EditorAUViewControlIDs.h), above the
// sheets: nothing here comes from there.
#pragma once

#include "platform/four_char_code.h"
#include "platform/ui/types.h"

namespace editor_sheets {

using platform::fourCharCode;
using platform::ui::ControlID;

// Store, rename, device-select and generic store sheets.
inline constexpr ControlID kPopupButtonPopup{fourCharCode("POPB"), 1};
inline constexpr ControlID kEditTextName{fourCharCode("edtx"), 1};

// Firmware-update sheet.
inline constexpr ControlID kProgressBarControlID{fourCharCode("Prog"), 0};
inline constexpr ControlID kTextIDSuc{fourCharCode("succ"), 0};
inline constexpr ControlID kTextIDFailed{fourCharCode("succ"), 1};
// Its OK button, shown once the update has ended.
inline constexpr ControlID kUpdateSheetOK{fourCharCode("Upok"), 0};

// Bulk-dump sheet: the line saying what happens or how it ended, and its two buttons (Cancel
// while a backup runs, OK once it has ended).
inline constexpr ControlID kBulkDumpText{fourCharCode("Bdtx"), 0};
inline constexpr ControlID kBulkDumpOK{fourCharCode("Bdok"), 0};
inline constexpr ControlID kBulkDumpCancel{fourCharCode("Bdcn"), 0};
// Its progress control.
inline constexpr ControlID controlID_bdprog{fourCharCode("Bdpr"), 0};

// The Vanta builds' error sheet: the message it shows.
inline constexpr ControlID controlID_Emsg{fourCharCode("Emsg"), 0};

}  // namespace editor_sheets
