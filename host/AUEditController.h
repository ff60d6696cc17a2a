// The window controller of one open editor: opens the editor Audio Unit's view component, makes
// the editor window from the nib "CarbonEditorWindow" and creates the view inside its root
// control, sized to the view and placed at a fixed position. The host owns the Audio Unit; the
// controller owns the view component and the window.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/au/component.h"
#include "platform/au/types.h"
#include "platform/four_char_code.h"
#include "platform/ui/events.h"
#include "platform/ui/types.h"
#include "platform/ui/window.h"

class AUEditController;

// Who hears that a person closes the editor window: asked first (false keeps the window open;
// the delegate may close the editor meanwhile), then told.
class AUEditControllerDelegate {
public:
    virtual ~AUEditControllerDelegate() = default;
    virtual bool auEditwindowShouldClose(AUEditController&) { return true; }
    virtual void auEditwindowClosed(AUEditController& controller) = 0;
};

// The view component named by the Audio Unit cannot be opened.
class AUEditorComponentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AUEditController {
public:
    // The generic view every Audio Unit can be shown with.
    static constexpr platform::au::ComponentDescription kGenericViewDescription{
        platform::fourCharCode("auvw"), platform::fourCharCode("gnrc"),
        platform::fourCharCode("appl"), 0, 0};
    static constexpr const char* kEditorNibName = "CarbonEditorWindow";
    static constexpr const char* kEditorWindowName = "Window";
    // Where the editor window goes, global left and top.
    static constexpr platform::ui::Point kEditorWindowPosition{420, 45};

    // A controller with its window made and hidden, or null when a step failed (logged). Throws
    // AUEditorComponentError when the view component cannot be opened.
    static std::unique_ptr<AUEditController> editorForAudioUnit(
        platform::au::ComponentInstance unit, bool forceGeneric,
        AUEditControllerDelegate* delegate);
    ~AUEditController();
    AUEditController(const AUEditController&) = delete;
    AUEditController& operator=(const AUEditController&) = delete;

    platform::au::ComponentInstance editUnit() const { return _editUnit; }
    // The description of the view component opened.
    const platform::au::ComponentDescription& viewDescription() const { return _editUnitCD; }
    platform::au::ComponentInstance editView() const { return _editView; }
    platform::ui::Window* window() const { return cocoaWindow; }

    // Shows (key and in front) or hides the editor window.
    void setVisibility(bool visible);
    // The window's frame in global coordinates; the zero rectangle without a window.
    platform::ui::Rect getWindowPosition() const;
    // The window was closed: tells the delegate.
    void auEditwindowClosed();
    // Logs "<step> failed; <status> / <status as four characters>" and answers false.
    bool error(const std::string& step, platform::au::OSStatus status) const;

private:
    AUEditController() = default;
    bool initWithAudioUnit(platform::au::ComponentInstance unit, bool forceGeneric,
                           AUEditControllerDelegate* delegate);
    void initializeEditViewComponentDescription(bool forceGeneric);
    bool createCarbonWindow();
    bool instalWindowCloseHandler();

    platform::au::ComponentDescription _editUnitCD{};
    platform::au::ComponentInstance _editUnit = nullptr;
    platform::au::ComponentInstance _editView = nullptr;
    std::unique_ptr<platform::ui::Window> _carbonWindow;
    platform::ui::Window* cocoaWindow = nullptr;
    AUEditControllerDelegate* _delegate = nullptr;
    platform::ui::EventHandlerRegistration mCloseHandler;
    platform::ui::EventHandlerRegistration mCloseRequestHandler;
};
