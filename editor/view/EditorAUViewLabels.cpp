// The parameter texts: every label and value text of the nib learns the Audio Unit and whether it
// shows its parameter's label or its value text; from then on it draws that text by itself.
#include "editor/controls/ParameterTextControl.h"
#include "editor/controls/TTransparentEditText_Vanta.h"
#include "editor/view/EditorAUViewVanta.h"

namespace ui = platform::ui;

namespace {

// Foreground colour and centred text, nothing else.
constexpr std::int16_t kTextStyleFlags = ui::kControlUseForeColorMask | ui::kControlUseJustMask;

// Builds one style shared by value and label texts; only the colour differs between them. The
// flags make the control use this foreground colour and centring and keep its other font settings.
ui::ControlFontStyleRec TextStyle(ui::RGBColor color) {
    ui::ControlFontStyleRec style;
    style.flags = kTextStyleFlags;
    style.just = ui::teCenter;
    style.foreColor = color;
    return style;
}

// The parameters whose further texts InitLabels sets up, and the ones MultiPaneInitLabels does.
constexpr std::array<int, 7> kMultiPaneFurtherParameters = {6, 7, 8, 9, 20, 21, 22};

}  // namespace

ui::ControlFontStyleRec EditorAUViewVanta::ValueTextStyle() {
    return TextStyle({32767, 65535, 32767});  // light green
}

ui::ControlFontStyleRec EditorAUViewVanta::LabelTextStyle() {
    return TextStyle({65535, 65535, 65535});  // white
}

// Gives one text control the edit Audio Unit and the value-text selector, so it draws its
// parameter's value by itself. A missing control is skipped silently. A null style leaves the
// control's own font style untouched.
void EditorAUViewVanta::SetupAU_QELValue(View* pane, int id, const ControlFontStyleRec* style) {
    View* c = FindControl(pane, AUidControl(id));
    if (!c) return;
    c->setData(TTransparentEditText_Vanta::kAudioUnitTag, GetEditAudioUnit());
    c->setData(TTransparentEditText_Vanta::kSelectorTag,
               std::uint32_t{TTransparentEditText_Vanta::kShowValue});
    if (style) c->setData(ui::kControlFontStyleTag, *style);
}

// Same as SetupAU_QELValue but selects the parameter's label, so the two differ only in the
// selector they store.
void EditorAUViewVanta::SetupAU_QELLabel(View* pane, int id, const ControlFontStyleRec* style) {
    View* c = FindControl(pane, AUidControl(id));
    if (!c) return;
    c->setData(TTransparentEditText_Vanta::kAudioUnitTag, GetEditAudioUnit());
    c->setData(TTransparentEditText_Vanta::kSelectorTag,
               std::uint32_t{TTransparentEditText_Vanta::kShowLabel});
    if (style) c->setData(ui::kControlFontStyleTag, *style);
}

// Call it once the nib's controls exist. It must run before any RefreshParameterTexts, because it
// ends by rebuilding the list that refresh walks.
void EditorAUViewVanta::InitLabels() {
    const ControlFontStyleRec valueStyle = ValueTextStyle();
    const ControlFontStyleRec labelStyle = LabelTextStyle();
    // The further texts of controls 1 to 4 serve the two-engine layouts only.
    switch (EngineLayout()) {
        // Only the two-engine layout wires the further value and label texts of each further
        // parameter. Stereo and surround leave them as the nib made them.
        case VantaMode::dualStereo:
            for (const int p : kFurtherControlParameters)
                for (const int k : kAUidFurtherValues)
                    SetupAU_QELValue(nullptr, AUidControl(p, k).id, &valueStyle);
            for (const int p : kFurtherControlParameters)
                for (const int k : kAUidFurtherLabels)
                    SetupAU_QELLabel(nullptr, AUidControl(p, k).id, &labelStyle);
            break;
        case VantaMode::stereo:
        case VantaMode::surround:
            break;
    }

    // The 52 main texts: the two mixes, then each engine's labels and values alternately.
    std::vector<std::pair<ControlID, bool>> texts = {{controlID_LabMix, false},
                                                     {controlID_ValMix, true},
                                                     {controlID_LabLev, false},
                                                     {controlID_ValLev, true}};
    // Engine 1's pairs follow the four mix texts. Each label and value is paired, so with twelve
    // engine controls this gives 4 + 2 × 2 × 12 = 52 entries.
    for (int n = 0; n < kNumEngineControls; ++n) {
        texts.emplace_back(mControlID_Eng1Labels[std::size_t(n)], false);
        texts.emplace_back(mControlID_Eng1Values[std::size_t(n)], true);
    }
    for (int n = 0; n < kNumEngineControls; ++n) {
        texts.emplace_back(mControlID_Eng2Labels[std::size_t(n)], false);
        texts.emplace_back(mControlID_Eng2Values[std::size_t(n)], true);
    }
    for (const auto& [id, isValue] : texts) {
        if (isValue)
            SetupAU_QELValue(nullptr, id.id, &valueStyle);
        else
            SetupAU_QELLabel(nullptr, id.id, &labelStyle);
    }
    // Shown only after every text has its Audio Unit and selector, so none appears before it knows
    // what to draw.
    for (const auto& [id, isValue] : texts)
        ShowControlByID(id);
    // Collected last, so the cache holds every parameter text set up above.
    CollectParameterTexts();
}

// Wires the further texts inside the given pane, whatever the engine layout. Every text gets the
// same styles as in InitLabels.
void EditorAUViewVanta::MultiPaneInitLabels(View* pane) {
    const ControlFontStyleRec valueStyle = ValueTextStyle();
    const ControlFontStyleRec labelStyle = LabelTextStyle();
    for (const int p : kMultiPaneFurtherParameters)
        for (const int k : kAUidFurtherValues)
            SetupAU_QELValue(pane, AUidControl(p, k).id, &valueStyle);
    for (const int p : kMultiPaneFurtherParameters)
        for (const int k : kAUidFurtherLabels)
            SetupAU_QELLabel(pane, AUidControl(p, k).id, &labelStyle);
}

// Clears first, so calling it again replaces the cache rather than adding duplicates. With no root
// pane the cache stays empty, so a refresh does nothing.
void EditorAUViewVanta::CollectParameterTexts() {
    mParameterTexts.clear();
    View* root = GetRootPane();
    if (!root) return;
    // The raw view pointers stored below live only as long as the root pane. This token lets
    // RefreshParameterTexts notice when the pane has gone.
    mParameterTextsAlive = root->lifetimeToken();
    root->forEach([this](View& v) {
        // Each view and its ParameterTextControl side are both kept, so a refresh needs no further
        // cast.
        if (auto* text = dynamic_cast<ParameterTextControl*>(&v))
            mParameterTexts.emplace_back(&v, text);
        return true;
    });
}

// Does nothing once the root pane is gone. Otherwise only texts visible in the window redraw their
// text.
void EditorAUViewVanta::RefreshParameterTexts() {
    if (mParameterTextsAlive.expired()) return;
    for (const auto& [view, text] : mParameterTexts)
        if (view->isVisibleInWindow()) text->RefreshText();
}
