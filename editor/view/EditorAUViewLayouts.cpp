// The engine layouts: which of each engine's twelve knob, label and value triples show and where,
// chosen by effect type and routing; the effect-type lists; the background picture. Each is redone
// only when what it depends on changed.
#include <cmath>
#include <limits>
#include <memory>

#include "boundary/EditorAUProperties.h"
#include "editor/controls/TImagePopup.h"
#include "editor/view/EditorAUViewVanta.h"
#include "platform/au/audio_unit.h"
#include "platform/kit/image_cache.h"
#include "platform/trace/trace.h"

namespace au = platform::au;
namespace ui = platform::ui;
using namespace editor_layout;

namespace {

// The half picture is used for the two-engine routings and the whole picture for the whole-unit
// routing; UpdateBackgroundImage chooses between them.
constexpr const char* kHalfBackgroundFilename = "AUBackground.png";
constexpr const char* kWholeBackgroundFilename = "AUBackground1.png";
// The routing whose engine-2 controls move a little in a compositing window.
constexpr int kNarrowEng2Routing = 3;
// The routing popup's value for the whole-unit routing.
constexpr int kWholeRoutingValue = kRoutingWholeDNA + 1;

// Both ends count: InRange(4, 1, 4) is true.
bool InRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// The tempo light of `engine` for a routing popup value: 2 r + engine for the two-engine
// routings, `engine` itself (the whole-unit light) otherwise.
int TempoLightFor(int engine, int routingValue) {
    // Each half routing value gives each engine its own light. For example, were 3 a half routing
    // value, engine 0 would get light 6 and engine 1 light 7.
    return InRange(routingValue, kFirstHalfRoutingValue, kLastHalfRoutingValue)
               ? 2 * routingValue + engine
               : engine;
}

}  // namespace

// Reads the global-scope parameter of element 0. Any error status gives nullopt, so callers return
// and leave the layout as it was.
std::optional<float> EditorAUViewVanta::ReadParameter(int index) const {
    float v = 0.0f;
    if (au::getParameter(GetEditAudioUnit(), static_cast<au::ParameterId>(index), au::kScopeGlobal,
                         0, &v) != au::noErr)
        return std::nullopt;
    return v;
}

// Rounds to the nearest whole number. NaN, infinities and values beyond int are refused, so the
// cast is always defined; for example, 2.6 gives 3 and -0.4 gives 0.
std::optional<int> EditorAUViewVanta::ReadIndexParameter(int index) const {
    const auto v = ReadParameter(index);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    const double r = std::round(double(*v));
    if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(r);
}

// Places knob i, its value text and its label at the same table point. For engine 0 the texts move
// right by eng1TextOffset from the knob's x. The value and label each get their own vertical
// offset. i indexes the table and the ID arrays unchecked, so it must be below kNumEngineControls.
void EditorAUViewVanta::PlaceTriple(int i, const KnobTable& table, int engine, double x,
                                    bool show) {
    const Point p = table[static_cast<std::size_t>(i)];
    const double textX = engine == 0 ? x + Layout().eng1TextOffset : x;
    const EngineControlIDs& values = engine == 0 ? mControlID_Eng1Values : mControlID_Eng2Values;
    const EngineControlIDs& knobs = engine == 0 ? mControlID_Eng1Knobs : mControlID_Eng2Knobs;
    const EngineControlIDs& labels = engine == 0 ? mControlID_Eng1Labels : mControlID_Eng2Labels;
    const auto n = static_cast<std::size_t>(i);
    SetControlPlacement(values[n], p, kValueSize, float(textX), float(kValueTextRise), show);
    SetControlPlacement(knobs[n], p, kKnobSize, float(x), 0, show);
    SetControlPlacement(labels[n], p, kLabelSize, float(textX), float(kLabelTextDrop), show);
}

