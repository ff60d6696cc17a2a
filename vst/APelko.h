// APelko: the VST 2.4 plug-in that wraps PelkoEditor's editor Audio Unit ('PkoD', 'Nrvn'): 33
// parameters, 11 programs, the 50 ms poll and an editor of its own (APelkoEditor).
#pragma once

#include "vst/WrapperEffect.h"

class APelkoEditor;

// The plug-in's VST parameter indexes with a role.
enum APelkoParam : int {
    kAPelkoRouting = 0,
    kAPelkoEng1Type = 1,
    kAPelkoEng2Type = 2,
    kAPelkoMix = 3,
    kAPelkoBalance = 4,
    kAPelkoEng1Param1 = 5,
    kAPelkoEng1Param12 = 16,
    kAPelkoEng1Tempo = 17,
    kAPelkoEng1Bypass = 18,
    kAPelkoEng2Param1 = 19,
    kAPelkoEng2Param4 = 22,
    kAPelkoEng2Tempo = 31,
    kAPelkoEng2Bypass = 32,
    kAPelkoNumParams = 33,
};

// The routing whose single engine runs in stereo.
inline constexpr int kAPelkoStereoRouting = 4;

const WrapperSettings& APelkoSettings();

class APelko : public WrapperEffect {
public:
    explicit APelko(platform::vst::audioMasterCallback audioMaster);

    // The wrapped editor Audio Unit of each product, as the list is searched.
    void FindPelko();
    void FindTarno();
    void FindBrevo();
    float GetParameter(VstInt32 index) { return getParameter(index); }

    APelkoEditor* editor() const;
};

using APelkoProgram = WrapperProgram;
