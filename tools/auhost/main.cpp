// qv-auhost: a command-line Audio Unit host. Lists the installed components, opens one by name or
// description, can attach simulated units, runs the main loop, shows the connection, the presets
// and every parameter with its value and label texts, sets parameters, selects a preset, and saves
// and restores the state through property-list files. With --view on a display the editor view is
// a real window, shown until the person closes it.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "boundary/EditorAUProperties.h"
#include "boundary/connection_states.h"
#include "boundary/published_parameters.h"
#include "platform/au/audio_unit.h"
#include "platform/au/registry.h"
#include "platform/cf/property_list.h"
#include "platform/midi/virtual_bus.h"
#include "platform/runloop/clock.h"
#include "platform/runloop/runloop.h"
#include "platform/trace/trace.h"
#include "platform/ui/x11/display.h"
#include "sim/simulated_unit.h"
#include "sim/unit_models.h"
#include "tools/auhost/options.h"
#include "tools/auhost/view_host.h"
#include "tools/common/command_line.h"

namespace au = platform::au;
namespace cf = platform::cf;
namespace runloop = platform::runloop;

namespace {

const char* connectionText(int state) {
    switch (state) {
        case kMIDIConnState_Idle:
            return "idle";
        case kMIDIConnState_ConnectRequested:
            return "connect requested";
        case kMIDIConnState_Connected:
            return "connected";
        case kMIDIConnState_Failed:
            return "failed";
        case kMIDIConnState_GUIMode:
            return "connected (unit was in GUI mode)";
        default:
            return "unknown";
    }
}

// Runs everything in flight on the virtual clock: MIDI deliveries (on the MIDI thread), the
// simulated units' answers and the work they post to the loop. Real MIDI is not for the virtual
// clock: there the loop runs on the real one.
void drain() {
    platform::midi::bus::settle();
}

// No wall-clock limit: the window stays until the person closes it.
constexpr auto kUntilClosed = std::chrono::hours(24 * 365);
// The pace of the virtual clock while a person looks at the window.
constexpr auto kVirtualStep = std::chrono::milliseconds(10);

class Host {
public:
    // `display`: where the view's window is shown, or null (headless).
    Host(const auhost::Options& options, platform::ui::x11::Display* display)
        : mOptions(options), mDisplay(display) {
        if (options.virtualTime) mClock = std::make_unique<runloop::ScopedManualClock>();
    }

