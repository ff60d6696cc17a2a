/*
 * Implements the process-wide application object: the shared instance, the kept main nib, the
 * responder chain that routes actions without a target, and the launch and quit steps around the
 * run loop. applicationMain ties them together by finding a bundle, loading and storing its main
 * nib, then running. The mLaunched and mTerminated flags let each delegate notification fire at
 * most once until reset clears them.
 */
#include "platform/app/application.h"

#include <algorithm>
#include <exception>

#include "platform/app/main_nib.h"
#include "platform/app/menu_bar.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"

namespace platform::app {

Application& Application::shared() {
    static Application* app = new Application;  // lives as long as the process
    return *app;
}

void Application::setMainNib(std::unique_ptr<AppNib> nib) {
    mMainNib = std::move(nib);
    // A nib without a menu bar leaves the current main menu in place.
    if (mMainNib && mMainNib->menuBar()) mMainMenu = mMainNib->menuBar();
}

void Application::addResponder(ActionTarget* target) {
    // Null and duplicate targets are ignored, so each target is listed once and the single
    // remove-erase in removeResponder takes it out fully.
    if (target && std::find(mResponders.begin(), mResponders.end(), target) == mResponders.end())
        mResponders.push_back(target);
}

void Application::removeResponder(ActionTarget* target) {
    mResponders.erase(std::remove(mResponders.begin(), mResponders.end(), target),
                      mResponders.end());
}

ActionTarget* Application::targetForAction(std::string_view action) {
    if (action.empty()) return nullptr;
    for (ActionTarget* t : mResponders)
        if (t->respondsToAction(action)) return t;
    // Responders are asked in the order they were added; only when none claims the action does the
    // application answer, and it knows terminate: alone.
    return respondsToAction(action) ? this : nullptr;
}

bool Application::sendAction(std::string_view action, ActionTarget* target,
                             const ActionSender& sender) {
    if (!target) target = targetForAction(action);
    // An explicit target is checked as well: sending to an object that does not respond returns
    // false without performing anything.
    if (!target || !target->respondsToAction(action)) return false;
    try {
        target->performAction(action, sender);
    } catch (const std::exception& e) {
        platform::trace("ERROR action %.*s raised: %s\n", static_cast<int>(action.size()),
                        action.data(), e.what());
    } catch (...) {
        platform::trace("ERROR action %.*s raised an exception\n", static_cast<int>(action.size()),
                        action.data());
    }
    // True even when the action threw, since the target did perform it.
    return true;
}

void Application::finishLaunching() {
    if (mLaunched) return;
    mLaunched = true;
    if (mDelegate) mDelegate->applicationDidFinishLaunching();
}

int Application::run() {
    finishLaunching();
    // A terminate() during the delegate's launch callback skips the loop entirely.
    if (!mTerminated) platform::runloop::run();
    return 0;
}

void Application::terminate() {
    if (mTerminated) return;
    mTerminated = true;
    if (mDelegate) mDelegate->applicationWillTerminate();
    platform::runloop::quit();
}

void Application::reset() {
    // The nib's objects may still name the delegate or the responders while they go.
    auto nib = std::move(mMainNib);
    nib.reset();
    mDelegate = nullptr;
    mMainMenu.reset();
    mResponders.clear();
    mLaunched = false;
    mTerminated = false;
}

bool Application::respondsToAction(std::string_view action) const {
    return action == kTerminateAction;
}

void Application::performAction(std::string_view action, const ActionSender&) {
    if (action == kTerminateAction) terminate();
}

int applicationMain(int, char**) {
    Application& app = Application::shared();
    // A bundle set beforehand, such as by a test, is used as it is.
    if (!app.mainBundle()) {
        std::string error;
        auto bundle = MainBundle::ofExecutable(&error);
        if (!bundle) {
            platform::trace("ERROR application bundle: %s\n", error.c_str());
            return 1;
        }
        app.setMainBundle(std::move(bundle));
    }
    const MainBundle& bundle = *app.mainBundle();
    auto nib = AppNib::load(bundle, bundle.mainNibName());
    if (!nib) {
        platform::trace("ERROR main nib: %s\n", nib.error().c_str());
        return 1;
    }
    app.setMainNib(nib.take());
    return app.run();
}

}  // namespace platform::app