// The first three engine-2 triples go at the three-knob places shifted by kEng2Offset. All the
// rest are parked hidden at hideMePoint_Eng2Init.
void EditorAUViewVanta::InitEng2Layout_DualStereo() {
    for (int i = 0; i < kNumEngineControls; ++i) {
        const auto n = static_cast<std::size_t>(i);
        if (i < 3) {
            PlaceTriple(i, mEng1Layout_3Knobs_DSA, 1, kEng2Offset, true);
        } else {
            SetControlPlacement(mControlID_Eng2Values[n], hideMePoint_Eng2Init, kValueSize, 0, 0,
                                false);
            SetControlPlacement(mControlID_Eng2Knobs[n], hideMePoint_Eng2Init, kKnobSize, 0, 0,
                                false);
            SetControlPlacement(mControlID_Eng2Labels[n], hideMePoint_Eng2Init, kLabelSize, 0, 0,
                                false);
        }
    }
}

void EditorAUViewVanta::DoEng1Layout() {
    XDeviceLibVanta* lib = DevLib();
    if (!lib) return;
    const auto type = ReadIndexParameter(XDeviceLibVanta::kSlotType1);
    // The type must be in range, because it indexes the whole-unit tables and the filler flags
    // below. An unreadable or out-of-range type leaves the layout untouched.
    if (!type || !InRange(*type, 0, kNumEffectTypes - 1)) {
        platform::trace("ERROR DoEng1Layout   index = %d \n", type.value_or(-1));
        return;
    }
    const int t = *type;
    // Other steps set mLastEng1Type to -1 to force a full relayout; an unchanged type otherwise
    // costs nothing.
    if (t == mLastEng1Type) return;
    mLastEng1Type = t;

    const EngineLayoutSet& layout = Layout();
    const KnobTable* table = &mEng1Layout_3Knobs_DSA;
    bool fourKnobs = false;
    bool tempoType = false;
    // The whole unit takes a table of its own for each type. The halves have just two tables, and
    // there the four-knob types are exactly the tempo types.
    if (lib->IsRoutingWholeDNA()) {
        table = layout.wholeTables[static_cast<std::size_t>(t)];
        tempoType = InRange(t, kFirstTempoType_Whole, kLastTempoType_Whole);
    } else {
        fourKnobs = InRange(t, kFirstTempoType_Half, kLastTempoType_Half);
        tempoType = fourKnobs;
        table = fourKnobs ? &mEng1Layout_4Knobs_DSA : &mEng1Layout_3Knobs_DSA;
    }
    // A table point with x 0 means the control has no place in this type, so its triple is hidden.
    for (int i = 0; i < kNumEngineControls; ++i)
        PlaceTriple(i, *table, 0, 0, (*table)[static_cast<std::size_t>(i)].x != 0);
    SetControlPlacement(controlID_EffList1, kEFF1Loc, kEFFListSize, 0, 0, true);
    SetControlPlacement(controlID_Bypass1, kBypass1Loc, kBypassButSize, 0, 0, true);
    // The fourth control's further texts show only with the four-knob table.
    for (int k = kAUidFirstFurther; k <= kAUidLastFurther; ++k)
        SetControlVisibleStateByID(AUidControl(kEng1FourthControl, k), fourKnobs);

    // Every engine-1 tempo light is hidden first. At most one is shown again below, so a routing
    // change leaves no light from the previous one.
    for (const int light : {2, 4, 6, 8, 0})
        SetControlPlacement(controlID_TempoLed(light), hideMePoint, kTMPOButSize, 0, 0, false);
    // The routing here is read from the popup's value, not from the parameter.
    const int r = GetControl32BitValueByID(controlID_EngRouting);
    if (tempoType) {
        const bool half = InRange(r, kFirstHalfRoutingValue, kLastHalfRoutingValue);
        // Outside the half routings the whole-unit light is shown at the layout's whole place.
        // Inside them it is shown at the compositing or non-compositing place.
        const Point at = !half            ? layout.tempo1Whole
                         : mIsCompositing ? kTMPO1Loc
                                          : kTMPO1Loc_NonComp;
        SetControlPlacement(controlID_TempoLed(TempoLightFor(0, r)), at, kTMPOButSize, 0, 0, true);
    }
    if (layout.tempoCaptions) {
        SetControlPlacement(controlID_p4ss0, layout.tempo1Whole, kLabelSize_SS,
                            float(kTempoCaptionOffset.x), float(kTempoCaptionOffset.y), true);
        SetControlPlacement(controlID_p4ss1, kBypass1Loc, kLabelSize_SS,
                            float(kBypassCaptionOffset.x), float(kBypassCaptionOffset.y), true);
    }
    // The whole unit in a compositing window: engine 1's bypass moves next to its tempo light.
    if (layout.bypass1Whole && mIsCompositing && r == kWholeRoutingValue)
        SetControlPlacement(controlID_Bypass1, *layout.bypass1Whole, kBypassButSize, 0, 0, true);
    // The lower filler shows only for types whose entry is non-zero.
    SetControlPlacement(controlID_lowerpanel, layout.fillerPoint, layout.fillerSize, 0, 0,
                        mBootomFiller_DS_WholeDNA[static_cast<std::size_t>(t)] != 0);
}

