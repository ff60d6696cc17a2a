// A unit (or a broken cable) that floods the editor with garbage: two minutes of it, pushed
// through the PelkoEditor bundle on the manual clock, cost a bounded log and bounded memory, and
// the editor still follows the unit afterwards.
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sanitizers.h"
#include "tests/editor/editor_fixture.h"

#if defined(QV_ADDRESS_SANITIZER)
// The sanitizer's runtime answers this (not every compiler ships the header declaring it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace editor_test {
namespace {

using namespace std::chrono_literals;

// Audio Unit parameter 4 is the mix of processor 1: device parameter 0xC42 at position 2.
constexpr au::ParameterId kMixParameter = 65004;

// The flood: random bytes at the rate of a fast MIDI link, in packets as a system delivers them.
constexpr std::size_t kFloodBytesPerSecond = 1'500'000;
constexpr std::size_t kPacketBytes = 4096;
constexpr int kSlicesPerSecond = 10;
constexpr int kFloodSeconds = 120;

// Bytes the process has allocated and not freed.
std::size_t allocatedBytes() {
#if defined(QV_ADDRESS_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;  // small blocks and large (mapped) ones
#endif
}

int errorLines(std::string_view text) {
    int lines = 0;
    std::size_t from = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         from = end + 1, end = text.find('\n', from))
        if (platform::isErrorLine(text.substr(from, end - from))) ++lines;
    return lines;
}

float parameter(au::ComponentInstance unit, au::ParameterId id) {
    float value = -1;
    au::getParameter(unit, id, au::kScopeGlobal, 0, &value);
    return value;
}

using GarbageFlood = EditorFixture;

TEST_F(GarbageFlood, CostsABoundedLogAndBoundedMemoryAndTheEditorStillFollowsTheUnit) {
    sim::SimulatedUnit& pelko = addUnit();
    au::ComponentInstance unit = open();
    ASSERT_TRUE(ready(unit));
    settle();
    mTrace.clear();

    // One block of garbage, sent over and over from a moving start (so the packets differ).
    std::mt19937 random(27);
    std::vector<std::uint8_t> garbage(1 << 20);
    for (std::uint8_t& b : garbage)
        b = static_cast<std::uint8_t>(random());
    std::size_t at = 0;
    const std::size_t perSlice = kFloodBytesPerSecond / kSlicesPerSecond;

    std::size_t warmedUp = 0;
    std::size_t largestGrowth = 0;
    for (int second = 0; second < kFloodSeconds; ++second) {
        for (int slice = 0; slice < kSlicesPerSecond; ++slice) {
            for (std::size_t sent = 0; sent < perSlice; sent += kPacketBytes) {
                if (at + kPacketBytes > garbage.size()) at = (at + 4093) % kPacketBytes;
                platform::midi::bus::emitBytes(
                    pelko.source(), std::span<const std::uint8_t>(&garbage[at], kPacketBytes));
                at += kPacketBytes;
            }
            // Every packet is taken in before time moves on: nothing waits in a queue.
            ASSERT_TRUE(platform::midi::bus::settle()) << "second " << second;
            platform::runloop::advance(1000ms / kSlicesPerSecond);
        }
        // What the editor holds stays what it held after the first seconds.
        if (second == 5) warmedUp = allocatedBytes();
        if (second > 5 && allocatedBytes() > warmedUp)
            largestGrowth = std::max(largestGrowth, allocatedBytes() - warmedUp);
    }
    EXPECT_LT(largestGrowth, std::size_t{2} << 20);

    // At most one ERROR line a second, and the whole log of the flood stays small.
    const std::string log = mTrace.text();
    EXPECT_LE(errorLines(log), kFloodSeconds + 1);
    EXPECT_LT(log.size(), std::size_t{64} << 10);

    // The mix turned on the unit's front panel still reaches the editor.
    pelko.frontPanelSetParameter({0xC42, 2}, 40);
    EXPECT_TRUE(runUntil([&] { return parameter(unit, kMixParameter) == 40.0f; }, 200))
        << parameter(unit, kMixParameter);
}

}  // namespace
}  // namespace editor_test
