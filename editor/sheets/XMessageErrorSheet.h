// The error sheet of the Vanta and Tarno builds: the same window "sheetError" as XErrorSheet, with
// the one picture "warning.png" whatever went wrong, a message in its static text 'Emsg'/0 and the
// common control-hit handler (OK and Cancel hide it). The views show it once when they find no
// unit, or more than one, and never hide it themselves.
#pragma once

#include <string>

#include "editor/sheets/XErrorSheet.h"

namespace editor_sheets {

class XMessageErrorSheet : public XErrorSheet {
public:
    static constexpr const char* kBackground = "warning.png";

    using XErrorSheet::XErrorSheet;

    std::string GetBackgroundFilename() const override { return kBackground; }
    void Initialize() override;

    // Shows the sheet over the parent with `text` in its message; a later call replaces the text
    // in the same sheet. A nib without the message control shows the sheet without it.
    Status DoErrorSheet(XDeviceLibBase* lib, const std::string& text);
    using XErrorSheet::DoErrorSheet;

    // The text the message control shows now (empty when there is none).
    std::string GetMessage() const;
};

}  // namespace editor_sheets
