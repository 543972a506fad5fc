/*
 * Runs a single-threaded event loop. Each dispatch() pass first runs work queued by post(). It
 * then polls the watched descriptors, for at most the time until the next running timer. Last, it
 * calls the handlers of ready descriptors and ticks the timers that are due. Timers and watches
 * live in maps keyed by increasing ids. Their callbacks are held by shared_ptr and copied before
 * each call, so a handler may stop, destroy or replace any timer or watch, its own included.
 */
#include "platform/poll_runtime.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform {

PollRuntime::PollRuntime() = default;
PollRuntime::~PollRuntime() = default;

std::int64_t PollRuntime::nowMs() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Milliseconds on the monotonic clock, which changes to the wall clock do not move.
    return std::int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

double PollRuntime::secondsSinceMidnight() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    time_t secs = ts.tv_sec;
    tm local{};
    localtime_r(&secs, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
}

TimerId PollRuntime::createTimer(std::function<void()> tick) {
    // Ids start at 1; a new timer does not tick until it is started.
    TimerId id = ++nextTimer_;
    timers_[id].tick = std::make_shared<std::function<void()>>(std::move(tick));
    return id;
}

void PollRuntime::startTimer(TimerId id, int intervalMs) {
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    it->second.interval = effectiveInterval(intervalMs);
    it->second.running = true;
    // The first tick comes one interval from now, so restarting a timer pushes its tick back.
    it->second.due = nowMs() + it->second.interval;
}

void PollRuntime::startTimerAt(TimerId id, int intervalMs, std::int64_t firstDueMs) {
    startTimer(id, intervalMs);
    auto it = timers_.find(id);
    if (it != timers_.end())
        it->second.due = std::max(firstDueMs, nowMs());
}

void PollRuntime::stopTimer(TimerId id) {
    auto it = timers_.find(id);
    if (it != timers_.end())
        it->second.running = false;
}

void PollRuntime::destroyTimer(TimerId id) {
    timers_.erase(id);
}

WatchId PollRuntime::watchFd(int fd, bool wantWrite, std::function<void(bool, bool)> ready) {
    WatchId id = ++nextWatch_;
    watches_[id] =
        Watch{fd, wantWrite, std::make_shared<std::function<void(bool, bool)>>(std::move(ready))};
    return id;
}

void PollRuntime::setWantWrite(WatchId id, bool wantWrite) {
    auto it = watches_.find(id);
    if (it != watches_.end())
        it->second.wantWrite = wantWrite;
}

void PollRuntime::unwatchFd(WatchId id) {
    watches_.erase(id);
}

void PollRuntime::post(std::function<void()> fn) {
    posted_.push_back(std::move(fn));
}

void PollRuntime::endProgram(int code, const std::string& why) {
    if (endHook_)
        endHook_(code, why);
    std::exit(code);
}

void PollRuntime::runPosted() {
    // Moving the queue out makes work posted by these handlers wait for the next pass; clear()
    // leaves the moved-from vector empty for it.
    auto work = std::move(posted_);
    posted_.clear();
    for (auto& fn : work) fn();
}

int PollRuntime::idleTimeout() const {
    if (!posted_.empty())
        return 0;
    std::int64_t best = -1;
    for (const auto& [id, t] : timers_) {
        if (t.running && (best < 0 || t.due < best))
            best = t.due;
    }
    if (best < 0)
        return -1;
    // With a timer due at 1500 and now at 1200, the wait is 300; poll takes an int, hence the
    // clamp.
    std::int64_t wait = best - nowMs();
    if (wait <= 0)
        return 0;
    return static_cast<int>(std::min<std::int64_t>(wait, INT_MAX));
}

