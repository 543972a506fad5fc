/*
 * Drives platform::VirtualRuntime, a clock moved only by advance and pump, through repeating
 * timers, one-shot calls, program end and time of day.
 */
#include <gtest/gtest.h>

#include "platform/virtual_runtime.h"

using platform::VirtualRuntime;

// Timers due at the same moment tick in the order they were last scheduled.
TEST(VirtualRuntime, TimersTickAtTheirIntervalInOrder) {
    VirtualRuntime rt;
    std::vector<std::string> log;
    auto a = rt.createTimer([&] { log.push_back("a@" + std::to_string(rt.nowMs() - 1'000'000)); });
    auto b = rt.createTimer([&] { log.push_back("b@" + std::to_string(rt.nowMs() - 1'000'000)); });
    rt.startTimer(a, 50);
    rt.startTimer(b, 100);
    rt.advance(200);
    // At 100, b, last scheduled at 0, runs before a, rescheduled at 50; the same holds at 200.
    EXPECT_EQ(log, (std::vector<std::string>{"a@50", "b@100", "a@100", "a@150", "b@200", "a@200"}));
}

TEST(VirtualRuntime, ShortIntervalsTickAtTheGranularity) {
    VirtualRuntime rt;
    int ticks = 0;
    auto t = rt.createTimer([&] { ++ticks; });
    rt.startTimer(t, 1);
    rt.advance(160);
    // A 1 ms interval over 160 ms gives 10 ticks, one per 16 ms.
    EXPECT_EQ(ticks, 10);
}

TEST(VirtualRuntime, RestartingATimerRestartsItsInterval) {
    VirtualRuntime rt;
    int ticks = 0;
    auto t = rt.createTimer([&] { ++ticks; });
    rt.startTimer(t, 100);
    rt.advance(90);
    rt.startTimer(t, 100);
    rt.advance(90);
    // Restarting at 90 moves the due time to 190, so nothing has run at 180 and one tick comes at
    // 190.
    EXPECT_EQ(ticks, 0);
    rt.advance(10);
    EXPECT_EQ(ticks, 1);
}

TEST(VirtualRuntime, PumpMovesToTheNextEventAndRunsIt) {
    VirtualRuntime rt;
    bool ran = false;
    rt.after(5, [&] { ran = true; });
    rt.pump();
    EXPECT_TRUE(ran);
    // The default clock starts at 1,000,000 ms.
    EXPECT_EQ(rt.nowMs(), 1'000'005);
}

TEST(VirtualRuntime, EndProgramThrows) {
    VirtualRuntime rt;
    try {
        rt.endProgram(3, "refused");
        FAIL();
    } catch (const platform::ProgramEnded& e) {
        EXPECT_EQ(e.code, 3);
        EXPECT_EQ(e.reason, "refused");
    }
}

TEST(VirtualRuntime, TimeOfDayWrapsAtMidnight) {
    VirtualRuntime rt(0, 86399.5);
    rt.advance(1000);
    // 86399.5 s past midnight plus 1 s wraps to 0.5.
    EXPECT_NEAR(rt.secondsSinceMidnight(), 0.5, 1e-9);
}