void EditorAUViewVanta::DoEng2Layout_DualStereo() {
    XDeviceLibVanta* lib = DevLib();
    if (!lib) return;
    const auto routing = ReadIndexParameter(XDeviceLibVanta::kSlotRouting);
    const auto type = ReadIndexParameter(XDeviceLibVanta::kSlotType2);
    // Both values must be readable or nothing changes. The type itself is not range-checked here,
    // because it only chooses between the two tables.
    if (!routing || !type) return;
    const int t = *type;
    // The table follows the type on every layout, a routing change alone included.
    const bool fourKnobs = InRange(t, kFirstTempoType_Half, kLastTempoType_Half);
    const KnobTable& table = fourKnobs ? mEng1Layout_4Knobs_DSA : mEng1Layout_3Knobs_DSA;
    // A new type forces the routing block to run by clearing mLastEng2Routing.
    if (t != mLastEng2Type) {
        mLastEng2Type = t;
        mLastEng2Routing = -1;
    }

    // This block clears mLastEng2Type, so the type block after it always runs too. A change of
    // either value therefore redoes both.
    if (mLastEng2Routing != *routing) {
        mLastEng2Routing = *routing;
        const bool visible = !lib->IsRoutingWholeDNA();
        mLastEng2Type = -1;
        SetControlVisibleStateByID(controlID_Note(1), visible);
        // Only routing 3 in a compositing window uses the narrower list and the moved bypass.
        const bool narrow = mIsCompositing && *routing == kNarrowEng2Routing;
        const EngineLayoutSet& layout = Layout();
        SetControlPlacement(controlID_EffList2,
                            !mIsCompositing ? kEFF2Loc_NonComp
                            : narrow        ? kEFF2Loc_Routing3
                                            : kEFF2Loc,
                            narrow ? layout.eng2ListSizeRouting3 : kEFFListSize, 0, 0, visible);
        SetControlPlacement(controlID_Bypass2,
                            !mIsCompositing ? kBypass2Loc_NonComp
                            : narrow        ? layout.bypass2Routing3
                                            : kBypass2Loc,
                            kBypassButSize, 0, 0, visible);
        SetControlPlacement(controlID_TempoLed(1), mIsCompositing ? kTMPO2Loc : kTMPO2Loc_NonComp,
                            kTMPOButSize, 0, 0, visible);
        SetControlVisibleStateByID(controlID_LabLev2, visible);
        SetControlVisibleStateByID(controlID_ValueLev2, visible);
        SetControlVisibleStateByID(controlID_KnobLev2, visible);
        // A triple shows only where the table gives it a place and engine 2 is visible at all.
        for (int i = 0; i < kNumEngineControls; ++i)
            PlaceTriple(i, table, 1, kEng2Offset,
                        table[static_cast<std::size_t>(i)].x != 0 && visible);
    }

    if (t != mLastEng2Type) {
        mLastEng2Type = t;
        // The odd lights are engine 2's. All are hidden, then at most the one for the current half
        // routing is shown.
        for (const int light : {3, 5, 7, 9, 1})
            SetControlPlacement(controlID_TempoLed(light), hideMePoint, kTMPOButSize, 0, 0, false);
        if (fourKnobs) {
            const int r = GetControl32BitValueByID(controlID_EngRouting);
            if (InRange(r, kFirstHalfRoutingValue, kLastHalfRoutingValue))
                SetControlPlacement(controlID_TempoLed(TempoLightFor(1, r)),
                                    mIsCompositing ? kTMPO2Loc : kTMPO2Loc_NonComp, kTMPOButSize, 0,
                                    0, true);
        }
        for (int k = kAUidFirstFurther; k <= kAUidLastFurther; ++k)
            SetControlVisibleStateByID(AUidControl(kEng2FourthControl, k), fourKnobs);
    }
}

