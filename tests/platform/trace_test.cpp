#include "platform/trace/trace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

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

TEST(Trace, ARepeatedLinePassesAtMostOnceASecond) {
    using namespace std::chrono_literals;
    platform::TraceThrottle throttle(2);
    const auto t0 = platform::TraceThrottle::Clock::time_point{} + 10s;
    EXPECT_TRUE(throttle.admit("ERROR a\n", t0));
    EXPECT_FALSE(throttle.admit("ERROR a\n", t0 + 999ms));
    EXPECT_TRUE(throttle.admit("ERROR b\n", t0 + 999ms));  // another line is not a repeat
    EXPECT_TRUE(throttle.admit("ERROR a\n", t0 + 1000ms));
    EXPECT_FALSE(throttle.admit("ERROR a\n", t0 + 1500ms));  // counted from when it last passed
    // Memory stays bounded: a third line pushes out the oldest, which may then pass again.
    EXPECT_TRUE(throttle.admit("ERROR c\n", t0 + 1600ms));
    EXPECT_TRUE(throttle.admit("ERROR b\n", t0 + 1700ms));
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
