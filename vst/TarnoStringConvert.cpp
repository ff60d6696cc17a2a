#include "vst/TarnoStringConvert.h"

namespace tarno {
namespace {

struct Callbacks {
    int index;
    platform::vst::StringConvertProc value;
    platform::vst::StringConvertProc label;
};

constexpr Callbacks kCallbacks[] = {
    {1, StringConvert_MixVal, StringConvert_MixLab},
    {2, StringConvert_BalVal, StringConvert_BalLab},
    {4, StringConvert_Eng1C1Val, StringConvert_Eng1C1Lab},
    {5, StringConvert_Eng1C2Val, StringConvert_Eng1C2Lab},
    {6, StringConvert_Eng1C3Val, StringConvert_Eng1C3Lab},
    {10, StringConvert_Eng2C1Val, StringConvert_Eng2C1Lab},
    {11, StringConvert_Eng2C2Val, StringConvert_Eng2C2Lab},
    {12, StringConvert_Eng2C3Val, StringConvert_Eng2C3Lab},
};

const Callbacks* find(int index) {
    for (const Callbacks& c : kCallbacks)
        if (c.index == index) return &c;
    return nullptr;
}

}  // namespace

platform::vst::StringConvertProc TarnoValueConvert(int index) {
    const Callbacks* c = find(index);
    return c ? c->value : nullptr;
}

platform::vst::StringConvertProc TarnoLabelConvert(int index) {
    const Callbacks* c = find(index);
    return c ? c->label : nullptr;
}

}  // namespace tarno
