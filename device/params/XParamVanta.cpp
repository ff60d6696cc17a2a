/*
 * Implements one host parameter bound to a device-parameter row. The constructor resolves that row
 * through the library's XParamInfoVanta and falls back to blank row 0, so later code dereferences
 * mQELParamInfo without checking it. Host, unit and preset values arrive through
 * SetValueFromPlugin, SetValueFromDevice and SetValue, and each stores mValue in device units. A
 * type selector stores a list position instead; it translates that position to and from type IDs
 * through the routing-dependent map and re-points the parameters listed in mMapArray. Messages go
 * out through SendValue and SendType, and GetParamValueString builds display text, computing
 * reverb times from the reverb tables.
 */
#include "device/params/XParamVanta.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "device/params/XParamInfoVanta.h"
#include "device/params/param_bindings.h"
#include "device/protocol/XDeviceMsgBase.h"
#include "device/protocol/XDeviceMsgIDs.h"
#include "device/tables/reverb_tables.h"
#include "device/tables/type_maps.h"
#include "device/tables/vanta_tables.h"
#include "platform/trace/trace.h"

namespace {

// The room-size controls of processor 1 and processor 2 (control 3).
constexpr unsigned long kRoomSizeParam_Processor1 = kSlotControl1_1 + 2;
constexpr unsigned long kRoomSizeParam_Processor2 = kSlotControl1_2 + 2;

// Large enough for any value of the unit's parameters, small enough that the arithmetic of the
// formats cannot overflow.
constexpr int kIntLimit = ValueToStringConvHelper::kDisplayIntLimit;

// The reverb time shown for a decay fraction between the feedback gains at the two ends of the
// decay range, quantised the way the unit does it for room size `size` (m).
float reverbTimeFromGains(float gainMin, float gainMax, double decay, float size) {
    // The feedback gain is interpolated linearly by the decay fraction. Gains below 1 give a
    // negative level and so a positive time.
    const double level = std::log10(gainMin + (gainMax - gainMin) * decay);
    // Uses the same constants as feedbackGain, so for a size of 1 this inverts it. The 0.9 factor
    // then shortens the time.
    float seconds = static_cast<float>(637.5 / (-48000.0 * level));
    seconds = static_cast<float>(seconds * 0.9);
    const int q = device::truncateToInt(static_cast<double>(seconds) * 1000 * 64, kIntLimit);
    // Fixed point in 64ths of a millisecond, where +32 rounds to the nearest millisecond. For
    // example, 1.0 s with size 10 gives q = 64000, then (640000 + 32) / 64 = 10000.5, which is
    // 10000 ms or 10.0 s. A size of 0 gives 32/64, so 0 ms.
    const float scaled = (static_cast<float>(q) * size + 32) / 64;
    const int milliseconds = device::truncateToInt(scaled, kIntLimit);
    return static_cast<float>(milliseconds) / 1000;
}

// The feedback gain that gives reverb time `seconds` in a room of `size` metres.
float feedbackGain(float size, float seconds) {
    const double exponent = -(size * 637.5) / (seconds * 48000.0);
    // For example, size 10 and 1 s give an exponent of -6375/48000 ≈ -0.133, so a gain of about
    // 0.737.
    return std::pow(10.0f, static_cast<float>(exponent));
}

// The effect-type position of the processor at `position`, as a row of a reverb table with `rows`
// rows; none when the library has no type selector there or the position has no row.
std::optional<std::size_t> reverbRow(device::ParamLibrary* library, int position,
                                     std::size_t rows) {
    float type = 0;
    if (!library ||
        !library->GetScaledParamValueFromIDPosition(kParamID_EffectType, position, &type, 0) ||
        !std::isfinite(type)) {
        return std::nullopt;
    }
    // The type value is rounded by adding 0.5 before truncation, so 2.6 selects row 3. A negative
    // or past-the-end row gives none.
    const int row = device::truncateToInt(type + 0.5, kIntLimit);
    if (row < 0 || static_cast<std::size_t>(row) >= rows) return std::nullopt;
    return static_cast<std::size_t>(row);
}

}  // namespace

