// The Audio Unit parameters hosts see: the preset number, the routing, the two effect types and
// mixes, twelve generic controls, a tempo and a bypass for each processor.
#include "device/params/au_parameter_table.h"

namespace {
constexpr std::uint32_t kAUParamFlags = kAudioUnitParameterFlag_IsReadable |
                                        kAudioUnitParameterFlag_IsWritable |
                                        kAudioUnitParameterFlag_HasCFNameString;
}  // namespace

// clang-format off
constexpr std::array<AudioUnitParameterInfo, s_NumParameters> s_AUParamInfoArray = {{
    {"Preset Number", nullptr, 0, "Preset Number", kAudioUnitParameterUnit_Indexed, 1.0f, 20.0f, 1.0f, kAUParamFlags},  // 0
    {"Processor_Mode", nullptr, 0, "Proc Mode", kAudioUnitParameterUnit_Indexed, 0.0f, 4.0f, 0.0f, kAUParamFlags},  // 1
    {"Processor 1 Type", nullptr, 0, "Proc1 Type", kAudioUnitParameterUnit_Indexed, 0.0f, 31.0f, 0.0f, kAUParamFlags},  // 2
    {"Processor 2 Type", nullptr, 0, "Proc2 Type", kAudioUnitParameterUnit_Indexed, 0.0f, 31.0f, 0.0f, kAUParamFlags},  // 3
    {"Effects_Mix", nullptr, 0, "Effects Mix", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 4
    {"Effects_Mix", nullptr, 0, "Effects Mix", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 5
    {"Processor1_Control1", nullptr, 0, "Proc1 Control1", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 6
    {"Processor1_Control2", nullptr, 0, "Proc1 Control2", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 7
    {"Processor1_Control3", nullptr, 0, "Proc1 Control3", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 8
    {"Processor1_Control4", nullptr, 0, "Proc1 Control4", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 9
    {"Processor1_Control5", nullptr, 0, "Proc1 Control5", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 10
    {"Processor1_Control6", nullptr, 0, "Proc1 Control6", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 11
    {"Processor1_Control7", nullptr, 0, "Proc1 Control7", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 12
    {"Processor1_Control8", nullptr, 0, "Proc1 Control8", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 13
    {"Processor1_Control9", nullptr, 0, "Proc1 Control9", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 14
    {"Processor1_Control10", nullptr, 0, "Proc1 Control10", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 15
    {"Processor1_Control11", nullptr, 0, "Proc1 Control11", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 16
    {"Processor1_Control12", nullptr, 0, "Proc1 Control12", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 17
    {"Processor1_Tempo", nullptr, 0, "Proc1 Tempo", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 18
    {"Processor1_Bypass", nullptr, 0, "Proc1 Bypass", kAudioUnitParameterUnit_Indexed, 0.0f, 1.0f, 1.0f, kAUParamFlags},  // 19
    {"Processor2_Control1", nullptr, 0, "Proc2 Control1", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 20
    {"Processor2_Control2", nullptr, 0, "Proc2 Control2", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 21
    {"Processor2_Control3", nullptr, 0, "Proc2 Control3", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 22
    {"Processor2_Control4", nullptr, 0, "Proc2 Control4", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 23
    {"Processor2_Control5", nullptr, 0, "Proc2 Control5", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 24
    {"Processor2_Control6", nullptr, 0, "Proc2 Control6", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 25
    {"Processor2_Control7", nullptr, 0, "Proc2 Control7", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 26
    {"Processor2_Control8", nullptr, 0, "Proc2 Control8", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 27
    {"Processor2_Control9", nullptr, 0, "Proc2 Control9", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 28
    {"Processor2_Control10", nullptr, 0, "Proc2 Control10", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 29
    {"Processor2_Control11", nullptr, 0, "Proc2 Control11", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 30
    {"Processor2_Control12", nullptr, 0, "Proc2 Control12", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 31
    {"Processor2_Tempo", nullptr, 0, "Proc2 Tempo", kAudioUnitParameterUnit_Generic, 0.0f, 99.0f, 0.0f, kAUParamFlags},  // 32
    {"Processor2_Bypass", nullptr, 0, "Proc2 Bypass", kAudioUnitParameterUnit_Indexed, 0.0f, 1.0f, 1.0f, kAUParamFlags},  // 33
}};
// clang-format on
