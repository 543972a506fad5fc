/*
 * Wraps a runtime timer whose callback is fire(). The constructor, setInterval and setEnabled all
 * go through reschedule(), which starts or stops the timer and ends any rest. After each handler
 * run, restIfIdle() may rest the timer until the time idleUntil_ gives, restarting it on the old
 * beat grid. wakeIfSooner(), run from the runtime's sleep watch, can bring that wake time forward.
 * The shared alive_ flag lets fire() notice when its handler destroyed the timer.
 */
#include "ui/timer.h"

#include <algorithm>

namespace ui {

Timer::Timer(platform::Runtime& rt, int intervalMs, bool enabled)
    : rt_(rt), id_(rt.createTimer([this] { fire(); })), interval_(intervalMs), enabled_(enabled) {
    reschedule();
}

Timer::~Timer() {
    *alive_ = false;
    if (sleepWatch_ != 0)
        rt_.unwatchSleep(sleepWatch_);
    rt_.destroyTimer(id_);
}

void Timer::setInterval(int ms) {
    interval_ = ms;
    reschedule();
}

void Timer::setEnabled(bool on) {
    enabled_ = on;
    reschedule();
}

void Timer::reschedule() {
    // Any explicit change ends a rest, and a zero or negative interval, or Enabled off, stops the
    // timer.
    resting_ = false;
    if (enabled_ && interval_ > 0) {
        rt_.startTimer(id_, interval_);
    } else {
        rt_.stopTimer(id_);
    }
}

void Timer::fire() {
    // A tick arriving while the handler runs is dropped.
    if (inHandler_ || !onTimer)
        return;
    // The handler may destroy this timer (a window unloading itself from its own tick).
    auto alive = alive_;
    inHandler_ = true;
    // Reset clears inHandler_ even when the handler throws, but only while the timer still exists.
    struct Reset {
        Timer* self;
        std::shared_ptr<bool> alive;
        ~Reset() {
            if (*alive)
                self->inHandler_ = false;
        }
    } reset{this, alive};
    restedBeats_ = 0;
    if (resting_) {
        const std::int64_t interval = platform::effectiveInterval(interval_);
        // The rounded count of intervals since the last tick, less the tick now running. For
        // example, interval 100, beat_ 1000 and now 1510 give (510+50)/100-1 = 4.
        restedBeats_ =
            std::max<std::int64_t>((rt_.nowMs() - beat_ + interval / 2) / interval - 1, 0);
    }
    resting_ = false;
    // The copy keeps the running function alive if the handler reassigns onTimer.
    auto handler = onTimer;
    handler();
    if (*alive)
        restIfIdle();
}

std::int64_t Timer::beatsRested() const {
    if (resting_)
        return (rt_.nowMs() - beat_) / platform::effectiveInterval(interval_);
    return inHandler_ ? restedBeats_ : 0;
}

void Timer::restUntil(std::function<std::int64_t()> idleUntil) {
    idleUntil_ = std::move(idleUntil);
    if (sleepWatch_ == 0)
        sleepWatch_ = rt_.watchSleep([this] { wakeIfSooner(); });
}

std::int64_t Timer::firstBeatFrom(std::int64_t atMs) const {
    const std::int64_t interval = platform::effectiveInterval(interval_);
    // Rounds up to the first beat at or after atMs, at least one beat after beat_. For example,
    // beat_ 1000, interval 100 and atMs 1250 give 3 beats, so 1300.
    const std::int64_t beats = std::max<std::int64_t>((atMs - beat_ + interval - 1) / interval, 1);
    return beat_ + beats * interval;
}

void Timer::restIfIdle() {
    if (!idleUntil_ || !enabled_ || interval_ <= 0 || !rt_.letsTimersRest())
        return;
    beat_ = rt_.nowMs();
    const std::int64_t until = idleUntil_();
    // Work by the next beat: the timer ticks on.
    if (until <= beat_ + platform::effectiveInterval(interval_))
        return;
    resting_ = true;
    wakeAt_ = until;
    // With kNever, only wakeIfSooner or reschedule starts the timer again.
    if (until == kNever)
        rt_.stopTimer(id_);
    else
        rt_.startTimerAt(id_, interval_, firstBeatFrom(until));
}

void Timer::wakeIfSooner() {
    if (!resting_)
        return;
    // A time already past is clamped to now, and the timer only moves when this wakes it earlier
    // than planned.
    const std::int64_t until = std::max(idleUntil_(), rt_.nowMs());
    if (until >= wakeAt_)
        return;
    wakeAt_ = until;
    rt_.startTimerAt(id_, interval_, firstBeatFrom(until));
}

}  // namespace ui
