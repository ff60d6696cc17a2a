/*
 * Base of the VST editors. It owns the bitmaps by resource ID, makes the frame, builds controls in
 * the shared style, and keeps the preset menu and tempo lights current. A subclass's open calls
 * openFrame, creates its controls through the create functions (each adds its control to the
 * frame) and ends with finishOpen, which sets mOpen; close clears that state again. While the
 * device is busy, the preset menu shows "Not Connected" and the busy entry; otherwise it is
 * refilled from the effect's names. UpdateTempo restarts a blink timer per engine, and each step
 * toggles that engine's light.
 */
#include "vst/WrapperEditor.h"

#include <cmath>

#include "vst/WrapperEffect.h"

namespace vst = platform::vst;

namespace {

// The menus' style: no frame, the current entry checked, opened over the control.
constexpr std::int32_t kMenuStyle = vst::kNoFrame | vst::kCheckStyle | vst::kPopupAtControl;
constexpr std::int32_t kDisplayStyle = vst::kNoFrame;

}  // namespace

// ERect's order is top, left, bottom, right, so a 610 x 184 panel gives bottom 184 and right 610.
WrapperEditor::WrapperEditor(WrapperEffect* effect, int backgroundID) : AEffGUIEditor(effect) {
    CBitmap* background = loadBitmap(backgroundID);
    rect = {0, 0, static_cast<std::int16_t>(background->getHeight()),
            static_cast<std::int16_t>(background->getWidth())};
}

WrapperEditor::~WrapperEditor() {
    // The frame (and every control) before the bitmaps they draw.
    platform::vst::CFrame::release(frame);
    frame = nullptr;
    // The timers call back into this editor, so they go with it.
    mBlink = {};
}

WrapperEffect* WrapperEditor::wrapper() const {
    return static_cast<WrapperEffect*>(effect);
}

vst::CBitmap* WrapperEditor::loadBitmap(int resourceID) {
    // Each ID is loaded once and owned here; its pointer stays valid until the editor is
    // destroyed.
    auto& slot = mBitmaps[resourceID];
    if (!slot) slot = std::make_unique<CBitmap>(resourceID);
    return slot.get();
}

vst::CBitmap* WrapperEditor::bitmap(int resourceID) const {
    auto it = mBitmaps.find(resourceID);
    // Returns null for an ID not loaded yet.
    return it == mBitmaps.end() ? nullptr : it->second.get();
}

void WrapperEditor::openFrame(void* ptr) {
    AEffGUIEditor::open(ptr);
    // A frame left from an earlier open is closed first, through the subclass's close.
    if (frame) close();
    frame = new vst::CFrame({0, 0, rect.right, rect.bottom}, ptr, this);
}

void WrapperEditor::finishOpen() {
    mOpen = true;
    wrapper()->SetNamesHaveBeenInit(false);
}

void WrapperEditor::close() {
    mOpen = false;
    mPresetMenu = nullptr;
    mLights = {};
    mBlink = {};
    // A reopened editor blinks again at the next poll, without waiting for a new tempo.
    mLastTempo = {};
    AEffGUIEditor::close();
}

// A null menu is ignored. The value and the check mark both move to `index`.
void WrapperEditor::showMenuValue(COptionMenu* menu, int index) {
    if (!menu) return;
    menu->setValue(float(index));
    menu->checkEntryAlone(index);
    menu->invalid();
}

void WrapperEditor::redraw(vst::CView* view) {
    if (view) view->invalid();
}

// --- controls ---

vst::CKnob* WrapperEditor::createKnob(const CRect& r, VstInt32 tag, CBitmap* face, int inset,
                                      vst::CPoint offset) {
    // The knob has no handle bitmap, and it starts at the effect's current value.
    auto* knob = new CKnob(r, this, tag, face, nullptr, offset);
    knob->setInsetValue(inset);
    knob->setValue(effect->getParameter(tag));
    frame->addView(knob);
    return knob;
}

vst::COptionMenu* WrapperEditor::createMenu(const CRect& r, VstInt32 tag, CBitmap* face, int font,
                                            vst::CHoriTxtAlign align,
                                            std::span<const char* const> entries) {
    auto* menu = new COptionMenu(r, this, tag, face, nullptr, kMenuStyle);
    // Entries are added in list order, so a menu's value is a list position that callers must map
    // to the effect's value.
    for (const char* e : entries)
        menu->addEntry(e);
    menu->setFont(font);
    menu->setFontColor(vst::kWhiteCColor);
    menu->setBackColor(vst::kBlackCColor);
    menu->setHoriAlign(align);
    frame->addView(menu);
    return menu;
}

vst::COptionMenu* WrapperEditor::createPresetMenu(const CRect& r, CBitmap* face) {
    auto* menu = new COptionMenu(r, this, kPresetMenuTag, face, face, kMenuStyle);
    menu->setFont(vst::kNormalFontSmall);
    menu->setFontColor(vst::kBlackCColor);
    menu->setBackColor(vst::kBlackCColor);
    menu->setHoriAlign(vst::kCenterText);
    menu->addEntry("Not Connected");
    frame->addView(menu);
    return menu;
}

