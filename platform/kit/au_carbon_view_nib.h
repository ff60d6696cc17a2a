// The kit's nib-built Audio Unit view, `CAUCarbonViewNib`: a view component whose window comes
// from its bundle's nib. CreateUI runs the kit's start-up, in this order:
//
//   1. find its bundle (the bundle its own component was loaded from) and GetBundleID;
//   2. InitWindow(bundle);
//   3. activate the bundle's fonts;
//   4. RegisterControlClasses(): the kit's classes and the plug-in's, registered in a scope of
//      this view's own (class_registry.h), so another bundle with the same identifier keeps its
//      classes apart;
//   5. build the nib window GetWindowNibName()/"windowCompositing" in a compositing host window,
//      else GetWindowNoCompositingName(), into the root pane ('AUid'/9999, drawing the kit's
//      background picture) inside the host's pane, which takes its size;
//   6. bind every 'AUid' control (BindPane, the rule of auidParameter below) both ways;
//   7. install the control event handlers (commands reach HandleEvent);
//   8. FinishWindow(bundle);
//   9. HasTimer(): a timer every TimerResolution() ms that calls Idle();
//  10. show the pane.
//
// The 'AUid' binding rule: a control numbered n is bound to the parameter n - 1000 k, for the
// smallest k in 0..19 that names a parameter of the edited unit; 'AUid'/9999 is the root pane and
// is never bound.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/au/carbon_view_base.h"
#include "platform/cf/bundle.h"
#include "platform/kit/kit_controls.h"
#include "platform/ui/class_registry.h"
#include "platform/ui/nib.h"
#include "platform/ui/timer.h"

namespace platform::ui {

inline constexpr FourCharCode kAUidSignature = "AUid"_4cc;
inline constexpr std::int32_t kRootPaneID = 9999;
inline constexpr ControlID kRootPaneControlID{kAUidSignature, kRootPaneID};
// Control numbers of one parameter step by this much; k runs from 0 to kAUidCopies - 1.
inline constexpr std::int32_t kAUidStride = 1000;
inline constexpr std::int32_t kAUidCopies = 20;

// The parameter an 'AUid' control number stands for, among `parameters`; nothing when none.
std::optional<au::ParameterId> auidParameter(std::int32_t number,
                                             std::span<const au::ParameterId> parameters);

class CAUCarbonViewNib : public au::AUCarbonViewBase {
public:
    explicit CAUCarbonViewNib(au::ComponentInstance instance);
    ~CAUCarbonViewNib() override;

    au::OSStatus CreateUI(float xoffset, float yoffset) override;

    // --- what a plug-in's view overrides ---
    virtual std::string GetBundleID() const { return {}; }
    virtual std::string GetWindowNibName() const { return "window"; }
    virtual std::string GetWindowCompositingName() const { return "windowCompositing"; }
    virtual std::string GetWindowNoCompositingName() const { return "window"; }
    virtual bool HasBackgroundPict() const { return false; }
    virtual std::string GetBackgroundFilename() const { return "AUBackground.png"; }
    virtual std::string GetAboutFilename() const { return "about.png"; }
    virtual std::string GetTextBackgroundFilename() const { return {}; }
    virtual std::string GetFontname() const { return {}; }
    virtual int GetFontsize() const { return 12; }
    virtual std::int16_t GetTextJustification() const { return teCenter; }
    // Nothing to patch here: the pane draws its whole background itself.
    virtual bool PatchEraseRect() const { return false; }
    virtual bool HasTimer() const { return true; }
    virtual int TimerResolution() const { return 50; }  // ms
    virtual bool SupportEditMode() const { return true; }
    virtual void Idle() {}
    virtual void InitWindow(const cf::Bundle& /*bundle*/) {}
    virtual void FinishWindow(const cf::Bundle& /*bundle*/) {}
    // Registers the control classes; the kit's own by default.
    virtual void RegisterControlClasses();
    // Events reaching the view's panes (commands). Answers eventNotHandledErr to let them go on.
    virtual Status HandleEvent(Event& event);
    virtual bool HandleCommand(Event& /*event*/, const HICommand& /*command*/) { return false; }
    // Binds every 'AUid' control under `pane`.
    virtual void BindPane(View& pane);

    // --- what the kit gives the view ---
    const cf::Bundle* GetBundle() const { return mBundle ? &*mBundle : nullptr; }
    const std::string& GetBundleIdentifier() const { return mBundleIdentifier; }
    const ImageCacheRef& GetImages() const { return mImages; }
    const Nib* GetNib() const { return mNib ? &*mNib : nullptr; }
    // The scope the view's classes are registered in; windows of its nib (sheets, drawers) are
    // built inside it.
    const ViewClassScope& GetClassScope() const { return mClassScope; }
    TBackgroundPane* GetRootPane() const;
    Rect GetPaneBounds() const;
    std::shared_ptr<const Image> GetBackgroundImage() const { return mBackground; }
    void SetBackgroundImage(std::shared_ptr<const Image> image);
    // The window the nib window was chosen for.
    bool IsCompositingHost() const;
    // Class ids registered so far, in order.
    const std::vector<std::string>& RegisteredClassIDs() const { return mRegisteredClassIDs; }

    // Registers T ("<bundle id>.<T::GetControlName()>") in the view's scope, with the bundle's
    // images; its Initialize runs when a view is made.
    template <class T>
    void RegisterControlClass();

private:
    void RegisterFactory(std::string name, std::function<std::unique_ptr<View>()> make);
    std::optional<cf::Bundle> FindBundle() const;

    std::optional<cf::Bundle> mBundle;
    std::string mBundleIdentifier;
    ImageCacheRef mImages;
    std::optional<Nib> mNib;
    ViewClassScope mClassScope;
    std::vector<ViewClassRegistration> mRegistrations;
    std::vector<std::string> mRegisteredClassIDs;
    TBackgroundPane* mRootPane = nullptr;
    std::weak_ptr<void> mRootAlive;
    std::shared_ptr<const Image> mBackground;
    EventHandlerRegistration mCommandHandler;
    EventLoopTimer mTimer;
};

template <class T>
void CAUCarbonViewNib::RegisterControlClass() {
    static_assert(std::is_base_of_v<TViewNoCompositingCompatible, T>);
    RegisterFactory(T::GetControlName(), [] { return std::make_unique<T>(); });
}

}  // namespace platform::ui
