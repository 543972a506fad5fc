// The timer control: Interval, Enabled and Tag; enabling restarts the interval; an interval
// of 0 never ticks; the handler is never re-entered by its own timer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime.h"

namespace ui {

class Timer {
  public:
    Timer(platform::Runtime& rt, int intervalMs = 0, bool enabled = false);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);

    std::string Tag;
    std::function<void()> onTimer;

    // Runs the handler as a tick would (tests and callers that fire the timer by hand).
    void fire();
    bool inHandler() const { return inHandler_; }

    // For a timer whose ticks mostly find nothing to do: after each tick, `idleUntil()` gives
    // the time (the runtime's clock) before which a tick would find nothing, kNever when nothing
    // is expected. Until then the timer rests: Enabled stays on, the beats in between are
    // skipped, and it ticks again on its old beat at that time, or sooner when, as the loop is
    // about to sleep, idleUntil() gives an earlier time (a frame came, a click queued one).
    static constexpr std::int64_t kNever = INT64_MAX;
    void restUntil(std::function<std::int64_t()> idleUntil);
    bool resting() const { return resting_; }
    // The beats a rest let pass without a tick: while resting, those passed so far; in the tick
    // that ends a rest, those before it; 0 otherwise.
    std::int64_t beatsRested() const;

  private:
    void reschedule();
    void restIfIdle();
    void wakeIfSooner();
    std::int64_t firstBeatFrom(std::int64_t atMs) const;

    platform::Runtime& rt_;
    platform::TimerId id_;
    int interval_;
    bool enabled_;
    bool inHandler_ = false;
    std::function<std::int64_t()> idleUntil_;
    std::uint64_t sleepWatch_ = 0;
    bool resting_ = false;
    std::int64_t restedBeats_ = 0;
    std::int64_t beat_ = 0;    // when the last tick ended: the next ones follow it by intervals
    std::int64_t wakeAt_ = 0;  // while resting, when the rest ends
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ui
