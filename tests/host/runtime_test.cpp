/*
 * Tests the Qt-backed runtime's event-loop contract: posted work, the after-pump hook, timers,
 * descriptor watches, waits and program end, plus the message box and screen services. Each test
 * calls hosttest::app() before making a QtRuntime or a service. The Pipe helper gives a real
 * descriptor whose readiness the watches see. Pipe's put makes the read end readable, and it stays
 * readable until that byte is read back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include "host/qt_runtime.h"
#include "host/qt_services.h"
#include "qt_app.h"
#include "support/waits.h"

namespace {

// Owns both ends of a pipe for the test's lifetime. The destructor closes them even when a watch
// on them was already removed.
struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    int readEnd() const { return fds[0]; }
    int writeEnd() const { return fds[1]; }
    // The ASSERT inside a void member ends only put, not the calling test, when the write fails.
    void put() { ASSERT_EQ(::write(fds[1], "x", 1), 1); }
};

}  // namespace

TEST(QtRuntime, PostedWorkRunsFromTheNextPumpNotInline) {
    hosttest::app();
    host::QtRuntime rt;
    int runs = 0;
    // The posted lambda is only queued here, which is why runs is still 0 until the pump that
    // follows.
    rt.post([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    rt.pump();
    EXPECT_EQ(runs, 1);
}

TEST(QtRuntime, PumpRunsTheAfterPumpHook) {
    hosttest::app();
    host::QtRuntime rt;
    int hooks = 0;
    rt.afterPump = [&] { ++hooks; };
    rt.pump();
    rt.pump();
    EXPECT_EQ(hooks, 2);
}

TEST(QtRuntime, TimersTickNoFasterThanTheGranularity) {
    hosttest::app();
    host::QtRuntime rt;
    struct Row {
        int asked, effective;
    };
    // Each row pairs the interval asked for with the one the timer reports. Anything under 16 ms
    // is raised to 16, and 16 or more is kept, so 1 and 15 give 16 while 50 gives 50.
    for (Row row : {Row{1, 16}, Row{15, 16}, Row{16, 16}, Row{50, 50}, Row{5000, 5000}}) {
        auto id = rt.createTimer([] {});
        EXPECT_FALSE(rt.timerRunning(id));
        rt.startTimer(id, row.asked);
        EXPECT_TRUE(rt.timerRunning(id)) << row.asked;
        EXPECT_EQ(rt.timerInterval(id), row.effective) << row.asked;
        rt.stopTimer(id);
        EXPECT_FALSE(rt.timerRunning(id));
        // A destroyed id is still queried afterwards, and it must read as not running.
        rt.destroyTimer(id);
        EXPECT_FALSE(rt.timerRunning(id));
    }
}

TEST(QtRuntime, ReadableDescriptorCallsBackWithoutReenteringItself) {
    hosttest::app();
    host::QtRuntime rt;
    Pipe p;
    int calls = 0, nested = 0;
    auto id = rt.watchFd(p.readEnd(), false, [&](bool readable, bool writable) {
        ++calls;
        EXPECT_TRUE(readable);
        EXPECT_FALSE(writable);
        // On the first call the handler pumps while its byte is still unread. The runtime must not
        // call this handler again from inside itself, so nested records a call count of 1.
        if (calls == 1) {
            // A wait inside the handler pumps while the byte is still unread.
            rt.pump();
            nested = calls;
        }
        char c;
        EXPECT_EQ(::read(p.readEnd(), &c, 1), 1);
    });
    p.put();
    rt.pump();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(nested, 1);
    p.put();
    rt.pump();
    EXPECT_EQ(calls, 2);
    // Once the descriptor is unwatched, the byte written next stays unread and calls stays at 2.
    rt.unwatchFd(id);
    p.put();
    rt.pump();
    EXPECT_EQ(calls, 2);
}

TEST(QtRuntime, WritableOnlyWhileWanted) {
    hosttest::app();
    host::QtRuntime rt;
    Pipe p;
    int writable = 0;
    // An empty pipe's write end is writable at once, so the first pump reports it at least once
    // while writing is wanted.
    auto id = rt.watchFd(p.writeEnd(), true, [&](bool, bool w) {
        if (w)
            ++writable;
    });
    rt.pump();
    EXPECT_GE(writable, 1);
    rt.setWantWrite(id, false);
    int before = writable;
    rt.pump();
    EXPECT_EQ(writable, before);
}

TEST(QtRuntime, HandlerMayUnwatchItsOwnDescriptor) {
    hosttest::app();
    host::QtRuntime rt;
    Pipe p;
    int calls = 0;
    // The lambda captures id by reference, so it reads the value watchFd returned by the time it
    // runs.
    platform::WatchId id = 0;
    id = rt.watchFd(p.readEnd(), false, [&](bool, bool) {
        ++calls;
        // A handler unwatches its own descriptor. The byte is left unread, so the second pump
        // would call it again if the watch survived.
        rt.unwatchFd(id);
    });
    p.put();
    rt.pump();
    rt.pump();
    EXPECT_EQ(calls, 1);
}

TEST(QtRuntime, TimeOfDayIsWithinADay) {
    hosttest::app();
    host::QtRuntime rt;
    double s = rt.secondsSinceMidnight();
    EXPECT_GE(s, 0.0);
    EXPECT_LT(s, 86400.0);
    EXPECT_GE(rt.nowMs(), 0);
}

TEST(QtRuntimeDeathTest, EndProgramRunsTheHookThenExitsWithTheCode) {
    // The threadsafe style runs the death statement in a freshly started copy of the test binary,
    // so the Qt application is made inside the statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            hosttest::app();
            host::QtRuntime rt;
            rt.beforeEnd = [](int code, const std::string& why) {
                // EXPECT_EXIT matches this stderr line, which proves the hook ran before exit with
                // code 3.
                std::fprintf(stderr, "hook %d %s\n", code, why.c_str());
            };
            rt.endProgram(3, "lobby gone");
        },
        testing::ExitedWithCode(3), "hook 3 lobby gone");
}

TEST(QtMessageBox, ShowsPlainTextModallyWhileEventsKeepRunning) {
    hosttest::app();
    host::QtRuntime rt;
    host::QtMessageBox box;
    bool postedRan = false, seen = false;
    rt.post([&] { postedRan = true; });
    // A zero-delay timer fires inside the modal loop that box.show runs. It checks the box and
    // that the posted work already ran, then clicks Ok so that show returns.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        seen = true;
        EXPECT_TRUE(postedRan);
        EXPECT_EQ(shown->windowTitle(), QString::fromUtf8("警告"));
        EXPECT_EQ(shown->text(), QString::fromUtf8("<b>Ravolt已经运行！</b>"));
        EXPECT_EQ(shown->textFormat(), Qt::PlainText);
        EXPECT_EQ(shown->standardButtons(), QMessageBox::Ok);
        shown->button(QMessageBox::Ok)->click();
    });
    box.show("<b>Ravolt已经运行！</b>", "警告");
    EXPECT_TRUE(seen);
}

TEST(QtScreen, ReportsThePrimaryScreen) {
    hosttest::app();
    host::QtScreen screen;
    auto s = screen.size();
    EXPECT_GT(s.width, 0);
    EXPECT_GT(s.height, 0);
}

// A wait with nothing to do sleeps in the event loop until its deadline, or until an event
// comes: a few passes, not the thousands a spinning wait makes.
TEST(QtRuntime, AWaitSleepsUntilAnEventOrItsDeadline) {
    hosttest::app();
    host::QtRuntime rt;
    int passes = 0;
    rt.afterPump = [&] { ++passes; };
    // Over 300 ms, fewer than 20 pump passes show that wait sleeps until the deadline instead of
    // spinning.
    const std::int64_t end = rt.nowMs() + 300;
    while (rt.nowMs() < end) rt.wait(end);
    EXPECT_GE(rt.nowMs(), end);
    EXPECT_LT(passes, 20);

    Pipe pipe;
    bool ready = false;
    const auto watch = rt.watchFd(pipe.readEnd(), false, [&](bool, bool) {
        char c;
        (void)!::read(pipe.readEnd(), &c, 1);
        ready = true;
    });
    // The byte arrives 50 ms later from a Qt timer. The readable callback, not the far limit, has
    // to end the wait.
    QTimer::singleShot(50, [&] { pipe.put(); });
    const std::int64_t limit = rt.nowMs() + support::kOutcomeWaitMs;
    passes = 0;
    while (!ready && rt.nowMs() < limit) rt.wait(limit);
    EXPECT_TRUE(ready);
    EXPECT_LT(rt.nowMs(), limit) << "the event, not the deadline, ends the sleep";
    EXPECT_LT(passes, 20);
    rt.unwatchFd(watch);
}
