/*
 * Builds and lays out the APelko editor. open() creates one fixed set of knobs, value and label
 * displays, type menus, tap and bypass buttons and a routing picture; later, per routing, controls
 * are attached or detached instead of rebuilt. Engine 1's knobs 5 to 8 exist twice, a normal set
 * and a stereo set at other positions, and engine 1 has two type menus, one for each type list.
 * setParameter keeps the controls in step with the effect and re-runs the layout when a type or
 * the routing changes, while valueChanged sends user edits back, converting menu positions to 0..1
 * first. close() clears every stored pointer, so later parameter changes find no controls.
 */
#include "vst/APelkoEditor.h"

#include <algorithm>
#include <cmath>

#include "vst/APelkoBitmaps.h"
#include "vst/PelkoStringConvert.h"

namespace vst = platform::vst;
namespace bmp = apelko_bitmaps;

namespace {

constexpr int kKnob = bmp::kKnobSize;
constexpr int kDisplayWidth = 54;
constexpr int kDisplayHeight = 16;
constexpr int kKnobInset = 9;
constexpr int kMenuWidth = 100;
constexpr int kMenuHeight = 21;
constexpr int kButtonWidth = 35;
constexpr int kButtonHeight = 21;
constexpr int kLightSize = 4;

// Tags of the controls that are not parameters.
constexpr int kRoutingPictureTag = -99;
// Engine 1's and engine 2's lights. Being negative, like the routing picture's tag, they match no
// parameter, and valueChanged ignores them.
constexpr int kLightTags[2] = {-5, -6};

// Width and height to corners: at(16, 188, 45, 45) is {16, 188, 61, 233}.
vst::CRect at(int x, int y, int w, int h) {
    return {x, y, x + w, y + h};
}

// Where each parameter's knob, value display and label display sit (x, y of the knob; the
// displays' x and y). 0 means no such control.
struct Place {
    int knobX, knobY, valueX, valueY, labelX, labelY;
};

// The normal set. Tags 9 and 10 share row 111 with engine 2's 19 to 22 (x 400 and 452 against 355
// to 511); this works because 9 to 16 are shown only in the stereo routing, where engine 2 is
// hidden. Displays for 5 to 8 and 19 to 22 step by 55 while knobs step by 52: tag 8's knob sits at
// 290, its displays at 287.
constexpr Place placeOf(int tag) {
    if (tag == 3) return {16, 188, 12, 175, 12, 228};
    if (tag == 4) return {71, 188, 64, 175, 64, 228};
    if (tag >= 5 && tag <= 8) {
        const int i = tag - 5;
        return {134 + 52 * i, 111, 122 + 55 * i, 97, 122 + 55 * i, 152};
    }
    if (tag == 9 || tag == 10) {
        const int i = tag - 9;
        return {400 + 52 * i, 111, 396 + 52 * i, 97, 396 + 52 * i, 152};
    }
    if (tag >= 11 && tag <= 16) {
        const int i = tag - 11;
        return {192 + 52 * i, 188, 188 + 52 * i, 174, 188 + 52 * i, 229};
    }
    if (tag >= 19 && tag <= 22) {
        const int i = tag - 19;
        return {355 + 52 * i, 111, 343 + 55 * i, 97, 343 + 55 * i, 152};
    }
    return {0, 0, 0, 0, 0, 0};
}

// The stereo set of engine-1 controls 5 to 8.
constexpr Place stereoPlaceOf(int tag) {
    // Shifted right against placeOf: tag 5's knob sits at 192 instead of 134. Stereo tags 9 and up
    // reuse placeOf.
    const int i = tag - 5;
    return {192 + 52 * i, 111, 188 + 52 * i, 97, 188 + 52 * i, 152};
}

// The engine-type lists: stereo routing (engine 1 only), the other routings; the routings.
constexpr std::initializer_list<const char*> kStereoTypes = {
    " Small Hall",    " Large Hall",   " Drum Hall",   " Vocal Hall", " Small Plate",
    " Large Plate",   " Drum Plate",   " Vocal Plate", " Chamber",    " Room",
    " Ambience",      " Gated Reverb", " Reverse Rvb", " Spring",     " Studio Delay",
    " Mono Delay",    " Pong Delay",   " 2-Tap Delay", " Mod Delay",  " Tape Delay",
    " Reverse Delay", " Chorus",       " Flanger",     " Phaser",     " Tremolo-Pan",
    " Rotary",        " Vibrato",      " Pitch Shift", " Detune",     " De Esser",
    " Compressor"};
// 32 entries, positions 0 to 31 as kTypeMax allows. The stereo list has 31, lacks Studio and
// Arena, adds 2-Tap Delay and orders them differently, so the same position names different types
// in the two menus.
constexpr std::initializer_list<const char*> kTypes = {
    " Small Hall",  " Large Hall",    " Small Plate", " Large Plate",  " Chamber",
    " Room",        " Studio",        " Ambience",    " Vocal Hall",   " Vocal Plate",
    " Drum Hall",   " Drum Plate",    " Arena",       " Gated Reverb", " Reverse Rvb",
    " Spring",      " Studio Delay",  " Mono Delay",  " Tape Delay",   " Pong Delay",
    " Mod Delay",   " Reverse Delay", " Chorus",      " Flanger",      " Phaser",
    " Tremolo/Pan", " Rotary",        " Vibrato",     " Pitch Shift",  " Detune",
    " De Esser",    " Compressor"};
// Position 4 is kAPelkoStereoRouting.
constexpr std::initializer_list<const char*> kRoutings = {" Dual Mono", " Cascade ", " Parallel ",
                                                          " Mono Split ", " Stereo "};

// Tags with a knob and a display pair: tempo, bypass and tags 23 and up have none.
bool hasKnob(int tag) {
    return (tag >= 3 && tag <= 16) || (tag >= 19 && tag <= 22);
}

}  // namespace