void PollRuntime::runDueTimers() {
    // Each timer due now ticks once, earliest first; a handler may stop or destroy any timer.
    std::vector<std::pair<std::int64_t, TimerId>> due;
    const std::int64_t now = nowMs();
    for (const auto& [id, t] : timers_) {
        if (t.running && t.due <= now)
            due.emplace_back(t.due, id);
    }
    std::sort(due.begin(), due.end());
    for (const auto& [at, id] : due) {
        auto it = timers_.find(id);
        // A handler earlier in this pass may have destroyed, stopped or restarted this timer; a
        // changed due time shows a restart.
        if (it == timers_.end() || !it->second.running || it->second.due != at)
            continue;
        TimerState& t = it->second;
        // Missed ticks are not caught up: the next one is an interval after the late one.
        t.due += t.interval;
        // With interval 100, due 1000 and now 1350, the next due time becomes 1450 rather than
        // 1100.
        if (t.due <= now)
            t.due = now + t.interval;
        auto tick = t.tick;
        (*tick)();
    }
}

void PollRuntime::dispatch(int timeoutMs) {
    ++dispatches_;
    runPosted();
    // Work posted by the posted work keeps poll from sleeping.
    if (!posted_.empty())
        timeoutMs = 0;
    if (timeoutMs != 0) {
        // A sleep check may start a timer that is due before the sleep would end.
        beforeSleep();
        const int due = idleTimeout();
        if (due >= 0 && (timeoutMs < 0 || due < timeoutMs))
            timeoutMs = due;
    }

    std::vector<pollfd> fds;
    std::vector<WatchId> ids;
    fds.reserve(watches_.size());
    ids.reserve(watches_.size());
    for (const auto& [id, w] : watches_) {
        short events = POLLIN;
        if (w.wantWrite)
            events |= POLLOUT;
        fds.push_back(pollfd{w.fd, events, 0});
        ids.push_back(id);
    }
    // fds and ids run in step, so index i maps a result back to its watch. When poll fails, no
    // handler runs and the pass goes on to the timers.
    int n = ::poll(fds.data(), fds.size(), timeoutMs);
    if (n > 0) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            short re = fds[i].revents;
            if (re == 0)
                continue;
            // A handler may have removed or replaced this watch in the meantime.
            auto it = watches_.find(ids[i]);
            if (it == watches_.end() || it->second.fd != fds[i].fd)
                continue;
            // An error, hang-up or bad descriptor is reported as readable, and as writable to a
            // watch that wants writing, so the handler meets it in its read or write.
            bool failed = (re & (POLLERR | POLLHUP | POLLNVAL)) != 0;
            bool readable = (re & POLLIN) != 0 || failed;
            bool writable = it->second.wantWrite && ((re & POLLOUT) != 0 || failed);
            auto ready = it->second.ready;
            (*ready)(readable, writable);
        }
    }
    runDueTimers();
}

void PollRuntime::pump() {
    dispatch(0);
}

void PollRuntime::wait(std::int64_t untilMs) {
    const std::int64_t left = std::max<std::int64_t>(untilMs - nowMs(), 0);
    int timeout = idleTimeout();
    // Only one pass is made. With untilMs 500 ms ahead and a timer due in 200, poll waits at most
    // 200, so wait() can return before untilMs.
    if (timeout < 0 || timeout > left)
        timeout = static_cast<int>(std::min<std::int64_t>(left, INT_MAX));
    dispatch(timeout);
}

void PollRuntime::run() {
    // A quit() made before run() is forgotten, and quit_ is cleared again on return so the next
    // run() starts afresh.
    quit_ = false;
    while (!quit_) dispatch(idleTimeout());
    quit_ = false;
}

bool PollRuntime::runUntil(const std::function<bool()>& done, std::int64_t maxMs) {
    const std::int64_t end = nowMs() + maxMs;
    while (!done()) {
        std::int64_t left = end - nowMs();
        // Once time is up, a last check of done() decides the result.
        if (left <= 0)
            return done();
        int timeout = idleTimeout();
        if (timeout < 0 || timeout > left)
            timeout = static_cast<int>(left);
        dispatch(timeout);
    }
    return true;
}

}  // namespace platform
