// ATarno's editor: one fixed layout on the Tarno's panel (bitmap 128): the processor mode
// (routing) with its picture, the mix and balance knobs, and per engine its type menu, three
// knobs, a tap and a bypass button and a tempo light; every knob with its value and label text
// from the Audio Unit; the preset menu on top. The knobs are cut from the background (each draws
// the part of the panel under it, where the artwork painted its face).
#pragma once

#include <array>

#include "vst/ATarno.h"
#include "vst/WrapperEditor.h"

class ATarnoEditor : public WrapperEditor {
public:
    using CAnimKnob = platform::vst::CAnimKnob;
    using CKickButton = platform::vst::CKickButton;
    using COnOffButton = platform::vst::COnOffButton;

    explicit ATarnoEditor(ATarno* effect);

    bool open(void* ptr) override;
    void close() override;
    void setParameter(VstInt32 index, float value) override;
    void valueChanged(platform::vst::CDrawContext* context,
                      platform::vst::CControl* control) override;

    void UpdateMisc();
    // Engine 0 or 1 runs a delay (" Studio Delay" to " Reverse Delay"), in every routing.
    bool IsTempoEnabled(int engine) override;

    // The controls the layout is made of: a knob cut from the background, an engine-type menu
    // of the Tarno's 32 types.
    CKnob* createDefaultKnob(const CRect& r, VstInt32 tag);
    COptionMenu* createDefaultOptionMenu(const CRect& r, VstInt32 tag);

private:
    ATarno* tarno() const;
    void buildControls();

    std::array<CParamDisplay*, kATarnoNumParams> mValueDisplays{};
    std::array<CParamDisplay*, kATarnoNumParams> mLabelDisplays{};
    std::array<CKnob*, kATarnoNumParams> mKnobs{};
    std::array<COptionMenu*, 2> mTypeMenus{};
    COptionMenu* mRoutingMenu = nullptr;
    CAnimKnob* mRoutingPicture = nullptr;
    std::array<COnOffButton*, 2> mBypass{};
    std::array<CKickButton*, 2> mTap{};
};