APelkoEditor::APelkoEditor(APelko* effect) : WrapperEditor(effect, bmp::kBackground) {
    // Loaded once per editor; createDefaultKnob fetches it later with bitmap() instead of loading
    // it again.
    CBitmap* knob = loadBitmap(bmp::kKnobFace);
    knob->setTransparentColor(vst::kWhiteCColor);
    knob->setNoAlpha(true);
    // The stereo backgrounds are loaded when the stereo routing first shows one: loading the
    // plug-in stays quick.
}

APelko* APelkoEditor::pelko() const {
    return static_cast<APelko*>(effect);
}

float APelkoEditor::valueOf(int index) const {
    return effect->getParameter(index);
}

bool APelkoEditor::open(void* ptr) {
    // buildControls and createDefaultOptionMenu fetch the menu face with bitmap(), so it is loaded
    // before them.
    loadBitmap(bmp::kMenuFace);
    openFrame(ptr);
    frame->setBackground(bitmap(bmp::kBackground));
    // Matches the background just set, so the layout's setBackground(kBackgroundOther) finds
    // nothing to change.
    mBackgroundState = kBackgroundOther;
    buildControls();
    finishOpen();
    // Puts the menus on the current values and applies the routing's layout, which detaches
    // whatever buildControls made that this routing does not use.
    UpdateMisc();
    return true;
}