// When the routing changes, each engine-2 control is shown or hidden as a block: hidden for the
// whole-unit routing, shown otherwise.
void EditorAUViewVanta::DoEng2Layout() {
    XDeviceLibVanta* lib = DevLib();
    if (!lib) return;
    const auto routing = ReadIndexParameter(XDeviceLibVanta::kSlotRouting);
    if (!routing) return;
    const bool whole = lib->IsRoutingWholeDNA();
    if (*routing != mLastEng2Routing) {
        mLastEng2Routing = *routing;
        for (int i = 0; i < kNumEngineControls; ++i) {
            const auto n = static_cast<std::size_t>(i);
            SetControlVisibleStateByID(mControlID_Eng2Values[n], !whole);
            SetControlVisibleStateByID(mControlID_Eng2Knobs[n], !whole);
            SetControlVisibleStateByID(mControlID_Eng2Labels[n], !whole);
        }
        SetControlVisibleStateByID(controlID_Note(1), !whole);
        SetControlVisibleStateByID(controlID_Eng2EffType, !whole);
        SetControlVisibleStateByID(controlID_TempoLed(1), !whole);
        SetControlVisibleStateByID(controlID_Eng2Bypass, !whole);
    }
    const auto type = ReadIndexParameter(XDeviceLibVanta::kSlotType2);
    // The type indexes the layout maps below, so it must be in range.
    if (!type || !InRange(*type, 0, kNumEffectTypes - 1)) {
        platform::trace("ERROR DoEng1Layout   index = %d \n", type.value_or(-1));
        return;
    }
    if (*type == mLastEng2Type) return;
    mLastEng2Type = *type;
    const auto n = static_cast<std::size_t>(*type);
    const KnobTable& table = whole ? *mEng1LayoutMap_WholeDNA[n] : *mEng1LayoutMap_HalfDNA[n];
    // Once a control without a place is met, it and all after it stay hidden.
    bool visible = table[1].x != 0;
    for (int i = 0; i < kNumEngineControls; ++i) {
        if (table[static_cast<std::size_t>(i)].x == 0 || whole) visible = false;
        PlaceTriple(i, table, 1, kEng2OffsetOld, visible);
    }
}

// Each call moves engine 1's first knob by mFunStep. A step is reversed once the new position
// leaves 117 to 411 across or 50 to 200 down, and the knob is still placed there. For example,
// left 410 with step 3 gives 413, the step becomes -3, and the next call gives 410.
void EditorAUViewVanta::DoFun() {
    View* knob = FindControl(mControlID_Eng1Knobs[0]);
    if (!knob) return;
    const Rect f = knob->frame();
    const int x = static_cast<int>(f.left()) + mFunStep[0];
    const int y = static_cast<int>(f.top()) + mFunStep[1];
    if (x > 411 || x < 117) mFunStep[0] = -mFunStep[0];
    if (y > 200 || y < 50) mFunStep[1] = -mFunStep[1];
    SetControlPlacement(mControlID_Eng1Knobs[0], Point{double(x), double(y)}, kKnobSize, 0, 0,
                        true);
}

