// What a host calls on an open Audio Unit instance. Every function checks that the handle is an
// open Audio Unit (errBadComponentInstance otherwise) and stops any exception from the plug-in at
// this boundary (errOutOfMemory for a failed allocation, a thrown status as it is, errUnknown
// otherwise).
//
// The raw calls keep the original shape (id, scope, element, data, size). The typed helpers below
// them read the common properties into values the caller owns.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/au/au_base.h"
#include "platform/au/types.h"
#include "platform/cf/value.h"

namespace platform::au {

// The Audio Unit object of an open instance; null when the handle is not an open Audio Unit.
AUBase* audioUnitObject(ComponentInstance instance);

OSStatus initialize(ComponentInstance unit);
OSStatus uninitialize(ComponentInstance unit);
OSStatus reset(ComponentInstance unit, Scope scope, Element element);

OSStatus getPropertyInfo(ComponentInstance unit, PropertyId id, Scope scope, Element element,
                         std::uint32_t* outDataSize, bool* outWritable);
// `data` null: *ioDataSize receives the property's size. Otherwise *ioDataSize must be at least
// that size and receives the size written.
OSStatus getProperty(ComponentInstance unit, PropertyId id, Scope scope, Element element,
                     void* data, std::uint32_t* ioDataSize);
OSStatus setProperty(ComponentInstance unit, PropertyId id, Scope scope, Element element,
                     const void* data, std::uint32_t dataSize);

OSStatus getParameter(ComponentInstance unit, ParameterId id, Scope scope, Element element,
                      ParameterValue* value);
OSStatus setParameter(ComponentInstance unit, ParameterId id, Scope scope, Element element,
                      ParameterValue value, std::uint32_t bufferOffsetInFrames = 0);

// Processes `frames` samples of each channel; inputs and outputs have the same channel count and
// every pointer holds at least `frames` samples.
OSStatus render(ComponentInstance unit, std::span<const float* const> inputs,
                std::span<float* const> outputs, std::uint32_t frames);

// Listeners are called on the thread that caused the change (the main loop).
ListenerId addPropertyListener(ComponentInstance unit, PropertyId id, PropertyListener listener);
ListenerId addParameterListener(ComponentInstance unit, ParameterListener listener);
bool removeListener(ComponentInstance unit, ListenerId listener);

// --- typed helpers ---

// A plain value property (4-byte words, doubles, ...).
template <class T>
std::optional<T> getPropertyValue(ComponentInstance unit, PropertyId id, Scope scope = kScopeGlobal,
                                  Element element = 0) {
    static_assert(std::is_trivially_copyable_v<T>);
    T value{};
    std::uint32_t size = sizeof(T);
    if (getProperty(unit, id, scope, element, &value, &size) != noErr) return std::nullopt;
    return value;
}

template <class T>
OSStatus setPropertyValue(ComponentInstance unit, PropertyId id, const T& value,
                          Scope scope = kScopeGlobal, Element element = 0) {
    static_assert(std::is_trivially_copyable_v<T>);
    return setProperty(unit, id, scope, element, &value, sizeof(T));
}

// A text property: the unit fills `text` (left as it was when the unit has no text for it).
OSStatus getTextProperty(ComponentInstance unit, PropertyId id, std::string& text,
                         Scope scope = kScopeGlobal, Element element = 0);
// A name-array property: the unit hands over a new list; nothing when it has none.
std::optional<std::vector<std::string>> getNameArrayProperty(ComponentInstance unit, PropertyId id,
                                                             Scope scope = kScopeGlobal,
                                                             Element element = 0);

std::vector<ParameterId> getParameterList(ComponentInstance unit, Scope scope = kScopeGlobal);
std::optional<ParameterInfo> getParameterInfo(ComponentInstance unit, ParameterId id,
                                              Scope scope = kScopeGlobal);
std::optional<std::vector<std::string>> getParameterValueStrings(ComponentInstance unit,
                                                                 ParameterId id,
                                                                 Scope scope = kScopeGlobal);
std::vector<ComponentDescription> getViewList(ComponentInstance unit);
std::optional<cf::Dictionary> saveState(ComponentInstance unit, OSStatus* status = nullptr);
OSStatus restoreState(ComponentInstance unit, const cf::Dictionary& state);
OSStatus setPresentPreset(ComponentInstance unit, const Preset& preset);
std::optional<Preset> getPresentPreset(ComponentInstance unit);
std::optional<std::vector<Preset>> getFactoryPresets(ComponentInstance unit,
                                                     OSStatus* status = nullptr);
std::optional<double> getLatency(ComponentInstance unit);

}  // namespace platform::au
