// TarnoEditor's model of one connected Tarno unit: the device core's library (XDeviceLibVanta)
// with the Tarno port, protocol layer, tables and parameter objects, overridden where the Tarno
// unit differs:
//
//  - Initialize connects only when exactly one Tarno unit is attached (otherwise the user chooses
//    one), and so does the first unit that appears later while none is chosen; the connection
//    state follows the port: 3 once a unit is connected, and a unit that is not reached or went
//    away leaves it idle (the connect command 'xcon' asks again; the state never becomes 4);
//  - the start-up exchange asks for the configuration after the preset names and never for the
//    tempo display;
//  - values from the host go to their parameter object only (no maps to switch, no mirrors) and
//    are always sent; a value from the unit goes to the first object that stands for it;
//  - the tap tempo follows the delay types (16..21) of each processor's effect type;
//  - a preset file is applied parameter by parameter.
//
// Everything else (names and presets, bulk dump, firmware, the flags the pollers read) is the
// device core's. Every call runs on the main loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device/library/XDeviceLibVanta.h"

class XDeviceMsgTarno;
class XParamInfoTarno;
class XParamTarno;

namespace tarno {
class XMLPresetHelper;
}

class XDeviceLibTarno : public XDeviceLibVanta {
public:
    // The Tarno unit's settings: its endpoint prefix, model word, header IDs, a 50 ms timer, its
    // preset files, its bindings, no firmware sectors skipped and no user preset loaded after a
    // restore.
    static BuildSettings TarnoSettings();

    explicit XDeviceLibTarno(device::LibraryOwner* owner, BuildSettings settings = TarnoSettings());
    ~XDeviceLibTarno() override;

    // --- connection and identification ---
    void Initialize() override;
    void UnitsChangedWithoutUnit() override;
    void StartUpExchange() override;
    void SyncToDevice() override;

    // --- presets and names ---
    bool GetUserNames(std::vector<std::string>* out) override;
    void FillInToneNameForFile(std::string& out) override;

    // --- parameters ---
    // With the Audio Unit table's maximum of the parameter.
    void SetParamFromPlugin(int index, float value) override;
    void SetParamFromPlugin(int index, float value, float maximum) override;
    void SetParamFromDevice(int id, int position, int value, int extra) override;
    // The object for (id, position) takes the value and sends it to the unit.
    void SetParamFromPreset(int id, int position, int value) override;
    void SendProgramToVanta() override { SendProgramToTarno(); }
    void SendProgramToTarno();
    // The Tarno unit has one set of effect types for every processor mode.
    bool IsRoutingWholeDNA() override { return false; }
    XParamTarno* GetParamObjTarno(int index);

    // --- tap tempo ---
    void TempoClicked(int processor) override;
    int GetTempo(int processor) override;
    int GetTempoMax(int processor) override;
    bool GetTempoFlag(int processor) override;

    // --- files ---
    bool OpenPresetFile(const platform::cf::FileRef& file) override;
    tarno::XMLPresetHelper* GetTarnoXMLPresetHelper();

    XDeviceMsgTarno* GetDevMsgTarno();
    XParamInfoTarno* GetXParamInfoTarno();

private:
    // The effect-type position of a processor's selector, as a whole number; -1 when none.
    int EffectType(int processor);
};