void EditorAUViewVanta::UpdateEffectsLists() {
    const int v = GetControl32BitValueByID(controlID_EngRouting);
    // The lists are rebuilt only when the routing popup's value changes.
    if (v == mLastListRouting) return;
    mLastListRouting = v;

    // The names belong to this call and go with it on every path.
    std::vector<std::string>* raw = nullptr;
    // The property hands back a pointer to a vector that the caller owns, so the size passed is
    // that of the pointer. raw starts null, so a call that writes nothing leaves nothing to free.
    std::uint32_t size = sizeof raw;
    const OSStatus status = au::getProperty(GetEditAudioUnit(), kQovProperty_EffectNames,
                                            au::kScopeGlobal, 0, &raw, &size);
    const std::unique_ptr<std::vector<std::string>> names(raw);

    View* list1 = FindControl(controlID_EffList1);
    if (!list1) return;
    const ui::MenuRef menu1 = PopupMenu(controlID_EffList1);
    // mLastListRouting is already updated, so after a failure here the lists are not tried again
    // until the routing value changes.
    if (status != au::noErr || !names || !menu1) {
        platform::trace(
            "ERROR idle AudioUnitGetProperty   kAudioUnitProperty_ParameterValueStrings err = %d "
            "\n",
            status);
        return;
    }
    // The last entry of the whole-unit list is a blank.
    XDeviceLibVanta* lib = DevLib();
    const bool whole = lib && lib->IsRoutingWholeDNA();
    // Dropping the blank: 10 names give 9 items. max keeps an empty whole-unit list at 0 items,
    // not -1.
    const int n = std::max(0, static_cast<int>(names->size()) - (whole ? 1 : 0));
    menu1->deleteAllItems();
    for (int i = 0; i < n; ++i)
        menu1->appendItem((*names)[static_cast<std::size_t>(i)]);
    list1->setMaximum(n);
    // The shown item's text comes from the new list.
    list1->setData(TImagePopup::kRefreshTag, std::uint32_t{0});

    // Routing value 0 has no engine-2 list.
    if (v == 0) {
        HideControlByID(controlID_EffList2);
        return;
    }
    ShowControlByID(controlID_EffList2);
    View* list2 = FindControl(controlID_EffList2);
    const ui::MenuRef menu2 = PopupMenu(controlID_EffList2);
    if (!list2 || !menu2) return;
    menu2->deleteAllItems();
    // Engine 2's list keeps every name, the last one included.
    for (const std::string& name : *names)
        menu2->appendItem(name);
    list2->setMaximum(static_cast<std::int32_t>(names->size()));
    list2->setData(TImagePopup::kRefreshTag, std::uint32_t{0});
    // Both engine layouts are redone on their next call, against the new lists.
    mLastEng2Type = -1;
    mLastEng1Type = -1;
}

void EditorAUViewVanta::UpdateBackgroundImage() {
    XDeviceLibVanta* lib = DevLib();
    if (!lib) return;
    // b is 1 for the whole-unit routing and 0 otherwise. The picture is loaded again only when b
    // differs from the last one.
    const int b = lib->IsRoutingWholeDNA() ? 1 : 0;
    if (b == mLastBackground) return;
    mLastBackground = b;
    SetBackgroundImage(ui::TImageCache::GetImage(
        GetImages().get(), b ? kWholeBackgroundFilename : kHalfBackgroundFilename));
    // The root is invalidated and its static background flushed, so the new picture is drawn
    // rather than a cached one.
    if (ui::TBackgroundPane* root = GetRootPane()) {
        root->invalidate();
        root->FlushStaticBackground();
    }
    // A new background needs both engines laid out again on top of it.
    mLastEng2Type = -1;
    mLastEng1Type = -1;
}
