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

TEST(Trace, OnlyErrorLinesCountAsErrors) {
    struct Row {
        const char* line;
        bool error;
    } rows[] = {
        {"ERROR XDeviceMsgBase::ProcessMIDIPacket   mMessageLen > kMIDIBufferSize   \n", true},
        {"   ERROR indented\n", true},
        {"\tERROR after a tab\n", true},
        {"XDeviceLibBase::GetTempo  tempo=120\n", false},
        {"An ERROR in the middle\n", false},
        {"ERRO\n", false},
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
