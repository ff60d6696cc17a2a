#include "platform/trace/trace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

TEST(Trace, CaptureTakesFormattedLinesAndRestoresTheSink) {
    std::string outer;
    platform::ScopedTraceCapture outerCapture([&](std::string_view t) { outer.append(t); });
    {
        platform::ScopedTraceCapture capture;
        platform::trace("ERROR XDeviceMsgBase::ProcessMIDIPacket   mMessageLen=%d \n", 3001);
        const std::string longLine(2000, 'x');
        platform::trace("%s\n", longLine.c_str());
        EXPECT_TRUE(capture.contains("mMessageLen=3001"));
        EXPECT_TRUE(capture.contains(longLine + "\n"));
    }
    platform::trace("after\n");
    EXPECT_EQ(outer, "after\n");
}

TEST(Trace, LinesThatCarryErrorCountAsErrors) {
    struct Row {
        const char* line;
        bool error;
    } rows[] = {
        {"ERROR XDeviceMsgBase::ProcessMIDIPacket   mMessageLen > kMIDIBufferSize   \n", true},
        {"   ERROR indented\n", true},
        {"\tERROR after a tab\n", true},
        // The system's own error texts that name the class first.
        {" XSetupDrawer::CreateNibDrawerWindow() ERROR  mCurrentDrawer == NULL inDrawerName= "
         "SetupDrawer   \n",
         true},
        {" XSetupDrawer::InitSlider ERROR  InstallEventHandler s= -50   \n", true},
        {">>>>>> ERROR XDeviceLibVanta::FindXParamFromIDPos id=c42, position=7    \n", true},
        {"An ERROR in the middle\n", true},
        {"XDeviceLibBase::GetTempo  tempo=120\n", false},
        {"ERRO\n", false},
        {"error in lower case\n", false},
        {"", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(platform::isErrorLine(row.line), row.error) << row.line;
}

// A place (a format of trace()) shows at most one line a second, whatever its arguments make of
// it; what it leaves out meanwhile is counted, and the count goes with its next line shown.
TEST(Trace, EachPlaceShowsAtMostOneLineASecondAndCountsWhatItLeftOut) {
    using namespace std::chrono_literals;
    platform::TraceThrottle throttle(2);
    const auto t0 = platform::TraceThrottle::Clock::time_point{} + 10s;
    const char* a = "ERROR XDeviceLibVanta::FindXParamFromIDPos id=%x, position=%d\n";
    const char* b = "ERROR b\n";
    std::uint64_t leftOut = 99;
    EXPECT_TRUE(throttle.admit(a, t0, &leftOut));
    EXPECT_EQ(leftOut, 0u);
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(throttle.admit(a, t0 + i * 300ms));
    EXPECT_TRUE(throttle.admit(b, t0 + 999ms));  // another place has a second of its own
    EXPECT_TRUE(throttle.admit(a, t0 + 1000ms, &leftOut));
    EXPECT_EQ(leftOut, 3u);
    // Asked before the line is made: counted when left out, nothing admitted when not.
    EXPECT_TRUE(throttle.leavesOut(a, t0 + 1500ms));
    EXPECT_FALSE(throttle.admit(a, t0 + 1900ms));
    EXPECT_FALSE(throttle.leavesOut(a, t0 + 2000ms));
    EXPECT_TRUE(throttle.admit(a, t0 + 2000ms, &leftOut));
    EXPECT_EQ(leftOut, 2u);
    // Memory stays bounded: a third place pushes out the one that showed a line longest ago,
    // which may then show again at once.
    EXPECT_TRUE(throttle.admit("ERROR c\n", t0 + 2100ms));
    EXPECT_TRUE(throttle.admit(b, t0 + 2200ms));
    EXPECT_FALSE(throttle.admit("ERROR c\n", t0 + 2300ms));
}

// A flood of ERROR lines that all differ (a unit reporting parameters nobody knows, each line
// naming its ID) reaches the terminal as one line a second, and the counts that follow them
// account for every line left out. On the wall clock: the terminal's rule paces what a person
// reads.
TEST(Trace, AFloodOfDifferingErrorLinesShowsOneLineASecondAndCountsTheRest) {
    if (platform::traceEverything()) GTEST_SKIP() << "QV_TRACE=all prints every line";
    using Clock = std::chrono::steady_clock;
    constexpr const char* kLookUp =
        ">>>>>> ERROR XDeviceLibVanta::FindXParamFromIDPos id=%x, position=%d    (flood test)\n";
    testing::internal::CaptureStdout();
    const Clock::time_point start = Clock::now();
    int traced = 0;
    // A stream of about 100 lines a millisecond.
    while (Clock::now() - start < std::chrono::milliseconds(1500)) {
        platform::trace(kLookUp, 0x1000 + traced % 0xE000, 2);
        if (++traced % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    platform::trace(kLookUp, 0xFFFF, 3);
    ++traced;
    const std::string printed = testing::internal::GetCapturedStdout();

    std::istringstream lines(printed);
    int shown = 0;
    std::uint64_t counted = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("FindXParamFromIDPos") != std::string::npos) {
            ++shown;
            continue;
        }
        std::istringstream note(line.substr(1));
        std::uint64_t n = 0;
        ASSERT_TRUE(line.front() == '(' && (note >> n)) << line;
        counted += n;
    }
    EXPECT_GE(shown, 2);
    EXPECT_LE(shown, 4);
    EXPECT_EQ(shown + counted, static_cast<std::uint64_t>(traced)) << printed;
    EXPECT_GT(traced, 1000);
}

// A program's sink writes every line elsewhere and hands each to the terminal's rule, on the
// stream it chooses: the line keeps the place it was traced at. A text of the sink's own is a
// place of its own.
TEST(Trace, ASinkHandingItsLinesOnKeepsTheirPlaces) {
    if (platform::traceEverything()) GTEST_SKIP() << "QV_TRACE=all prints every line";
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* terminal = ::open_memstream(&buffer, &size);
    ASSERT_NE(terminal, nullptr);
    int kept = 0;
    {
        platform::ScopedTraceCapture capture([&](std::string_view line) {
            ++kept;
            platform::printTraceLine(line, terminal);
            if (line.find("unit 3") != std::string_view::npos)
                platform::printTraceLine(std::string("ERROR the sink's own line\n"), terminal);
        });
        for (int unit = 1; unit <= 5; ++unit)
            platform::trace("ERROR XMidiPortDOVidi (sink test) unit %d did not answer\n", unit);
        platform::trace(" XSetupDrawer::InitSlider ERROR (sink test) s= %d\n", -50);
        platform::trace("XDeviceLibBase::GetTempo (sink test)\n");
    }
    std::fclose(terminal);
    const std::string shown(buffer, size);
    std::free(buffer);
    EXPECT_EQ(kept, 7);
    EXPECT_EQ(shown,
              "ERROR XMidiPortDOVidi (sink test) unit 1 did not answer\n"
              "ERROR the sink's own line\n"
              " XSetupDrawer::InitSlider ERROR (sink test) s= -50\n");
}

TEST(Trace, StandardOutputGetsErrorsOnceWhileASinkGetsEveryLine) {
    if (platform::traceEverything()) GTEST_SKIP() << "QV_TRACE=all prints every line";
    std::string sunk;
    {
        platform::ScopedTraceCapture capture([&](std::string_view t) { sunk.append(t); });
        platform::trace("XDeviceLibBase::GetTempo\n");
        platform::trace("ERROR flood %d\n", 1);
        platform::trace("ERROR flood %d\n", 1);
    }
    EXPECT_EQ(sunk, "XDeviceLibBase::GetTempo\nERROR flood 1\nERROR flood 1\n");

    testing::internal::CaptureStdout();
    platform::trace("XDeviceLibBase::GetTempo\n");
    for (int i = 0; i < 100; ++i)
        platform::trace("ERROR stray byte %d\n", 7);
    platform::trace("ERROR another line\n");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "ERROR stray byte 7\nERROR another line\n");
}

// By default a terminal sees every line that carries ERROR, wherever it stands, and no other; the
// decision is made before a line is formatted, so an argument that brings ERROR counts as well.
TEST(Trace, StandardOutputShowsEveryLineThatCarriesError) {
    if (platform::traceEverything()) GTEST_SKIP() << "QV_TRACE=all prints every line";
    testing::internal::CaptureStdout();
    platform::trace(
        " XSetupDrawer::CreateNibDrawerWindow() ERROR  mCurrentDrawer == NULL inDrawerName= "
        "%s   \n",
        "SetupDrawer");
    platform::trace(" XSetupDrawer::InitSlider ERROR  InstallEventHandler s= %d   \n", -50);
    platform::trace(">>>>>> ERROR XDeviceLibVanta::FindXParamFromIDPos id=%x, position=%d    \n",
                    0xc42, 7);
    platform::trace("%s%s\n", "ERROR ", "MIDI: the chosen backend is gone");
    platform::trace("unit %d, %.1f s: %s\n", 2, 1.5, "ERROR no answer");
    platform::trace("XDeviceMsgBase::ProcessRecieveParamValue id =%x, pos=%d\n", 0xc42, 2);
    platform::trace("Send_ParameterAsValue QEL_Name = %s,  val=%d\n", "Mix", 3);
    platform::trace("name=%-12s  %5.1f  %p  %lld  %zu  %hhd  %%s\n", "Plate", 2.5,
                    static_cast<void*>(nullptr), 7LL, std::size_t{8}, 9);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed,
              " XSetupDrawer::CreateNibDrawerWindow() ERROR  mCurrentDrawer == NULL inDrawerName= "
              "SetupDrawer   \n"
              " XSetupDrawer::InitSlider ERROR  InstallEventHandler s= -50   \n"
              ">>>>>> ERROR XDeviceLibVanta::FindXParamFromIDPos id=c42, position=7    \n"
              "ERROR MIDI: the chosen backend is gone\n"
              "unit 2, 1.5 s: ERROR no answer\n");
}