XParamVanta::XParamVanta(device::ParamLibrary* library, int auIndex, int deviceID, int position,
                         std::uint32_t kind, std::uint32_t /*reserved*/, ParamMap map)
    : mKind(kind),
      mLibrary(library),
      mQELParamID(deviceID),
      mPosition(position),
      mPIParamIndex(auIndex),
      mMapArray(map) {
    if (mLibrary) {
        // dynamic_cast gives null when the library's info object is of another class. The row then
        // stays unresolved and the blank-row fallback below applies.
        mParamInfo = dynamic_cast<XParamInfoVanta*>(mLibrary->GetXParamInfo());
        mDevMsg = mLibrary->GetDevMsg();
    }
    if (mParamInfo) {
        mQELParamInfo = mParamInfo->GetQELParamInfo(deviceID);
        mConverter = ValueToStringConvHelper(mParamInfo->GetTables().texts);
    }
    // Without the tables the blank row stands in: every other operation relies on having one.
    if (!mQELParamInfo) {
        platform::trace("ERROR XParamVanta::XParamVanta  no parameter tables  index=%d id=%x \n",
                        auIndex, deviceID);
        mQELParamInfo = &s_QELParamInfo[0];
    }
    // Runs only after mQELParamInfo is set, because UpdateMapAssignment dereferences it.
    UpdateMapAssignment();
}

XParamVanta::~XParamVanta() = default;

XDeviceMsgBase* XParamVanta::DevMsg() {
    // The lookup is retried on each call while the pointer is null, so a message object the
    // library provides later is still picked up.
    if (!mDevMsg && mLibrary) mDevMsg = mLibrary->GetDevMsg();
    return mDevMsg;
}

void XParamVanta::UpdateMapAssignment() {
    if (IsRoutingDependentTypeMap(mQELParamInfo->typeMap)) {
        // A null library counts as half-processor routing.
        const bool whole = mLibrary && mLibrary->IsRoutingWholeDNA();
        mCurrentTypeMap = whole ? ParamMap(s_EngMapType_WholeDNA) : ParamMap(s_EngMapType_HalfDNA);
    } else {
        mCurrentTypeMap = mQELParamInfo->typeMap;
    }
}

void XParamVanta::GetCurrentMinMax(float* outMin, float* outMax) const {
    if (outMin) *outMin = mQELParamInfo->minValue;
    if (outMax) *outMax = mQELParamInfo->maxValue;
}

int XParamVanta::GetValueAsInt() const {
    return device::truncateToInt(mValue + 0.5f, std::numeric_limits<int>::max());
}

int XParamVanta::ValueForUnit() const {
    // The addition is done in double so it cannot round up. For example, 0.49999997f plus 0.5f
    // rounds to 1.0f in float, so GetValueAsInt gives 1 while this gives 0.
    return device::truncateToInt(static_cast<double>(mValue) + 0.5,
                                 std::numeric_limits<int>::max());
}

void XParamVanta::SendValue() {
    // ID 0 means no device parameter, for example a control whose map entry at the current type is
    // 0, so nothing is sent.
    if (mQELParamID == 0) return;
    if (XDeviceMsgBase* msg = DevMsg()) {
        msg->Send_ParameterAsValue(mQELParamID, mPosition, ValueForUnit());
    }
}

void XParamVanta::SendType(std::uint32_t typeID) {
    if (mQELParamID == 0) return;
    if (XDeviceMsgBase* msg = DevMsg()) {
        msg->Send_ParameterAsType(mQELParamID, mPosition, static_cast<int>(typeID));
    }
}

void XParamVanta::SendToUnit() {
    if (mKind == kParamKind_TypeSelector) {
        // A position with no type behind it has nothing to send.
        if (const std::uint32_t typeID = GetTypeIDForValue(GetValueAsInt())) SendType(typeID);
        return;
    }
    // Any other kind sends nothing.
    if (mKind == kParamKind_Plain || mKind == kParamKind_Mapped) SendValue();
}

