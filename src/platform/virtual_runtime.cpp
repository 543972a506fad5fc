/*
 * Runs scheduled work on a clock that moves only when pump, wait or advance moves it. Timers live
 * in a map by id, one-off outside events in a multimap keyed by (time, sequence), and posted work
 * in a plain list. One counter, seq_, numbers both event scheduling and timer (re)starts, so equal
 * due times run in the order they were set. runOneDue picks the single earliest due item, runDue
 * drains posted work and everything due, then calls beforeSleep, and pump, wait and advance first
 * move the clock and then call runDue.
 */
#include "platform/virtual_runtime.h"

#include <algorithm>
#include <cmath>

namespace platform {

VirtualRuntime::VirtualRuntime(std::int64_t startMs, double startSecondsOfDay)
    : now_(startMs), startSecondsOfDay_(startSecondsOfDay), startMs_(startMs) {
    // Tests count ticks: a timer rests only where a test lets it.
    setTimersRest(false);
}

// Start time of day plus elapsed seconds, wrapped to one day: starting at 43200 s and 50 000 000
// ms later gives 93200, which wraps to 6800.
double VirtualRuntime::secondsSinceMidnight() const {
    double s = startSecondsOfDay_ + static_cast<double>(now_ - startMs_) / 1000.0;
    return std::fmod(s, 86400.0);
}

TimerId VirtualRuntime::createTimer(std::function<void()> tick) {
    TimerId id = ++nextTimer_;
    timers_[id].tick = std::move(tick);
    return id;
}

void VirtualRuntime::startTimer(TimerId id, int intervalMs) {
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    it->second.interval = effectiveInterval(intervalMs);
    it->second.running = true;
    it->second.due = now_ + it->second.interval;
    // Taking a fresh sequence number means a restarted timer loses a tie against any event or
    // timer scheduled before the restart.
    it->second.generation = ++seq_;
}

void VirtualRuntime::startTimerAt(TimerId id, int intervalMs, std::int64_t firstDueMs) {
    startTimer(id, intervalMs);
    auto it = timers_.find(id);
    if (it != timers_.end())
        it->second.due = std::max(firstDueMs, now_);
}

void VirtualRuntime::stopTimer(TimerId id) {
    auto it = timers_.find(id);
    if (it != timers_.end())
        it->second.running = false;
}

void VirtualRuntime::destroyTimer(TimerId id) {
    timers_.erase(id);
}

bool VirtualRuntime::timerRunning(TimerId id) const {
    auto it = timers_.find(id);
    return it != timers_.end() && it->second.running;
}

int VirtualRuntime::timerInterval(TimerId id) const {
    auto it = timers_.find(id);
    return it == timers_.end() ? 0 : it->second.interval;
}

void VirtualRuntime::post(std::function<void()> fn) {
    posted_.push_back(std::move(fn));
}

void VirtualRuntime::endProgram(int code, const std::string& why) {
    throw ProgramEnded(code, why);
}

void VirtualRuntime::at(std::int64_t atMs, std::function<void()> fn) {
    events_.emplace(std::make_pair(atMs, ++seq_), std::move(fn));
}

std::int64_t VirtualRuntime::nextDue() const {
    std::int64_t best = -1;
    if (!events_.empty())
        best = events_.begin()->first.first;
    for (const auto& [id, t] : timers_) {
        if (t.running && (best < 0 || t.due < best))
            best = t.due;
    }
    return best;
}

bool VirtualRuntime::runOneDue() {
    // The earliest of the due outside events and timers; ties go to the one scheduled first.
    std::int64_t bestAt = 0;
    std::uint64_t bestSeq = 0;
    bool found = false;
    TimerId timer = 0;
    if (!events_.empty() && events_.begin()->first.first <= now_) {
        bestAt = events_.begin()->first.first;
        bestSeq = events_.begin()->first.second;
        found = true;
    }
    for (const auto& [id, t] : timers_) {
        if (!t.running || t.due > now_)
            continue;
        if (!found || t.due < bestAt || (t.due == bestAt && t.generation < bestSeq)) {
            bestAt = t.due;
            bestSeq = t.generation;
            timer = id;
            found = true;
        }
    }
    if (!found)
        return false;
    if (timer != 0) {
        TimerState& t = timers_[timer];
        // Stepping from the old due time keeps the cadence, and the now + 1 floor stops it running
        // again before the clock moves: due 1000, interval 10, now 1035 gives 1036.
        t.due = std::max(t.due + t.interval, now_ + 1);
        t.generation = ++seq_;
        auto tick = t.tick;  // the handler may destroy the timer
        tick();
    } else {
        // The event leaves the multimap before it runs, so it cannot run twice and may schedule
        // new events with at().
        auto node = events_.extract(events_.begin());
        node.mapped()();
    }
    return true;
}

void VirtualRuntime::runDue() {
    for (;;) {
        // Work posted by these functions lands in the emptied posted_ and runs on the next round
        // of the loop.
        auto posted = std::move(posted_);
        posted_.clear();
        for (auto& fn : posted) fn();
        while (runOneDue()) {
        }
        beforeSleep();
        const std::int64_t due = nextDue();
        // Ends only once there is no posted work and nothing is due at the current time.
        if (posted_.empty() && (due < 0 || due > now_))
            return;
    }
}

void VirtualRuntime::pump() {
    ++pumps_;
    bool ranPosted = !posted_.empty();
    std::int64_t due = nextDue();
    if (!ranPosted && (due < 0 || due > now_)) {
        // The clock moves only when nothing is runnable now: now 1000 with the next due at 1004
        // steps 4; with nothing scheduled it steps maxStepMs_; the floor of 1 ensures progress
        // even when maxStepMs_ is 0 or less.
        std::int64_t step = due < 0 ? maxStepMs_ : std::min(due - now_, maxStepMs_);
        now_ += std::max<std::int64_t>(step, 1);
    }
    runDue();
}

void VirtualRuntime::wait(std::int64_t untilMs) {
    ++pumps_;
    if (posted_.empty()) {
        const std::int64_t due = nextDue();
        // With now 1000, due 1030 and untilMs 1050, the target is 1030, but the clock stops at
        // 1010 under the default step of 10.
        const std::int64_t target = due < 0 || due > untilMs ? untilMs : due;
        if (target > now_)
            now_ = std::min(target, now_ + maxStepMs_);
    }
    runDue();
}

void VirtualRuntime::advance(std::int64_t ms) {
    const std::int64_t end = now_ + ms;
    runDue();
    for (;;) {
        std::int64_t due = nextDue();
        if (due < 0 || due > end)
            break;
        // A due time not after now_ leaves the clock alone, so advance never moves time backwards.
        if (due > now_)
            now_ = due;
        runDue();
    }
    // Waits inside handlers may have moved the clock past the end already.
    if (now_ < end)
        now_ = end;
    runDue();
}

}  // namespace platform
