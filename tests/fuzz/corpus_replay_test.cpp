// Every seed of the fuzz corpus through its target in the normal (sanitizer) build, so a finding
// once added to the corpus stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

// A fuzz target paired with the corpus subfolder holding its seeds; the name also becomes the
// test's suffix.
struct Target {
    const char* name;
    int (*run)(const std::uint8_t*, std::size_t);
};

class CorpusReplay : public ::testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EverySeedRunsClean) {
    // Each target's seeds sit in a folder of its own name under QV_FUZZ_CORPUS; a missing folder
    // fails at once instead of passing with nothing run.
    const fs::path folder = fs::path(QV_FUZZ_CORPUS) / GetParam().name;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int seeds = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Subfolders and other non-regular entries count neither as seeds nor as failures.
        if (!entry.is_regular_file()) continue;
        // Every failure below names the seed file that caused it.
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        // An empty seed file still runs its target, with size zero.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        // A target that traps aborts the whole test process, so reaching this check means it ran
        // to its end.
        EXPECT_EQ(GetParam().run(bytes.data(), bytes.size()), 0);
        ++seeds;
    }
    // Without this, an empty folder would pass silently.
    EXPECT_GT(seeds, 0);
}

// The lambda names each instance after its target, e.g.
// Targets/CorpusReplay.EverySeedRunsClean/fuzz_protocol.
INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay,
                         ::testing::Values(Target{"fuzz_protocol", fuzz::Protocol},
                                           Target{"fuzz_xml_preset", fuzz::XmlPreset},
                                           Target{"fuzz_bulk_dump", fuzz::BulkDump},
                                           Target{"fuzz_firmware_file", fuzz::FirmwareFile},
                                           Target{"fuzz_property_list", fuzz::PropertyList},
                                           Target{"fuzz_library", fuzz::DeviceLibrary},
                                           Target{"fuzz_state_restore", fuzz::StateRestore},
                                           Target{"fuzz_nib", fuzz::Nib},
                                           Target{"fuzz_tarno_library", fuzz::TarnoLibrary},
                                           Target{"fuzz_tarno_preset", fuzz::TarnoPreset},
                                           Target{"fuzz_tarno_state_restore",
                                                  fuzz::TarnoStateRestore}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