void XParamVanta::SetValueFromPlugin(float value, bool send, float auMax) {
    // A non-finite value or limit, or a negative auMax, is refused before any state changes.
    if (!std::isfinite(value) || !std::isfinite(auMax) || auMax < 0) {
        platform::trace(
            "ERROR XParamVanta::SetValueFromPlugin  index=%d  value=%f max=%f refused \n",
            mPIParamIndex, static_cast<double>(value), static_cast<double>(auMax));
        return;
    }

    if (mKind == kParamKind_TypeSelector) {
        // Rounded once here, so the unit, the display and the preset file see one type.
        const float limit = auMax > 0 ? auMax : mQELParamInfo->maxValue;
        // Accepts values that round into 0..limit. With limit 30, values from -0.5 up to just
        // below 30.5 pass, and 30.5 is refused.
        if (value < -0.5f || value >= limit + 0.5f) {
            platform::trace(
                "ERROR XParamVanta::SetValueFromPlugin  index=%d  position %f outside "
                "0..%d, refused \n",
                mPIParamIndex, static_cast<double>(value), static_cast<int>(limit));
            return;
        }
        const int position = static_cast<int>(value + 0.5f);
        // An unchanged position returns before notifying or sending, so repeating a host value
        // does not resend the type.
        if (static_cast<float>(position) == mValue) return;
        mValue = static_cast<float>(position);
        // Dependents are re-pointed before any send, and whether or not `send` is set.
        NotiyAllDependentsOfTypeChange();
        if (send) {
            const std::uint32_t typeID = GetTypeIDForValue(position);
            if (typeID == 0) {
                platform::trace(
                    " XParamVanta::SetValueFromPlugin  index=%d  position %d has no "
                    "type, nothing sent \n",
                    mPIParamIndex, position);
            } else {
                SendType(typeID);
            }
        }
        if (mLibrary) mLibrary->SetRequestUpdateFlag(true);
        return;
    }

    if (mKind != kParamKind_Plain && mKind != kParamKind_Mapped) return;
    const float old = mValue;
    // In device units the value is stored as given, with no clamp to the row's range.
    if (auMax == 0) {
        mValue = value;
    } else {
        const float clamped = std::clamp(value, 0.0f, auMax);
        if (clamped != value) {
            platform::trace(
                "ERROR XParamVanta::SetValueFromPlugin  index=%d  value=%f outside "
                "0..%g, clamped \n",
                mPIParamIndex, static_cast<double>(value), static_cast<double>(auMax));
        }
        const float min = mQELParamInfo->minValue;
        const float max = mQELParamInfo->maxValue;
        // Maps 0..auMax linearly onto the row's min..max. For example, auMax 1, min -12, max 12
        // and value 0.25 give -6.
        mValue = min + (max - min) * clamped / auMax;
    }
    // Sends only when the stored value actually changed.
    if (mValue != old && send) SendValue();
}

void XParamVanta::SetValueFromDevice(int deviceValue, int /*unused*/) {
    if (mKind == kParamKind_TypeSelector) {
        const std::optional<int> position =
            FindPositionForTypeID(static_cast<std::uint32_t>(deviceValue));
        if (!position) {
            platform::trace(
                " XParamVanta::SetValueFromDevice  index=%d  type id=%x not in the "
                "type map, position 0 \n",
                mPIParamIndex, deviceValue);
        }
        // Unlike SetValue, this path does not refuse an unknown type ID: it stores position 0 and
        // the dependents follow that position.
        mValue = static_cast<float>(position.value_or(0));
        NotiyAllDependentsOfTypeChange();
        return;
    }
    // Values of non-selector kinds are stored here without a range check, including for kinds that
    // SetValue ignores.
    mValue = static_cast<float>(deviceValue);
}

void XParamVanta::SetValue(int deviceValue, bool send) {
    if (mKind == kParamKind_TypeSelector) {
        // A type the map does not know would leave the display and the unit on different types.
        const std::optional<int> position =
            FindPositionForTypeID(static_cast<std::uint32_t>(deviceValue));
        if (!position) {
            platform::trace("ERROR XParamVanta::SetValue  index=%d  type id=%x unknown, refused \n",
                            mPIParamIndex, deviceValue);
            return;
        }
        mValue = static_cast<float>(*position);
        NotiyAllDependentsOfTypeChange();
        if (send) SendType(static_cast<std::uint32_t>(deviceValue));
        return;
    }
    if (mKind != kParamKind_Plain && mKind != kParamKind_Mapped) return;
    const int min = static_cast<int>(mQELParamInfo->minValue);
    const int max = static_cast<int>(mQELParamInfo->maxValue);
    int value = deviceValue;
    // Out-of-range values are clamped rather than refused. With min 0 and max 99, 120 is stored as
    // 99.
    if (value < min || value > max) {
        value = std::clamp(value, min, max);
        platform::trace(
            "ERROR XParamVanta::SetValue  index=%d id=%x  value=%d outside %d..%d, "
            "clamped \n",
            mPIParamIndex, mQELParamID, deviceValue, min, max);
    }
    mValue = static_cast<float>(value);
    if (send) SendValue();
}

void XParamVanta::GetScaledParamValue(float* out, float auMax) const {
    if (!out) return;
    if (mKind == kParamKind_TypeSelector) {
        *out = mValue;
        return;
    }
    const float min = mQELParamInfo->minValue;
    const float max = mQELParamInfo->maxValue;
    *out = max > min ? auMax * (mValue - min) / (max - min) : 0.0f;
}

