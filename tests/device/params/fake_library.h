// A small device library for the parameter-object tests: the parameter tables, a protocol object
// that records what would be sent, and the 33 parameter objects bound as the product binds them.
// The routing switch (installing the control maps of the routing) is done here the way the
// product library does it.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "device/library/XDeviceLibBase.h"
#include "device/protocol/XDeviceMsgVanta.h"
#include "device/params/XParamInfoVanta.h"
#include "device/params/XParamVanta.h"
#include "device/tables/control_maps.h"

namespace params_test {

struct SentMessage {
    enum Kind { Value, Type } kind;
    int id;
    int position;
    int value;
    bool operator==(const SentMessage&) const = default;
};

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
    static constexpr int kSlots = 100;

    FakeLibrary() {
        mXParamInfo = &mInfo;
        mDevMsg = &mMsg;
        // Creation order of the product: the selectors first, so the controls can be re-pointed.
        add(2, 0xC40, 2, kParamKind_TypeSelector, s_Eng1Type_Dependents_PMap);
        add(3, 0xC40, 3, kParamKind_TypeSelector, s_Eng2Type_Dependents_PMap);
        add(1, 0xC44, 1, kParamKind_TypeSelector, {});
        add(4, 0xC42, 2, kParamKind_Plain, {});
        add(5, 0xC42, 3, kParamKind_Plain, {});
        for (int n = 0; n < 12; ++n) {
            add(6 + n, 0, 2, kParamKind_Mapped,
                s_EngParamMaps_HalfDNA[static_cast<std::size_t>(n)]);
        }
        add(18, 0, 2, kParamKind_Mapped, s_EngMapTapTempo);
        add(19, 0xC41, 2, kParamKind_Plain, {});
        for (int n = 0; n < 12; ++n) {
            add(20 + n, 0, 3, kParamKind_Mapped,
                s_EngParamMaps_HalfDNA[static_cast<std::size_t>(n)]);
        }
        add(32, 0, 3, kParamKind_Mapped, s_EngMapTapTempo);
        add(33, 0xC41, 3, kParamKind_Plain, {});
        for (auto& param : mParams) {
            if (param) param->NotiyAllDependentsOfTypeChange();
        }
    }

    XParamVanta* GetParamObj(int index) override {
        if (index < 0 || index >= kSlots) return nullptr;
        return mParams[static_cast<std::size_t>(index)].get();
    }
    bool IsRoutingWholeDNA() override { return mParams[1] && mParams[1]->GetValue() == 4.0f; }
    float GetParamValue(unsigned long index) override {
        XParamVanta* param = GetParamObj(static_cast<int>(index));
        return param ? param->GetValue() : 0.0f;
    }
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
    void SetRequestUpdateFlag(bool flag) override {
        mRequestUpdateFlag = flag;
        if (flag) ++requestUpdates;
    }
    bool IsTimeDisplayBPM() override { return bpm; }
    int GetTempoMax(int processor) override { return tempoMax[processor == 0 ? 0 : 1]; }

    // Sets the routing from the host and installs the control maps of that routing.
    void setRouting(int position) {
        mParams[1]->SetValueFromPlugin(static_cast<float>(position), true, 4);
        const bool whole = IsRoutingWholeDNA();
        const auto& maps = whole ? s_EngParamMaps_WholeDNA : s_EngParamMaps_HalfDNA;
        for (std::size_t n = 0; n < 12; ++n) {
            mParams[6 + n]->SetMapArray(maps[n]);
            mParams[20 + n]->SetMapArray(maps[n]);
        }
        mParams[18]->SetMapArray(whole ? ParamMap(s_EngMapTapTempoWholeDNA)
                                       : ParamMap(s_EngMapTapTempo));
        for (auto& param : mParams) {
            if (param) param->NotiyAllDependentsOfTypeChange();
        }
    }

    XParamVanta& param(int index) { return *mParams[static_cast<std::size_t>(index)]; }
    std::vector<SentMessage>& sent() { return mMsg.sent; }

    bool bpm = false;
    std::array<int, 2> tempoMax{5000, 5000};
    int requestUpdates = 0;

private:
    void add(int index, int id, int position, std::uint32_t kind, ParamMap map) {
        mParams[static_cast<std::size_t>(index)] =
            std::make_unique<XParamVanta>(this, index, id, position, kind, 0, map);
    }

    XParamInfoVanta mInfo{this};
    RecordingMsg mMsg{this};
    std::array<std::unique_ptr<XParamVanta>, kSlots> mParams;
};

}  // namespace params_test
