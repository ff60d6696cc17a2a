/*
 * Builds ATarno's editor and keeps it in step with the effect. open loads the shared menu face,
 * makes the frame, lays out every control at the positions in ATarnoBitmaps.h, and then shows the
 * menus' current entries. Each control's pointer is kept in a per-tag or per-engine array, so
 * setParameter can redraw the knob, menu, bypass button, routing picture and the two text displays
 * of that tag. valueChanged works the other way, turning a control's value into the effect's 0..1
 * value. close clears every pointer before the base closes.
 */
#include "vst/ATarnoEditor.h"

#include <cmath>

#include "tarno/tables/tarno_value_strings.h"
#include "vst/ATarnoBitmaps.h"
#include "vst/TarnoStringConvert.h"

namespace vst = platform::vst;
namespace bmp = atarno_bitmaps;

namespace {

constexpr int kKnobInset = 3;

// Tags of the controls that are not parameters.
constexpr int kRoutingPictureTag = -99;
// These are negative, so isParameter rejects them in setParameter, and valueChanged's default case
// ignores them.
constexpr int kLightTags[2] = {-5, -6};

// These are per-engine parameter tags, indexed by engine 0 or 1 in the loops of buildControls and
// IsTempoEnabled.
constexpr int kTypeTags[2] = {kATarnoEng1Type, kATarnoEng2Type};
constexpr int kTapTags[2] = {kATarnoEng1Tempo, kATarnoEng2Tempo};
constexpr int kBypassTags[2] = {kATarnoEng1Bypass, kATarnoEng2Bypass};
constexpr int kBypassBitmaps[2] = {bmp::kBypass1, bmp::kBypass2};

// Gives left, top, right, bottom from a corner and a size; knob 1 at {39, 120} with size 40 gives
// {39, 120, 79, 160}.
vst::CRect at(bmp::Point p, int w, int h) {
    return {p.x, p.y, p.x + w, p.y + h};
}

// The Tarno's processor modes (its effect types are the unit's own list, tarno::ppVal_EType).
constexpr std::initializer_list<const char*> kRoutings = {" Mono ", " Cascade ", " Dual Stereo ",
                                                          " Mono Split "};

// A zero x marks a tag with no knob, such as tags 0, 3 and 7 to 9. The tag must lie within
// kKnobAt's 15 entries.
bool hasKnob(int tag) {
    return bmp::kKnobAt[std::size_t(tag)].x != 0;
}

bool isParameter(int tag) {
    return tag >= 0 && tag < kATarnoNumParams;
}

}  // namespace

// The base loads the background and sizes the editor from it, so bitmap(kBackground) is found
// later.
ATarnoEditor::ATarnoEditor(ATarno* effect) : WrapperEditor(effect, bmp::kBackground) {}

ATarno* ATarnoEditor::tarno() const {
    return static_cast<ATarno*>(effect);
}

bool ATarnoEditor::open(void* ptr) {
    // bitmap() only finds loaded bitmaps, and both the type menus and the routing menu ask for
    // this face.
    loadBitmap(bmp::kMenuFace);
    openFrame(ptr);
    frame->setBackground(bitmap(bmp::kBackground));
    buildControls();
    // This sets mOpen; setParameter ignores every call until then.
    finishOpen();
    // Puts the menus on the effect's current entries, since createMenu leaves them unset.
    UpdateMisc();
    return true;
}

