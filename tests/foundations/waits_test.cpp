/*
 * Runs WaitMs and Delay on the test client's virtual runtime rt and checks them. A wait of zero or
 * less returns at once without pumping. A positive WaitMs advances the clock exactly and runs
 * timers and events while it waits, including a nested wait. Clock values near 2^31 and 2^32 do
 * not wrap. Delay waits a little longer than asked, pumps, and survives the time of day passing
 * midnight.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundations/helpers.h"
#include "support/test_client.h"
#include "ui/timer.h"

using namespace foundations;

TEST(WaitMs, ZeroOrLessReturnsWithoutPumping) {
    TestClient tc;
    bool ran = false;
    // The posted event stays unrun, which shows that no wait pumped.
    tc.rt.post([&] { ran = true; });
    const auto start = tc.rt.nowMs();
    for (int ms : {0, -1, -32768}) {
        WaitMs(tc.client, ms);
        EXPECT_EQ(tc.rt.pumpCount(), 0);
        EXPECT_EQ(tc.rt.nowMs(), start);
    }
    EXPECT_FALSE(ran);
}

TEST(WaitMs, TimersRunInsideTheWait) {
    TestClient tc;
    // A repeating 50 ms timer ticks at 50, 100, 150 and 200 within the 200 ms wait.
    ui::Timer timer(tc.rt, 50, true);
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    const auto start = tc.rt.nowMs();
    WaitMs(tc.client, 200);
    EXPECT_EQ(tc.rt.nowMs() - start, 200);
    EXPECT_EQ(ticks, 4);
}

TEST(WaitMs, NestedWaitsEachWaitTheirTime) {
    TestClient tc;
    std::vector<std::string> log;
    const auto start = tc.rt.nowMs();
    auto at = [&] { return std::to_string(tc.rt.nowMs() - start); };
    ui::Timer timer(tc.rt, 40, true);
    timer.onTimer = [&] { log.push_back("tick " + at()); };
    // An event that arrives during the outer wait and waits itself.
    tc.rt.after(20, [&] {
        log.push_back("inner start " + at());
        WaitMs(tc.client, 100);
        log.push_back("inner end " + at());
    });
    WaitMs(tc.client, 50);
    log.push_back("outer end " + at());
    // The outer wait ended at 50 but returns only when the inner one does.
    const std::vector<std::string> want = {"inner start 20", "tick 40",       "tick 80",
                                           "tick 120",       "inner end 120", "outer end 120"};
    EXPECT_EQ(log, want);
}

TEST(WaitMs, LargeClockValuesDoNotWrap) {
    // Both starts are 16 ms below 2^32 and 2^31, so a 100 ms wait crosses each boundary, and the
    // result must still be exactly start + 100.
    for (std::int64_t startMs : {std::int64_t{0xFFFFFFF0}, std::int64_t{0x7FFFFFF0}}) {
        TestClient cc(startMs, 100.0);
        WaitMs(cc.client, 100);
        EXPECT_EQ(cc.rt.nowMs(), startMs + 100);
    }
}

TEST(Delay, WaitsLongerThanTheSecondsAndPumps) {
    struct Row {
        double secondsOfDay;
        float seconds;
    };
    // Starting just before midnight, the time of day wraps to 0 during the wait.
    const Row rows[] = {{43200.0, 0.0f}, {43200.0, 1.0f}, {86399.5, 1.0f}, {86399.995, 0.0f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.secondsOfDay) + " + " + std::to_string(r.seconds));
        TestClient cc(1'000'000, r.secondsOfDay);
        int ticks = 0;
        ui::Timer timer(cc.rt, 100, true);
        timer.onTimer = [&] { ++ticks; };
        Delay(cc.client, r.seconds);
        const auto waited = cc.rt.nowMs() - 1'000'000;
        // For 1.0 s the wait must be over 1000 ms and at most 1020 ms.
        EXPECT_GT(waited, static_cast<std::int64_t>(r.seconds * 1000));
        EXPECT_LE(waited, static_cast<std::int64_t>(r.seconds * 1000) + 20);
        EXPECT_GE(cc.rt.pumpCount(), 1);
        // The 100 ms timer ticks once per whole 100 ms waited, e.g. 10 ticks for 1010 ms.
        EXPECT_EQ(ticks, static_cast<int>(waited / 100));
    }
}
