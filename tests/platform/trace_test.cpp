#include "platform/trace/trace.h"

#include <gtest/gtest.h>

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
