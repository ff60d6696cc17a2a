// TarnoEditor's static text: the shared one drawn in the small system font.
#pragma once

#include "editor/controls/TStaticTextControl.h"

namespace tarno {

class TStaticTextControl : public ::TStaticTextControl {
public:
    void CompatibleDraw(platform::ui::GraphicsContext& g) override;
};

}  // namespace tarno
