// Test runtime on a virtual clock: nothing sleeps, time moves only when a test or a wait
// pumps. Due events run in time order; ties in the order they were scheduled. Timers rest
// (ui::Timer::restUntil) only after setTimersRest(true).
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/runtime.h"

namespace platform {

class VirtualRuntime : public Runtime {
  public:
    // The clock starts at `startMs`; the time of day at `startSecondsOfDay`.
    explicit VirtualRuntime(std::int64_t startMs = 1'000'000,
                            double startSecondsOfDay = 12 * 3600.0);

    // Runtime, as documented there. pump() runs posted work and every event due now; when
    // nothing is due, it moves the clock to the next due event (at most `maxStepMs` ahead) and
    // runs what is due then. Descriptors are not watched: fakes deliver through at().
    std::int64_t nowMs() const override { return now_; }
    double secondsSinceMidnight() const override;
    void pump() override;
    // Moves the clock to the next due event, but not past `untilMs`, and runs what is due.
    void wait(std::int64_t untilMs) override;
    TimerId createTimer(std::function<void()> tick) override;
    void startTimer(TimerId id, int intervalMs) override;
    void startTimerAt(TimerId id, int intervalMs, std::int64_t firstDueMs) override;
    void stopTimer(TimerId id) override;
    void destroyTimer(TimerId id) override;
    WatchId watchFd(int, bool, std::function<void(bool, bool)>) override { return ++nextWatch_; }
    void setWantWrite(WatchId, bool) override {}
    void unwatchFd(WatchId) override {}
    void post(std::function<void()> fn) override;
    [[noreturn]] void endProgram(int code, const std::string& why) override;

    // Schedules `fn` to run at absolute time `atMs` (an outside event: data, a message).
    void at(std::int64_t atMs, std::function<void()> fn);
    void after(std::int64_t delayMs, std::function<void()> fn) {
        at(now_ + delayMs, std::move(fn));
    }

    // Runs everything due up to now + ms, in order, then leaves the clock at now + ms.
    void advance(std::int64_t ms);
    // Runs what is due at the current time without moving the clock, then, as the loop would
    // before it sleeps, the sleep checks (and what they made due now).
    void runDue();

    void setMaxStep(std::int64_t ms) { maxStepMs_ = ms; }
    int pumpCount() const { return pumps_; }
    bool timerRunning(TimerId id) const;
    int timerInterval(TimerId id) const;

  private:
    struct TimerState {
        std::function<void()> tick;
        int interval = 0;
        bool running = false;
        std::int64_t due = 0;
        std::uint64_t generation = 0;
    };
    struct Event {
        std::int64_t at;
        std::uint64_t seq;
    };
    struct Pending {
        std::function<void()> fn;
    };

    std::int64_t nextDue() const;  // -1 when nothing is scheduled
    bool runOneDue();              // runs the earliest event due now; false when none

    std::int64_t now_;
    double startSecondsOfDay_;
    std::int64_t startMs_;
    std::int64_t maxStepMs_ = 10;
    int pumps_ = 0;
    std::uint64_t seq_ = 0;
    TimerId nextTimer_ = 0;
    WatchId nextWatch_ = 0;
    std::map<TimerId, TimerState> timers_;
    std::multimap<std::pair<std::int64_t, std::uint64_t>, std::function<void()>> events_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace platform
