// ATarno: the VST 2.4 plug-in that wraps TarnoEditor's editor Audio Unit ('TnoA', 'Nrvn'): 15
// parameters mapped onto the Audio Unit's 16 (the preset number is the preset menu's), 11
// programs, the 50 ms poll and a fixed editor of its own (ATarnoEditor). It traces nearly every
// call.
#pragma once

#include "vst/WrapperEffect.h"

class ATarnoEditor;

// The plug-in's VST parameter indexes.
enum ATarnoParam : int {
    kATarnoRouting = 0,
    kATarnoMix = 1,
    kATarnoBalance = 2,
    kATarnoEng1Type = 3,
    kATarnoEng1Param1 = 4,
    kATarnoEng1Param3 = 6,
    kATarnoEng1Tempo = 7,
    kATarnoEng1Bypass = 8,
    kATarnoEng2Type = 9,
    kATarnoEng2Param1 = 10,
    kATarnoEng2Param3 = 12,
    kATarnoEng2Tempo = 13,
    kATarnoEng2Bypass = 14,
    kATarnoNumParams = 15,
};

// The Tarno's four processor modes (routings) and 32 effect types; the delay types take a tempo.
inline constexpr int kATarnoRoutings = 4;
inline constexpr int kATarnoTypes = 32;
inline constexpr int kATarnoFirstDelayType = 16;  // " Studio Delay"
inline constexpr int kATarnoLastDelayType = 21;   // " Reverse Delay"

// The Audio Unit parameter each VST parameter stands for.
inline constexpr int VSTToAUMap[kATarnoNumParams] = {15, 3, 4,  1,  5,  6,  7, 8,
                                                     9,  2, 10, 11, 12, 13, 14};

const WrapperSettings& ATarnoSettings();

class ATarno : public WrapperEffect {
public:
    explicit ATarno(platform::vst::audioMasterCallback audioMaster);

    // The wrapped editor Audio Unit, as the list is searched.
    void FindTarno();

    void setParameter(VstInt32 index, float value) override;
    void setProgram(VstInt32 program) override;
    // A program still named "Init" is shown with its number ("Init 5").
    void getProgramName(char* text) override;

    ATarnoEditor* editor() const;

protected:
    // The names arrived: the values follow at once, whether or not an editor shows them.
    void NamesLoadedFromDevLib() override;
};

using ATarnoProgram = WrapperProgram;
