/*
 * Stands in for the editor plug-ins and their view in the host tests. Every RecordingUnit instance
 * logs open and close events, plus each get or set of the editor properties it handles, into a
 * single function-local Recorder, stamping each call with the recorder's current tick. The answers
 * come from the recorder's UnitScript. RecordingView adds a fixed-size coloured pane to the parent
 * it is given. registerRecordingPlugins registers the effects and the view with the component
 * registry the first time it is called, and the tests reach the shared record through recorder().
 */
#include "tests/host/recording_plugins.h"

#include <cstring>
#include <memory>

#include "boundary/EditorAUProperties.h"
#include "platform/au/au_base.h"
#include "platform/au/registry.h"
#include "platform/au/view_component.h"
#include "platform/four_char_code.h"
#include "platform/ui/standard_controls.h"

using platform::operator""_4cc;

namespace host_test {

namespace {

// The info string of the second Pelko registration, returned by laterPelkoInfo so a test can check
// which duplicate was chosen.
constexpr const char* kLaterPelkoInfo = "the later Pelko";

// Built on first use and shared by every unit and view instance, so calls from all of them land in
// one ordered log.
Recorder& theRecorder() {
    static Recorder r;
    return r;
}

using au::Element;
using au::OSStatus;
using au::PropertyId;
using au::Scope;

class RecordingUnit : public au::AUEffectBase {
public:
    // If the instance has no record, mName stays empty and the event reads "open " with no name.
    explicit RecordingUnit(au::ComponentInstance instance) : AUEffectBase(instance) {
        if (const auto record = au::instanceRecord(instance)) mName = record->name;
        theRecorder().events.push_back("open " + mName);
    }
    ~RecordingUnit() override { theRecorder().events.push_back("close " + mName); }

    // One script flag makes every instance fail to initialize until the test clears it.
    OSStatus Initialize() override {
        return theRecorder().script.failInitialize ? au::errUnknown : au::noErr;
    }
    int GetNumCustomUIComponents() override { return 1; }
    void GetUIComponentDescs(au::ComponentDescription* descs) override {
        descs[0] = kRecordingView;
    }

    OSStatus GetPropertyInfo(PropertyId id, Scope scope, Element element, std::uint32_t& size,
                             bool& writable) override {
        // A 12-byte, read-only view list; GetProperty fills exactly those 12 bytes with zeros.
        if (id == au::property::viewList && theRecorder().script.partialViewList) {
            size = 12;
            writable = false;
            return au::noErr;
        }
        switch (id) {
            // Name lists are handed over as a pointer to a heap vector, so the reported size is
            // one pointer.
            case kQovProperty_UserPresetNames:
            case kQovProperty_FactoryPresetNames:
                size = sizeof(void*);
                writable = false;
                return au::noErr;
            case kQovProperty_HostNewNamesFlag:
            case kQovProperty_CurrentPreset:
                size = 4;
                writable = false;
                return au::noErr;
            default:
                break;
        }
        return AUEffectBase::GetPropertyInfo(id, scope, element, size, writable);
    }

    OSStatus GetProperty(PropertyId id, Scope scope, Element element, void* data) override {
        Recorder& r = theRecorder();
        // Every get is stamped with r.now(), which is the fixture's tick unless tickSource is set.
        auto record = [&](std::int64_t value) {
            r.calls.push_back({r.now(), false, id, value, mName});
        };
        // Records the list length, or -1 when unset. When unset, data is left untouched but noErr
        // is still returned. When set, a new vector is written through data and nothing here frees
        // it.
        auto names = [&](const std::optional<std::vector<std::string>>& list) {
            record(list ? static_cast<std::int64_t>(list->size()) : -1);
            if (list)
                *static_cast<std::vector<std::string>**>(data) =
                    new std::vector<std::string>(*list);
            return au::noErr;
        };
        auto word = [&](std::uint32_t value) {
            record(value);
            std::memcpy(data, &value, sizeof value);
            return au::noErr;
        };
        switch (id) {
            case au::property::viewList:
                if (r.script.partialViewList) {
                    std::memset(data, 0, 12);
                    return au::noErr;
                }
                break;
            case kQovProperty_UserPresetNames:
                return names(r.script.userNames);
            case kQovProperty_FactoryPresetNames:
                return names(r.script.factoryNames);
            // Read and clear: the first get after the test sets the flag answers 1, and every
            // later get answers 0 until the flag is set again.
            case kQovProperty_HostNewNamesFlag: {
                const bool fresh = r.script.hostNewNames;
                r.script.hostNewNames = false;
                return word(fresh ? 1 : 0);
            }
            case kQovProperty_CurrentPreset:
                return word(r.script.currentPreset);
            default:
                break;
        }
        return AUEffectBase::GetProperty(id, scope, element, data);
    }

