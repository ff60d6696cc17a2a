#include "editor/controls/ParameterTextSource.h"

#include "boundary/EditorAUProperties.h"
#include "device/params/au_parameter_table.h"
#include "platform/au/audio_unit.h"
#include "platform/kit/kit_view.h"

namespace au = platform::au;
namespace ui = platform::ui;

std::optional<ui::Status> ParameterTextSource::TakeData(ui::ControlDataTag tag,
                                                        const ui::ControlData& data) {
    if (tag == kAudioUnitTag) {
        const auto unit = ui::pointerData<au::Instance>(data);
        if (!unit) return ui::errDataSizeMismatch;
        mAU = *unit;
        return ui::noErr;
    }
    if (tag == kSelectorTag) {
        const auto selector = ui::wordData(data);
        if (!selector) return ui::errDataSizeMismatch;
        mSelector = *selector;
        return ui::noErr;
    }
    return std::nullopt;
}

void ParameterTextSource::LearnParameter(const ui::View& control) {
    if (mParamIndex != -1) return;
    const auto id =
        control.propertyAs<au::ParameterId>(ui::kKitPropertyCreator, ui::kKitBoundParameterTag);
    if (!id) return;  // tried again next time
    mParamIndex = *id >= kPublishedParamIDBase ? static_cast<int>(*id - kPublishedParamIDBase) : -2;
}

bool ParameterTextSource::Fetch(std::string& text) const {
    if (!IsBound()) return false;
    au::PropertyId id = 0;
    if (mSelector == kShowLabel)
        id = kQovProperty_ParamLabelTextBase + static_cast<au::PropertyId>(mParamIndex);
    else if (mSelector == kShowValue)
        id = kQovProperty_ParamValueTextBase + static_cast<au::PropertyId>(mParamIndex);
    else
        return true;  // another selector keeps the text it has
    // Read into a string of its own: a converter that has no text for the value writes nothing,
    // and the control must then show nothing, not the text another parameter (the control's old
    // type) left in its buffer. A failed read leaves the text as it was.
    std::string fresh;
    if (au::getTextProperty(mAU, id, fresh) == au::noErr) text = std::move(fresh);
    return true;
}

bool ParameterTextSource::Refresh(const ui::View& control) {
    LearnParameter(control);
    std::string text = mText;
    if (!Fetch(text)) return false;
    mFetched = true;
    if (text == mText) return false;
    mText = std::move(text);
    return true;
}

const std::string* ParameterTextSource::TextToDraw(const ui::View& control) {
    if (!mFetched) {
        LearnParameter(control);
        if (!Fetch(mText)) return nullptr;
        mFetched = true;
    }
    return &mText;
}
