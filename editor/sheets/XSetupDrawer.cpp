/*
 * Runs the setup drawer. The constructor fetches the Audio Unit's hardware-insert block pointer.
 * The first opening builds the drawer window, installs a control-hit handler on it and installs a
 * value-change handler on each hardware-insert control it finds. Clicks and value changes go
 * through DoCommand, which writes a gain or the latency into the block and then relights the mode
 * buttons from the mode word. The parent is held with a weak lifetime token, so a parent window
 * that has gone away is neither attached nor activated.
 */
#include "editor/sheets/XSetupDrawer.h"

#include <algorithm>
#include <cmath>

#include "boundary/EditorAUProperties.h"
#include "editor/sheets/SheetPauses.h"
#include "platform/au/audio_unit.h"
#include "platform/kit/kit_view.h"
#include "platform/trace/trace.h"

namespace au = platform::au;
namespace ui = platform::ui;

namespace editor_sheets {

namespace {

// UpdateControls clears all three, then lights at most one.
constexpr ControlID kModeButtons[] = {kConID_DSPModeOff, kConID_DSPSWMode, kConID_DSPHWMode};
constexpr ControlID kHardwareInsertControls[] = {kConID_HWPI_Enable, kConID_SendGain,
                                                 kConID_ReturnGain, kConID_Latency};
// The kind of the kit's image popups, whose value is the parameter's plus 1.
constexpr ui::ControlKind kImagePopupKind{ui::kKitControlSignature, platform::fourCharCode("popb")};

}  // namespace

// The lifetime token is taken now so that later calls can tell whether the parent still exists. A
// null parent gives an empty token, which counts as expired.
XSetupDrawer::XSetupDrawer(NibSource source, ui::Window* parent, au::ComponentInstance audioUnit,
                           Style style)
    : mSource(std::move(source)),
      mParentWindow(parent),
      mParentAlive(parent ? parent->lifetimeToken() : std::weak_ptr<void>()),
      mAudioUnit(audioUnit),
      mStyle(std::move(style)) {
    FetchBlock();
}

// Disposing also drops the event handlers, whose lambdas capture this.
XSetupDrawer::~XSetupDrawer() {
    DisposeCurrentDrawer();
}

ui::Window* XSetupDrawer::ParentWindow() const {
    return mParentAlive.expired() ? nullptr : mParentWindow;
}

void XSetupDrawer::ActivateParent() {
    if (!mStyle.activatesParent) return;
    if (ui::Window* parent = ParentWindow()) parent->activate();
}

// The property yields a pointer to the floats, not the floats themselves. Unless the reported size
// is exactly a pointer's, mHWInsertBlock keeps its old value, which is null at first.
void XSetupDrawer::FetchBlock() {
    float* block = nullptr;
    std::uint32_t size = sizeof block;
    if (au::getProperty(mAudioUnit, kQovProperty_HardwareInsertBlock, au::kScopeGlobal, 1, &block,
                        &size) == au::noErr &&
        size == sizeof block)
        mHWInsertBlock = block;
}

float* XSetupDrawer::GetHWInsertBlock() const {
    // The block lives inside the Audio Unit: gone when a host closed it before the view.
    return au::audioUnitObject(mAudioUnit) ? mHWInsertBlock : nullptr;
}

// --- opening and closing

void XSetupDrawer::DoSetupDrawer() {
    // A fetch that failed at construction is retried at each opening until it succeeds.
    if (!mHWInsertBlock) FetchBlock();
    if (!mDrawerWindow) Initialize();
    if (!mDrawerWindow) return;  // reported; the next call tries again
    // A drawer that is closing counts as not open, so a click while it closes reopens it.
    if (!IsOpen()) {
        // The mode buttons are refreshed before the drawer slides out.
        UpdateControls();
        mDrawerWindow->openDrawer(mDrawerWindow->drawerPreferredEdge(), true);
    } else {
        CloseSetupDrawer();
    }
}

bool XSetupDrawer::IsOpen() const {
    if (!mDrawerWindow) return false;
    const ui::DrawerState state = mDrawerWindow->drawerState();
    return state == ui::DrawerState::opening || state == ui::DrawerState::open;
}

void XSetupDrawer::CloseSetupDrawer() {
    if (!mDrawerWindow) return;
    mDrawerWindow->closeDrawer(true);
    ActivateParent();
}

void XSetupDrawer::Toggle() {
    if (!mDrawerWindow) return;
    mDrawerWindow->toggleDrawer(true);
    UpdateControls();
    ActivateParent();
}

void XSetupDrawer::DisposeCurrentDrawer() {
    if (!mDrawerWindow) return;
    // The handlers are dropped before the window is destroyed, so no event reaches this object
    // through a window being torn down.
    mHitHandler.reset();
    mValueHandlers.clear();
    mDrawerWindow->closeDrawer(true);
    mDrawerWindow.reset();
}

// --- making the drawer

void XSetupDrawer::CreateNibDrawerWindow(const std::string& name) {
    // Making a window first disposes of the old one, so there is at most one drawer window and one
    // set of handlers.
    DisposeCurrentDrawer();
    mDrawerWindow = mSource.CreateWindow(name, "XSetupDrawer");
    if (!mDrawerWindow)
        platform::trace(
            " XSetupDrawer::CreateNibDrawerWindow() ERROR  mCurrentDrawer == NULL inDrawerName= "
            "%s   \n",
            name.c_str());
}

void XSetupDrawer::Initialize() {
    CreateNibDrawerWindow(kDrawerName);
    if (!mDrawerWindow) return;
    // A parent that has gone away gives null here.
    mDrawerWindow->setDrawerParent(ParentWindow());
    mDrawerWindow->setDrawerPreferredEdge(ui::WindowEdge::bottom);
    if (mStyle.offsets)
        mDrawerWindow->setDrawerOffsets(mStyle.offsets->first, mStyle.offsets->second);
    InitBackground();
    mHitHandler = mDrawerWindow->installEventHandler(
        ui::EventTypeSpec{ui::kEventClassControl, ui::kEventControlHit},
        [this](ui::Event& e) { return SetupDrawerHandler(e); });
    for (const ControlID id : kHardwareInsertControls)
        InitSlider(id);
    UpdateControls();
    ActivateParent();
}

void XSetupDrawer::InitBackground() {
    if (mDrawerWindow)
        editor_sheets::InitBackground(*mDrawerWindow, mSource, GetBackgroundFilename(),
                                      HasBackgroundPict());
}

void XSetupDrawer::InitSlider(ControlID id) {
    ui::View* control = mDrawerWindow ? mDrawerWindow->findByID(id) : nullptr;
    if (!control) return;
    control->setReference(this);
    mValueHandlers.push_back(control->installEventHandler(
        ui::EventTypeSpec{ui::kEventClassControl, ui::kEventControlValueFieldChanged},
        [this](ui::Event& e) { return HandleEvent_ValueChanged(e); }));
}

// --- events

ui::Status XSetupDrawer::HandleEvent_ValueChanged(ui::Event& event) {
    if (ui::View* control = event.control()) DoCommand(control->commandID(), control);
    if (mStyle.closesOnValueChange) CloseSetupDrawer();
    return ui::eventNotHandledErr;  // the standard handling goes on
}

ui::Status XSetupDrawer::SetupDrawerHandler(ui::Event& event) {
    ui::View* control = event.control();
    if (!control) return ui::eventNotHandledErr;
    const ui::CommandID command = control->commandID();
    pause::beforeActingOnAClick();
    // OK runs DoOK, which does nothing. Cancel is only swallowed, and any other command is
    // applied. Every path returns noErr, so the click counts as handled.
    if (command == kCommandOK)
        DoOK();
    else if (command != kCommandCancel)
        DoCommand(command, control);
    return ui::noErr;
}

// --- applying values

void XSetupDrawer::DoCommand(ui::CommandID command, ui::View* control) {
    if (!control) return;
    // The value is read as a signed 16-bit number. A latency control at 256 writes 256.0 into
    // block entry 5 and into the latency property.
    const std::int16_t v = ControlValue16(*control);
    // The block is null once the Audio Unit is closed. The block entries are then skipped, but the
    // latency property is still set.
    float* block = GetHWInsertBlock();
    if (command == kCmmd_HWPILatency) {
        if (block) block[kBlockLatency] = v;
        const double latency = v;
        au::setProperty(mAudioUnit, au::property::latency, au::kScopeGlobal, 0, &latency,
                        sizeof latency);
    } else if (command == kCmmd_HWPIReturnGain) {
        if (block) block[kBlockReturnGain] = v;
    } else if (command == kCmmd_HWPISendGain) {
        platform::trace("kCmmd_HWPISendGain    v=%d    \n", v);
        if (block) block[kBlockSendGain] = v;
    }
    // Anything else (the enable control, the mode buttons) changes nothing in the Audio Unit.
    UpdateControls();
}

void XSetupDrawer::UpdateControls() {
    if (!mDrawerWindow) return;
    const auto mode = au::getPropertyValue<std::uint32_t>(mAudioUnit, kQovProperty_ModeWord);
    // If the mode word cannot be read, the buttons stay as they were.
    if (!mode) return;
    // Because all three are cleared first, a mode word other than 0, 1 or 2 leaves every button
    // off.
    for (const ControlID id : kModeButtons)
        SetControl32BitValueByID(id, 0);
    if (*mode == kModeHardware)
        SetControl32BitValueByID(kConID_DSPHWMode, 1);
    else if (*mode == kModeSoftware)
        SetControl32BitValueByID(kConID_DSPSWMode, 1);
    else if (*mode == kModeDSPOff)
        SetControl32BitValueByID(kConID_DSPModeOff, 1);
}

void XSetupDrawer::SetControl32BitValueByID(ControlID id, std::int32_t value) {
    ui::View* control = mDrawerWindow ? mDrawerWindow->findByID(id) : nullptr;
    if (!control) return;
    control->setValue(value);
    control->redraw();
}

void XSetupDrawer::UpdateControlByID(ControlID id, au::ParameterId parameter) {
    ui::View* control = mDrawerWindow ? mDrawerWindow->findByID(id) : nullptr;
    if (!control) return;
    float value = 0;
    // A failed read, or a NaN or infinite value, leaves the control unchanged.
    if (au::getParameter(mAudioUnit, parameter, au::kScopeGlobal, 0, &value) != au::noErr ||
        !std::isfinite(value))
        return;
    // Clamping keeps the float-to-int conversion in range. A parameter of 2.7 gives 2, which an
    // image popup shows as 3.
    const auto v = static_cast<std::int32_t>(std::clamp(value, -1.0e9f, 1.0e9f));
    control->setValue(control->kind() == kImagePopupKind ? v + 1 : v);
    control->redraw();
}

}  // namespace editor_sheets
