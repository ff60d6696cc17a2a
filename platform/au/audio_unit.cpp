#include "platform/au/audio_unit.h"

#include <exception>
#include <memory>
#include <new>

#include "platform/au/registry.h"
#include "platform/au/view_component.h"
#include "platform/trace/trace.h"

namespace platform::au {
namespace {

// Runs a call into the plug-in; no exception crosses back into the host.
template <class F>
OSStatus guarded(const char* what, F&& call) noexcept {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return errOutOfMemory;
    } catch (const OSStatus& status) {
        return status;
    } catch (const std::exception& e) {
        platform::trace("ERROR %s: %s\n", what, e.what());
        return errUnknown;
    } catch (...) {
        platform::trace("ERROR %s: unknown exception\n", what);
        return errUnknown;
    }
}

}  // namespace

AUBase* audioUnitObject(ComponentInstance instance) {
    ComponentBase* object = componentObject(instance);
    if (!object || object->kind() != ComponentKind::audioUnit) return nullptr;
    return static_cast<AUBase*>(object);
}

ViewComponentBase* viewComponentObject(ComponentInstance instance) {
    ComponentBase* object = componentObject(instance);
    if (!object || object->kind() != ComponentKind::view) return nullptr;
    return static_cast<ViewComponentBase*>(object);
}

OSStatus createView(ComponentInstance view, ComponentInstance editUnit,
                    const ViewCreateParams& params) {
    ViewComponentBase* object = viewComponentObject(view);
    if (!object) return errBadComponentInstance;
    return guarded("createView", [&] { return object->CreateView(editUnit, params); });
}

OSStatus initialize(ComponentInstance unit) {
    AUBase* au = audioUnitObject(unit);
    if (!au) return errBadComponentInstance;
    return guarded("initialize", [&] { return au->DoInitialize(); });
}

OSStatus uninitialize(ComponentInstance unit) {
    AUBase* au = audioUnitObject(unit);
    if (!au) return errBadComponentInstance;
    return guarded("uninitialize", [&] {
        au->DoUninitialize();
        return noErr;
    });
}

OSStatus reset(ComponentInstance unit, Scope scope, Element element) {
    AUBase* au = audioUnitObject(unit);
    if (!au) return errBadComponentInstance;
    return guarded("reset", [&] { return au->Reset(scope, element); });
}

OSStatus getPropertyInfo(ComponentInstance unit, PropertyId id, Scope scope, Element element,
                         std::uint32_t* outDataSize, bool* outWritable) {
    AUBase* au = audioUnitObject(unit);
    if (!au) return errBadComponentInstance;
    return guarded("getPropertyInfo", [&] {
        return au->DispatchGetPropertyInfo(id, scope, element, outDataSize, outWritable);
    });
}

OSStatus getProperty(ComponentInstance unit, PropertyId id, Scope scope, Element element,
                     void* data, std::uint32_t* ioDataSize) {
    AUBase* au = audioUnitObject(unit);
    if (!au) return errBadComponentInstance;
    return guarded("getProperty",
                   [&] { return au->DispatchGetProperty(id, scope, element, data, ioDataSize); });
}

OSStatus setProperty(ComponentInstance unit, PropertyId id, Scope scope, Element element,
                     const void* data, std::uint32_t dataSize) {
    AUBase* au = audioUnitObject(unit);
    if (!au) return errBadComponentInstance;
    return guarded("setProperty",
                   [&] { return au->DispatchSetProperty(id, scope, element, data, dataSize); });
}

OSStatus getParameter(ComponentInstance unit, ParameterId id, Scope scope, Element element,
                      ParameterValue* value) {
    AUBase* au = audioUnitObject(unit);
    if (!au) return errBadComponentInstance;
    if (!value) return errInvalidArgument;
    return guarded("getParameter", [&] { return au->GetParameter(id, scope, element, *value); });
}

OSStatus setParameter(ComponentInstance unit, ParameterId id, Scope scope, Element element,
                      ParameterValue value, std::uint32_t bufferOffsetInFrames) {
    AUBase* au = audioUnitObject(unit);
    if (!au) return errBadComponentInstance;
    return guarded("setParameter", [&] {
        return au->SetParameter(id, scope, element, value, bufferOffsetInFrames);
    });
}

OSStatus render(ComponentInstance unit, std::span<const float* const> inputs,
                std::span<float* const> outputs, std::uint32_t frames) {
    AUBase* au = audioUnitObject(unit);
    if (!au) return errBadComponentInstance;
    if (inputs.size() != outputs.size()) return errInvalidArgument;
    for (std::size_t c = 0; c < inputs.size(); ++c)
        if (frames > 0 && (!inputs[c] || !outputs[c])) return errInvalidArgument;
    return guarded("render", [&] {
        std::uint32_t flags = 0;
        return au->Render(flags, inputs, outputs, frames);
    });
}

