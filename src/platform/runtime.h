// The program's one-thread runtime: clocks, timers, descriptor readiness, pumping and the end
// of the program. The real runtime lives in the host; tests use VirtualRuntime.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Thrown by the test runtime where the real program would end.
struct ProgramEnded : std::runtime_error {
    explicit ProgramEnded(int code, std::string why)
        : std::runtime_error("program ended: " + why), code(code), reason(std::move(why)) {}
    int code;
    std::string reason;
};

// Timers tick no faster than the window system's timer granularity.
inline constexpr int kTimerGranularityMs = 16;

using TimerId = std::uint64_t;
using WatchId = std::uint64_t;

class Runtime {
  public:
    virtual ~Runtime() = default;

    // Monotonic millisecond clock; every tick comparison uses it.
    virtual std::int64_t nowMs() const = 0;
    // Seconds since local midnight, with fractions.
    virtual double secondsSinceMidnight() const = 0;

    // Processes every pending event once (timers that are due, descriptor readiness, input).
    // Handlers may run from inside; a wait loops on it.
    virtual void pump() = 0;
    // Processes the pending events; when there are none, first sleeps until an event comes, a
    // timer is due or the clock reaches `untilMs`. A wait inside a handler loops on it, so it
    // blocks between events and never spins.
    virtual void wait(std::int64_t untilMs) = 0;

    // A timer calls `tick` every `intervalMs` while started. Starting restarts the interval.
    virtual TimerId createTimer(std::function<void()> tick) = 0;
    virtual void startTimer(TimerId id, int intervalMs) = 0;
    // The same, but the first tick comes at `firstDueMs` (nowMs's clock; now at the earliest).
    virtual void startTimerAt(TimerId id, int intervalMs, std::int64_t firstDueMs) = 0;
    virtual void stopTimer(TimerId id) = 0;
    virtual void destroyTimer(TimerId id) = 0;

    // Calls `ready` whenever the descriptor is readable (and writable, when asked for).
    virtual WatchId watchFd(int fd, bool wantWrite,
                            std::function<void(bool readable, bool writable)> ready) = 0;
    virtual void setWantWrite(WatchId id, bool wantWrite) = 0;
    virtual void unwatchFd(WatchId id) = 0;

    // Runs `fn` from the event loop soon (never from inside this call).
    virtual void post(std::function<void()> fn) = 0;

    // Ends the program; never returns. Under test it throws ProgramEnded.
    [[noreturn]] virtual void endProgram(int code, const std::string& why) = 0;

    // Calls `check` each time the loop is about to sleep, every event it had handled; the
    // check may start timers. For a timer that rests while its ticks would find no work.
    std::uint64_t watchSleep(std::function<void()> check);
    void unwatchSleep(std::uint64_t id);
    // Whether such timers may rest (the test clock keeps every tick unless a test says so).
    bool letsTimersRest() const { return timersRest_; }
    void setTimersRest(bool on) { timersRest_ = on; }

  protected:
    // Each runtime calls this before its loop sleeps.
    void beforeSleep();

  private:
    bool timersRest_ = true;
    std::uint64_t nextSleepWatch_ = 0;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<std::function<void()>>>> sleepWatches_;
};

// Effective interval of a window timer.
inline int effectiveInterval(int intervalMs) {
    return intervalMs < kTimerGranularityMs ? kTimerGranularityMs : intervalMs;
}

}  // namespace platform
