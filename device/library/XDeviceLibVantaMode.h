// The device library of the Vanta unit, in the mode its editor is built for: Dual Stereo (two
// engines, each an editor of its own addressed as device 0 or 1), Stereo (one program over both
// processors with a whole-processor effect list) or Surround (one surround reverb).
//
// It is the Pelko library with what the Vanta unit does differently: a shorter start-up exchange
// that ends with the configuration request, a pause while the unit rebuilds its path after a
// routing change, every parameter object that stands for a reported value taking it, the maps of
// the mode, the older program message, and preset files applied value by value. Everything the
// two units share is the base class's; the identities, tables and protocol details of the modes
// are data (DeviceBuildSettings).
#pragma once

#include "boundary/unit_identity.h"
#include "device/library/XDeviceLibVanta.h"

class XDeviceLibVantaMode : public XDeviceLibVanta {
public:
    XDeviceLibVantaMode(device::LibraryOwner* owner, BuildSettings settings, VantaMode mode);

    VantaMode GetMode() const { return mMode; }

    void Initialize() override;
    void SyncToDevice() override;
    void SetParamFromPlugin(int index, float value, float maximum) override;
    void SetParamFromDevice(int id, int position, int value, int extra) override;
    void SetParamFromPreset(int id, int position, int value) override;
    void SendProgramToVanta() override;
    void UpdateHalfAndWholeDNACrap() override;
    bool IsRoutingWholeDNA() override;
    bool OpenPresetFile(const platform::cf::FileRef& file) override;
    bool GetUserNames(std::vector<std::string>* out) override;
    // Both banks' names are in (the Surround unit's banks hold 25 presets each, so the count
    // rule of the Pelko library would never be met).
    bool GetNamesLoadedFlag() override;
    // -1 while no preset of the factory or user bank is known to be current (the Vanta views then
    // select no preset).
    int GetPresetIndex_Combined() override;
    // Nothing calls it; it names nothing.
    bool GetCurrentPresetName(std::string* /*out*/) { return false; }

    // The settings of each mode's library.
    static BuildSettings Settings(VantaMode mode, unsigned char deviceID);

protected:
    void StartUpExchange() override;
    bool MaySendProgram() const override;
    // A held routing sent: the unit's pause before anything else reaches it.
    void HeldValueSent(int index) override;

private:
    // The routing took a value: the unit's pause, then the maps of the routing.
    void RoutingSet(float routing);

    VantaMode mMode;
};
