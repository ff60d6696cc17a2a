// What a parameter object asks of the device library: the parameter info and the protocol layer
// it sends through, the other parameters its text depends on (routing, tempo, the type), and the
// flag that asks the view for an update. The library implements it, so the parameter model stands
// below the library.
#pragma once

class XDeviceMsgBase;
class XParamInfoBase;
class XParamVanta;

namespace device {

class ParamLibrary {
public:
    virtual ~ParamLibrary() = default;

    virtual XParamInfoBase* GetXParamInfo() = 0;
    virtual XDeviceMsgBase* GetDevMsg() = 0;
    virtual XParamVanta* GetParamObj(int index) = 0;
    virtual float GetParamValue(unsigned long index) = 0;
    virtual bool GetScaledParamValueFromIDPosition(int id, int position, float* value,
                                                   float maximum) = 0;
    virtual bool IsRoutingWholeDNA() = 0;
    virtual bool IsTimeDisplayBPM() = 0;
    virtual int GetTempoMax(int processor) = 0;
    virtual void SetRequestUpdateFlag(bool flag) = 0;
};

}  // namespace device