void ATarnoEditor::buildControls() {
    for (int tag = 0; tag < kATarnoNumParams; ++tag) {
        if (!hasKnob(tag)) continue;
        // For example, the balance knob at {103, 120} is 37 x 40 and the others are 40 x 40.
        const int width = tag == kATarnoBalance ? bmp::kBalanceKnobWidth : bmp::kKnobSize;
        mKnobs[std::size_t(tag)] =
            createDefaultKnob(at(bmp::kKnobAt[std::size_t(tag)], width, bmp::kKnobSize), tag);
    }
    for (int engine = 0; engine < 2; ++engine)
        mTypeMenus[std::size_t(engine)] = createDefaultOptionMenu(
            at(bmp::kTypeMenuAt[engine], bmp::kMenuWidth, bmp::kMenuHeight), kTypeTags[engine]);
    mPresetMenu = createPresetMenu(at(bmp::kPresetMenuAt, bmp::kPresetWidth, bmp::kPresetHeight),
                                   loadBitmap(bmp::kPresetFace));
    mRoutingMenu =
        createMenu(at(bmp::kRoutingMenuAt, bmp::kMenuWidth, bmp::kMenuHeight), kATarnoRouting,
                   bitmap(bmp::kMenuFace), vst::kNormalFont, vst::kLeftText, kRoutings);

    // The routing picture holds four pictures of 19 pixels each, stacked, chosen by the routing
    // value.
    mRoutingPicture = new CAnimKnob(
        at(bmp::kRoutingPictureAt, bmp::kRoutingWidth, bmp::kRoutingHeight), this,
        kRoutingPictureTag, bmp::kRoutings, bmp::kRoutingHeight, loadBitmap(bmp::kRoutingPicture));
    // It shows the routing; the routing menu changes it.
    mRoutingPicture->setMouseEnabled(false);
    frame->addView(mRoutingPicture);

    CBitmap* tap = loadBitmap(bmp::kTapButton);
    for (int engine = 0; engine < 2; ++engine) {
        // createLight also records the light per engine, for the blink timer.
        createLight(at(bmp::kLightAt[engine], bmp::kLightSize, bmp::kLightSize), kLightTags[engine],
                    engine);
        auto* kick = new CKickButton(at(bmp::kTapAt[engine], bmp::kButtonWidth, bmp::kButtonHeight),
                                     this, kTapTags[engine], bmp::kButtonHeight, tap);
        frame->addView(kick);
        mTap[std::size_t(engine)] = kick;
        auto* bypass =
            new COnOffButton(at(bmp::kBypassAt[engine], bmp::kButtonWidth, bmp::kButtonHeight),
                             this, kBypassTags[engine], loadBitmap(kBypassBitmaps[engine]));
        // The bypass button starts at the effect's current value, not off.
        bypass->setValue(effect->getParameter(kBypassTags[engine]));
        frame->addView(bypass);
        mBypass[std::size_t(engine)] = bypass;
    }

    // Only tags with knobs get displays: 1, 2, 4 to 6 and 10 to 12. These are exactly the tags for
    // which TarnoValueConvert and TarnoLabelConvert return callbacks. Each label display sits at
    // the same x, at height 157.
    for (int tag = 0; tag < kATarnoNumParams; ++tag) {
        if (!hasKnob(tag)) continue;
        const bmp::Point value = bmp::kValueAt[std::size_t(tag)];
        mValueDisplays[std::size_t(tag)] = createTarnoValDisplay(
            at(value, bmp::kDisplayWidth, bmp::kDisplayHeight), tag, tarno::TarnoValueConvert(tag));
        mLabelDisplays[std::size_t(tag)] = createTarnoLabDisplay(
            at({value.x, bmp::kLabelY}, bmp::kDisplayWidth, bmp::kDisplayHeight), tag,
            tarno::TarnoLabelConvert(tag));
    }
}

vst::CKnob* ATarnoEditor::createDefaultKnob(const CRect& r, VstInt32 tag) {
    // The face is the panel under the knob: the background, from the knob's own corner.
    return createKnob(r, tag, bitmap(bmp::kBackground), kKnobInset, {r.left, r.top});
}

// The menu face must already be loaded (open's first step), or the menu gets a null face.
vst::COptionMenu* ATarnoEditor::createDefaultOptionMenu(const CRect& r, VstInt32 tag) {
    return createMenu(r, tag, bitmap(bmp::kMenuFace), vst::kNormalFont, vst::kLeftText,
                      tarno::ppVal_EType);
}

// The pointers are cleared so that later setParameter or UpdateMisc calls touch none of the closed
// frame's controls.
void ATarnoEditor::close() {
    mValueDisplays = {};
    mLabelDisplays = {};
    mKnobs = {};
    mTypeMenus = {};
    mRoutingMenu = nullptr;
    mRoutingPicture = nullptr;
    mBypass = {};
    mTap = {};
    WrapperEditor::close();
}

