/*
 * Defines the Audio Unit parameter rows hosts see, one per slot, in slot order. Each row is made
 * by MakeAUParameterInfo from a name, a short name, a unit kind and three numbers. The first two
 * numbers bound the value, for example 0..31 for the type rows, which AUMaximum later reads back
 * as 31.
 */
#include "tarno/params/tarno_au_parameter_table.h"

#include "device/params/au_parameter_table.h"

namespace tarno {

namespace {
// Array position n is slot n in tarno::slot, so the rows must keep that order. The indexed rows
// are the ones GetParameterValueStrings gives list texts for.
constexpr auto kIndexed = platform::au::ParameterUnit::indexed;
constexpr auto kGeneric = platform::au::ParameterUnit::generic;
// Short alias so that each table row fits on one line.
const auto Row = MakeAUParameterInfo;
}  // namespace

// clang-format off
const std::array<platform::au::ParameterInfo, s_NumParameters> s_AUParamInfoArray = {{
    Row("Preset Number", "Preset Number", kIndexed, 1.0f, 20.0f, 1.0f),  // 0
    Row("Processor 1 Type", "Proc1 Type", kIndexed, 0.0f, 31.0f, 0.0f),  // 1
    Row("Processor 2 Type", "Proc2 Type", kIndexed, 0.0f, 31.0f, 0.0f),  // 2
    Row("Effects_Mix", "Effects Mix", kGeneric, 0.0f, 99.0f, 0.0f),  // 3
    Row("Effects_Mix", "Effects Mix", kGeneric, 0.0f, 99.0f, 0.0f),  // 4
    Row("Processor1_Control1", "Proc1 Control1", kGeneric, 0.0f, 99.0f, 0.0f),  // 5
    Row("Processor1_Control2", "Proc1 Control2", kGeneric, 0.0f, 99.0f, 0.0f),  // 6
    Row("Processor1_Control3", "Proc1 Control3", kGeneric, 0.0f, 99.0f, 0.0f),  // 7
    Row("Processor1_Tempo", "Proc1 Tempo", kGeneric, 0.0f, 99.0f, 0.0f),  // 8
    Row("Processor1_Bypass", "Proc1 Bypass", kIndexed, 0.0f, 1.0f, 1.0f),  // 9
    Row("Processor2_Control1", "Proc2 Control1", kGeneric, 0.0f, 99.0f, 0.0f),  // 10
    Row("Processor2_Control2", "Proc2 Control2", kGeneric, 0.0f, 99.0f, 0.0f),  // 11
    Row("Processor2_Control3", "Proc2 Control3", kGeneric, 0.0f, 99.0f, 0.0f),  // 12
    Row("Processor2_Tempo", "Proc2 Tempo", kGeneric, 0.0f, 99.0f, 0.0f),  // 13
    Row("Processor2_Bypass", "Proc2 Bypass", kIndexed, 0.0f, 1.0f, 1.0f),  // 14
    Row("Processor_Mode", "Proc Mode", kIndexed, 0.0f, 3.0f, 0.0f),  // 15
}};
// clang-format on

}  // namespace tarno