    // Runs the loop until `done` answers true or `seconds` (of the host's clock) have passed.
    template <class F>
    bool runUntil(F&& done, double seconds) {
        if (!mOptions.virtualTime)
            return runloop::runUntil(
                done, std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0)));
        const auto step = std::chrono::milliseconds(10);
        const auto steps = static_cast<long long>(seconds * 100.0);
        for (long long i = 0; i <= steps; ++i) {
            if (done()) return true;
            runloop::advance(step);
            drain();
        }
        return done();
    }

    std::optional<std::int32_t> word(au::PropertyId id) const {
        return au::getPropertyValue<std::int32_t>(mUnit.get(), id);
    }

    // Connected, the preset names are in and the unit's current program has arrived: the start-up
    // exchange ends with the edit buffer, whose values raise the changed flag (read and cleared
    // here; nothing else in this host reads it).
    bool ready() {
        if (word(kQovProperty_ParamsChangedFlag).value_or(0) == 1) mValuesSeen = true;
        const int state = word(kQovProperty_MIDIConnState).value_or(0);
        return mValuesSeen &&
               (state == kMIDIConnState_Connected || state == kMIDIConnState_GUIMode) &&
               (word(kQovProperty_NamesLoadedFlag).value_or(0) == 1 || bothBanksNamed());
    }
    // The editor looked for a unit of its model and found none.
    bool noUnit() const {
        return word(kQovProperty_MIDIConnState).value_or(0) == kMIDIConnState_Failed;
    }
    // Says once that the editor found no unit, when it did not.
    void reportNoUnit() {
        if (mSaidNoUnit || !noUnit()) return;
        mSaidNoUnit = true;
        const platform::midi::BackendKind backend = platform::midi::currentBackend();
        if (backend == platform::midi::BackendKind::virtualBus)
            std::fprintf(stderr,
                         "qv-auhost: no unit found: the virtual MIDI bus has only the simulated "
                         "units of --simulate MODEL (%s)\n",
                         sim::unitModelList().c_str());
        else
            std::fprintf(stderr,
                         "qv-auhost: no unit found on %s: attach one, or start qv-simunit\n",
                         platform::midi::backendName(backend));
    }
    // The names of both banks are in (a unit with small banks never passes the loaded flag's
    // count).
    bool bothBanksNamed() {
        const auto users = au::getNameArrayProperty(mUnit.get(), kQovProperty_UserPresetNames);
        const auto factory = au::getNameArrayProperty(mUnit.get(), kQovProperty_FactoryPresetNames);
        return users && factory && !users->empty() && !factory->empty();
    }

    int run() {
        if (mOptions.midi) {
            const platform::midi::BackendChoice choice =
                platform::midi::chooseBackend(*mOptions.midi);
            if (choice.status != platform::midi::Status::ok) {
                // Named on the command line: without it this run reaches nothing it was asked to.
                std::fprintf(stderr, "qv-auhost: %s; stopping\n", choice.problem.c_str());
                return 1;
            }
            std::printf("%s\n", choice.line.c_str());
        }
        const platform::midi::BackendKind backend = platform::midi::currentBackend();
        if (backend != platform::midi::BackendKind::virtualBus &&
            (!mOptions.simulate.empty() || mOptions.virtualTime)) {
            // A real unit (or qv-simunit) answers in real time, across processes.
            std::fprintf(stderr,
                         "qv-auhost: --simulate and --virtual-time are for the virtual bus; on %s "
                         "start qv-simunit for a simulated unit\n",
                         platform::midi::backendName(backend));
            return 1;
        }
        if (mOptions.list) listComponents();
        for (const std::string& model : mOptions.simulate) {
            const auto personality = sim::personalityOfModel(model);
            if (!personality) {
                std::fprintf(stderr, "qv-auhost: no simulated unit of model \"%s\"\n",
                             model.c_str());
                return 1;
            }
            mUnits.push_back(std::make_unique<sim::SimulatedUnit>(*personality));
            std::printf("simulated unit %zu: %s\n", mUnits.size(), model.c_str());
        }
        const bool wantsUnit = mOptions.componentCodes || mOptions.show || mOptions.waitSeconds ||
                               !mOptions.sets.empty() || mOptions.preset || mOptions.saveFile ||
                               mOptions.restoreFile || mOptions.runMilliseconds > 0 ||
                               mOptions.deviceIndex || mOptions.view || !mOptions.commands.empty();
        if (!wantsUnit) return 0;
        if (!openUnit()) return 1;
        int status = 0;
        if (mOptions.view) {
            std::string error;
            if (!mView.open(mUnit.get(), mOptions.compositing, &error)) {
                std::fprintf(stderr, "qv-auhost: %s\n", error.c_str());
                return 1;
            }
            std::printf("view: %s window, %gx%g\n", mOptions.compositing ? "compositing" : "plain",
                        mView.window()->bounds().width(), mView.window()->bounds().height());
        }
        if (mOptions.deviceIndex &&
            au::setPropertyValue<std::int32_t>(mUnit.get(), kQovProperty_MIDIDeviceIndex,
                                               *mOptions.deviceIndex) != au::noErr) {
            std::fprintf(stderr, "qv-auhost: device %d refused\n", *mOptions.deviceIndex);
            status = 1;
        }
        if (mOptions.waitSeconds) {
            if (runUntil([&] { return ready(); }, *mOptions.waitSeconds)) {
                std::printf("ready: connected, preset names and current program loaded\n");
            } else {
                std::fprintf(stderr, "qv-auhost: not ready after %.1f s\n", *mOptions.waitSeconds);
                status = 2;
            }
        } else if (mOptions.view || !mOptions.commands.empty()) {
            // The view shows the unit's names and values, and a command's sheet is filled from
            // them: both wait for the start-up exchange (or for the unit to be found missing).
            if (runUntil([&] { return ready() || noUnit() || mView.wasClosed(); },
                         kStartUpSeconds) &&
                ready())
                std::printf("ready: connected, preset names and current program loaded\n");
            else if (!noUnit() && !mOptions.commands.empty())
                std::fprintf(stderr, "qv-auhost: not ready after %.1f s; the commands go anyway\n",
                             kStartUpSeconds);
        }
        reportNoUnit();
        if (mOptions.restoreFile && !restore(*mOptions.restoreFile)) status = 1;
        for (const auto& [id, value] : mOptions.sets) {
            const au::OSStatus s = au::setParameter(mUnit.get(), id, au::kScopeGlobal, 0, value);
            std::printf("set %u = %g: %s\n", id, value, s == au::noErr ? "ok" : "refused");
            if (s != au::noErr) status = 1;
        }
        if (mOptions.preset) selectPreset(*mOptions.preset);
        for (const std::uint32_t word : mOptions.commands)
            sendCommand(word);
        if (mOptions.runMilliseconds > 0)
            runUntil([] { return false; }, mOptions.runMilliseconds / 1000.0);
        else
            runUntil([] { return false; }, 0.2);  // let the last messages go out and answers in
        reportNoUnit();
        if (mOptions.show) show();
        if (mOptions.saveFile && !save(*mOptions.saveFile)) status = 1;
        if (mOptions.pngFile) {
            // The view follows the unit on its idle timer: a few more ticks, then the picture.
            runUntil([] { return false; }, kViewSettleSeconds);
            std::string error;
            if (mView.writePng(*mOptions.pngFile, &error)) {
                std::printf("screenshot: %s\n", mOptions.pngFile->c_str());
            } else {
                std::fprintf(stderr, "qv-auhost: cannot write %s: %s\n", mOptions.pngFile->c_str(),
                             error.c_str());
                status = 1;
            }
        }
        if (mView.window() && mDisplay && !showUntilClosed()) status = 1;
        // The view before the unit it shows.
        mView.close();
        mUnit.reset();
        runloop::runPending();
        // The editor's last words (GUI mode off) reach the simulated units before they go.
        if (platform::midi::currentBackend() == platform::midi::BackendKind::virtualBus) drain();
        return status;
    }

