// What an editor window's nib asks of its bundle's pictures and of its preset display, checked on
// the window as built: every picture a control draws is in the bundle (a missing one draws
// nothing, silently), and the preset display holds the longest preset name the unit keeps with
// its prefix, so no name is cut.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "editor/controls/TImagePopup.h"
#include "editor/controls/TLedPushButton.h"
#include "platform/kit/kit_controls.h"
#include "platform/ui/ui.h"

namespace window_art_check {

namespace ui = platform::ui;

// Every picture the window's controls draw, by the kit's naming, is among the images.
inline void ExpectEveryPictureInBundle(ui::View& root, ui::ImageCache& images) {
    auto expect = [&](const ui::View& v, const std::string& name) {
        EXPECT_NE(images.image(name, "png"), nullptr)
            << ui::controlIDText(v.controlID()) << " draws " << name << ".png";
    };
    root.forEach([&](ui::View& v) {
        if (auto* popup = dynamic_cast<TImagePopup*>(&v)) {
            if (!popup->ImageName().empty()) expect(v, popup->ImageName());
        } else if (dynamic_cast<TLedPushButton*>(&v)) {
            for (int index = 0; index <= 4; ++index)
                expect(v, v.title() + std::to_string(index));
        } else if (dynamic_cast<ui::TValuePictButtonControl*>(&v)) {
            for (int index = v.minimum(); index <= v.maximum(); ++index)
                expect(v, v.title() + std::to_string(index));
        } else if (dynamic_cast<ui::TKnobArcControl*>(&v)) {
            // drawn, not pictured
        } else if (dynamic_cast<ui::TKnobControl*>(&v) ||
                   dynamic_cast<ui::TValuePictControl*>(&v)) {
            expect(v, v.title());
        } else if (auto* picture = dynamic_cast<ui::Picture*>(&v)) {
            std::string name = picture->imageName();
            if (name.size() > 4 && name.ends_with(".png")) name.resize(name.size() - 4);
            if (!name.empty() && !picture->imagePerValue()) expect(v, name);
        }
        return true;
    });
}

// The widest name the unit keeps (16 characters) with the widest prefix the combined list gives.
inline const std::string kLongestPresetEntry = "User 99:  WWWWWWWWWWWWWWWW";

// The preset display's text box (its bounds less the title's insets) holds that entry in the small
// system font the popup draws with, on one line.
inline void ExpectPresetDisplayHoldsTheLongestName(ui::View* presets) {
    auto* popup = dynamic_cast<TImagePopup*>(presets);
    ASSERT_NE(popup, nullptr);
    const ui::Size text =
        ui::measureText(kLongestPresetEntry, ui::Font::theme(ui::kThemeSmallSystemFont));
    const double box = popup->frame().width() - popup->LeftInset() - popup->RightInset();
    EXPECT_GE(box, text.width) << "the preset display cuts \"" << kLongestPresetEntry << "\"";
    EXPECT_GE(popup->frame().height(), text.height);
}

}  // namespace window_art_check
