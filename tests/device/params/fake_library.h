// A small device library for the parameter-object tests: the parameter tables, a protocol object
// that records what would be sent, and the 33 parameter objects made from the product's own
// binding table. The routing switch (installing the control maps of the routing) is done here the
// way the product library does it.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "device/library/XDeviceLibBase.h"
#include "device/params/XParamInfoVanta.h"
#include "device/params/XParamVanta.h"
#include "device/params/param_bindings.h"
#include "device/protocol/XDeviceMsgVanta.h"
#include "device/tables/control_maps.h"

namespace params_test {

// A record of one outgoing message; the defaulted equality lets tests compare whole vectors of
// them.
struct SentMessage {
    enum Kind { Value, Type } kind;
    int id;
    int position;
    int value;
    bool operator==(const SentMessage&) const = default;
};

// Overrides both send calls to append a record instead of transmitting anything, and passes
// nullptr as the base class's second argument.
class RecordingMsg : public XDeviceMsgVanta {
public:
    explicit RecordingMsg(XDeviceLibBase* library) : XDeviceMsgVanta(library, nullptr) {}
    void Send_ParameterAsValue(int id, int position, int value) override {
        sent.push_back({SentMessage::Value, id, position, value});
    }
    void Send_ParameterAsType(int id, int position, int value) override {
        sent.push_back({SentMessage::Type, id, position, value});
    }
    std::vector<SentMessage> sent;
};

class FakeLibrary : public XDeviceLibBase {
public:
    static constexpr int kSlots = kMaxParamSlots;

    // The members mInfo and mMsg are built before this body runs, so the base pointers refer to
    // live objects before any parameter is created. Slots that no binding names stay null.
    FakeLibrary() {
        mXParamInfo = &mInfo;
        mDevMsg = &mMsg;
        // The product's bindings in the product's creation order.
        for (const ParamBinding& b : s_ParamBindings) {
            mParams[static_cast<std::size_t>(b.slot)] = std::make_unique<XParamVanta>(
                this, b.slot, b.deviceID, b.position, b.kind, 0, b.map);
        }
        // Dependents are notified only after every object exists, so a type selector can re-point
        // controls whose slots come later in the binding order.
        for (auto& param : mParams) {
            if (param) param->NotiyAllDependentsOfTypeChange();
        }
    }

    // An index outside 0..kSlots-1 gives nullptr, and an in-range slot without a binding also
    // gives nullptr.
    XParamVanta* GetParamObj(int index) override {
        if (index < 0 || index >= kSlots) return nullptr;
        return mParams[static_cast<std::size_t>(index)].get();
    }
    // Whole routing means the routing slot holds exactly kRoutingWholeDNA. The result is false
    // while that slot is unset.
    bool IsRoutingWholeDNA() override {
        return mParams[kSlotRouting] &&
               mParams[kSlotRouting]->GetValue() == static_cast<float>(kRoutingWholeDNA);
    }
    float GetParamValue(unsigned long index) override {
        XParamVanta* param = GetParamObj(static_cast<int>(index));
        return param ? param->GetValue() : 0.0f;
    }
    // Only the first parameter matching the id and position is scaled. When none matches, the call
    // returns false and leaves the output untouched.
    bool GetScaledParamValueFromIDPosition(int id, int position, float* value,
                                           float maximum) override {
        for (auto& param : mParams) {
            if (param && param->IsModPosition(id, position)) {
                param->GetScaledParamValue(value, maximum);
                return true;
            }
        }
        return false;
    }
    // Only requests that set the flag to true are counted, so tests can check that an update was
    // asked for.
    void SetRequestUpdateFlag(bool flag) override {
        mRequestUpdateFlag = flag;
        if (flag) ++requestUpdates;
    }
    bool IsTimeDisplayBPM() override { return bpm; }
    // Processor 0 reads the first entry, and every other processor number reads the second.
    int GetTempoMax(int processor) override { return tempoMax[processor == 0 ? 0 : 1]; }

    // Sets the routing from the host and installs the control maps of that routing.
    void setRouting(int position) {
        // This sets the routing with sending enabled, so the routing type message is recorded, and
        // the chosen routing is read back before its maps are installed.
        mParams[kSlotRouting]->SetValueFromPlugin(static_cast<float>(position), true,
                                                  s_AUParamInfoArray[kSlotRouting].maxValue);
        const bool whole = IsRoutingWholeDNA();
        const auto& maps = whole ? s_EngParamMaps_WholeDNA : s_EngParamMaps_HalfDNA;
        // Control n of both processors gets the same map n, then the tempo slot gets the tap-tempo
        // map for the routing, and a final pass lets every object re-resolve its assignment.
        for (std::size_t n = 0; n < kNumControls; ++n) {
            mParams[kSlotControl1_1 + n]->SetMapArray(maps[n]);
            mParams[kSlotControl1_2 + n]->SetMapArray(maps[n]);
        }
        mParams[kSlotTempo1]->SetMapArray(whole ? ParamMap(s_EngMapTapTempoWholeDNA)
                                                : ParamMap(s_EngMapTapTempo));
        for (auto& param : mParams) {
            if (param) param->NotiyAllDependentsOfTypeChange();
        }
    }

    // The slot must have a binding, because the pointer is dereferenced without a check.
    XParamVanta& param(int index) { return *mParams[static_cast<std::size_t>(index)]; }
    std::vector<SentMessage>& sent() { return mMsg.sent; }

    // Public knobs read back by IsTimeDisplayBPM and GetTempoMax, plus the counter that
    // SetRequestUpdateFlag raises.
    bool bpm = false;
    std::array<int, 2> tempoMax{5000, 5000};
    int requestUpdates = 0;

private:
    // Members are destroyed in reverse order, so mParams goes before mMsg and mInfo, which the
    // parameter objects reach through the library.
    XParamInfoVanta mInfo{this};
    RecordingMsg mMsg{this};
    std::array<std::unique_ptr<XParamVanta>, kSlots> mParams;
};

}  // namespace params_test