std::uint32_t XParamVanta::GetTypeIDForValue(int position) {
    // The map is refreshed first, so a routing change since the last call is seen.
    UpdateMapAssignment();
    // Emptiness is judged on the row's own map, not on mCurrentTypeMap. Positions above the row's
    // max have no type.
    if (mQELParamInfo->typeMap.empty()) return 0;
    if (static_cast<float>(position) > mQELParamInfo->maxValue) return 0;
    return ParamMapEntry(mCurrentTypeMap, position);
}

std::optional<int> XParamVanta::FindPositionForTypeID(std::uint32_t typeID) {
    UpdateMapAssignment();
    for (std::size_t position = 0; position < mCurrentTypeMap.size(); ++position) {
        // The search stops past the row's max, so entries beyond the selectable range never match.
        // With duplicate IDs, the first position wins.
        if (static_cast<float>(position) > mQELParamInfo->maxValue) break;
        if (mCurrentTypeMap[position] == typeID) return static_cast<int>(position);
    }
    return std::nullopt;
}

int XParamVanta::GetValueForTypeID(std::uint32_t typeID) {
    return FindPositionForTypeID(typeID).value_or(0);
}

std::uint32_t XParamVanta::GetTypeID() {
    // A parameter without a type map answers with its own row's ID.
    if (mQELParamInfo->typeMap.empty()) return mQELParamInfo->paramID;
    if (!std::isfinite(mValue)) return 0;
    return GetTypeIDForValue(GetValueAsInt());
}

int XParamVanta::GetValueOrID() {
    if (mKind == kParamKind_TypeSelector) return static_cast<int>(GetTypeID());
    return ValueForUnit();
}

bool XParamVanta::GetPresetMsgData(int* outID, int* outPosition, int* outValue) {
    if (outID) *outID = mQELParamID;
    if (outPosition) *outPosition = mPosition;
    if (mKind == kParamKind_TypeSelector) {
        // A non-finite value yields type 0, so the entry is reported as one to leave out.
        const std::uint32_t typeID = std::isfinite(mValue) ? GetTypeIDForValue(GetValueAsInt()) : 0;
        if (outValue) *outValue = static_cast<int>(typeID);
        return typeID != 0;
    }
    // Rounded like a single message, so a value restored from a host's saved state reaches the
    // unit as the same integer either way.
    if (outValue) *outValue = ValueForUnit();
    return true;
}

void XParamVanta::GetParamLabelString(std::string& text) const {
    if (mQELParamID == kParamID_EffectMix) {
        // The effect-mix ID is labelled by processor: kPosition_Proc1 gives "Mix 1 " and any other
        // position gives "Mix 2 ".
        text = mPosition == kPosition_Proc1 ? "Mix 1 " : "Mix 2 ";
    } else {
        text = mQELParamInfo->label;
    }
}

void XParamVanta::ChangeQELAssignment(int typePosition) {
    // A position outside the map leaves the assignment unchanged.
    if (typePosition < 0 || static_cast<std::size_t>(typePosition) >= mMapArray.size()) return;
    mQELParamID = static_cast<int>(mMapArray[static_cast<std::size_t>(typePosition)]);
    // An ID of 0 is stored but the previous row is kept, so the control still displays with its
    // old row while sending nothing.
    if (mQELParamID == 0 || !mParamInfo) return;
    // An unknown ID resolves to the blank row, never to null.
    if (const QELParamInfo* row = mParamInfo->GetQELParamInfo(mQELParamID)) mQELParamInfo = row;
}

void XParamVanta::NotiyAllDependentsOfTypeChange() {
    if (mKind != kParamKind_TypeSelector || !mLibrary) return;
    const int typePosition = GetValueAsInt();
    // Here mMapArray holds Audio Unit indices. Each dependent resolves its new device ID from its
    // own map at the same position, and the selector itself is skipped.
    for (const std::uint32_t index : mMapArray) {
        XParamVanta* dependent = mLibrary->GetParamObj(static_cast<int>(index));
        if (dependent && dependent != this) dependent->ChangeQELAssignment(typePosition);
    }
}

std::optional<float> XParamVanta::Calc_RT60(float /*decay*/) {
    // Whole-processor routing reads its own table, which has per-type gains and sizes.
    if (mLibrary && mLibrary->IsRoutingWholeDNA()) return Calc_RT60_VantaWholeDNA();
    const std::optional<std::size_t> row = reverbRow(mLibrary, mPosition, s_VantaReverbData.size());
    if (!row) return std::nullopt;
    const VantaReverbData& data = s_VantaReverbData[*row];

    // The decay fraction is the integer value over 99, so value 50 gives about 0.505.
    const double decay = GetValueAsInt() / 99.0;
    const float gainMin = feedbackGain(data.roomsize, data.rtmin);
    const float gainMax = feedbackGain(data.roomsize, data.rtmax);
    return reverbTimeFromGains(gainMin, gainMax, decay, data.roomsize);
}

