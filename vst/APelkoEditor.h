// APelko's editor: routing, engine types, knobs with value and label texts, the preset menu, tap
// and bypass buttons and two tempo lights, on numbered bitmaps. The layout follows the routing:
// in stereo routing only engine 1 is shown, with as many controls as its type has; in the other
// routings both engines, with three or four controls each.
#pragma once

#include <array>

#include "vst/APelko.h"
#include "vst/WrapperEditor.h"

// Stereo types shown on the one-row background.
inline constexpr std::array<int, 13> Eng1TypeValue_Exclude_ST = {11, 12, 13, 18, 19, 20, 21,
                                                                 22, 23, 24, 26, 29, 30};
// Engine-1 controls shown in stereo routing, by stereo type.
inline constexpr std::array<int, 32> Eng1MaxIndex_ST = {12, 12, 12, 12, 12, 12, 12, 12, 12, 9, 9,
                                                        3,  3,  3,  7,  8,  9,  10, 6,  5,  5, 6,
                                                        6,  5,  4,  8,  4,  7,  7,  3,  6,  0};
// Types that show a fourth control in the other routings (the delays).
inline constexpr std::array<int, 6> Eng1TypeValue_Exclude_Other = {16, 17, 18, 19, 20, 21};

class APelkoEditor : public WrapperEditor {
public:
    using CAnimKnob = platform::vst::CAnimKnob;
    using CKickButton = platform::vst::CKickButton;
    using COnOffButton = platform::vst::COnOffButton;

    // Which background is shown.
    enum BackgroundState {
        kBackgroundOther = 0,
        kBackgroundStereo = 1,
        kBackgroundStereoOneRow = 2,
        kBackgroundNone = 3
    };

    explicit APelkoEditor(APelko* effect);

    bool open(void* ptr) override;
    void close() override;
    void setParameter(VstInt32 index, float value) override;
    void valueChanged(platform::vst::CDrawContext* context,
                      platform::vst::CControl* control) override;

    void UpdateMisc();
    void setStereoRouting(float type);
    void setOtherRouting();
    bool IsTempoEnabled(int engine) override;

    void setViewSize(platform::vst::CControl* control, int x, int y, int width, int height);
    void addAView(platform::vst::CView* view);
    void removeAView(platform::vst::CView* view, bool forget = false);

    int backgroundState() const { return mBackgroundState; }
    bool stereoLayout() const {
        return mBackgroundState == kBackgroundStereo || mBackgroundState == kBackgroundStereoOneRow;
    }

    // The controls the layout is made of: a knob on the knob face, the engine-type menus (the
    // 32 types; the 31 stereo types of engine 1).
    CKnob* createDefaultKnob(const CRect& r, VstInt32 tag);
    COptionMenu* createDefaultOptionMenu(const CRect& r, VstInt32 tag);
    COptionMenu* createDefaultOptionMenu_E1_ST(const CRect& r, VstInt32 tag);

private:
    APelko* pelko() const;
    float valueOf(int index) const;
    void buildControls();
    // The knob and its value and label displays (the stereo set for 5 to 8 when `stereo`).
    void showControl(int tag, bool shown, bool stereo = false);
    void setBackground(BackgroundState state);

    std::array<CParamDisplay*, kAPelkoNumParams> mValueDisplays{};
    std::array<CParamDisplay*, kAPelkoNumParams> mLabelDisplays{};
    std::array<CKnob*, kAPelkoNumParams> mKnobs{};
    std::array<CKnob*, kAPelkoNumParams> mStereoKnobs{};
    std::array<CParamDisplay*, kAPelkoNumParams> mStereoValueDisplays{};
    std::array<CParamDisplay*, kAPelkoNumParams> mStereoLabelDisplays{};
    COptionMenu* mEng1Menu = nullptr;
    COptionMenu* mEng2Menu = nullptr;
    COptionMenu* mEng1MenuST = nullptr;
    COptionMenu* mRoutingMenu = nullptr;
    CAnimKnob* mRoutingPicture = nullptr;
    std::array<COnOffButton*, 2> mBypass{};
    std::array<CKickButton*, 2> mTap{};
    int mBackgroundState = kBackgroundNone;
};