vst::CParamDisplay* WrapperEditor::createDisplay(const CRect& r, VstInt32 tag,
                                                 vst::StringConvertProc convert) {
    // The display has no listener, so it reports nothing. The effect is passed as user data so the
    // StringConvert callbacks can reach it.
    auto* display = new CParamDisplay(r, nullptr, kDisplayStyle);
    display->setTag(tag);
    display->setFont(vst::kNormalFontSmaller);
    display->setFontColor(kDisplayColor_Green);
    display->setTransparency(true);
    display->setHoriAlign(vst::kCenterText);
    display->setStringConvert(convert, effect);
    display->setValue(effect->getParameter(tag));
    frame->addView(display);
    return display;
}

CLEDWnd* WrapperEditor::createLight(const CRect& r, VstInt32 tag, int engine) {
    auto* led = new CLEDWnd(r, this, tag);
    led->SetOffColor(kLightOffColor);
    led->SetLitColor(kLightLitColor);
    frame->addView(led);
    // The light is stored by engine for blinkStep, so `engine` must be 0 or 1.
    mLights[std::size_t(engine)] = led;
    return led;
}

// --- the preset menu ---

void WrapperEditor::setDeviceBusy() {
    // Marks the device busy even when there is no preset menu yet.
    const bool already = mBusy;
    mBusy = true;
    if (!mPresetMenu) return;
    // The entry is added once; a menu that shows it already stays as it is.
    if (already && mPresetMenu->getNbEntries() >= 2 &&
        mPresetMenu->getEntry(1) == wrapper()->settings().busyEntry)
        return;
    mPresetMenu->removeAllEntry();
    mPresetMenu->addEntry("Not Connected");
    mPresetMenu->setFontColor(kBusyColor);
    mPresetMenu->addEntry(wrapper()->settings().busyEntry);
    showMenuValue(mPresetMenu, 1);
}

void WrapperEditor::clearDeviceBusy() {
    // A second call while not busy changes nothing.
    if (!mBusy) return;
    mBusy = false;
    if (!mPresetMenu) return;
    mPresetMenu->removeAllEntry();
    mPresetMenu->addEntry("Not Connected");
    mPresetMenu->setFontColor(vst::kBlackCColor);
    mPresetMenu->invalid();
    // The names come again with the next poll.
    wrapper()->SetNamesHaveBeenInit(false);
}

void WrapperEditor::updatePresetMenuFromDevLib() {
    if (!mOpen || mBusy) return;
    std::vector<std::string> names;
    if (!wrapper()->GetPresetNamesArrayFromDevLib(names) || !mPresetMenu) return;
    // An empty name list keeps the old entries, but the current preset number is still shown.
    if (!names.empty()) {
        mPresetMenu->removeAllEntry();
        for (const std::string& name : names)
            mPresetMenu->addEntry(name.substr(0, 255));
    }
    showMenuValue(mPresetMenu, wrapper()->GetDevPresetNum());
}

void WrapperEditor::updatePresetNumFromdevLib(int preset) {
    // Ignored while closed or busy, and for a preset outside 0 to kMaxPresetIndex - 1.
    if (!mOpen || !mPresetMenu || mBusy || preset < 0 || preset >= kMaxPresetIndex) return;
    showMenuValue(mPresetMenu, preset);
}

// --- the tempo lights ---

void WrapperEditor::UpdateTempo() {
    int tempo[2] = {0, 0};
    if (!wrapper()->GetTemposFromDevLib(tempo[0], tempo[1])) return;
    // The timer is restarted only for an enabled engine whose positive tempo differs from the last
    // one, so an unchanged tempo keeps its phase.
    for (int engine = 0; engine < 2; ++engine)
        if (IsTempoEnabled(engine) && tempo[engine] > 0 &&
            tempo[engine] != mLastTempo[std::size_t(engine)])
            updateBlinkTimer(engine, tempo[engine]);
}

void WrapperEditor::updateBlinkTimer(int engine, int tempo) {
    mLastTempo[std::size_t(engine)] = tempo;
    // Two steps per period: the light blinks at the tempo.
    const auto half = std::chrono::microseconds(std::int64_t(tempo) * 1000 / 2);
    // The new timer replaces the engine's previous one and takes its first step without delay.
    mBlink[std::size_t(engine)] = platform::runloop::Timer(
        platform::runloop::Duration::zero(), half, [this, engine] { blinkStep(engine); });
}

void WrapperEditor::blinkStep(int engine) {
    CLEDWnd* led = mLights[std::size_t(engine)];
    if (!mOpen || !led) return;
    // Once the engine's type stops being a delay, every step sets the light off.
    led->SetState(IsTempoEnabled(engine) && led->GetState() == 0 ? 1 : 0);
}