ListenerId addPropertyListener(ComponentInstance unit, PropertyId id, PropertyListener listener) {
    AUBase* au = audioUnitObject(unit);
    return au ? au->AddPropertyListener(id, std::move(listener)) : 0;
}

ListenerId addParameterListener(ComponentInstance unit, ParameterListener listener) {
    AUBase* au = audioUnitObject(unit);
    return au ? au->AddParameterListener(std::move(listener)) : 0;
}

bool removeListener(ComponentInstance unit, ListenerId listener) {
    AUBase* au = audioUnitObject(unit);
    return au && au->RemoveListener(listener);
}

OSStatus getTextProperty(ComponentInstance unit, PropertyId id, std::string& text, Scope scope,
                         Element element) {
    std::string* target = &text;
    std::uint32_t size = sizeof target;
    return getProperty(unit, id, scope, element, &target, &size);
}

std::optional<std::vector<std::string>> getNameArrayProperty(ComponentInstance unit, PropertyId id,
                                                             Scope scope, Element element) {
    std::vector<std::string>* names = nullptr;
    std::uint32_t size = sizeof names;
    if (getProperty(unit, id, scope, element, &names, &size) != noErr || !names)
        return std::nullopt;
    std::unique_ptr<std::vector<std::string>> owned(names);
    return std::move(*owned);
}

std::vector<ParameterId> getParameterList(ComponentInstance unit, Scope scope) {
    std::uint32_t size = 0;
    if (getProperty(unit, property::parameterList, scope, 0, nullptr, &size) != noErr) return {};
    std::vector<ParameterId> ids(size / sizeof(ParameterId));
    if (ids.empty()) return ids;
    if (getProperty(unit, property::parameterList, scope, 0, ids.data(), &size) != noErr) return {};
    ids.resize(size / sizeof(ParameterId));
    return ids;
}

std::optional<ParameterInfo> getParameterInfo(ComponentInstance unit, ParameterId id, Scope scope) {
    ParameterInfo info;
    std::uint32_t size = sizeof info;
    if (getProperty(unit, property::parameterInfo, scope, id, &info, &size) != noErr)
        return std::nullopt;
    return info;
}

std::optional<std::vector<std::string>> getParameterValueStrings(ComponentInstance unit,
                                                                 ParameterId id, Scope scope) {
    return getNameArrayProperty(unit, property::parameterValueStrings, scope, id);
}

std::vector<ComponentDescription> getViewList(ComponentInstance unit) {
    std::uint32_t size = 0;
    if (getProperty(unit, property::viewList, kScopeGlobal, 0, nullptr, &size) != noErr) return {};
    std::vector<ComponentDescription> list(size / sizeof(ComponentDescription));
    if (list.empty()) return list;
    if (getProperty(unit, property::viewList, kScopeGlobal, 0, list.data(), &size) != noErr)
        return {};
    list.resize(size / sizeof(ComponentDescription));
    return list;
}

std::optional<cf::Dictionary> saveState(ComponentInstance unit, OSStatus* status) {
    cf::Dictionary state;
    cf::Dictionary* target = &state;
    std::uint32_t size = sizeof target;
    const OSStatus s = getProperty(unit, property::classInfo, kScopeGlobal, 0, &target, &size);
    if (status) *status = s;
    if (s != noErr) return std::nullopt;
    return state;
}

OSStatus restoreState(ComponentInstance unit, const cf::Dictionary& state) {
    const cf::Dictionary* source = &state;
    return setProperty(unit, property::classInfo, kScopeGlobal, 0, &source, sizeof source);
}

OSStatus setPresentPreset(ComponentInstance unit, const Preset& preset) {
    const Preset* source = &preset;
    return setProperty(unit, property::presentPreset, kScopeGlobal, 0, &source, sizeof source);
}

std::optional<Preset> getPresentPreset(ComponentInstance unit) {
    Preset preset;
    Preset* target = &preset;
    std::uint32_t size = sizeof target;
    if (getProperty(unit, property::presentPreset, kScopeGlobal, 0, &target, &size) != noErr)
        return std::nullopt;
    return preset;
}

std::optional<std::vector<Preset>> getFactoryPresets(ComponentInstance unit, OSStatus* status) {
    std::vector<Preset>* presets = nullptr;
    std::uint32_t size = sizeof presets;
    const OSStatus s =
        getProperty(unit, property::factoryPresets, kScopeGlobal, 0, &presets, &size);
    if (status) *status = s;
    std::unique_ptr<std::vector<Preset>> owned(presets);
    if (s != noErr || !owned) return std::nullopt;
    return std::move(*owned);
}

std::optional<double> getLatency(ComponentInstance unit) {
    return getPropertyValue<double>(unit, property::latency);
}

}  // namespace platform::au
