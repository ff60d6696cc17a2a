// Where a parameter text control gets its text, and the text it shows: the label (property
// 90000 + p) or the value text (80000 + p) of the Audio Unit parameter p the kit bound the control
// to. The view hands it the Audio Unit ('EDAU') and the selector ('QELT'); the kit's binding names
// the parameter (property 'AGUI'/'auid' = 65000 + p), learnt at the first look that finds it.
//
// The control shows the text the last refresh (run on the view's idle tick) fetched, and redraws
// only when that changed. A drawing may be clipped to another control, so a text taken at a
// drawing might never reach the screen while the next refresh, finding it unchanged, would not
// draw it again: only a drawing before the first fetch fetches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/au/component.h"
#include "platform/kit/kit_view.h"

class ParameterTextSource {
public:
    enum Selector : std::uint32_t { kShowLabel = 0, kShowValue = 1 };
    // The data the view hands the control.
    static constexpr platform::ui::ControlDataTag kAudioUnitTag =
        platform::fourCharCode("EDAU");  // platform::au::ComponentInstance
    static constexpr platform::ui::ControlDataTag kSelectorTag =
        platform::fourCharCode("QELT");  // 32-bit word

    // Takes the view's data: the Audio Unit and the selector, each checked for its type (its
    // size). Nothing for any other tag; else the status.
    std::optional<platform::ui::Status> TakeData(platform::ui::ControlDataTag tag,
                                                 const platform::ui::ControlData& data);

    void SetAudioUnit(platform::au::ComponentInstance unit) { mAU = unit; }
    void SetSelector(std::uint32_t selector) { mSelector = selector; }
    // Learns the parameter from the control's binding, once it is there.
    void LearnParameter(const platform::ui::View& control);
    // An Audio Unit is set and the parameter known.
    bool IsBound() const { return mAU && mParamIndex >= 0; }
    // Reads the text into `text`: false when the control is not bound. A failed read or a
    // selector other than label and value leaves `text` as it was; a read that gives no text
    // empties it.
    bool Fetch(std::string& text) const;

    // Fetches the shown text again: true only when it changed (the control then redraws).
    bool Refresh(const platform::ui::View& control);
    // The text a drawing shows: the one the last refresh fetched, or, before any, the one fetched
    // now; nothing when the control is not bound yet.
    const std::string* TextToDraw(const platform::ui::View& control);
    // The text fetched last.
    const std::string& Text() const { return mText; }

    int ParameterIndex() const { return mParamIndex; }
    std::uint32_t TextSelector() const { return mSelector; }
    platform::au::ComponentInstance AudioUnit() const { return mAU; }

private:
    int mParamIndex = -1;
    std::uint32_t mSelector = kShowLabel;
    platform::au::ComponentInstance mAU = nullptr;
    std::string mText;
    bool mFetched = false;  // mText holds a fetched text
};
