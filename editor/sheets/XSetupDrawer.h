// The setup drawer: a drawer window at the bottom edge of the editor's window with the
// hardware-insert settings of the editor Audio Unit. Three mode buttons show the Audio Unit's mode
// word (property 70013: DSP off, software, hardware), and four controls set the hardware insert
// (enable, send gain, return gain, latency): the gains and the latency go into the Audio Unit's
// six-float hardware-insert block (property 64000, a pointer to the block) and the latency also
// into the Audio Unit's latency property (12). The view toggles it with its command 'Stup'.
//
// Its window "drawerSetup" is made at the first opening and kept; a control it lacks is skipped.
// How the drawer behaves where the builds differ is its Style.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/sheets/NibSheet.h"
#include "platform/au/component.h"
#include "platform/au/types.h"

namespace editor_sheets {

inline constexpr ControlID kConID_DSPModeOff{platform::fourCharCode("stbt"), 0};
inline constexpr ControlID kConID_DSPSWMode{platform::fourCharCode("stbt"), 1};
inline constexpr ControlID kConID_DSPHWMode{platform::fourCharCode("stbt"), 2};
inline constexpr ControlID kConID_HWPI_Enable{platform::fourCharCode("hwpi"), 0};
inline constexpr ControlID kConID_SendGain{platform::fourCharCode("hwpi"), 1};
inline constexpr ControlID kConID_ReturnGain{platform::fourCharCode("hwpi"), 2};
inline constexpr ControlID kConID_Latency{platform::fourCharCode("hwpi"), 3};

inline constexpr platform::ui::CommandID kCmmd_HWPISendGain = platform::fourCharCode("hwSG");
inline constexpr platform::ui::CommandID kCmmd_HWPIReturnGain = platform::fourCharCode("hwRG");
inline constexpr platform::ui::CommandID kCmmd_HWPILatency = platform::fourCharCode("hwLT");

class XSetupDrawer {
public:
    static constexpr const char* kDrawerName = "drawerSetup";
    // The hardware-insert block: six floats; the drawer writes these entries.
    static constexpr int kHWInsertBlockSize = 6;
    static constexpr int kBlockSendGain = 3;
    static constexpr int kBlockReturnGain = 4;
    static constexpr int kBlockLatency = 5;
    // Mode words and the button each lights.
    static constexpr std::uint32_t kModeDSPOff = 0;
    static constexpr std::uint32_t kModeSoftware = 1;
    static constexpr std::uint32_t kModeHardware = 2;

    // Where the builds' drawers differ.
    struct Style {
        // Every value change of a hardware-insert control closes the drawer.
        bool closesOnValueChange = true;
        // Making, closing and toggling the drawer activate the parent window again.
        bool activatesParent = true;
        // Offsets along the parent's edge (leading, trailing); the nib's when not given.
        std::optional<std::pair<double, double>> offsets;
    };

    XSetupDrawer(NibSource source, platform::ui::Window* parent,
                 platform::au::ComponentInstance audioUnit, Style style);
    XSetupDrawer(NibSource source, platform::ui::Window* parent,
                 platform::au::ComponentInstance audioUnit)
        : XSetupDrawer(std::move(source), parent, audioUnit, Style{}) {}
    virtual ~XSetupDrawer();
    XSetupDrawer(const XSetupDrawer&) = delete;
    XSetupDrawer& operator=(const XSetupDrawer&) = delete;

    virtual bool HasBackgroundPict() const { return true; }
    virtual std::string GetBackgroundFilename() const { return "rack-background.png"; }
    const std::string& GetBundleID() const { return mSource.BundleID(); }

    // Opens the drawer when it is closed (or closing), closes it when it is open or opening.
    void DoSetupDrawer();
    bool IsOpen() const;
    void CloseSetupDrawer();
    void Toggle();
    // Applies one control's value (16-bit signed) as the command says, then UpdateControls.
    void DoCommand(platform::ui::CommandID command, platform::ui::View* control);
    // Sets the mode buttons from the Audio Unit's mode word.
    void UpdateControls();
    void SetControl32BitValueByID(ControlID id, std::int32_t value);

    void Initialize();
    void CreateNibDrawerWindow(const std::string& name);
    void DisposeCurrentDrawer();
    void InitBackground();
    void InitSlider(ControlID id);
    // Sets a control to an Audio Unit parameter's value (plus 1 for an image popup). Nothing in
    // this product calls it.
    void UpdateControlByID(ControlID id, platform::au::ParameterId parameter);
    void GetListControls() {}
    void DoOK() {}

    platform::ui::Window* GetDrawerWindow() const { return mDrawerWindow.get(); }
    // The Audio Unit's block, while the Audio Unit is open; null otherwise.
    float* GetHWInsertBlock() const;

private:
    void FetchBlock();
    platform::ui::Window* ParentWindow() const;
    void ActivateParent();
    platform::ui::Status HandleEvent_ValueChanged(platform::ui::Event& event);
    platform::ui::Status SetupDrawerHandler(platform::ui::Event& event);

    NibSource mSource;
    platform::ui::Window* mParentWindow = nullptr;
    std::weak_ptr<void> mParentAlive;
    std::unique_ptr<platform::ui::Window> mDrawerWindow;
    float* mHWInsertBlock = nullptr;
    platform::au::ComponentInstance mAudioUnit = nullptr;
    Style mStyle;
    platform::ui::EventHandlerRegistration mHitHandler;
    std::vector<platform::ui::EventHandlerRegistration> mValueHandlers;
};

}  // namespace editor_sheets