void APelkoEditor::buildControls() {
    CBitmap* menuFace = bitmap(bmp::kMenuFace);
    mKnobs[3] = createDefaultKnob(at(16, 188, kKnob, kKnob), 3);
    // As wide as its face (a narrower box would cut the face off on the right).
    mKnobs[4] = createDefaultKnob(at(71, 188, kKnob, kKnob), 4);

    // Both engine-1 menus carry kAPelkoEng1Type. The stereo one sits 22 pixels further right and
    // lists kStereoTypes; the layout methods attach one and detach the other.
    mEng1MenuST =
        createDefaultOptionMenu_E1_ST(at(156, 74, kMenuWidth, kMenuHeight), kAPelkoEng1Type);
    mEng1Menu = createDefaultOptionMenu(at(134, 74, kMenuWidth, kMenuHeight), kAPelkoEng1Type);
    for (int tag = 5; tag <= 8; ++tag) {
        const Place p = placeOf(tag);
        mKnobs[std::size_t(tag)] = createDefaultKnob(at(p.knobX, p.knobY, kKnob, kKnob), tag);
    }
    // A second knob for each of tags 5 to 8, used by the stereo layout; both knobs of a tag send
    // the same parameter.
    for (int tag = 5; tag <= 8; ++tag) {
        const Place p = stereoPlaceOf(tag);
        mStereoKnobs[std::size_t(tag)] = createDefaultKnob(at(p.knobX, p.knobY, kKnob, kKnob), tag);
    }
    for (int tag = 9; tag <= 16; ++tag) {
        const Place p = placeOf(tag);
        mKnobs[std::size_t(tag)] = createDefaultKnob(at(p.knobX, p.knobY, kKnob, kKnob), tag);
    }
    mEng2Menu = createDefaultOptionMenu(at(355, 74, kMenuWidth, kMenuHeight), kAPelkoEng2Type);
    for (int tag = 19; tag <= 22; ++tag) {
        const Place p = placeOf(tag);
        mKnobs[std::size_t(tag)] = createDefaultKnob(at(p.knobX, p.knobY, kKnob, kKnob), tag);
    }
    mPresetMenu = createPresetMenu(at(179, 3, 212, 31), loadBitmap(bmp::kPresetFace));
    mRoutingMenu = createMenu(at(16, 74, kMenuWidth, kMenuHeight), kAPelkoRouting, menuFace,
                              vst::kNormalFont, vst::kLeftText, kRoutings);

    CBitmap* routing = loadBitmap(bmp::kRoutingPicture);
    routing->setTransparentColor(vst::kWhiteCColor);
    routing->setNoAlpha(true);
    // Five frames of 25 pixels stacked in the bitmap, one per routing; its value is the routing's
    // 0..1 fraction.
    mRoutingPicture =
        new CAnimKnob(at(38, 122, 55, 25), this, kRoutingPictureTag, bmp::kRoutings, 25, routing);
    // It shows the routing; the routing menu changes it.
    mRoutingPicture->setMouseEnabled(false);
    frame->addView(mRoutingPicture);

    createLight(at(245, 72, kLightSize, kLightSize), kLightTags[0], 0);
    createLight(at(465, 72, kLightSize, kLightSize), kLightTags[1], 1);

    CBitmap* tap = loadBitmap(bmp::kTapButton);
    mTap[0] = new CKickButton(at(252, 72, kButtonWidth, kButtonHeight), this, kAPelkoEng1Tempo,
                              kButtonHeight, tap);
    frame->addView(mTap[0]);
    mBypass[0] = new COnOffButton(at(300, 72, kButtonWidth, kButtonHeight), this, kAPelkoEng1Bypass,
                                  loadBitmap(bmp::kBypass1));
    // Read from the effect now; setParameter only updates the buttons on later changes.
    mBypass[0]->setValue(valueOf(kAPelkoEng1Bypass));
    frame->addView(mBypass[0]);
    mTap[1] = new CKickButton(at(472, 72, kButtonWidth, kButtonHeight), this, kAPelkoEng2Tempo,
                              kButtonHeight, tap);
    frame->addView(mTap[1]);
    mBypass[1] = new COnOffButton(at(519, 72, kButtonWidth, kButtonHeight), this, kAPelkoEng2Bypass,
                                  loadBitmap(bmp::kBypass2));
    mBypass[1]->setValue(valueOf(kAPelkoEng2Bypass));
    frame->addView(mBypass[1]);

    // Makes the value and label display pair for one tag, at the positions from place, and stores
    // them into the given arrays: placeOf for the normal set, stereoPlaceOf for the stereo pair.
    auto displays = [&](auto place, int tag, auto& values, auto& labels) {
        const Place p = place(tag);
        values[std::size_t(tag)] = createTarnoValDisplay(
            at(p.valueX, p.valueY, kDisplayWidth, kDisplayHeight), tag, PelkoValueConvert(tag));
        labels[std::size_t(tag)] = createTarnoLabDisplay(
            at(p.labelX, p.labelY, kDisplayWidth, kDisplayHeight), tag, PelkoLabelConvert(tag));
    };
    // Tags 17 and 18 are skipped by hasKnob, so display entries exist only for knob tags.
    for (int tag = 3; tag <= 22; ++tag) {
        if (!hasKnob(tag)) continue;
        displays(placeOf, tag, mValueDisplays, mLabelDisplays);
        if (tag >= 5 && tag <= 8)
            displays(stereoPlaceOf, tag, mStereoValueDisplays, mStereoLabelDisplays);
    }
}

