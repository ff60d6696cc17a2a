#include "tarno/files/XMLPresetHelper.h"

#include <array>

#include "tarno/params/tarno_param_bindings.h"

namespace tarno {

namespace {

// The file's parameters in file order: the processor mode, then each processor's type, its tempo
// while that stands for a delay time, its controls, bypass and mix.
// clang-format off
constexpr auto kPresetFileEntries = std::to_array<PresetFileEntry>({
    {slot::kProcessorMode},
    {slot::kType1}, {slot::kTempo1, kStoreIfTempo1},
    {slot::kControl1_1}, {slot::kControl1_1 + 1}, {slot::kControl1_1 + 2},
    {slot::kBypass1}, {slot::kMix1},
    {slot::kType2}, {slot::kTempo2, kStoreIfTempo2},
    {slot::kControl1_2}, {slot::kControl1_2 + 1}, {slot::kControl1_2 + 2},
    {slot::kBypass2}, {slot::kMix2},
});
// clang-format on
static_assert(kNumControls == 3);

}  // namespace

XMLPresetHelper::FileFormat XMLPresetHelper::TarnoFormat(std::string rootName,
                                                         std::string schemaVersion) {
    FileFormat format;
    format.rootName = std::move(rootName);
    format.schemaVersion = std::move(schemaVersion);
    format.entries = kPresetFileEntries;
    format.trimName = false;
    format.writeUnmapped = true;
    format.emptyNameIsName = true;
    return format;
}

XMLPresetHelper::XMLPresetHelper(device::PresetLibrary* library, FileFormat format)
    : ::XMLPresetHelper(library, std::move(format)) {}

}  // namespace tarno
