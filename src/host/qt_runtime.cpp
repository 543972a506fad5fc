#include "host/qt_runtime.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTime>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace host {

QtRuntime::QtRuntime() : start_(std::chrono::steady_clock::now()) {
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &context_,
                         [this] { beforeSleep(); });
}

// The timers and notifiers are children of context_ and go with it.
QtRuntime::~QtRuntime() {
    for (auto& [id, w] : watches_) w->removed = true;
}

std::int64_t QtRuntime::nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
}

double QtRuntime::secondsSinceMidnight() const {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void QtRuntime::pump() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (afterPump)
        afterPump();
}

void QtRuntime::wait(std::int64_t untilMs) {
    const std::int64_t left = untilMs - nowMs();
    if (left <= 0) {
        pump();
        return;
    }
    // The loop sleeps until an event comes; this timer is the event that ends the wait.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    deadline.start(static_cast<int>(std::min<std::int64_t>(left, INT_MAX)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (afterPump)
        afterPump();
}

platform::TimerId QtRuntime::createTimer(std::function<void()> tick) {
    platform::TimerId id = ++nextTimer_;
    TimerEntry e;
    e.tick = std::make_shared<std::function<void()>>(std::move(tick));
    e.timer = new QTimer(&context_);
    e.timer->setTimerType(Qt::PreciseTimer);
    // The tick may destroy its own timer; it keeps its function alive while it runs.
    std::weak_ptr<std::function<void()>> weak = e.tick;
    QObject::connect(e.timer, &QTimer::timeout, &context_, [this, id, weak] {
        // A first tick at its own time: the interval follows from here.
        if (auto it = timers_.find(id); it != timers_.end() && it->second.rearm) {
            it->second.rearm = false;
            it->second.timer->start(it->second.interval);
        }
        if (auto fn = weak.lock()) {
            if (*fn)
                (*fn)();
        }
    });
    timers_.emplace(id, std::move(e));
    return id;
}

void QtRuntime::startTimer(platform::TimerId id, int intervalMs) {
    auto it = timers_.find(id);
    if (it == timers_.end() || !it->second.timer)
        return;
    it->second.rearm = false;
    it->second.timer->start(platform::effectiveInterval(intervalMs));
}

void QtRuntime::startTimerAt(platform::TimerId id, int intervalMs, std::int64_t firstDueMs) {
    auto it = timers_.find(id);
    if (it == timers_.end() || !it->second.timer)
        return;
    const std::int64_t first = std::clamp<std::int64_t>(firstDueMs - nowMs(), 0, INT_MAX);
    it->second.interval = platform::effectiveInterval(intervalMs);
    it->second.rearm = true;
    it->second.timer->start(static_cast<int>(first));
}

void QtRuntime::stopTimer(platform::TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end() || !it->second.timer)
        return;
    it->second.timer->stop();
}

void QtRuntime::destroyTimer(platform::TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    if (it->second.timer) {
        it->second.timer->stop();
        it->second.timer->deleteLater();  // it may be inside its own timeout
    }
    timers_.erase(it);
}

bool QtRuntime::timerRunning(platform::TimerId id) const {
    auto it = timers_.find(id);
    return it != timers_.end() && it->second.timer && it->second.timer->isActive();
}

int QtRuntime::timerInterval(platform::TimerId id) const {
    auto it = timers_.find(id);
    if (it == timers_.end() || !it->second.timer)
        return 0;
    return it->second.rearm ? it->second.interval : it->second.timer->interval();
}

platform::WatchId QtRuntime::watchFd(int fd, bool wantWrite,
                                     std::function<void(bool, bool)> ready) {
    platform::WatchId id = ++nextWatch_;
    auto w = std::make_shared<Watch>();
    w->ready = std::move(ready);
    w->wantWrite = wantWrite;
    w->read = new QSocketNotifier(fd, QSocketNotifier::Read, &context_);
    w->write = new QSocketNotifier(fd, QSocketNotifier::Write, &context_);
    w->write->setEnabled(wantWrite);
    std::weak_ptr<Watch> weak = w;
    QObject::connect(w->read, &QSocketNotifier::activated, &context_, [weak] {
        if (auto s = weak.lock())
            notify(s, true, false);
    });
    QObject::connect(w->write, &QSocketNotifier::activated, &context_, [weak] {
        if (auto s = weak.lock())
            notify(s, false, true);
    });
    watches_.emplace(id, std::move(w));
    return id;
}

// A descriptor's callback is not re-entered by its own readiness while it pumps: both
// notifiers stay off until it returns.
void QtRuntime::notify(const std::shared_ptr<Watch>& w, bool readable, bool writable) {
    if (w->busy || w->removed)
        return;
    auto keep = w;  // the callback may unwatch the descriptor
    if (w->read)
        w->read->setEnabled(false);
    if (w->write)
        w->write->setEnabled(false);
    w->busy = true;
    auto ready = w->ready;
    if (ready)
        ready(readable, writable);
    w->busy = false;
    if (w->removed)
        return;
    if (w->read)
        w->read->setEnabled(true);
    if (w->write)
        w->write->setEnabled(w->wantWrite);
}

void QtRuntime::setWantWrite(platform::WatchId id, bool wantWrite) {
    auto it = watches_.find(id);
    if (it == watches_.end())
        return;
    Watch& w = *it->second;
    w.wantWrite = wantWrite;
    if (!w.busy && w.write)
        w.write->setEnabled(wantWrite);
}

void QtRuntime::unwatchFd(platform::WatchId id) {
    auto it = watches_.find(id);
    if (it == watches_.end())
        return;
    Watch& w = *it->second;
    w.removed = true;
    for (QSocketNotifier* n : {w.read.data(), w.write.data()}) {
        if (!n)
            continue;
        n->setEnabled(false);
        n->deleteLater();  // it may be inside its own activation
    }
    watches_.erase(it);
}

void QtRuntime::post(std::function<void()> fn) {
    QMetaObject::invokeMethod(&context_, std::move(fn), Qt::QueuedConnection);
}

void QtRuntime::endProgram(int code, const std::string& why) {
    if (beforeEnd)
        beforeEnd(code, why);
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    // Built with the sanitizers: the leak check runs here, since the exit below skips it.
    __lsan_do_leak_check();
#endif
    // Qt's objects are still alive here: leave without running static destructors that could
    // tear the window system down under them.
    std::_Exit(code);
}

}  // namespace host