vst::CKnob* APelkoEditor::createDefaultKnob(const CRect& r, VstInt32 tag) {
    return createKnob(r, tag, bitmap(bmp::kKnobFace), kKnobInset);
}

vst::COptionMenu* APelkoEditor::createDefaultOptionMenu(const CRect& r, VstInt32 tag) {
    return createMenu(r, tag, bitmap(bmp::kMenuFace), vst::kNormalFont, vst::kLeftText, kTypes);
}

vst::COptionMenu* APelkoEditor::createDefaultOptionMenu_E1_ST(const CRect& r, VstInt32 tag) {
    return createMenu(r, tag, bitmap(bmp::kMenuFace), vst::kNormalFont, vst::kLeftText,
                      kStereoTypes);
}

// Every stored pointer is cleared before the base closes, so a setParameter or UpdateMisc after
// close finds null controls rather than ones from the closed frame.
void APelkoEditor::close() {
    mValueDisplays = {};
    mLabelDisplays = {};
    mKnobs = {};
    mStereoKnobs = {};
    mStereoValueDisplays = {};
    mStereoLabelDisplays = {};
    mEng1Menu = mEng2Menu = mEng1MenuST = mRoutingMenu = nullptr;
    mRoutingPicture = nullptr;
    mBypass = {};
    mTap = {};
    mBackgroundState = kBackgroundNone;
    WrapperEditor::close();
}

void APelkoEditor::UpdateMisc() {
    // Both engine-1 menus are updated whatever the routing, so a later switch of routing already
    // shows the right type.
    if (mEng1Menu && mEng1MenuST) {
        const int t = pelko()->indexOf(kAPelkoEng1Type);
        showMenuValue(mEng1Menu, t);
        showMenuValue(mEng1MenuST, std::min(t, 31));
    }
    showMenuValue(mEng2Menu, pelko()->indexOf(kAPelkoEng2Type));
    if (mRoutingMenu) {
        const int r = pelko()->indexOf(kAPelkoRouting);
        showMenuValue(mRoutingMenu, r);
        // The stereo layout reads the stereo menu's position, which was set just above.
        if (r == kAPelkoStereoRouting)
            setStereoRouting(mEng1MenuST->getValue());
        else
            setOtherRouting();
        // The raw 0..1 routing value, not the position: 0.25 selects the second of the five
        // frames.
        mRoutingPicture->setValue(valueOf(kAPelkoRouting));
        mRoutingPicture->invalid();
    }
}

void APelkoEditor::setParameter(VstInt32 index, float value) {
    // Ignored until open() has built the controls.
    if (!mOpen) return;
    if (hasKnob(index)) {
        // Both knob sets are updated; only tags 5 to 8 were given a stereo knob.
        if (CKnob* k = mKnobs[std::size_t(index)]) {
            k->setValue(valueOf(index));
            k->invalid();
        }
        if (CKnob* k = mStereoKnobs[std::size_t(index)]) {
            k->setValue(valueOf(index));
            k->invalid();
        }
    } else if (index == kAPelkoEng1Type) {
        const int t = pelko()->indexOf(kAPelkoEng1Type);
        showMenuValue(mEng1MenuST, std::min(t, 31));
        showMenuValue(mEng1Menu, t);
        // The number of engine-1 controls shown depends on its type in both layouts, so a type
        // change lays them out again.
        if (mRoutingMenu && mRoutingMenu->getCurrent() == kAPelkoStereoRouting)
            setStereoRouting(mEng1MenuST->getValue());
        else
            setOtherRouting();
    } else if (index == kAPelkoEng2Type) {
        showMenuValue(mEng2Menu, pelko()->indexOf(kAPelkoEng2Type));
        // The fourth engine-2 control follows its type.
        if (mRoutingMenu && mRoutingMenu->getCurrent() != kAPelkoStereoRouting) setOtherRouting();
    } else if (index == kAPelkoEng1Bypass || index == kAPelkoEng2Bypass) {
        COnOffButton* b = mBypass[index == kAPelkoEng1Bypass ? 0 : 1];
        if (b) {
            // Snapped at 0.5: a value of 0.6 shows the bypass on.
            b->setValue(value >= 0.5f ? 1.0f : 0.0f);
            b->invalid();
        }
    } else if (index == kAPelkoRouting) {
        const int r = pelko()->indexOf(kAPelkoRouting);
        showMenuValue(mRoutingMenu, r);
        if (mRoutingPicture) {
            mRoutingPicture->setValue(valueOf(kAPelkoRouting));
            mRoutingPicture->invalid();
        }
        // The layout follows the routing at once.
        if (r == kAPelkoStereoRouting && mEng1MenuST)
            setStereoRouting(mEng1MenuST->getValue());
        else
            setOtherRouting();
    }
    // All four display slots for the index are refreshed, whichever branch ran; a slot with no
    // display holds null.
    if (index >= 0 && index < kAPelkoNumParams) {
        redraw(mValueDisplays[std::size_t(index)]);
        redraw(mLabelDisplays[std::size_t(index)]);
        redraw(mStereoValueDisplays[std::size_t(index)]);
        redraw(mStereoLabelDisplays[std::size_t(index)]);
    }
}

