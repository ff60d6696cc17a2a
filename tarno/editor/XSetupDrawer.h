// TarnoEditor's setup drawer: the shared drawer, hung 60 points in from both sides of the window,
// on its own background. It stays open while its controls change values (a fader drag applies
// every step) and never brings the editor's window to the front.
#pragma once

#include <string>

#include "editor/sheets/XSetupDrawer.h"

namespace tarno {

class XSetupDrawer : public editor_sheets::XSetupDrawer {
public:
    static constexpr double kOffset = 60;
    static constexpr const char* kBackground = "metalbg6.png";

    XSetupDrawer(editor_sheets::NibSource source, platform::ui::Window* parent,
                 platform::au::ComponentInstance audioUnit)
        : editor_sheets::XSetupDrawer(std::move(source), parent, audioUnit,
                                      Style{.closesOnValueChange = false,
                                            .activatesParent = false,
                                            .offsets = {{kOffset, kOffset}}}) {}

    std::string GetBackgroundFilename() const override { return kBackground; }
};

}  // namespace tarno