void ATarnoEditor::UpdateMisc() {
    showMenuValue(mTypeMenus[0], tarno()->indexOf(kATarnoEng1Type));
    showMenuValue(mTypeMenus[1], tarno()->indexOf(kATarnoEng2Type));
    showMenuValue(mRoutingMenu, tarno()->indexOf(kATarnoRouting));
    // The routing picture stays null until open builds it.
    if (mRoutingPicture) {
        // The host's routing value is already the picture's share: routing / 3.
        mRoutingPicture->setValue(effect->getParameter(kATarnoRouting));
        mRoutingPicture->invalid();
    }
}

// Updates the controls of one parameter. Knobs read the effect's value back, not `value`; only the
// bypass uses `value` directly.
void ATarnoEditor::setParameter(VstInt32 index, float value) {
    if (!mOpen || !isParameter(index)) return;
    const std::size_t i = std::size_t(index);
    if (CKnob* knob = mKnobs[i]) {
        knob->setValue(effect->getParameter(index));
        knob->invalid();
    } else if (index == kATarnoEng1Type || index == kATarnoEng2Type) {
        showMenuValue(mTypeMenus[index == kATarnoEng1Type ? 0 : 1], tarno()->indexOf(index));
        // The processor's controls now stand for the new type's parameters: its knobs and their
        // texts are drawn again at once, not when each parameter next changes.
        const int first = index == kATarnoEng1Type ? kATarnoEng1Param1 : kATarnoEng2Param1;
        const int last = index == kATarnoEng1Type ? kATarnoEng1Param3 : kATarnoEng2Param3;
        for (int tag = first; tag <= last; ++tag) {
            const std::size_t t = std::size_t(tag);
            if (CKnob* knob = mKnobs[t]) {
                knob->setValue(effect->getParameter(tag));
                knob->invalid();
            }
            redraw(mValueDisplays[t]);
            redraw(mLabelDisplays[t]);
        }
    } else if (index == kATarnoEng1Bypass || index == kATarnoEng2Bypass) {
        if (COnOffButton* b = mBypass[index == kATarnoEng1Bypass ? 0 : 1]) {
            // For example, 0.7 shows the button on and 0.3 shows it off.
            b->setValue(value >= 0.5f ? 1.0f : 0.0f);
            b->invalid();
        }
    } else if (index == kATarnoRouting) {
        showMenuValue(mRoutingMenu, tarno()->indexOf(kATarnoRouting));
        if (mRoutingPicture) {
            mRoutingPicture->setValue(effect->getParameter(kATarnoRouting));
            mRoutingPicture->invalid();
        }
    }
    // These run for every parameter tag; redraw skips the null displays of tags without text.
    redraw(mValueDisplays[i]);
    redraw(mLabelDisplays[i]);
}

// Passes a user change to the effect; unknown tags return without redrawing the control.
void ATarnoEditor::valueChanged(vst::CDrawContext*, vst::CControl* control) {
    const int tag = control->getTag();
    float value = control->getValue();
    switch (tag) {
        case kATarnoRouting:
        case kATarnoEng1Type:
        case kATarnoEng2Type:
            // Menus speak in list positions; the effect in 0..1.
            value = tarno()->valueOfIndex(tag, int(std::lround(value)));
            [[fallthrough]];
        case kATarnoEng1Tempo:
        case kATarnoEng2Tempo:
            // Tap and tempo values go to setParameter, not setParameterAutomated.
            effect->setParameter(tag, value);
            break;
        case kATarnoMix:
        case kATarnoBalance:
        case kATarnoEng1Param1:
        // Each "Param1 + 1" is the engine's second control, between Param1 and Param3.
        case kATarnoEng1Param1 + 1:
        case kATarnoEng1Param3:
        case kATarnoEng1Bypass:
        case kATarnoEng2Param1:
        case kATarnoEng2Param1 + 1:
        case kATarnoEng2Param3:
        case kATarnoEng2Bypass:
        case kPresetMenuTag:
            effect->setParameterAutomated(tag, value);
            break;
        default:
            return;
    }
    control->invalid();
}

// True when the engine's type index lies in the delay range; UpdateTempo and blinkStep ask this
// before blinking.
bool ATarnoEditor::IsTempoEnabled(int engine) {
    const int t = tarno()->indexOf(engine == 0 ? kATarnoEng1Type : kATarnoEng2Type);
    return t >= kATarnoFirstDelayType && t <= kATarnoLastDelayType;
}
