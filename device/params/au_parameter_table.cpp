// The Audio Unit parameters hosts see: the preset number, the routing, the two effect types and
// mixes, twelve generic controls, a tempo and a bypass for each processor.
#include "device/params/au_parameter_table.h"

#include "device/params/param_bindings.h"

namespace {

namespace au = platform::au;

// Forwards to MakeAUParameterInfo unchanged, so each table row fits on one line. Every row passes
// string literals, so the names it hands over outlive the table.
au::ParameterInfo Row(const char* name, const char* shortName, au::ParameterUnit unit, float min,
                      float max, float defaultValue) {
    return MakeAUParameterInfo(name, shortName, unit, min, max, defaultValue);
}

// Indexed marks the list-choice rows (preset number, routing, the two types, the bypasses);
// generic marks the 0 to 99 controls, mixes and tempos.
constexpr au::ParameterUnit kIndexed = au::ParameterUnit::indexed;
constexpr au::ParameterUnit kGeneric = au::ParameterUnit::generic;

}  // namespace

// clang-format off
const AUParamTable s_AUParamInfoArray = {{
    Row("Preset Number", "Preset Number", kIndexed, 1.0f, 20.0f, 1.0f),  // 0
    Row("Processor_Mode", "Proc Mode", kIndexed, 0.0f, 4.0f, 0.0f),  // 1
    Row("Processor 1 Type", "Proc1 Type", kIndexed, 0.0f, 31.0f, 0.0f),  // 2
    Row("Processor 2 Type", "Proc2 Type", kIndexed, 0.0f, 31.0f, 0.0f),  // 3
    Row("Effects_Mix", "Effects Mix", kGeneric, 0.0f, 99.0f, 0.0f),  // 4
    Row("Effects_Mix", "Effects Mix", kGeneric, 0.0f, 99.0f, 0.0f),  // 5
    Row("Processor1_Control1", "Proc1 Control1", kGeneric, 0.0f, 99.0f, 0.0f),  // 6
    Row("Processor1_Control2", "Proc1 Control2", kGeneric, 0.0f, 99.0f, 0.0f),  // 7
    Row("Processor1_Control3", "Proc1 Control3", kGeneric, 0.0f, 99.0f, 0.0f),  // 8
    Row("Processor1_Control4", "Proc1 Control4", kGeneric, 0.0f, 99.0f, 0.0f),  // 9
    Row("Processor1_Control5", "Proc1 Control5", kGeneric, 0.0f, 99.0f, 0.0f),  // 10
    Row("Processor1_Control6", "Proc1 Control6", kGeneric, 0.0f, 99.0f, 0.0f),  // 11
    Row("Processor1_Control7", "Proc1 Control7", kGeneric, 0.0f, 99.0f, 0.0f),  // 12
    Row("Processor1_Control8", "Proc1 Control8", kGeneric, 0.0f, 99.0f, 0.0f),  // 13
    Row("Processor1_Control9", "Proc1 Control9", kGeneric, 0.0f, 99.0f, 0.0f),  // 14
    Row("Processor1_Control10", "Proc1 Control10", kGeneric, 0.0f, 99.0f, 0.0f),  // 15
    Row("Processor1_Control11", "Proc1 Control11", kGeneric, 0.0f, 99.0f, 0.0f),  // 16
    Row("Processor1_Control12", "Proc1 Control12", kGeneric, 0.0f, 99.0f, 0.0f),  // 17
    Row("Processor1_Tempo", "Proc1 Tempo", kGeneric, 0.0f, 99.0f, 0.0f),  // 18
    Row("Processor1_Bypass", "Proc1 Bypass", kIndexed, 0.0f, 1.0f, 1.0f),  // 19
    Row("Processor2_Control1", "Proc2 Control1", kGeneric, 0.0f, 99.0f, 0.0f),  // 20
    Row("Processor2_Control2", "Proc2 Control2", kGeneric, 0.0f, 99.0f, 0.0f),  // 21
    Row("Processor2_Control3", "Proc2 Control3", kGeneric, 0.0f, 99.0f, 0.0f),  // 22
    Row("Processor2_Control4", "Proc2 Control4", kGeneric, 0.0f, 99.0f, 0.0f),  // 23
    Row("Processor2_Control5", "Proc2 Control5", kGeneric, 0.0f, 99.0f, 0.0f),  // 24
    Row("Processor2_Control6", "Proc2 Control6", kGeneric, 0.0f, 99.0f, 0.0f),  // 25
    Row("Processor2_Control7", "Proc2 Control7", kGeneric, 0.0f, 99.0f, 0.0f),  // 26
    Row("Processor2_Control8", "Proc2 Control8", kGeneric, 0.0f, 99.0f, 0.0f),  // 27
    Row("Processor2_Control9", "Proc2 Control9", kGeneric, 0.0f, 99.0f, 0.0f),  // 28
    Row("Processor2_Control10", "Proc2 Control10", kGeneric, 0.0f, 99.0f, 0.0f),  // 29
    Row("Processor2_Control11", "Proc2 Control11", kGeneric, 0.0f, 99.0f, 0.0f),  // 30
    Row("Processor2_Control12", "Proc2 Control12", kGeneric, 0.0f, 99.0f, 0.0f),  // 31
    Row("Processor2_Tempo", "Proc2 Tempo", kGeneric, 0.0f, 99.0f, 0.0f),  // 32
    Row("Processor2_Bypass", "Proc2 Bypass", kIndexed, 0.0f, 1.0f, 1.0f),  // 33
}};
// clang-format on

const AUParamTable s_AUParamInfoArray_SS = [] {
    // Copied from s_AUParamInfoArray and then patched. Both are dynamically initialized in this
    // file in order of definition, so the family table is complete before this copy is taken.
    AUParamTable table = s_AUParamInfoArray;
    table[kSlotRouting].maxValue = 1.0f;  // two routings
    table[kSlotType1].maxValue = 0.0f;    // one effect type
    table[kSlotType2].maxValue = 0.0f;
    // Covers slots 20 to 31 (kSlotControl1_2 = 20 plus 12 controls). Tempo 2 at 32, bypass 2 at 33
    // and mix 2 at 5 keep their family ranges.
    for (int i = kSlotControl1_2; i < kSlotControl1_2 + kNumControls; ++i)
        table[static_cast<std::size_t>(i)].maxValue = 0.0f;  // no second processor
    // The lambda runs once, as the initializer, so this patched copy is what s_AUParamInfoArray_SS
    // holds from then on.
    return table;
}();

// Every field it sets comes from its arguments: the long name goes to name, the short one to
// cfNameString.
platform::au::ParameterInfo MakeAUParameterInfo(const char* name, const char* shortName,
                                                platform::au::ParameterUnit unit, float min,
                                                float max, float defaultValue) {
    namespace au = platform::au;
    // Members not assigned below keep the value they have after default construction of
    // ParameterInfo.
    au::ParameterInfo info;
    info.name = name;
    info.cfNameString = shortName;
    info.unit = unit;
    info.minValue = min;
    // Min, max and default pass through unchecked. The rows keep each default inside its range;
    // for example, the bypass default is 1, the top of 0..1.
    info.maxValue = max;
    info.defaultValue = defaultValue;
    // Every row gets these same three flags whatever its unit or range. None of them marks a
    // parameter as read-only.
    info.flags = au::parameterFlag::isReadable | au::parameterFlag::isWritable |
                 au::parameterFlag::hasNameString;
    return info;
}
