// A small effect and view that exercise the registry, the entry protocol and the base classes.
#include "tests/platform/au/bundle/fake_unit.h"

#include <stdexcept>

#include "platform/au/au_base.h"
#include "platform/au/view_component.h"

namespace {

using namespace platform::au;

// Per-channel kernel that reads Gain from its unit on every Process call, so a new gain applies
// from the next render.
class GainKernel : public AUKernelBase {
public:
    using AUKernelBase::AUKernelBase;
    void Process(const float* in, float* out, std::uint32_t frames, std::uint32_t, bool&) override {
        float gain = 1.0f;
        mAudioUnit->GetParameter(0, kScopeGlobal, 0, gain);
        for (std::uint32_t i = 0; i < frames; ++i)
            out[i] = in[i] * gain;
    }
};

// Effect with three global parameters, one custom view, a fixed latency and four test properties;
// every other property goes to AUEffectBase.
class FakeUnit : public AUEffectBase {
public:
    explicit FakeUnit(ComponentInstance instance) : AUEffectBase(instance) {
        // Defaults: Gain 1, Mode 0, Mix 0.5, in the same order as the names table below.
        Globals().declare(0, 1.0f);
        Globals().declare(1, 0.0f);
        Globals().declare(2, 0.5f);
    }

    // Gives each channel its own GainKernel bound to this unit.
    AUKernelBase* NewKernel() override { return new GainKernel(this); }

    OSStatus GetParameterInfo(Scope scope, ParameterId id, ParameterInfo& info) override {
        if (scope != kScopeGlobal) return errInvalidScope;
        static const char* const names[] = {"Gain", "Mode", "Mix"};
        // Checked before indexing so names[id] is never read past its end.
        if (id > 2) return errInvalidParameter;
        // Cleared first so every field not set below keeps its default; the minimum stays at that
        // value, which the view test sees as 0.
        info = {};
        info.name = names[id];
        info.cfNameString = names[id];
        info.unit = id == 1 ? ParameterUnit::indexed : ParameterUnit::generic;
        info.maxValue = 2.0f;
        info.flags = parameterFlag::isReadable | parameterFlag::isWritable;
        return noErr;
    }

    OSStatus GetParameterValueStrings(Scope scope, ParameterId id,
                                      std::vector<std::string>* strings) override {
        // Only Mode has strings; a null strings pointer just asks whether there are any.
        if (scope != kScopeGlobal || id != 1) return kAudioUnitErr_InvalidProperty;
        if (strings) *strings = {"Low", "Mid", "High"};
        return noErr;
    }

    int GetNumCustomUIComponents() override { return 1; }
    // Fills one entry, matching the count of 1 returned above.
    void GetUIComponentDescs(ComponentDescription* descs) override { descs[0] = fake::kView; }
    double GetLatency() override { return 0.25; }

    // Pointer-valued properties report the size of a pointer and are read-only; the counter is a
    // writable 4-byte word.
    OSStatus GetPropertyInfo(PropertyId id, Scope scope, Element element, std::uint32_t& size,
                             bool& writable) override {
        switch (id) {
            case fake::kTextProperty:
            case fake::kNamesProperty:
            case fake::kThrowProperty:
                size = sizeof(void*);
                writable = false;
                return noErr;
            case fake::kCounterProperty:
                size = 4;
                writable = true;
                return noErr;
            default:
                return AUEffectBase::GetPropertyInfo(id, scope, element, size, writable);
        }
    }

    OSStatus GetProperty(PropertyId id, Scope scope, Element element, void* data) override {
        switch (id) {
            case fake::kTextProperty:
                **static_cast<std::string**>(data) = "fake text";
                return noErr;
            case fake::kNamesProperty:
                *static_cast<std::vector<std::string>**>(data) =
                    new std::vector<std::string>{"one", "two"};
                return noErr;
            case fake::kThrowProperty:
                throw std::runtime_error("fake failure");
            case fake::kCounterProperty:
                *static_cast<std::uint32_t*>(data) = mCounter;
                // Reading clears the counter, so two reads in a row give the value and then 0.
                mCounter = 0;
                return noErr;
            default:
                return AUEffectBase::GetProperty(id, scope, element, data);
        }
    }

    OSStatus SetProperty(PropertyId id, Scope scope, Element element, const void* data,
                         std::uint32_t size) override {
        if (id == fake::kCounterProperty) {
            // Checked before the read, so data shorter than a word is never read.
            if (size < 4) return kAudioUnitErr_InvalidPropertyValue;
            mCounter = *static_cast<const std::uint32_t*>(data);
            // Tells the registered property listeners; the listener test counts these calls.
            PropertyChanged(id, scope, element);
            return noErr;
        }
        return AUEffectBase::SetProperty(id, scope, element, data, size);
    }

    OSStatus NewFactoryPresetSet(const Preset& preset) override {
        // Numbers 0 and 1 pass; anything above 1 is refused and the current preset stays.
        if (preset.presetNumber > 1) return kAudioUnitErr_InvalidPropertyValue;
        SetAFactoryPresetAsCurrent(preset);
        return noErr;
    }

private:
    std::uint32_t mCounter = 0;
};

// View component whose creation needs an edit unit and a positive width and height.
class FakeView : public ViewComponentBase {
public:
    using ViewComponentBase::ViewComponentBase;
    OSStatus CreateView(ComponentInstance editUnit, const ViewCreateParams& params) override {
        if (!editUnit) return errInvalidArgument;
        return params.width > 0 && params.height > 0 ? noErr : errInvalidArgument;
    }
};

// Its constructor always throws, so opening it tests the cleanup of a failed open.
class ThrowingUnit : public AUEffectBase {
public:
    explicit ThrowingUnit(ComponentInstance instance) : AUEffectBase(instance) {
        throw std::runtime_error("construction fails");
    }
};

}  // namespace

// Each exported entry passes every call to dispatchComponentEntry with the class it should
// construct.
extern "C" __attribute__((visibility("default"))) OSStatus FakeUnitEntry(EntryCall* call) {
    return dispatchComponentEntry<FakeUnit>(call);
}

extern "C" __attribute__((visibility("default"))) OSStatus FakeViewEntry(EntryCall* call) {
    return dispatchComponentEntry<FakeView>(call);
}

extern "C" __attribute__((visibility("default"))) OSStatus FakeThrowingEntry(EntryCall* call) {
    return dispatchComponentEntry<ThrowingUnit>(call);
}

// Marked for export in the source, yet kept inside by the bundle's export list.
extern "C" __attribute__((visibility("default"))) int FakeInternalHelper() {
    // The export test fails if this name shows up among the library's dynamic symbols.
    return 42;
}