std::optional<float> XParamVanta::Calc_RT60_VantaWholeDNA() {
    const std::optional<std::size_t> row =
        reverbRow(mLibrary, mPosition, s_VantaReverbData_WholeDNA.size());
    // Unlike Calc_RT60, a type with no row here yields 0 s rather than none.
    if (!row) return 0.0f;
    const VantaReverbDataWholeDNA& data = s_VantaReverbData_WholeDNA[*row];
    float size = data.size;
    float gainMin = data.gainMin;
    float gainMax = data.gainMax;
    // A table size of 0 means the size comes from the processor's size control rather than from
    // the table.
    if (size == 0 && mParamInfo && mParamInfo->GetTables().surroundReverbTime) {
        // The surround reverb: its size from its 4..40 m control, its own gain limits.
        const std::optional<float> meters = RoomSize(s_ReverbSize_4_40_Meters);
        if (!meters) return std::nullopt;
        size = *meters;
        gainMin = kSurroundReverbGainMin;
        gainMax = kSurroundReverbGainMax;
    } else if (size == 0) {
        // s_ReverbSizeMap is indexed by the same row. An empty entry leaves the size at 0, which
        // yields a time of 0 s.
        const std::span<const float> sizes = s_ReverbSizeMap[*row];
        if (!sizes.empty()) {
            const std::optional<float> meters = RoomSize(sizes);
            if (!meters) return std::nullopt;
            size = *meters;
        }
    }
    const double decay = GetValueAsInt() / 99.0;
    return reverbTimeFromGains(gainMin, gainMax, decay, size);
}

std::optional<float> XParamVanta::RoomSize(std::span<const float> sizes) const {
    if (sizes.empty()) return std::nullopt;
    // A table of one size (the room's) does not depend on the control, which is no size there.
    if (std::all_of(sizes.begin(), sizes.end(), [&](float s) { return s == sizes.front(); }))
        return sizes.front();
    if (!mLibrary) return std::nullopt;
    // The size control may still hold the value of the control it was before the type or the
    // routing changed (the unit reports its new value with its next program only): a value
    // outside the table is no size the unit has, so there is no time until the unit reports one.
    const float sizeValue = mLibrary->GetParamValue(
        mPosition == kPosition_Proc1 ? kRoomSizeParam_Processor1 : kRoomSizeParam_Processor2);
    if (!std::isfinite(sizeValue)) return std::nullopt;
    // The control value is rounded to the nearest index, so 2.4 picks sizes[2].
    const int index = device::truncateToInt(sizeValue + 0.5, kIntLimit);
    if (index < 0 || static_cast<std::size_t>(index) >= sizes.size()) return std::nullopt;
    return sizes[static_cast<std::size_t>(index)];
}

void XParamVanta::GetParamValueString(std::string& text) {
    const QELParamInfo& row = *mQELParamInfo;
    DisplayContext context;
    context.prefix = row.prefix;
    context.unitSuffix = row.unitSuffix;
    // Only formats 9, 11, 12 and 27 need context beyond the prefix and suffix; the other formats
    // go straight to the converter.
    switch (row.displayFormat) {
        case 9:
            context.timeAsBPM = mLibrary && mLibrary->IsTimeDisplayBPM();
            break;
        case 11:
            // Calc_RT60 ignores its argument and takes the decay from mValue itself.
            context.reverbTime = Calc_RT60(mValue / 99);
            break;
        case 12:
            context.reverbTime = Calc_RT60_VantaWholeDNA();
            break;
        case 27: {
            const bool first = mPosition == kPosition_Proc1;
            const float tempo =
                mLibrary ? mLibrary->GetParamValue(first ? kSlotTempo1 : kSlotTempo2) : 0.0f;
            // The tempo display gets the processor's tempo value truncated to an integer; a null
            // library gives tempo 0 and maximum 0.
            context.tempo = device::truncateToInt(tempo, kIntLimit);
            context.tempoMax = mLibrary ? mLibrary->GetTempoMax(first ? 0 : 1) : 0;
            break;
        }
        default:
            break;
    }
    mConverter.FormatDisplayValue(row.displayFormat, mValue, context, text);
}