    OSStatus SetProperty(PropertyId id, Scope scope, Element element, const void* data,
                         std::uint32_t size) override {
        switch (id) {
            case kQovProperty_ViewCommand:
            case kQovProperty_LoadPreset:
            case kQovProperty_MIDIDeviceIndex:
            case kQovProperty_GUIModeOff:
            // The first four bytes of data become the recorded value. Data shorter than a word
            // records 0.
            case kQovProperty_HideControlMenu: {
                std::uint32_t value = 0;
                if (size >= sizeof value) std::memcpy(&value, data, sizeof value);
                theRecorder().calls.push_back({theRecorder().now(), true, id, value, mName});
                // The Vanta editors refuse the control-menu request.
                if (id == kQovProperty_HideControlMenu && mName.find("Vanta") != std::string::npos)
                    return au::kAudioUnitErr_InvalidProperty;
                return au::noErr;
            }
            default:
                return AUEffectBase::SetProperty(id, scope, element, data, size);
        }
    }

private:
    std::string mName;
};

class RecordingView : public au::ViewComponentBase {
public:
    using ViewComponentBase::ViewComponentBase;
    // The token expires when the pane is destroyed with its parent, so the pointer is used only
    // while the pane still exists.
    ~RecordingView() override {
        if (mPane && !mAlive.expired()) mPane->removeFromParent();
    }
    OSStatus CreateView(au::ComponentInstance editUnit,
                        const au::ViewCreateParams& params) override {
        auto* parent = static_cast<platform::ui::View*>(params.parentPane);
        // With no unit or no parent pane, nothing is added and mPane stays null.
        if (!editUnit || !parent) return au::errInvalidArgument;
        auto pane = std::make_unique<platform::ui::UserPane>();
        pane->setBackgroundColor({0.3, 0.5, 0.4, 1});
        pane->setFrame(platform::ui::Rect::make(0, 0, kRecordingViewWidth, kRecordingViewHeight));
        // The parent takes ownership of the pane; mPane is only a non-owning handle to it.
        mPane = &parent->addSubview(std::move(pane));
        mAlive = mPane->lifetimeToken();
        return au::noErr;
    }

private:
    platform::ui::View* mPane = nullptr;
    std::weak_ptr<void> mAlive;
};

au::OSStatus RecordingEntry(au::EntryCall* call) {
    return au::dispatchComponentEntry<RecordingUnit>(call);
}
au::OSStatus RecordingViewEntry(au::EntryCall* call) {
    return au::dispatchComponentEntry<RecordingView>(call);
}

}  // namespace

// rfind(prefix, 0) == 0 is a starts-with test, so count("open ") counts the opens of every unit.
int Recorder::count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& e : events)
        if (e.rfind(prefix, 0) == 0) ++n;
    return n;
}

std::vector<Call> Recorder::of(au::PropertyId id, bool set) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.id == id && c.set == set) out.push_back(c);
    return out;
}

// Calls are kept in arrival order, so this returns the earliest matching tick, or -1 when there is
// none.
int Recorder::firstTick(au::PropertyId id, bool set) const {
    for (const Call& c : calls)
        if (c.id == id && c.set == set) return c.tick;
    return -1;
}

Recorder& recorder() {
    return theRecorder();
}

// The recording view's entry is installed again under the generic view's description.
void registerGenericView() {
    au::registerComponent({"auvw"_4cc, "gnrc"_4cc, "appl"_4cc, 0, 0}, "QV Test: Generic View", "",
                          &RecordingViewEntry);
}

std::string laterPelkoInfo() {
    return kLaterPelkoInfo;
}

void registerRecordingPlugins() {
    // Each test's SetUp calls this, but components are registered only once per process; the
    // recorder is reset separately.
    static bool done = false;
    if (done) return;
    done = true;
    auto effect = [](const char* subtype) {
        return au::ComponentDescription{au::kTypeEffect, platform::fourCharCode(subtype),
                                        "QvTs"_4cc, 0, 0};
    };
    // The first of two components named "NORVANE: Pelko"; the second is registered at the "RcP1"
    // line below.
    au::registerComponent(effect("RcP0"), "NORVANE: Pelko", "the earlier Pelko", &RecordingEntry);
    au::registerComponent(effect("RcVA"), "NORVANE: VantaDualStereoA", "", &RecordingEntry);
    au::registerComponent(effect("RcVB"), "NORVANE: VantaDualStereoB", "", &RecordingEntry);
    au::registerComponent(effect("RcVS"), "NORVANE: VantaStereo", "", &RecordingEntry);
    au::registerComponent(effect("RcVR"), "NORVANE: VantaSurround", "", &RecordingEntry);
    // Differs from the Pelko name only in case.
    au::registerComponent(effect("RcPc"), "NORVANE: PELKO", "wrong case", &RecordingEntry);
    au::registerComponent(effect("RcP1"), "NORVANE: Pelko", kLaterPelkoInfo, &RecordingEntry);
    // Registered with the music-effect type rather than the effect type the others use.
    au::registerComponent({au::kTypeMusicEffect, "RcTm"_4cc, "QvTs"_4cc, 0, 0}, "NORVANE: Tarno",
                          "a music effect", &RecordingEntry);
    au::registerComponent(kRecordingView, "QV Test: Recording View", "", &RecordingViewEntry);
}

}  // namespace host_test