void APelkoEditor::valueChanged(vst::CDrawContext*, vst::CControl* control) {
    const int tag = control->getTag();
    float value = control->getValue();
    // Menus speak in list positions; the effect in 0..1.
    if (tag == kAPelkoRouting || tag == kAPelkoEng1Type || tag == kAPelkoEng2Type)
        value = pelko()->valueOfIndex(tag, int(std::lround(value)));
    if (tag == kAPelkoRouting || tag == kAPelkoEng1Type || tag == kAPelkoEng2Type ||
        tag == kAPelkoEng1Tempo || tag == kAPelkoEng2Tempo) {
        effect->setParameter(tag, value);
    } else if ((tag >= 3 && tag <= 16) || (tag >= 18 && tag <= 22) || tag == kAPelkoEng2Bypass ||
               tag == kPresetMenuTag) {
        // Knobs, both bypasses and the preset menu. Tag 17 never reaches here because the tempo
        // case comes first.
        effect->setParameterAutomated(tag, value);
    } else {
        // The routing picture, the lights or any other tag: no parameter is sent and nothing is
        // redrawn.
        return;
    }
    control->invalid();
}

void APelkoEditor::setViewSize(vst::CControl* control, int x, int y, int width, int height) {
    if (control) control->setViewSize(at(x, y, width, height));
}

void APelkoEditor::addAView(vst::CView* view) {
    // The attached-state checks let the layout methods show or hide a control whatever its current
    // state; null slots are skipped.
    if (view && frame && !view->isAttached()) frame->addView(view);
}

void APelkoEditor::removeAView(vst::CView* view, bool forget) {
    if (view && frame && view->isAttached()) frame->removeView(view, forget);
}

void APelkoEditor::showControl(int tag, bool shown, bool stereo) {
    const std::size_t i = std::size_t(tag);
    // The knob and its two displays for the tag, from the stereo or the normal set.
    vst::CView* views[] = {stereo ? mStereoKnobs[i] : mKnobs[i],
                           stereo ? mStereoValueDisplays[i] : mValueDisplays[i],
                           stereo ? mStereoLabelDisplays[i] : mLabelDisplays[i]};
    for (vst::CView* v : views)
        if (shown)
            addAView(v);
        else
            removeAView(v);
}

void APelkoEditor::setBackground(BackgroundState state) {
    // An unchanged state does nothing, so repeated layouts with the same background do not load
    // the bitmap again.
    if (state == mBackgroundState || !frame) return;
    mBackgroundState = state;
    const int id = state == kBackgroundStereo         ? bmp::kStereoBackground
                   : state == kBackgroundStereoOneRow ? bmp::kStereoOneRow
                                                      : bmp::kBackground;
    frame->setBackground(loadBitmap(id));
}

