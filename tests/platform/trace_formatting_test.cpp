// trace() makes a line only when someone will see it. This program stands in for vsnprintf (the
// platform library calls it through the program's definition) to count the lines made.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <string>

#include "platform/trace/trace.h"

namespace {

std::atomic<const char*> watched{nullptr};
std::atomic<int> made{0};

}  // namespace

extern "C" int vsnprintf(char* buffer, std::size_t size, const char* format, va_list args) {
    using Real = int (*)(char*, std::size_t, const char*, va_list);
    static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "vsnprintf"));
    if (format == watched.load()) ++made;
    return real(buffer, size, format, args);
}

namespace {

constexpr char kReceived[] = "XDeviceMsgBase::ProcessRecieveParamValue id =%x, pos=%d\n";
constexpr char kSent[] = "Send_ParameterAsValue QEL_Name = %s,  val=%d\n";
constexpr char kDrawer[] = " XSetupDrawer::InitSlider ERROR  InstallEventHandler s= %d   \n";
constexpr char kJoined[] = "%s%s\n";
constexpr char kLookUp[] = ">>>>>> ERROR XDeviceLibVanta::FindXParamFromIDPos id=%x, position=%d\n";

// How many times trace() made the line of `format` in `call`.
template <class Call>
int madeBy(const char* format, Call call) {
    made = 0;
    watched = format;
    testing::internal::CaptureStdout();
    call();
    testing::internal::GetCapturedStdout();
    watched = nullptr;
    return made;
}

TEST(TraceFormatting, ALineNobodyWillSeeIsNotMade) {
    if (platform::traceEverything()) GTEST_SKIP() << "QV_TRACE=all prints every line";
    // Standard output shows the lines that carry ERROR: only those are made.
    ASSERT_EQ(madeBy(kDrawer, [] { platform::trace(kDrawer, -50); }), 1)
        << "the platform library's vsnprintf is not the one counted here";
    EXPECT_EQ(madeBy(kJoined, [] { platform::trace(kJoined, "ERROR ", "gone"); }), 1);
    EXPECT_EQ(madeBy(kReceived, [] { platform::trace(kReceived, 0xc42, 2); }), 0);
    EXPECT_EQ(madeBy(kSent, [] { platform::trace(kSent, "Mix", 3); }), 0);
    // A place shows one line a second: its next lines in that second are counted, not made.
    EXPECT_EQ(madeBy(kLookUp,
                     [] {
                         for (int id = 0x1000; id < 0x1100; ++id)
                             platform::trace(kLookUp, id, 2);
                     }),
              1);

    // A sink takes every line.
    platform::ScopedTraceCapture capture;
    EXPECT_EQ(madeBy(kReceived, [] { platform::trace(kReceived, 0xc42, 2); }), 1);
    EXPECT_TRUE(capture.contains("id =c42, pos=2"));
}

}  // namespace