private:
    // The view's window on the display until the person closes it, --wait seconds (of the host's
    // clock) pass, or the display goes away (false).
    bool showUntilClosed() {
        std::printf("view: on the display %s until the window is closed\n",
                    mDisplay->name().c_str());
        auto over = [&] { return mView.wasClosed() || !mDisplay->connected(); };
        if (mOptions.waitSeconds) {
            runUntil(over, *mOptions.waitSeconds);
        } else if (!mOptions.virtualTime) {
            runloop::runUntil(over, kUntilClosed);
        } else {
            // The virtual clock keeps the person's pace instead of racing ahead.
            while (!over()) {
                runloop::runUntil(over, kVirtualStep);
                runloop::advance(kVirtualStep);
                drain();
            }
        }
        if (mView.wasClosed()) std::printf("view: window closed\n");
        return mDisplay->connected();
    }

    void listComponents() {
        for (const au::Component c : au::findComponents({})) {
            const auto record = au::componentRecord(c);
            if (!record) continue;
            std::printf("%s  %s\n", au::describe(record->description).c_str(),
                        record->name.c_str());
        }
    }

    bool openUnit() {
        au::Component component;
        if (mOptions.componentCodes) {
            const std::string& t = *mOptions.componentCodes;
            au::ComponentDescription d;
            d.componentType = platform::parseFourCharCode(t.substr(0, 4)).value_or(0);
            d.componentSubType = platform::parseFourCharCode(t.substr(5, 4)).value_or(0);
            d.componentManufacturer = platform::parseFourCharCode(t.substr(10, 4)).value_or(0);
            component = au::findNextComponent({}, d);
        } else {
            component = au::findComponentByName(mOptions.componentName);
        }
        if (!component) {
            std::fprintf(stderr, "qv-auhost: no component \"%s\"\n",
                         mOptions.componentCodes ? mOptions.componentCodes->c_str()
                                                 : mOptions.componentName.c_str());
            return false;
        }
        au::ComponentInstance raw = nullptr;
        au::OSStatus s = au::openComponent(component, &raw);
        if (s == au::noErr) {
            mUnit.reset(raw);
            // The unit's values arrive as parameter changes; an open view may read and clear the
            // changed flag before this host looks at it.
            au::addParameterListener(
                raw, [this](au::ComponentInstance, au::ParameterId, au::Scope, au::Element,
                            au::ParameterValue) { mValuesSeen = true; });
            s = au::initialize(raw);
        }
        const auto record = au::componentRecord(component);
        if (s != au::noErr) {
            std::fprintf(stderr, "qv-auhost: cannot open %s (%d)\n", record->name.c_str(), s);
            return false;
        }
        std::printf("opened: %s (%s)\n", record->name.c_str(),
                    au::describe(record->description).c_str());
        return true;
    }

    void selectPreset(int n) {
        const au::OSStatus s =
            au::setPropertyValue<std::int32_t>(mUnit.get(), kQovProperty_LoadPreset, n);
        std::printf("preset %d: %s\n", n, s == au::noErr ? "requested" : "refused");
        if (s == au::noErr)
            runUntil([&] { return word(kQovProperty_PresetNum).value_or(-1) == n; },
                     mOptions.waitSeconds.value_or(2.0));
    }

    // The view takes one command word per idle tick: each gets a few ticks of its own.
    void sendCommand(std::uint32_t word) {
        const au::OSStatus s = au::setPropertyValue<std::int32_t>(
            mUnit.get(), kQovProperty_ViewCommand, static_cast<std::int32_t>(word));
        std::printf("command '%s': %s\n", platform::fourCharCodeText(word).c_str(),
                    s == au::noErr ? "sent" : "refused");
        runUntil([] { return false; }, kCommandSettleSeconds);
    }

    void show() {
        const int state = word(kQovProperty_MIDIConnState).value_or(0);
        std::printf("MIDI: %s\n", platform::midi::backendName(platform::midi::currentBackend()));
        std::printf("connection state: %d (%s)\n", state, connectionText(state));
        std::printf("device index: %d\n", word(kQovProperty_MIDIDeviceIndex).value_or(-1));
        const auto names = au::getNameArrayProperty(mUnit.get(), kQovProperty_CombinedPresetNames);
        std::printf("presets: %zu\n", names ? names->size() : 0);
        if (names)
            for (std::size_t i = 0; i < names->size(); ++i)
                std::printf("  %3zu  %s\n", i, (*names)[i].c_str());
        std::printf("current preset: %d\n", word(kQovProperty_PresetNum).value_or(-1));
        std::printf("parameters:\n");
        for (const au::ParameterId id : au::getParameterList(mUnit.get())) {
            const auto info = au::getParameterInfo(mUnit.get(), id);
            float value = 0;
            au::getParameter(mUnit.get(), id, au::kScopeGlobal, 0, &value);
            const unsigned p = id >= kPublishedParamIDBase ? id - kPublishedParamIDBase : id;
            std::string text, label;
            au::getTextProperty(mUnit.get(), kQovProperty_ParamValueTextBase + p, text);
            au::getTextProperty(mUnit.get(), kQovProperty_ParamLabelTextBase + p, label);
            std::printf("  %5u  %-22s = %-8g  text \"%s\"  label \"%s\"\n", id,
                        info ? info->name.c_str() : "?", value, text.c_str(), label.c_str());
        }
    }

    bool save(const std::string& file) {
        au::OSStatus s = au::noErr;
        const auto state = au::saveState(mUnit.get(), &s);
        std::string error;
        if (!state || !cf::writePropertyListFile(cf::Value(*state), file, &error)) {
            std::fprintf(stderr, "qv-auhost: cannot save the state to %s (%d %s)\n", file.c_str(),
                         s, error.c_str());
            return false;
        }
        std::printf("saved state: %s\n", file.c_str());
        return true;
    }

    bool restore(const std::string& file) {
        const auto read = cf::readPropertyListFile(file);
        if (!read || !read.value->dictionary()) {
            std::fprintf(stderr, "qv-auhost: %s\n",
                         read ? "the file holds no dictionary" : read.error.c_str());
            return false;
        }
        const au::OSStatus s = au::restoreState(mUnit.get(), *read.value->dictionary());
        std::printf("restored state from %s: %s (%d)\n", file.c_str(),
                    s == au::noErr ? "ok" : "refused", s);
        return s == au::noErr;
    }

    const auhost::Options& mOptions;
    platform::ui::x11::Display* mDisplay = nullptr;
    // Idle ticks of the view between the last change and its screenshot.
    static constexpr double kViewSettleSeconds = 0.3;
    // The longest the start-up exchange is waited for when --wait does not say.
    static constexpr double kStartUpSeconds = 10.0;
    // Idle ticks after a command word (a drawer's opening takes 0.2 s).
    static constexpr double kCommandSettleSeconds = 0.3;

    std::unique_ptr<runloop::ScopedManualClock> mClock;
    std::vector<std::unique_ptr<sim::SimulatedUnit>> mUnits;
    au::ScopedInstance mUnit;
    auhost::ViewHost mView;
    bool mValuesSeen = false;
    bool mSaidNoUnit = false;
};

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto options = cmdline::takeCommandLine<auhost::Options>(
        "qv-auhost", argc, argv, &auhost::parseOptions, &auhost::usageText, &exitCode);
    if (!options) return exitCode;
    if (options->trace) {
        // Every diagnostic line, on standard output beside the report.
        platform::setTraceSink([](std::string_view line) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fflush(stdout);
        });
    } else {
        // Diagnostics stay out of the report: standard error shows what QV-Edit's terminal
        // shows, and the line saying which MIDI system is used.
        platform::setTraceSink([](std::string_view line) {
            if (line.substr(0, 6) == "MIDI: ")
                std::fprintf(stderr, "%.*s", int(line.size()), line.data());
            else
                platform::printTraceLine(line, stderr);
        });
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Only the view has a window; the display outlives it (opened before the host, closed after).
    std::unique_ptr<platform::ui::x11::Display> display;
    if (options->view) {
        namespace x11 = platform::ui::x11;
        x11::setWindowClass({"qv-auhost", "Qv-auhost"});
        x11::Display::Opened opened;
        {
            // The reason comes back with the result; said once below.
            const platform::ScopedTraceCapture quiet;
            opened = x11::startDisplay(options->display);
        }
        display = std::move(opened.display);
        if (!display && opened.cause != x11::DisplayError::none) {
            // X11 asked for by name (or a QV_DISPLAY that names no display kind) must be there;
            // auto goes on headless.
            const bool required = x11::isX11Requested(options->display) ||
                                  opened.cause == x11::DisplayError::unknownMode;
            std::fprintf(stderr, "qv-auhost: %s%s\n", opened.error.c_str(),
                         required ? "" : "; the view stays headless");
            if (required) return 1;
        }
    }
    try {
        Host host(*options, display.get());
        return host.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qv-auhost: %s\n", e.what());
        return 1;
    }
}