void APelkoEditor::setStereoRouting(float type) {
    if (!frame) return;
    // The menu value is truncated and kept within Eng1MaxIndex_ST, so a position past its end uses
    // the last entry.
    const int t = std::clamp(int(type), 0, int(Eng1MaxIndex_ST.size()) - 1);
    // Types listed in Eng1TypeValue_Exclude_ST get the one-row background.
    const bool oneRow = std::find(Eng1TypeValue_Exclude_ST.begin(), Eng1TypeValue_Exclude_ST.end(),
                                  t) != Eng1TypeValue_Exclude_ST.end();
    setBackground(oneRow ? kBackgroundStereoOneRow : kBackgroundStereo);
    // Engine 1's tap, bypass and light move 26 pixels right of their other-routing spots (252 to
    // 278, 300 to 326, 245 to 271).
    setViewSize(mTap[0], 278, 72, kButtonWidth, kButtonHeight);
    setViewSize(mBypass[0], 326, 72, kButtonWidth, kButtonHeight);
    setViewSize(mLights[0], 271, 72, kLightSize, kLightSize);
    addAView(mEng1MenuST);
    for (vst::CView* v :
         std::initializer_list<vst::CView*>{mEng1Menu, mEng2Menu, mBypass[1], mTap[1], mLights[1]})
        removeAView(v);
    // Every engine-1 control in both sets is detached first, then only the first n are attached,
    // so switching to a type with fewer controls leaves none behind.
    showControl(4, false);
    for (int tag = 19; tag <= 22; ++tag)
        showControl(tag, false);
    for (int tag = 5; tag <= 16; ++tag)
        showControl(tag, false);
    for (int tag = 5; tag <= 8; ++tag)
        showControl(tag, false, true);
    // With n of 8, tags 5 to 12 show: 5 to 8 from the stereo set, 9 and 10 on the top row at x 400
    // and 452, and 11 and 12 on the lower row.
    const int n = Eng1MaxIndex_ST[std::size_t(t)];
    for (int tag = 5; tag <= 4 + n; ++tag)
        showControl(tag, true, tag <= 8);
    frame->redraw();
}

void APelkoEditor::setOtherRouting() {
    if (!frame) return;
    // Reverses setStereoRouting: engine 1's positions and normal menu come back, balance and
    // engine 2 are shown, and engine 1 is cut to tags 5 to 7, plus 8 when its type allows.
    setBackground(kBackgroundOther);
    setViewSize(mTap[0], 252, 72, kButtonWidth, kButtonHeight);
    setViewSize(mBypass[0], 300, 72, kButtonWidth, kButtonHeight);
    setViewSize(mLights[0], 245, 72, kLightSize, kLightSize);
    removeAView(mEng1MenuST);
    for (vst::CView* v :
         std::initializer_list<vst::CView*>{mEng1Menu, mEng2Menu, mBypass[1], mTap[1], mLights[1]})
        addAView(v);
    showControl(4, true);
    for (int tag = 19; tag <= 22; ++tag)
        showControl(tag, true);
    for (int tag = 9; tag <= 16; ++tag)
        showControl(tag, false);
    for (int tag = 5; tag <= 8; ++tag)
        showControl(tag, false, true);
    for (int tag = 5; tag <= 7; ++tag)
        showControl(tag, true);
    // True when the menu's current position is in Eng1TypeValue_Exclude_Other; a null menu gives
    // false and hides the control. The same list decides engine 2's tag 22.
    auto fourth = [](COptionMenu* menu) {
        return menu &&
               std::find(Eng1TypeValue_Exclude_Other.begin(), Eng1TypeValue_Exclude_Other.end(),
                         menu->getCurrent()) != Eng1TypeValue_Exclude_Other.end();
    };
    showControl(8, fourth(mEng1Menu));
    showControl(22, fourth(mEng2Menu));
    frame->redraw();
}

// Positions 14 to 19 of kStereoTypes run from Studio Delay to Tape Delay, and 16 to 21 of kTypes
// from Studio Delay to Reverse Delay. The stereo range applies only to engine 1, and only in the
// stereo routing.
bool APelkoEditor::IsTempoEnabled(int engine) {
    const int t = pelko()->indexOf(engine == 0 ? kAPelkoEng1Type : kAPelkoEng2Type);
    if (engine == 0 && pelko()->indexOf(kAPelkoRouting) == kAPelkoStereoRouting)
        return t >= 14 && t <= 19;
    return t >= 16 && t <= 21;
}
