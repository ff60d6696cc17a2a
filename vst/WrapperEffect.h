// A VST 2.4 effect that wraps an editor Audio Unit: it opens the unit's editor Audio Unit inside
// itself for its whole life, publishes the unit's controls as VST parameters and programs, pushes
// the host's changes to the Audio Unit, polls the Audio Unit every 50 ms for the unit's changes
// and tells the host, and passes audio through unchanged. APelko and ATarno are this class with
// their settings (WrapperSettings.h) and a few overrides.
//
// Values: the host's values are 0..1; the Audio Unit gets each parameter's own range (positions
// for routing and types, 0..99 for knobs). The preset menu's index -3 carries a combined preset
// index and is never published.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boundary/connection_states.h"
#include "platform/au/audio_unit.h"
#include "platform/au/registry.h"
#include "platform/runloop/runloop.h"
#include "platform/vst/audio_effect.h"
#include "vst/WrapperProgram.h"
#include "vst/WrapperSettings.h"

class WrapperEditor;

class WrapperEffect : public platform::vst::AudioEffectX {
public:
    using VstInt32 = platform::vst::VstInt32;
    using VstIntPtr = platform::vst::VstIntPtr;
    using ComponentInstance = platform::au::ComponentInstance;

    // Ticks of the poll before the full update after a tap, and after the editor opened.
    static constexpr int kTapUpdateTicks = 5;
    static constexpr int kEditorOpenUpdateTicks = 20;
    static constexpr auto kPollInterval = std::chrono::milliseconds(50);

    WrapperEffect(platform::vst::audioMasterCallback audioMaster, const WrapperSettings& settings);
    ~WrapperEffect() override;

    const WrapperSettings& settings() const { return mSettings; }

    // --- the effect ---
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void resume() override { AudioEffectX::resume(); }
    VstIntPtr vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* ptrArg, float floatArg) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override { return mSettings.vendorVersion; }
    platform::vst::VstPlugCategory getPlugCategory() override {
        return platform::vst::kPlugCategEffect;
    }

    // --- parameters and programs ---
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void getParameterName(VstInt32 index, char* text) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterLabel(VstInt32 index, char* text) override;
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* text) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    VstInt32 getNumFactoryPresets() const { return kNumWrapperPrograms; }
    WrapperProgram* getCurrentProgram();
    WrapperProgram* getProgramAt(int index);
    // The setParameter the editor's controls reach when they tell the host too. The preset menu's
    // index is not the host's: it is set without announcing.
    void setParameterAutomated(VstInt32 index, float value) override;

    void fillProgramsFromFactory();
    void PIPrgramLoadStart();
    void PIPrgramLoadEnd();
    // The Audio Unit's value or label text of a VST parameter into `text` (at most 39 bytes and
    // the terminator); left untouched without an Audio Unit.
    void GetParamValueStrFromDevLib(char* text, long index);
    void GetParamLabelFromDevLib(char* text, long index);

    // A list position of an indexed parameter (routing, type) and back.
    int indexOf(int vstIndex) const;
    float valueOfIndex(int vstIndex, int position) const;

    // --- the Audio Unit ---
    ComponentInstance GetAU() const { return mTarno_AU.get(); }
    void GetListOfAudioUnits();
    // The first listed component with that subtype and manufacturer (the type is not compared).
    void FindEditorAU(std::uint32_t subType, std::uint32_t manufacturer);
    void SetupTarnoAU();
    const std::vector<platform::au::ComponentDescription>& componentList() const {
        return mComponentList;
    }
    int editorIndex() const { return mEditorIndex; }

    // --- the poll ---
    void IdleDevLib();
    void UpdateDevLibConnState();
    virtual void CheckDevLibForUpdates();
    void UpdateAllFromDevLib();
    void SetNamesHaveBeenInit(bool loaded);
    int GetDevPresetNum() const { return mDevPresetNum; }
    int GetDevLibConnState() const { return mDevLibConnState; }
    bool namesHaveBeenInit() const { return mNamesHaveBeenInit; }
    int delayedUpdateCountdown() const { return mDelayedUpdate; }
    virtual bool GetPresetNamesArrayFromDevLib(std::vector<std::string>& names);
    bool GetTemposFromDevLib(int& tempo1, int& tempo2);
    // Stops (or restarts) the poll timer; tests drive IdleDevLib themselves.
    void setPollRunning(bool running);

    WrapperEditor* wrapperEditor() const { return mEditor; }

protected:
    // Installs the editor (it lives as long as the effect).
    void installEditor(WrapperEditor* editor);
    // A 4-byte property of the Audio Unit; `err` receives the status of a failed read.
    std::optional<std::int32_t> readWord(platform::au::PropertyId id,
                                         platform::au::OSStatus* err = nullptr);
    // The unit's preset names were first reported loaded (property 95007) and the preset menu
    // has them; a wrapper may follow up.
    virtual void NamesLoadedFromDevLib() {}
    bool isUpdatingFromDevice() const { return mUpdatingFromDevice; }
    bool isLoadingProgram() const { return mLoadingProgram; }

private:
    // The Audio Unit's value of a host value, and back.
    float toAU(int index, float value) const;
    float fromAU(int index, float auValue) const;
    // Whether the Audio Unit's value is what the plug-in's value of the parameter sends.
    bool sendsAs(int index, float auValue) const;
    // The plug-in's value of a parameter, published for the host's getParameter.
    void storeValue(int index, float value);
    void getParamText(char* text, long index, std::uint32_t base);
    // Tells the Audio Unit to drive a unit no other instance drives, or to wait for one.
    void chooseUnit();

    const WrapperSettings& mSettings;
    platform::runloop::Timer mPollTimer;
    int mDelayedUpdate = 0;
    std::vector<std::unique_ptr<WrapperProgram>> mPrograms;
    std::vector<float> mValues;
    std::string mTextBuffer;
    std::vector<platform::au::ComponentDescription> mComponentList;
    int mEditorIndex = -1;
    platform::au::ScopedInstance mTarno_AU;
    bool mUpdatingFromDevice = false;
    bool mLoadingProgram = false;
    int mDevPresetNum = 0;
    int mDevLibConnState = kMIDIConnState_Idle;
    bool mNamesHaveBeenInit = false;
    WrapperEditor* mEditor = nullptr;  // owned by the base (deleted with the effect)
};
