// TarnoEditor's image popup: the shared image popup ("popup") with the Tarno build's drawing. An
// image name beginning with "pp" (not "qv") chooses tone-name mode. An item text is drawn white
// in the small system font, a point right of and three points above the text box; in tone-name
// mode the library's tone name is drawn flush left (and the popup stays flush left from then on)
// in dark grey, in a box as high as the window-title font's text.
#pragma once

#include <string_view>

#include "editor/controls/TImagePopup.h"

namespace tarno {

class TImagePopup : public ::TImagePopup {
public:
    static constexpr std::string_view kToneNamePrefix = "pp";

    TImagePopup() : ::TImagePopup(kToneNamePrefix) {}

    std::uint32_t GetBehaviors() const override;
    void CompatibleDraw(platform::ui::GraphicsContext& g) override;
};

}  // namespace tarno
