/*
 * Host-facing free functions for Audio Units and views. Each resolves a ComponentInstance to its
 * object, checks its kind, and runs the matching AUBase or ViewComponentBase method through
 * callGuarded under the operation's name. Property access goes through getProperty and
 * setProperty, which pass to the Dispatch methods for size checks. The typed helpers build on
 * these with three data conventions: a pointer to a caller's object that the unit fills or reads,
 * a pointer to a new object that the caller takes over, and arrays fetched by a size query
 * followed by a fill.
 */
#include "platform/au/audio_unit.h"

#include <memory>

#include "platform/au/registry.h"
#include "platform/au/view_component.h"
#include "platform/trace/trace.h"

namespace platform::au {
namespace {

// A property whose data is a pointer to an object of the caller's, which the unit fills.
template <class T>
OSStatus fillCallerObject(ComponentInstance unit, PropertyId id, Scope scope, Element element,
                          T& object) {
    // The property data is the pointer itself, so the size is one pointer, matching the
    // kPointerSize that AUBase declares for classInfo and presentPreset.
    T* target = &object;
    std::uint32_t size = sizeof target;
    return getProperty(unit, id, scope, element, &target, &size);
}

// A property whose data is a pointer to an object of the caller's, which the unit reads.
template <class T>
OSStatus passCallerObject(ComponentInstance unit, PropertyId id, const T& object) {
    // Sent in global scope and element 0, as SetProperty requires for both of the properties it
    // accepts.
    const T* source = &object;
    return setProperty(unit, id, kScopeGlobal, 0, &source, sizeof source);
}

// A property that hands over a new object (a name array, a preset list). The caller owns it even
// when the unit answers an error after creating it.
template <class T>
std::optional<T> takeNewObject(ComponentInstance unit, PropertyId id, Scope scope, Element element,
                               OSStatus* status = nullptr) {
    T* object = nullptr;
    std::uint32_t size = sizeof object;
    const OSStatus s = getProperty(unit, id, scope, element, &object, &size);
    if (status) *status = s;
    // Adopted before the status is checked, so an object handed back along with an error is still
    // freed.
    std::unique_ptr<T> owned(object);
    if (s != noErr || !owned) return std::nullopt;
    // The value is moved out, and the heap object is freed when `owned` goes out of scope.
    return std::move(*owned);
}

// An array property: its size first, then the elements into a buffer of whole elements.
template <class T>
std::vector<T> getArrayProperty(ComponentInstance unit, PropertyId id, Scope scope) {
    std::uint32_t size = 0;
    // A null buffer asks only for the byte size.
    if (getProperty(unit, id, scope, 0, nullptr, &size) != noErr) return {};
    // Whole elements only: e.g. 12 bytes of 4-byte ids give 3 items.
    std::vector<T> items(size / sizeof(T));
    // An empty array skips the second call.
    if (items.empty()) return items;
    size = static_cast<std::uint32_t>(items.size() * sizeof(T));
    if (getProperty(unit, id, scope, 0, items.data(), &size) != noErr) return {};
    // Trimmed to the size the unit reports having written.
    items.resize(size / sizeof(T));
    return items;
}

}  // namespace

AUBase* audioUnitObject(ComponentInstance instance) {
    ComponentBase* object = componentObject(instance);
    // The kind is checked before the static_cast, so a view instance gives null and callers answer
    // errBadComponentInstance.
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
    // An Audio Unit instance passed as the view is refused here rather than cast.
    if (!object) return errBadComponentInstance;
    return callGuarded("createView", [&] { return object->CreateView(editUnit, params); });
}

OSStatus initialize(ComponentInstance unit) {
    AUBase* au = audioUnitObject(unit);
    if (!au) return errBadComponentInstance;
    // Repeat initializes after a success do nothing, because DoInitialize keeps a flag.
    return callGuarded("initialize", [&] { return au->DoInitialize(); });
}

OSStatus uninitialize(ComponentInstance unit) {
    AUBase* au = audioUnitObject(unit);
    if (!au) return errBadComponentInstance;
    return callGuarded("uninitialize", [&] {
        au->DoUninitialize();
        return noErr;
    });
}

OSStatus reset(ComponentInstance unit, Scope scope, Element element) {
    AUBase* au = audioUnitObject(unit);
    if (!au) return errBadComponentInstance;
    return callGuarded("reset", [&] { return au->Reset(scope, element); });
}

OSStatus getPropertyInfo(ComponentInstance unit, PropertyId id, Scope scope, Element element,
                         std::uint32_t* outDataSize, bool* outWritable) {
    AUBase* au = audioUnitObject(unit);
    if (!au) return errBadComponentInstance;
    return callGuarded("getPropertyInfo", [&] {
        return au->DispatchGetPropertyInfo(id, scope, element, outDataSize, outWritable);
    });
}

OSStatus getProperty(ComponentInstance unit, PropertyId id, Scope scope, Element element,
                     void* data, std::uint32_t* ioDataSize) {
    AUBase* au = audioUnitObject(unit);
    if (!au) return errBadComponentInstance;
    return callGuarded("getProperty", [&] {
        return au->DispatchGetProperty(id, scope, element, data, ioDataSize);
    });
}

OSStatus setProperty(ComponentInstance unit, PropertyId id, Scope scope, Element element,
                     const void* data, std::uint32_t dataSize) {
    AUBase* au = audioUnitObject(unit);
    if (!au) return errBadComponentInstance;
    return callGuarded("setProperty",
                       [&] { return au->DispatchSetProperty(id, scope, element, data, dataSize); });
}

OSStatus getParameter(ComponentInstance unit, ParameterId id, Scope scope, Element element,
                      ParameterValue* value) {
    AUBase* au = audioUnitObject(unit);
    if (!au) return errBadComponentInstance;
    // The value is written through a reference, so a null pointer is refused before the call.
    if (!value) return errInvalidArgument;
    return callGuarded("getParameter",
                       [&] { return au->GetParameter(id, scope, element, *value); });
}

OSStatus setParameter(ComponentInstance unit, ParameterId id, Scope scope, Element element,
                      ParameterValue value, std::uint32_t bufferOffsetInFrames) {
    AUBase* au = audioUnitObject(unit);
    if (!au) return errBadComponentInstance;
    return callGuarded("setParameter", [&] {
        return au->SetParameter(id, scope, element, value, bufferOffsetInFrames);
    });
}

OSStatus render(ComponentInstance unit, std::span<const float* const> inputs,
                std::span<float* const> outputs, std::uint32_t frames) {
    AUBase* au = audioUnitObject(unit);
    if (!au) return errBadComponentInstance;
    // Inputs and outputs must pair channel for channel; AUEffectBase copies or processes input c
    // into output c.
    if (inputs.size() != outputs.size()) return errInvalidArgument;
    for (std::size_t c = 0; c < inputs.size(); ++c)
        if (frames > 0 && (!inputs[c] || !outputs[c])) return errInvalidArgument;
    return callGuarded("render", [&] {
        // The action flags start clear for each render and are not returned to the host.
        std::uint32_t flags = 0;
        return au->Render(flags, inputs, outputs, frames);
    });
}

ListenerId addPropertyListener(ComponentInstance unit, PropertyId id, PropertyListener listener) {
    AUBase* au = audioUnitObject(unit);
    // An instance that is not an Audio Unit gets 0, the same id as a refused listener.
    return au ? au->AddPropertyListener(id, std::move(listener)) : 0;
}

ListenerId addParameterListener(ComponentInstance unit, ParameterListener listener) {
    AUBase* au = audioUnitObject(unit);
    return au ? au->AddParameterListener(std::move(listener)) : 0;
}

bool removeListener(ComponentInstance unit, ListenerId listener) {
    AUBase* au = audioUnitObject(unit);
    // False both for a wrong instance and for an unknown listener id.
    return au && au->RemoveListener(listener);
}

OSStatus getTextProperty(ComponentInstance unit, PropertyId id, std::string& text, Scope scope,
                         Element element) {
    return fillCallerObject(unit, id, scope, element, text);
}

std::optional<std::vector<std::string>> getNameArrayProperty(ComponentInstance unit, PropertyId id,
                                                             Scope scope, Element element) {
    return takeNewObject<std::vector<std::string>>(unit, id, scope, element);
}

std::vector<ParameterId> getParameterList(ComponentInstance unit, Scope scope) {
    return getArrayProperty<ParameterId>(unit, property::parameterList, scope);
}

std::optional<ParameterInfo> getParameterInfo(ComponentInstance unit, ParameterId id, Scope scope) {
    ParameterInfo info;
    // The info struct is the property data itself, not a pointer to it, so its size is
    // sizeof(ParameterInfo).
    std::uint32_t size = sizeof info;
    // The parameter id goes in the element slot, where GetProperty reads it.
    if (getProperty(unit, property::parameterInfo, scope, id, &info, &size) != noErr)
        return std::nullopt;
    return info;
}

std::optional<std::vector<std::string>> getParameterValueStrings(ComponentInstance unit,
                                                                 ParameterId id, Scope scope) {
    // The parameter id travels as the element, and the caller receives its own copy of the list.
    return getNameArrayProperty(unit, property::parameterValueStrings, scope, id);
}

std::vector<ComponentDescription> getViewList(ComponentInstance unit) {
    return getArrayProperty<ComponentDescription>(unit, property::viewList, kScopeGlobal);
}

std::optional<cf::Dictionary> saveState(ComponentInstance unit, OSStatus* status) {
    cf::Dictionary state;
    // The unit writes into this local dictionary in place.
    const OSStatus s = fillCallerObject(unit, property::classInfo, kScopeGlobal, 0, state);
    if (status) *status = s;
    // A failed save yields no dictionary; the status, if asked for, tells why.
    if (s != noErr) return std::nullopt;
    return state;
}

OSStatus restoreState(ComponentInstance unit, const cf::Dictionary& state) {
    // The unit checks every key before changing anything, and on success its presentPreset
    // listeners are told.
    return passCallerObject(unit, property::classInfo, state);
}

OSStatus setPresentPreset(ComponentInstance unit, const Preset& preset) {
    // A number of 0 or more must be accepted by the unit as a factory preset; a negative one is
    // stored as a user preset.
    return passCallerObject(unit, property::presentPreset, preset);
}

std::optional<Preset> getPresentPreset(ComponentInstance unit) {
    Preset preset;
    // Any error, such as an instance that is not an Audio Unit, gives nullopt.
    if (fillCallerObject(unit, property::presentPreset, kScopeGlobal, 0, preset) != noErr)
        return std::nullopt;
    return preset;
}

std::optional<std::vector<Preset>> getFactoryPresets(ComponentInstance unit, OSStatus* status) {
    // A list the unit creates is owned here even on an error; the base reports no factory presets,
    // which gives nullopt.
    return takeNewObject<std::vector<Preset>>(unit, property::factoryPresets, kScopeGlobal, 0,
                                              status);
}

std::optional<double> getLatency(ComponentInstance unit) {
    // The base declares latency as a double, in seconds, in global scope.
    return getPropertyValue<double>(unit, property::latency);
}

}  // namespace platform::au
