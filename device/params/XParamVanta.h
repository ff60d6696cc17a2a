// One Audio Unit parameter (index 1..33) bound to a device parameter ID and position.
//
// The object holds the value in device units (a list position for a type selector), scales it
// between the host's range and the device's, turns list positions into the device's type IDs and
// back, re-points the controls of a processor when its effect type changes, sends changes to the
// unit and produces the value and label texts.
//
// Values from outside (a host, the unit, a preset file) are checked before use: a non-finite host
// value is refused, a host value outside the host range is clamped, and every map lookup is
// bounded by the map's own length. A type selector whose position has no type behind it (position
// 31 of the whole-processor list, or a position past the map) sends nothing and answers type 0.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "device/params/ValueToStringConvHelper.h"
#include "device/params/param_library.h"
#include "device/tables/param_map.h"
#include "device/tables/qel_param_table.h"

class XDeviceMsgBase;
class XParamInfoVanta;

enum : std::uint32_t {
    kParamKind_Plain = 0,
    kParamKind_TypeSelector = 1,
    kParamKind_Mapped = 2,  // the device parameter follows the processor's effect type
};

class XParamVanta {
public:
    // `map`: for a mapped parameter its control map (a device ID per type position), for a type
    // selector the Audio Unit indices it re-points on a type change; empty otherwise.
    XParamVanta(device::ParamLibrary* library, int auIndex, int deviceID, int position,
                std::uint32_t kind, std::uint32_t reserved, ParamMap map);
    virtual ~XParamVanta();
    XParamVanta(const XParamVanta&) = delete;
    XParamVanta& operator=(const XParamVanta&) = delete;

    // Installs another map (the library does so when the routing changes).
    void SetMapArray(ParamMap map) { mMapArray = map; }
    // Chooses the type map in force (the routing decides for the effect-type selectors).
    void UpdateMapAssignment();
    bool IsModPosition(int id, int position) const {
        return id == mQELParamID && position == mPosition;
    }
    void GetCurrentMinMax(float* outMin, float* outMax) const;

    // Stores a value without any side effect.
    void SetValue(float value) { mValue = value; }
    // A change from the host or the view; `auMax` is the host range's maximum (0: `value` is in
    // device units already).
    void SetValueFromPlugin(float value, bool send, float auMax);
    // A value the unit reported (a type ID for a type selector).
    void SetValueFromDevice(int deviceValue, int unused);
    // A value from a preset file (a type ID for a type selector).
    void SetValue(int deviceValue, bool send);
    // Sends the value held now (a type selector its type), whether or not it changed.
    void SendToUnit();

    // The value in the host range 0..auMax (the list position for a type selector).
    void GetScaledParamValue(float* out, float auMax) const;
    float GetValue() const { return mValue; }
    // The value as a list position and for the displays: add 0.5f, truncate toward zero.
    int GetValueAsInt() const;

    // Type mapping; 0 stands for "no type".
    std::uint32_t GetTypeIDForValue(int position);
    int GetValueForTypeID(std::uint32_t typeID);
    std::uint32_t GetTypeID();
    // What a preset file stores: the type ID for a type selector, else the value rounded as it is
    // sent to the unit.
    int GetValueOrID();
    // The entry of the whole-program message. False when a type selector has no type at its
    // position: the entry must then be left out (its value would be 0).
    bool GetPresetMsgData(int* outID, int* outPosition, int* outValue);

    // The value's display text, by the display format of the current row (a build with its own
    // numbering of the formats gives its own).
    virtual void GetParamValueString(std::string& text);
    void GetParamLabelString(std::string& text) const;

    // Re-points a mapped control to the device parameter of type position `typePosition`.
    void ChangeQELAssignment(int typePosition);
    // Type selectors: re-points every dependent parameter to the current type.
    void NotiyAllDependentsOfTypeChange();
    bool IsParamCurrentlyMapped() const { return !mMapArray.empty() && mQELParamID != 0; }
    int GetQELParamID() const { return mQELParamID; }
    int GetPosition() const { return mPosition; }
    void Print() const {}

    std::uint32_t GetKind() const { return mKind; }
    int GetPIParamIndex() const { return mPIParamIndex; }
    const QELParamInfo* GetQELParamInfo() const { return mQELParamInfo; }
    ParamMap GetCurrentTypeMap() const { return mCurrentTypeMap; }
    ParamMap GetMapArray() const { return mMapArray; }

    // Reverb time in seconds for display, from the decay value and the reverb type (and room size)
    // of this parameter's processor; none when it cannot be computed. `decay` is not used: the
    // fraction is taken from the value itself.
    std::optional<float> Calc_RT60(float decay);
    std::optional<float> Calc_RT60_VantaWholeDNA();

protected:
    device::ParamLibrary* Library() const { return mLibrary; }

private:
    // The room size (m) this processor's size control selects from `sizes` (the table of the
    // reverb's size parameter); none while the control holds a value outside the table.
    std::optional<float> RoomSize(std::span<const float> sizes) const;
    XDeviceMsgBase* DevMsg();
    std::optional<int> FindPositionForTypeID(std::uint32_t typeID);
    // The value as every message and file gives it to the unit: add 0.5 in double precision and
    // truncate toward zero.
    int ValueForUnit() const;
    void SendValue();
    void SendType(std::uint32_t typeID);

    float mValue = 0.0f;
    std::uint32_t mKind;
    device::ParamLibrary* mLibrary;
    XParamInfoVanta* mParamInfo = nullptr;
    XDeviceMsgBase* mDevMsg = nullptr;
    ParamMap mCurrentTypeMap;
    int mQELParamID;
    const QELParamInfo* mQELParamInfo = nullptr;  // never null once constructed
    int mPosition;
    int mPIParamIndex;
    ParamMap mMapArray;
    ValueToStringConvHelper mConverter;
};
