// The application object: one per process. It keeps the delegate, the main bundle, the main
// menu, the objects and windows of the main nib and the responder chain, and runs the main loop
// from start to quit.
//
// Life: applicationMain (or a test) sets the main bundle, loads the main nib (which makes its
// objects; one of them makes itself the delegate), then run(): the delegate hears
// applicationDidFinishLaunching, the loop runs, and terminate() tells the delegate
// applicationWillTerminate (once) and ends the loop.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/app/actions.h"
#include "platform/app/main_bundle.h"

namespace platform::app {

class AppNib;
class MenuBar;

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching() {}
    virtual void applicationWillTerminate() {}
};

class Application : public ActionTarget {
public:
    static Application& shared();

    ApplicationDelegate* delegate() const { return mDelegate; }
    void setDelegate(ApplicationDelegate* delegate) { mDelegate = delegate; }

    // The program's bundle; null until one is set.
    const MainBundle* mainBundle() const { return mBundle ? &*mBundle : nullptr; }
    void setMainBundle(std::optional<MainBundle> bundle) { mBundle = std::move(bundle); }

    MenuBar* mainMenu() const { return mMainMenu.get(); }
    const std::shared_ptr<MenuBar>& mainMenuRef() const { return mMainMenu; }
    void setMainMenu(std::shared_ptr<MenuBar> menu) { mMainMenu = std::move(menu); }

    // Keeps the main nib (its objects, windows and menu bar) for the application's life; its
    // menu bar becomes the main menu.
    void setMainNib(std::unique_ptr<AppNib> nib);
    AppNib* mainNib() const { return mMainNib.get(); }

    // The responder chain: objects asked in order for an action without a target; the
    // application itself ends it ("terminate:").
    void addResponder(ActionTarget* target);
    void removeResponder(ActionTarget* target);
    ActionTarget* targetForAction(std::string_view action);
    // Sends `action` to `target`, or along the chain when `target` is null. Answers whether some
    // object performed it; an exception from the action is reported and contained.
    bool sendAction(std::string_view action, ActionTarget* target, const ActionSender& sender);

    // Tells the delegate that launching has finished (once).
    void finishLaunching();
    // finishLaunching, then the main loop until terminate(). Answers 0.
    int run();
    // applicationWillTerminate to the delegate (once), then the loop ends.
    void terminate();
    bool hasTerminated() const { return mTerminated; }

    // Forgets the delegate, the main nib, the menu, the responders and the launch and quit
    // state (a new session in the same process: tests).
    void reset();

    // --- ActionTarget: "terminate:" ---
    bool respondsToAction(std::string_view action) const override;
    void performAction(std::string_view action, const ActionSender& sender) override;

private:
    Application() = default;

    ApplicationDelegate* mDelegate = nullptr;
    std::optional<MainBundle> mBundle;
    std::shared_ptr<MenuBar> mMainMenu;
    std::unique_ptr<AppNib> mMainNib;
    std::vector<ActionTarget*> mResponders;
    bool mLaunched = false;
    bool mTerminated = false;
};

// The program's entry: the main bundle (the one already set, else the executable's), its main
// nib ("main-nib" of the information dictionary), then run(). Answers the exit status: 0, or 1
// with an ERROR line when the bundle or the nib cannot be loaded.
int applicationMain(int argc, char** argv);

}  // namespace platform::app
